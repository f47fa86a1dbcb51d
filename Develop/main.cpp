// The program's entry: prepares the process, hands control to the main service and
// runs the event loop.
#include "OvConfigFile.h"
#include "OvDbRecovery.h"
#include "OvDbSqliteBase.h"
#include "OvEvent.h"
#include "FormMain/OvFormMainUi.h"
#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvLanguageTool.h"
#include "OvLog.h"
#include "OvServiceBase.h"
#include "OvServiceMain.h"
#include "OvServiceManager.h"
#include "OvRestTrim.h"
#include "OvStartWarmUp.h"
#include "OvTestHook.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>

#include <cstdio>

#include <malloc.h>

namespace {
const QString kMainLog = QStringLiteral("main.log");
}

bool OvAppPreInit()
{
    // Narrow strings are UTF-8 throughout Qt 6.
    QCoreApplication::addLibraryPath(OvGlobalEnv::GetPluginsAbsolutePath());
    QCoreApplication::setApplicationName(OvGlobalEnv::getAppName());
    return OvLog::Init();
}

void OvAppPostInit()
{
    // The wordings are read beside the start until the first form or service asks.
    OvLanguageTool::InitLanguageAhead();
    QApplication::setQuitOnLastWindowClosed(false);
    OvGlobalEnv::setAppStyleSheet(QStringLiteral("public.qss"));
}

int main(int argc, char **argv)
{
    // Every thread allocates from the one heap: the allocator otherwise gives each of
    // the program's and the SDK's threads an arena of its own on its first allocation,
    // and each arena keeps its own free pages (0.3 to 0.5 MiB in all at rest). The
    // threads allocate little and seldom, so they hardly ever wait for each other. A
    // user's MALLOC_ARENA_MAX holds.
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 1);
    OvGlobalEnv::pinLocalTimeZone();
    // Before any thread opens a database.
    OvDbSqliteBase::TakeCachePagesAsNeeded();
    // Relative paths name the program's folder from here on.
    QDir::setCurrent(OvGlobalEnv::GetAppWorkingPath());
    // What the start reads ahead goes to one worker, in the order it is needed, while
    // the application connects to the display: the configuration (the program's name
    // is the first item asked), the modem libraries (the single-instance check is the
    // first to need them), the local database's check (acted on only once this is the
    // one instance), then the font library's configuration (the window's first text).
    OvConfigFile::ReadAhead(kOvConfigFileName);
    OvServiceMain::OpenSdkLibrariesAhead();
    OvDbRecovery::StartCheck(OvGlobalEnv::GetDBAbsolutePath());
    OvStartWarmUp::StartFonts();
    // The window's pictures go to the X server through its socket, not through shared
    // memory: each shared-memory put brings a completion event back, which woke the
    // program twice more for every tick of the tray icon's blink. The program paints
    // seldom and a little at a time; whoever sets the variable himself decides.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    auto *app = new QApplication(argc, argv);
    // Qt scales a large picture (a panel's border image) on the global thread pool,
    // whose threads would wait 30 s for more work: they end 2 s after their last.
    QThreadPool::globalInstance()->setExpiryTimeout(2000);
    OvFormMainUi::Install();
    OvAppPreInit();
    OvWriteLog(Ov_LOG_NOTICE, QStringLiteral("Program begin"), kMainLog);
    // The wordings (the test hook and the services ask first) are read ahead before
    // the plugins of the skins' vector pictures and the window icon (the window's
    // build), once the plugin folders are known.
    OvAppPostInit();
    OvStartWarmUp::Start({"svg", "ico"});
    OvTestHook::InstallFromEnvironment();
    OvWriteLog(Ov_LOG_NOTICE, QStringLiteral("The exe compile time is " __DATE__ __TIME__), kMainLog);

    OvServiceBase *mainService = OvServiceManager::GetInstance()->GetServiceModule(ServiceMain);
    if (!mainService->Init()) {
        OvWriteLog(Ov_LOG_ERROR, QStringLiteral("ServMain init failed"), kMainLog);
        const auto *main = static_cast<OvServiceMain *>(mainService);
        if (!main->StartRefusal().isEmpty()) {
            // No window: the user who started it reads why, and ends at once.
            const QString text = QStringLiteral("The program cannot start: ") + main->StartRefusal();
            OvWriteLog(Ov_LOG_ERROR, text, kMainLog);
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        } else if (main->AnotherInstanceFound()) {
            OvFormMainUi::TellAlreadyRunning();
        }
        OvStartWarmUp::Finish();
        OvDbRecovery::WaitForStartedCheck();
        // The wordings read ahead may never have been asked for: their reader is joined.
        OvLanguageTool::ReleaseInstance();
        delete app;
        OvConfigFile::DropSharedStores();
        return 1;
    }
    static_cast<OvServiceMain *>(mainService)->installQuitOnSignals();
    QCoreApplication::postEvent(mainService, new QEvent(QEvent::Type(OvEventType::StartupFinished)));
    OvWriteLog(Ov_LOG_NOTICE, QStringLiteral("Program inited"), kMainLog);
    // Once the start has settled, what only the start needed is given back.
    OvRestTrim::ScheduleAfterStart();
    const int code = app->exec();
    OvWriteLog(Ov_LOG_NOTICE, QStringLiteral("Program end"), kMainLog);
    OvStartWarmUp::Finish();
    delete app;
    // The configuration stores let go of their lock files.
    OvConfigFile::DropSharedStores();
    return code;
}
