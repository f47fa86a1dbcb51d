#pragma once
// The real program in a benchmark's own process, started once for all its benchmarks:
// the staged folder, the simulated modem, the services up and the modem started.
#include "FormMain/OvFormMainUi.h"
#include "GuiInProcess.h"
#include "OvConfigFile.h"
#include "OvEvent.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvLog.h"
#include "OvServiceMain.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "modemsim/Profile.h"
#include "modemsim/Simulator.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace pembench {

// The simulated modem's profile text; set it before the first program().
inline std::string &programProfile()
{
    static std::string profile;
    return profile;
}

// Run on the staged folder before the program starts (files a benchmark needs there).
inline std::function<void(const QString &root)> &beforeProgramStarts()
{
    static std::function<void(const QString &)> step;
    return step;
}

// The program, started once for all benchmarks of the process.
struct Program {
    QTemporaryDir dir;
    std::unique_ptr<modemsim::Simulator> sim;
    bool ok = false;

    Program()
    {
        const QString root = dir.path();
        stageProgram(root);
        if (beforeProgramStarts())
            beforeProgramStarts()(root);
        sim = std::make_unique<modemsim::Simulator>(root.toStdString(), modemsim::Profile::parse(programProfile()));
        sim->start();

        OvGlobalEnv::SetAppWorkingPath(root);
        // A configuration read before the folder was set is dropped: the services read
        // the staged one (the SMS service starts only when it is enabled there).
        OvConfigFile::DropSharedStores();
        OvFormMainUi::Install();
        QDir::setCurrent(root);
        OvLog::Init();
        OvLanguageTool::InitLanguage();
        QApplication::setQuitOnLastWindowClosed(false);
        OvGlobalEnv::setAppStyleSheet(QStringLiteral("public.qss"));
        OvServiceBase *main = OvServiceManager::GetInstance()->GetServiceModule(ServiceMain);
        if (!main->Init())
            return;
        QCoreApplication::postEvent(main, new QEvent(QEvent::Type(OvEventType::StartupFinished)));
        auto *mainBean = static_cast<OvServiceMainBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceMain));
        auto *network = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
        ok = runUntil([&] {
            return mainBean->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceStarted && network->m_IsInfoValid;
        }, 60000);
    }
    ~Program() { stop(); }
    // Quits the program as its Exit does; call it while the application object lives.
    void stop()
    {
        if (ok)
            static_cast<OvServiceMain *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain))
                ->processDoQuitProcess();
        ok = false;
        sim.reset();
    }
};

inline Program &program()
{
    static Program p;
    return p;
}

// The main of a benchmark program of the GUI: offscreen, local times converted as the
// program converts them, the benchmarks asked for, then the program quit (by stop; the
// shared program by default) while the application object still lives.
inline int runGuiBenchmarks(int argc, char **argv, const std::function<void()> &stop = [] { program().stop(); })
{
    OvGlobalEnv::pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stop();
    OvTopFormManager::GetInstance()->resetForTests();
    return 0;
}

} // namespace pembench
