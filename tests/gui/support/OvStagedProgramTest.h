#pragma once
// A program folder staged from Develop/Resources in the test's temporary folder (the
// same .ui files, language, style sheets and skin pictures the program ships), with
// the logger, the language and the style sheet started on it. Set PEM_RESOURCES_DIR.
#include "OvCoreTestSupport.h"

#include "OvFunctionConfig.h"
#include "OvLanguageTool.h"
#include "StageTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <functional>

namespace ovtest {

class StagedProgramTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        pemtest::StageTree(PEM_RESOURCES_DIR, appDir().toStdString(),
                           std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                               std::filesystem::perms::owner_exec);
        OvConfigFile::DropSharedStores();
        // No copy of the log to a log server in tests.
        setConfig(QStringLiteral("LogConfig"), QStringLiteral("LogServerEnabled"), QStringLiteral("0"));
        startLog();
        OvLanguageTool::SetErrorSink([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
        reloadLanguage();
        qApp->setStyleSheet(QString());
        OvGlobalEnv::setAppStyleSheet(QStringLiteral("public.qss"));
    }
    void TearDown() override
    {
        OvLanguageTool::ReleaseInstance();
        OvLanguageTool::SetErrorSink({});
        qApp->setStyleSheet(QString());
        ProgramFolderTest::TearDown();
    }

    static void setConfig(const QString &section, const QString &key, const QString &value)
    {
        OvFunctionConfig(QStringLiteral("OvConfig.xml"), true).WriteConfigItem(section, key, value);
    }
    static void reloadLanguage()
    {
        OvLanguageTool::ReleaseInstance();
        OvLanguageTool::InitLanguage();
    }
    void writeFile(const QString &relative, const QString &text) const
    {
        root.write(relative.toStdString(), text.toStdString());
    }

    // Runs the event loop until the condition holds or the time is up.
    static bool waitUntil(const std::function<bool()> &condition, int ms = 2000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > ms)
                return false;
            QTest::qWait(5);
        }
        return true;
    }

};

} // namespace ovtest
