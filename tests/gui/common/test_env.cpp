// Program environment in a temporary program folder: paths, events, style sheets,
// pictures, date style and the browser launcher.
#include "OvCoreTestSupport.h"
#include "OvEvent.h"
#include "OvFunctionConfig.h"
#include "OvPictureTool.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QThread>

namespace {

// Adds one helper to the program-folder fixture. publicConfig writes an item through a short-lived
// OvFunctionConfig, and the getters called afterwards are expected to return the new value, so one
// test can check a default first and the configured value second.
class OvEnvTest : public ovtest::ProgramFolderTest {
protected:
    static void publicConfig(const QString &key, const QString &value)
    {
        OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", key, value);
    }
};

TEST_F(OvEnvTest, FolderPaths)
{
    EXPECT_EQ(OvGlobalEnv::GetAppWorkingPath(), appDir());
    EXPECT_EQ(OvGlobalEnv::GetLogAbsolutePath(), path("Log"));
    EXPECT_EQ(OvGlobalEnv::GetCofigAbsolutePath(), path("Config"));
    EXPECT_EQ(OvGlobalEnv::GetDBAbsolutePath(), path("OvDb"));
    EXPECT_EQ(OvGlobalEnv::GetUpdateAbsolutePath(), path("download"));
    EXPECT_EQ(OvGlobalEnv::getQuickStartGuideAndUserManualDirPath(), appDir());
    EXPECT_EQ(OvGlobalEnv::GetSavedUpdateReslutPath(), "");
    EXPECT_EQ(OvGlobalEnv::GetCurrentOS(), 2);

    // The defaults have to be checked before the publicConfig calls: once SkinFileDir and
    // SoftwareName are written, the same getters return the configured values.
    EXPECT_EQ(OvGlobalEnv::GetSkinAbsolutePath(), path("Skin"));
    EXPECT_EQ(OvGlobalEnv::getAppName(), "Dravelo");
    publicConfig("SkinFileDir", "/opt/skins/blue");
    publicConfig("UiFileDir", "Forms");
    publicConfig("SoftwareName", "Connect Plus");
    // An absolute folder is returned as it stands, while the relative "Forms" is joined to the
    // program folder.
    EXPECT_EQ(OvGlobalEnv::GetSkinAbsolutePath(), "/opt/skins/blue");
    EXPECT_EQ(OvGlobalEnv::GetUiFileAbsolutePath(), path("Forms"));
    EXPECT_EQ(OvGlobalEnv::getAppName(), "Connect Plus");
}

TEST_F(OvEnvTest, EventTypesOutsideRangeWriteNotImplementedRecord)
{
    startLog();
    // The cases take both ends of Qt's user event range, 1000 and 65535, and their inner
    // neighbours. The ends themselves already write a record, with para 0 for the lower and 1 for
    // the upper; a null para means that no record is expected.
    const struct { int type; const char *para; } cases[] = {{1000, "0"}, {65535, "1"}, {1001, nullptr}, {65534, nullptr}};
    for (const auto &c : cases) {
        // All cases append to the same log, so each one compares with the count taken just before
        // its event is built.
        const qsizetype before = logLines("NotImplement.log").size();
        OvEvent event(QEvent::Type(c.type));
        EXPECT_EQ(event.type(), QEvent::Type(c.type));
        const QStringList lines = logLines("NotImplement.log");
        if (!c.para) {
            EXPECT_EQ(lines.size(), before) << c.type;
            continue;
        }
        // This must be an ASSERT: with no record written the list could be empty, and last() below
        // needs an element.
        ASSERT_EQ(lines.size(), before + 1) << c.type;
        EXPECT_TRUE(lines.last().contains("OvEvent.cpp")) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("  para=") + c.para)) << lines.last().toStdString();
    }
}

TEST_F(OvEnvTest, StyleSheetsAccumulate)
{
    // The style sheet belongs to the one application object of the process. It is cleared here so
    // that the exact comparison sees only this test's text, and again at the end so that the red
    // rule does not reach later tests.
    qApp->setStyleSheet(QString());
    // The explicit length keeps the NUL inside the string: 19 characters of rule, the NUL and 8 of
    // "trailing" make 28. The text after the NUL must not show up in the sheet.
    root.write("qss/public.qss", std::string("QWidget{color:red;}\0trailing", 28));
    OvGlobalEnv::setAppStyleSheet("public.qss");
    OvGlobalEnv::setAppStyleSheet("public.qss");
    OvGlobalEnv::setAppStyleSheet("missing.qss");
    // Loading the same file twice appends it twice, and the missing file adds nothing and clears
    // nothing.
    EXPECT_EQ(qApp->styleSheet(), "QWidget{color:red;}QWidget{color:red;}");
    qApp->setStyleSheet(QString());
}

