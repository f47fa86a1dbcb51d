#pragma once
// A staged program folder that is also the test's system root, with the simulated
// modem's ports under dev/ and the real SDK libraries of this build.
#include "OvCoreTestSupport.h"
#include "OvFunctionConfig.h"
#include "StageTree.h"
#include "modemsim/Simulator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QThread>
#include <QWidget>
#include <functional>
#include <memory>

namespace ovtest {

// Copies the program's resources into the folder, as the build stages them.
inline void StageResources(const QString &folder)
{
    pemtest::StageTree(PEM_RESOURCES_DIR, folder.toStdString());
}

// Runs the event loop until the condition holds; false after the time-out.
inline bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Shows a small window and paints it at once: the program's first paint, for work
// that waits for one.
inline void ShowPainted(QWidget &window)
{
    window.resize(40, 30);
    window.show();
    window.repaint();
}

class ProgramWithModemTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        StageResources(appDir());
        QDir().mkpath(path("var/run"));
        QDir().mkpath(path("etc/ppp"));
        qputenv("PEMDASH_SDK_DIR", PEM_SDK_LIB_DIR);
        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(profileText));
        sim->start();
    }
    void TearDown() override
    {
        sim.reset();
        ProgramFolderTest::TearDown();
    }

    void setConfig(const QString &section, const QString &key, const QString &value)
    {
        OvFunctionConfig(kOvConfigFileName).WriteConfigItem(section, key, value);
    }
    QString config(const QString &section, const QString &key)
    {
        return OvFunctionConfig(kOvConfigFileName, false).ReadConfigItem(section, key, QString());
    }
    // The messages of a log's lines, without time, thread and level.
    QStringList logMessages(const QString &name) const
    {
        QStringList messages;
        for (const QString &line : logLines(name))
            messages << line.section(QStringLiteral(": "), 1);
        return messages;
    }
    bool received(const std::string &command) const
    {
        for (const std::string &line : sim->commands()) {
            if (line == command)
                return true;
        }
        return false;
    }

    std::unique_ptr<modemsim::Simulator> sim;
    std::string profileText;  // on top of the standard profile; set before SetUp runs
};

} // namespace ovtest