TEST_F(OvEnvTest, SkinPictures)
{
    QDir().mkpath(path("Skin/icons"));
    // A missing picture or none named (a folder): no picture, and no image format's
    // plugin loaded to look for it under other suffixes (the reader tried every one).
    const auto formatPluginsLoaded = [] {
        // On Linux this file lists every library mapped into the process, so a loaded plugin shows
        // up by its path. If it can't be opened, the answer is "not loaded".
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("plugins/imageformats/");
    };
    // A plugin that was mapped before this test began would make the check below fail for no
    // reason, so the check runs only if none was there at the start.
    const bool loadedBefore = formatPluginsLoaded();
    for (const char *name : {"icons/none.png", "none", "", "icons"}) {
        EXPECT_TRUE(OvPictureTool::GetFilePixmap(QString::fromLatin1(name)).isNull()) << name;
        if (!loadedBefore)
            EXPECT_FALSE(formatPluginsLoaded()) << name;
    }

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(path("Skin/icons/a.png")));
    // The name is resolved below the Skin folder. Unequal sides would reveal swapped width and
    // height.
    EXPECT_EQ(OvPictureTool::GetFilePixmap("icons/a.png").size(), QSize(4, 3));
}

TEST_F(OvEnvTest, DateTimeStyle)
{
    const QDateTime when(QDate(2026, 3, 12), QTime(9, 5));
    // With no TimeStyleShow item the text follows the system locale, so the expected value is
    // computed; a literal would hold on some machines only.
    EXPECT_EQ(OvGlobalEnv::getDateTimeStyleYMD(when), QLocale::system().toString(when, QLocale::ShortFormat));
    publicConfig("TimeStyleShow", "yyyy-MM-dd hh:mm");
    EXPECT_EQ(OvGlobalEnv::getDateTimeStyleYMD(when), "2026-03-12 09:05");
}

TEST_F(OvEnvTest, BrowserGetsTheUrlAsOneArgument)
{
    // The script notes how many arguments it got and the first of them. It writes to a temporary
    // name and then renames, because the loop below waits for the .out file to exist: after the
    // rename it is there with its whole content.
    root.write("Data/launchFirefox.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.out.tmp\"\n"
                                        "mv \"$0.out.tmp\" \"$0.out\"\n");
    QFile::setPermissions(path("Data/launchFirefox.sh"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ExeOwner);
    EXPECT_FALSE(OvGlobalEnv::openUrlForLinux("javascript:alert(1)"));
    EXPECT_FALSE(OvGlobalEnv::openUrlForLinux("file:///etc/passwd"));
    EXPECT_FALSE(root.exists("Data/launchFirefox.sh.out"));

    // The address holds "&", ";" and "$(id)", which a shell would act on. An argument count of 1
    // and the unchanged text, with %20 still encoded, show that it was passed on as it is.
    ASSERT_TRUE(OvGlobalEnv::openUrlForLinux("https://example.com/a?b=1&c=$(id);touch%20x"));
    // The launcher runs as a process of its own, so its output is polled for. Running out of time
    // fails nothing here; the comparison after the loop does.
    QDeadlineTimer deadline(10000);
    while (!root.exists("Data/launchFirefox.sh.out") && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_EQ(readFile("Data/launchFirefox.sh.out"), "1|https://example.com/a?b=1&c=$(id);touch%20x");
    EXPECT_FALSE(root.exists("x"));
}

// Regression: help, FAQ and web search said nothing when no browser could be started.
// The launcher's failure reaches the caller; its success does not.
TEST_F(OvEnvTest, ALauncherThatStartsNoBrowserIsReported)
{
    for (const auto &[script, fails] : {std::pair{"exit 3", true}, std::pair{"exit 0", false}}) {
        root.write("Data/launchFirefox.sh", std::string("#!/bin/sh\n") + script + "\n");
        QFile::setPermissions(path("Data/launchFirefox.sh"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner);
        int failed = 0;
        // The call returns true in both cases, since the script itself can be started. Its exit
        // code is known only later and arrives through the callback.
        ASSERT_TRUE(OvGlobalEnv::openUrlForLinux("https://example.com/", [&failed] { ++failed; }));
        // The failing case ends as soon as the callback runs, so its 10 seconds are only an upper
        // limit. The other case waits for something that must not happen and uses up its whole
        // time, hence the shorter 1.5 seconds.
        QDeadlineTimer deadline(fails ? 10000 : 1500);
        while (failed == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(failed, fails ? 1 : 0) << script;
    }
}

} // namespace
