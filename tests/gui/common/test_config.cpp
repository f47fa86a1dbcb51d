// The XML configuration store in a temporary program folder.
#include "OvCoreTestSupport.h"
#include "OvConfigLock.h"
#include "OvConfigRecovery.h"
#include "OvFunctionConfig.h"
#include "OvSaveFailure.h"
#include "ReadOnlyFolder.h"
#include "SmallTmpfs.h"

#include <QProcess>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace {

using ovtest::ProgramFolderTest;

class OvConfigTest : public ProgramFolderTest {
protected:
    static QString read(const QString &section, const QString &key, const QString &def = "default")
    {
        return OvFunctionConfig(kOvConfigFileName).ReadConfigItem(section, key, def);
    }
    static bool isItemLine(const QString &line, const QString &id, const QString &value)
    {
        const QString a = QStringLiteral("id=\"%1\"").arg(id), b = QStringLiteral("value=\"%1\"").arg(value);
        return line == "<config " + a + " " + b + "/>" || line == "<config " + b + " " + a + "/>";
    }
    // Reads as a restarted program would: a new shared store loaded from the file.
    static QString readAfterRestart(const QString &section, const QString &key)
    {
        OvConfigFile::DropSharedStores();
        return read(section, key);
    }
};

TEST_F(OvConfigTest, CreatedWhenMissingAndFirstWriteAddsSectionAndItem)
{
    EXPECT_EQ(read("PublicConfig", "SoftwareName", "Dravelo"), "Dravelo");
    EXPECT_EQ(readFile("Config/OvConfig.xml"), "<OvConfiguration></OvConfiguration>");

    OvFunctionConfig config(kOvConfigFileName);
    EXPECT_TRUE(config.WriteConfigItem("LogConfig", "DefaultLogLevel", "2"));
    EXPECT_TRUE(config.WriteConfigItem("LogConfig", "Other", "x"));
    // One element a line, no indentation; the order of attributes is not significant.
    const QStringList lines = readFile("Config/OvConfig.xml").split('\n');
    ASSERT_EQ(lines.size(), 7) << readFile("Config/OvConfig.xml").toStdString();
    EXPECT_EQ(lines[0], "<OvConfiguration>");
    EXPECT_EQ(lines[1], "<LogConfig>");
    EXPECT_TRUE(isItemLine(lines[2], "DefaultLogLevel", "2")) << lines[2].toStdString();
    EXPECT_TRUE(isItemLine(lines[3], "Other", "x")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "</LogConfig>");
    EXPECT_EQ(lines[5], "</OvConfiguration>");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(readAfterRestart("LogConfig", "DefaultLogLevel"), "2");
}

// A file with an XML declaration keeps one, as UTF-8's, and its text reads back the same.
TEST_F(OvConfigTest, AWriteKeepsOneUtf8DeclarationAndTheText)
{
    root.write("Config/OvConfig.xml", "<?xml version='1.0' encoding='UTF-8'?>\n<OvConfiguration><PublicConfig>"
                                      "<config id=\"SoftwareName\" value=\"Dr\xC3\xA4velo \xE6\xA6\x82\"/>"
                                      "</PublicConfig></OvConfiguration>");
    OvFunctionConfig config(kOvConfigFileName);
    EXPECT_TRUE(config.WriteConfigItem("LogConfig", "DefaultLogLevel", QString::fromUtf8("\xC3\xB6")));
    const QString text = readFile("Config/OvConfig.xml");
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OvConfiguration>")) << text.toStdString();
    EXPECT_EQ(text.count("<?xml"), 1) << text.toStdString();
    EXPECT_EQ(readAfterRestart("PublicConfig", "SoftwareName"), QString::fromUtf8("Dr\xC3\xA4velo \xE6\xA6\x82"));
    EXPECT_EQ(readAfterRestart("LogConfig", "DefaultLogLevel"), QString::fromUtf8("\xC3\xB6"));
}

TEST_F(OvConfigTest, FileInProgramFolderIsPreferred)
{
    root.write("OvConfig.xml",
               "<OvConfiguration><PublicConfig><config id=\"SkinFileDir\" value=\"Blue\"/></PublicConfig>"
               "</OvConfiguration>");
    EXPECT_EQ(read("PublicConfig", "SkinFileDir"), "Blue");
    EXPECT_FALSE(root.exists("Config/OvConfig.xml"));
    EXPECT_EQ(OvConfigFile::GetConfigFile(kOvConfigFileName)->semaphoreKey(), "Global\\KIVR19K,OvConfig.xml");
}

TEST_F(OvConfigTest, SemaphoreKeyNamesTheAbsolutePath)
{
    EXPECT_EQ(OvConfigFile::GetConfigFile(kOvConfigFileName)->semaphoreKey(),
              "Global\\KIVR19K," + path("Config/OvConfig.xml"));
}

TEST_F(OvConfigTest, FirstOfDuplicatesWinsForReadAndWrite)
{
    writeConfig("<OvConfiguration>"
                "<S><config id=\"K\" value=\"first\"/><config id=\"K\" value=\"second\"/>"
                "<config id=\"NoValue\"/><other id=\"K2\" value=\"ignored\"/></S>"
                "<S><config id=\"K2\" value=\"in second section\"/></S>"
                "</OvConfiguration>");
    EXPECT_EQ(read("S", "K"), "first");
    EXPECT_EQ(read("S", "NoValue"), "");
    EXPECT_EQ(read("S", "K2"), "default");
    EXPECT_EQ(read("s", "K"), "default");

    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("S", "K", "changed"));
    const QString file = readFile("Config/OvConfig.xml");
    EXPECT_TRUE(file.contains("value=\"changed\"")) << file.toStdString();
    EXPECT_TRUE(file.contains("value=\"second\"")) << file.toStdString();
    EXPECT_EQ(readAfterRestart("S", "K"), "changed");
}

TEST_F(OvConfigTest, QuotesAmpersandsAndMarkupRoundTrip)
{
    const QString value = QStringLiteral("say \"hi\" & 'bye' <b> \u4e2d");
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "Text", value));
    EXPECT_EQ(readAfterRestart("PublicConfig", "Text"), value);
}

TEST_F(OvConfigTest, UnreadableFileRefusesWritesAndKeepsContent)
{
    const QString broken = "<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/>";
    writeConfig(broken);
    startLog();
    EXPECT_FALSE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "B", "2"));
    EXPECT_EQ(readFile("Config/OvConfig.xml"), broken);
    const QStringList lines = logLines("main.log");
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().contains("ERROR: OvConfigFile: Parse error at line")) << lines.first().toStdString();
}

// Regression: a damaged or empty file left the program without its pages, and an
// empty one was overwritten with a stub. With shipped defaults beside it, the file
// is kept under a dated name and the defaults take its place; the user is told once.
TEST_F(OvConfigTest, DamagedOrEmptyFileIsKeptAsideAndTheDefaultsRestored)
{
    const std::string defaults =
        "<OvConfiguration><PublicConfig><config id=\"A\" value=\"shipped\"/></PublicConfig></OvConfiguration>";
    for (const std::string damaged : {"<OvConfiguration><PublicConfig><config id=", ""}) {
        SCOPED_TRACE(damaged);
        OvConfigFile::DropSharedStores();
        for (const QString &old : QDir(path("Config")).entryList({"OvConfig.xml.damaged-*"}))
            QFile::remove(path("Config/" + old));
        root.write("Config/Defaults/OvConfig.xml", defaults);
        writeConfig(QString::fromStdString(damaged));
        EXPECT_EQ(read("PublicConfig", "A"), "shipped");
        EXPECT_EQ(readFile("Config/OvConfig.xml").toStdString(), defaults);
        const QStringList kept = OvConfigRecovery::TakeRecoveredFiles();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(kept[0].startsWith(path("Config/OvConfig.xml.damaged-")));
        QFile aside(kept[0]);
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll().toStdString(), damaged);
        EXPECT_TRUE(OvConfigRecovery::TakeRecoveredFiles().isEmpty()) << "told once";
        EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "B", "2"));
    }
}

// Regression: a settings file the disk failed to write (EIO) was told as a full or
// read-only disk. The errno names the reason, and the notice follows it for settings as
// for data.
TEST(SaveFailureTest, TheNoticeSaysWhetherTheDiskWasFullOrFailing)
{
    using OvSaveFailure::Kind;
    using OvSaveFailure::Reason;
    const struct {
        int errorNumber;
        Reason reason;
        const char *settings, *data;
    } cases[] = {
        {ENOSPC, Reason::NoRoom, "Warning_ConfigNotSaved_str", "Warning_DataNotSaved_str"},
        {EDQUOT, Reason::NoRoom, "Warning_ConfigNotSaved_str", "Warning_DataNotSaved_str"},
        {EROFS, Reason::NoRoom, "Warning_ConfigNotSaved_str", "Warning_DataNotSaved_str"},
        {EIO, Reason::DiskError, "Warning_ConfigDiskError_str", "Warning_DataDiskError_str"},
        {EACCES, Reason::Other, "Warning_ConfigNotSaved_str", "Warning_DataNotSaved_str"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::strerror(c.errorNumber));
        EXPECT_EQ(OvSaveFailure::ReasonOfErrno(c.errorNumber), c.reason);
        for (const Kind kind : {Kind::Settings, Kind::Data}) {
            OvSaveFailure::NoteFailed(kind, c.reason);
            EXPECT_STREQ(OvSaveFailure::NoticeId(kind), kind == Kind::Settings ? c.settings : c.data);
            OvSaveFailure::NoteSaved(kind);
        }
    }
}

// Regression: on a full disk a save renamed a temporary file whose buffered write had
// failed inside the commit, leaving a settings file of 0 bytes. A failed save keeps the
// old file whole, leaves no temporary file behind, and is told once until a save works.
TEST_F(OvConfigTest, FailedSaveKeepsTheOldFileWholeAndIsToldOnce)
{
    const QString original =
        "<OvConfiguration><PublicConfig><config id=\"A\" value=\"before\"/></PublicConfig></OvConfiguration>";
    int told = 0;
    OvSaveFailure::SetListener([&told](OvSaveFailure::Kind kind) { told += kind == OvSaveFailure::Kind::Settings; });
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "full disk" : "read-only folder");
        OvConfigFile::DropSharedStores();
        OvSaveFailure::NoteSaved(OvSaveFailure::Kind::Settings);
        told = 0;
        std::optional<pemtest::SmallTmpfs> tmpfs;
        std::optional<pemtest::ReadOnlyFolder> readOnly;
        if (fullDisk) {
            ASSERT_TRUE(QDir().mkpath(path("Config")));
            tmpfs.emplace(path("Config").toStdString(), 64 * 1024);
            if (!tmpfs->ok())
                GTEST_SKIP() << tmpfs->error();
            writeConfig(original);
            EXPECT_EQ(read("PublicConfig", "A"), "before");
            tmpfs->fill();
        } else {
            writeConfig(original);
            EXPECT_EQ(read("PublicConfig", "A"), "before");
            readOnly.emplace(path("Config").toStdString());
            if (!readOnly->ok())
                GTEST_SKIP() << readOnly->error();
        }
        OvFunctionConfig config(kOvConfigFileName);
        EXPECT_FALSE(config.WriteConfigItem("PublicConfig", "A", QString(2000, QLatin1Char('x'))));
        EXPECT_FALSE(config.WriteConfigItem("PublicConfig", "B", "2"));
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(OvSaveFailure::NoRoom(OvSaveFailure::Kind::Settings));
        EXPECT_EQ(readFile("Config/OvConfig.xml"), original);
        EXPECT_TRUE(QDir(path("Config")).entryList({".OvConfig.xml.new-*"}, QDir::Hidden | QDir::Files).isEmpty());
        if (fullDisk) {
            tmpfs->free();
            EXPECT_TRUE(config.WriteConfigItem("PublicConfig", "B", "2"));
            tmpfs->fill();
            EXPECT_FALSE(config.WriteConfigItem("PublicConfig", "B", "3"));
            EXPECT_EQ(told, 2) << "told again after a save had worked";
            EXPECT_EQ(readAfterRestart("PublicConfig", "B"), "2");
            OvConfigFile::DropSharedStores();
        }
    }
    OvSaveFailure::SetListener({});
    OvSaveFailure::NoteSaved(OvSaveFailure::Kind::Settings);
}

// A well-formed file without the sections the edition's defaults have (an empty store,
// another root) left the window without its pages. It is kept aside as it was, the
// missing sections come from the defaults, and the items it held stay.
TEST_F(OvConfigTest, FileLackingTheDefaultsSectionsIsMendedFromThem)
{
    root.write("Config/Defaults/OvConfig.xml",
               "<OvConfiguration><PublicConfig><config id=\"A\" value=\"shipped\"/></PublicConfig>"
               "<UiFileConfig><config id=\"U\" value=\"page\"/></UiFileConfig></OvConfiguration>");
    struct Case {
        const char *file;
        const char *a;      // PublicConfig/A after the load
        bool mended;
    };
    const Case cases[] = {
        {"<OvConfiguration><PublicConfig><config id=\"A\" value=\"mine\"/></PublicConfig></OvConfiguration>", "mine",
         true},
        {"<OvConfiguration></OvConfiguration>", "shipped", true},
        {"<Other><PublicConfig><config id=\"A\" value=\"mine\"/></PublicConfig></Other>", "shipped", true},
        {"<OvConfiguration><PublicConfig><config id=\"A\" value=\"mine\"/></PublicConfig><UiFileConfig/>"
         "</OvConfiguration>",
         "mine", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        OvConfigFile::DropSharedStores();
        for (const QString &old : QDir(path("Config")).entryList({"OvConfig.xml.damaged-*"}))
            QFile::remove(path("Config/" + old));
        writeConfig(QString::fromUtf8(c.file));
        EXPECT_EQ(read("PublicConfig", "A"), c.a);
        const QStringList kept = OvConfigRecovery::TakeRecoveredFiles();
        if (!c.mended) {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_EQ(readFile("Config/OvConfig.xml"), c.file);
            continue;
        }
        EXPECT_EQ(read("UiFileConfig", "U"), "page");
        EXPECT_EQ(readAfterRestart("UiFileConfig", "U"), "page") << "written back";
        ASSERT_EQ(kept.size(), 1);
        QFile aside(kept[0]);
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), QByteArray(c.file));
    }
}

// Defaults cut short after their sections are no defaults: their sections are not
// taken, and a file lacking them is left as it is.
TEST_F(OvConfigTest, DefaultsCutShortMendNothing)
{
    root.write("Config/Defaults/OvConfig.xml",
               "<OvConfiguration><PublicConfig><config id=\"A\" value=\"shipped\"/></PublicConfig>"
               "<UiFileConfig><config id=\"U\" value=\"page\"/></UiFileConfig><Tail><config id=");
    const char file[] = "<OvConfiguration><PublicConfig><config id=\"A\" value=\"mine\"/></PublicConfig></OvConfiguration>";
    writeConfig(QString::fromUtf8(file));
    EXPECT_EQ(read("PublicConfig", "A"), "mine");
    EXPECT_EQ(read("UiFileConfig", "U", "none"), "none");
    EXPECT_TRUE(OvConfigRecovery::TakeRecoveredFiles().isEmpty());
    EXPECT_EQ(readFile("Config/OvConfig.xml"), file);
}

// The start reads the store on a side thread before the log is set up: its values are
// the shared store's, and what was wrong with the file still reaches the log.
TEST_F(OvConfigTest, StoreReadAheadIsSharedAndTellsWhatWasWrong)
{
    struct Case {
        const char *file;
        const char *value;
        const char *logged;  // nothing logged when empty
    };
    const Case cases[] = {
        {"<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/></PublicConfig></OvConfiguration>", "1", ""},
        {"<OvConfiguration><PublicConfig><config id=", "shipped", "restored from the defaults"},
    };
    root.write("Config/Defaults/OvConfig.xml",
               "<OvConfiguration><PublicConfig><config id=\"A\" value=\"shipped\"/></PublicConfig></OvConfiguration>");
    startLog();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        OvConfigFile::DropSharedStores();
        const qsizetype before = logLines("main.log").size();
        writeConfig(QString::fromUtf8(c.file));
        OvConfigFile::ReadAhead(kOvConfigFileName);
        OvConfigFile::FinishReadAhead();
        EXPECT_EQ(read("PublicConfig", "A"), c.value);
        const QStringList added = logLines("main.log").mid(before);
        if (*c.logged) {
            ASSERT_EQ(added.size(), 1) << added.join('\n').toStdString();
            EXPECT_TRUE(added[0].contains(QLatin1String(c.logged))) << added[0].toStdString();
        } else {
            EXPECT_TRUE(added.isEmpty()) << added.join('\n').toStdString();
        }
        OvConfigRecovery::TakeRecoveredFiles();
        // Read ahead, not by the first reader: a change of the file since is not seen.
        writeConfig("<OvConfiguration/>");
        EXPECT_EQ(read("PublicConfig", "A"), c.value);
    }
}

TEST_F(OvConfigTest, MissingFileStartsFromTheShippedDefaults)
{
    root.write("Config/Defaults/OvConfig.xml",
               "<OvConfiguration><PublicConfig><config id=\"A\" value=\"shipped\"/></PublicConfig></OvConfiguration>");
    EXPECT_EQ(read("PublicConfig", "A"), "shipped");
    EXPECT_TRUE(OvConfigRecovery::TakeRecoveredFiles().isEmpty());
}

// Regression: a write saved the cached tree and lost what the updater had written since.
TEST_F(OvConfigTest, WriteKeepsItemsAnotherWriterStoredSinceTheLoad)
{
    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/></PublicConfig></OvConfiguration>");
    EXPECT_EQ(read("PublicConfig", "A"), "1");  // loaded and cached
    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/></PublicConfig>"
                "<UpdatingInfo><config id=\"MainUIPid\" value=\"77\"/></UpdatingInfo></OvConfiguration>");
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "B", "2"));
    EXPECT_EQ(read("UpdatingInfo", "MainUIPid"), "77");  // the cache follows the file after a write
    EXPECT_EQ(readAfterRestart("UpdatingInfo", "MainUIPid"), "77");
    EXPECT_EQ(read("PublicConfig", "B"), "2");
}

// Between two writes of this store another writer replaces the file with one of the
// same length, at once (same size, and most likely the same time stamp): the next write
// still takes its items over, and a write after an unchanged file keeps every item.
TEST_F(OvConfigTest, WriteSeesAnotherWritersFileOfTheSameLength)
{
    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/></PublicConfig></OvConfiguration>");
    OvFunctionConfig config(kOvConfigFileName);
    EXPECT_TRUE(config.WriteConfigItem("PublicConfig", "B", "2"));
    QFile file(path("Config/OvConfig.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray ours = file.readAll();
    file.close();
    QByteArray theirs = ours;
    const qsizetype at = theirs.indexOf("value=\"1\"");
    ASSERT_GE(at, 0);
    theirs[at + 7] = '9';
    ASSERT_EQ(theirs.size(), ours.size());
    writeConfig(QString::fromUtf8(theirs));
    EXPECT_TRUE(config.WriteConfigItem("PublicConfig", "C", "3"));
    EXPECT_TRUE(config.WriteConfigItem("PublicConfig", "D", "4"));
    for (const auto &[key, value] : {std::pair{"A", "9"}, {"B", "2"}, {"C", "3"}, {"D", "4"}})
        EXPECT_EQ(readAfterRestart("PublicConfig", key), value) << key;
}

// A write of the value the file holds leaves the file as it is (no rewrite, no sync);
// a new value, or an item without one, is written.
TEST_F(OvConfigTest, WriteOfTheHeldValueLeavesTheFileUntouched)
{
    const QString xml = "<OvConfiguration>\n  <!-- kept -->\n<PublicConfig><config id=\"A\" value=\"1\"/>"
                        "<config id=\"NoValue\"/></PublicConfig></OvConfiguration>";
    writeConfig(xml);
    const auto content = [this] {
        QFile file(path("Config/OvConfig.xml"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "A", "1"));
    EXPECT_EQ(content(), xml);
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "NoValue", ""));
    EXPECT_NE(content(), xml);
    EXPECT_EQ(readAfterRestart("PublicConfig", "NoValue"), "");
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "A", "2"));
    EXPECT_EQ(readAfterRestart("PublicConfig", "A"), "2");
}

// Values are kept once read: a missing item still answers each caller's default, and
// every change of the tree (a write, which loads the file again) shows in the next read.
TEST_F(OvConfigTest, ItemsKeptOnceReadFollowEveryChangeOfTheTree)
{
    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/></PublicConfig></OvConfiguration>");
    EXPECT_EQ(read("PublicConfig", "A"), "1");
    EXPECT_EQ(read("PublicConfig", "Missing", "x"), "x");
    EXPECT_EQ(read("PublicConfig", "Missing", "y"), "y");
    EXPECT_EQ(read("PublicConfig", "Empty", ""), "");
    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"3\"/>"
                "<config id=\"Missing\" value=\"now\"/><config id=\"Empty\" value=\"\"/></PublicConfig>"
                "</OvConfiguration>");
    EXPECT_EQ(read("PublicConfig", "A"), "1") << "the tree is read once, as before";
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("Other", "B", "2"));
    EXPECT_EQ(read("PublicConfig", "A"), "3");
    EXPECT_EQ(read("PublicConfig", "Missing", "x"), "now");
    EXPECT_EQ(read("PublicConfig", "Empty", "x"), "");
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "A", "4"));
    EXPECT_EQ(read("PublicConfig", "A"), "4");
    EXPECT_EQ(read("Other", "B"), "2");
}

TEST_F(OvConfigTest, WritesWorkAgainOnceABrokenFileIsMended)
{
    writeConfig("<OvConfiguration><PublicConfig>");
    startLog();
    EXPECT_FALSE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "A", "1"));
    writeConfig("<OvConfiguration/>");
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "A", "1"));
    EXPECT_EQ(readAfterRestart("PublicConfig", "A"), "1");
}

TEST_F(OvConfigTest, EmptyFileIsAnEmptyStore)
{
    writeConfig("");
    EXPECT_EQ(read("PublicConfig", "A"), "default");
    EXPECT_TRUE(OvFunctionConfig(kOvConfigFileName).WriteConfigItem("PublicConfig", "A", "1"));
    EXPECT_EQ(readAfterRestart("PublicConfig", "A"), "1");
}

TEST_F(OvConfigTest, UncachedHandleSeesChangesOfAnotherWriter)
{
    writeConfig("<OvConfiguration><UpdatingInfo><config id=\"MainUIPid\" value=\"1\"/></UpdatingInfo>"
                "</OvConfiguration>");
    EXPECT_EQ(read("UpdatingInfo", "MainUIPid"), "1");
    writeConfig("<OvConfiguration><UpdatingInfo><config id=\"MainUIPid\" value=\"2\"/></UpdatingInfo>"
                "</OvConfiguration>");
    EXPECT_EQ(read("UpdatingInfo", "MainUIPid"), "1");
    EXPECT_EQ(OvFunctionConfig(kOvConfigFileName, false).ReadConfigItem("UpdatingInfo", "MainUIPid", ""), "2");
}

TEST_F(OvConfigTest, ConcurrentWritersLoseNoItem)
{
    constexpr int kPerThread = 40;
    auto writer = [](const QString &prefix) {
        OvFunctionConfig config(kOvConfigFileName);
        for (int i = 0; i < kPerThread; ++i)
            config.WriteConfigItem("Threads", prefix + QString::number(i), QString::number(i));
    };
    OvConfigFile::GetConfigFile(kOvConfigFileName);  // first use on one thread, as at start-up
    std::thread a(writer, QStringLiteral("a")), b(writer, QStringLiteral("b"));
    a.join();
    b.join();
    OvConfigFile::DropSharedStores();
    for (int i = 0; i < kPerThread; ++i) {
        EXPECT_EQ(read("Threads", "a" + QString::number(i)), QString::number(i));
        EXPECT_EQ(read("Threads", "b" + QString::number(i)), QString::number(i));
    }
}

// The updater holds the file's semaphore while it rewrites the file; the program's
// store in another process waits, then loads and keeps the updater's item.
TEST_F(OvConfigTest, SecondProcessIsSerialisedBySemaphore)
{
    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/></PublicConfig></OvConfiguration>");
    OvConfigLock updater(OvConfigFile::SemaphoreKeyFor(path("Config/OvConfig.xml")));
    ASSERT_TRUE(updater.acquire());

    QProcess program;
    program.start(OV_CONFIG_HELPER, {appDir(), "PublicConfig", "C", "3"});
    ASSERT_TRUE(program.waitForStarted(10000));
    while (!program.canReadLine() && program.state() == QProcess::Running)
        program.waitForReadyRead(10000);
    EXPECT_EQ(program.readLine().trimmed(), "loading");
    program.waitForFinished(300);  // room for a store that ignored the semaphore to go ahead

    writeConfig("<OvConfiguration><PublicConfig><config id=\"A\" value=\"1\"/>"
                "<config id=\"B\" value=\"2\"/></PublicConfig></OvConfiguration>");
    updater.release();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_EQ(read("PublicConfig", "A"), "1");
    EXPECT_EQ(read("PublicConfig", "B"), "2");
    EXPECT_EQ(read("PublicConfig", "C"), "3");
}

// The lock between processes lives in a private folder, and never makes the program
// wait for ever: the test below stands for a neighbour who holds it, then for one
// who made the folder it would use.
class OvConfigLockTest : public OvConfigTest {
protected:
    void SetUp() override
    {
        OvConfigTest::SetUp();
        QDir().mkpath(path("tmp"));
        ::chmod(appDir().toLocal8Bit().constData(), 0711); // another user may pass through
        ::chmod(path("tmp").toLocal8Bit().constData(), 01777);
        m_SavedTmp = qgetenv("TMPDIR");
        m_SavedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", path("tmp").toLocal8Bit());
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        OvConfigTest::TearDown();
        OvConfigLock::SetWaitLimit(std::chrono::seconds(10));
        restore("TMPDIR", m_SavedTmp);
        restore("XDG_RUNTIME_DIR", m_SavedRuntime);
    }
    static void restore(const char *name, const QByteArray &value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QString ownDir() const { return path("tmp/pemdash-") + QString::number(::getuid()); }
    QByteArray m_SavedTmp, m_SavedRuntime;
};

TEST_F(OvConfigLockTest, LockFileIsPrivateAndGoesWithTheLastStore)
{
    EXPECT_EQ(read("PublicConfig", "A"), "default");
    const QString lock = OvConfigLock::LockPathFor(OvConfigFile::GetConfigFile(kOvConfigFileName)->semaphoreKey());
    ASSERT_TRUE(lock.startsWith(ownDir() + "/")) << lock.toStdString();
    struct stat dir {}, file {};
    ASSERT_EQ(::stat(ownDir().toLocal8Bit().constData(), &dir), 0);
    EXPECT_EQ(dir.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(lock.toLocal8Bit().constData(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    OvConfigFile::DropSharedStores();
    EXPECT_FALSE(QFile::exists(lock));
}

TEST_F(OvConfigLockTest, AHolderThatNeverLetsGoDelaysOnlyToTheLimit)
{
    OvConfigLock::SetWaitLimit(std::chrono::milliseconds(100));
    OvConfigLock neighbour(OvConfigFile::SemaphoreKeyFor(path("Config/OvConfig.xml")));
    ASSERT_TRUE(neighbour.acquire());
    OvFunctionConfig config(kOvConfigFileName);
    EXPECT_TRUE(config.WriteConfigItem("PublicConfig", "A", "1"));
    EXPECT_EQ(read("PublicConfig", "A"), "1");
}

// Regression: another local user who made the lock first (world-writable, held
// for ever) kept the program from starting. Here a child that dropped to another
// user makes the folder the program would use, open to everyone.
TEST_F(OvConfigLockTest, AFolderAnotherUserMadeIsNeverUsed)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const QByteArray dir = ownDir().toLocal8Bit();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        ::umask(0);
        ::mkdir(dir.constData(), 0777);
        if (::write(ready[1], "x", 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    struct stat made {};
    ASSERT_EQ(::stat(dir.constData(), &made), 0);
    ASSERT_EQ(made.st_uid, 65534u);
    EXPECT_TRUE(OvConfigLock::PrivateRuntimeDir().isEmpty());
    OvFunctionConfig config(kOvConfigFileName);
    EXPECT_TRUE(config.WriteConfigItem("PublicConfig", "A", "1"));
    EXPECT_EQ(read("PublicConfig", "A"), "1");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

constexpr const char *kApnFile =
    "<OvConfiguration>"
    "<NetworkConfig MCCMNC=\"46000\">"
    "<ConnectType>c20</ConnectType><IsDfault>c19</IsDfault><AskUsrNameAndPwd>c18</AskUsrNameAndPwd>"
    "<EnablePwd>c17</EnablePwd><EnableUsrName>c16</EnableUsrName><EnableAuth>c15</EnableAuth>"
    "<AbleDelete>c14</AbleDelete><AbleEdit>c13</AbleEdit><AutoPdp>c12</AutoPdp><AutoDns>c11</AutoDns>"
    "<AutoApn>c10</AutoApn><PdpAddress>c9</PdpAddress><AlterDns>c8</AlterDns><PreferDns>c7</PreferDns>"
    "<AuthType>c6</AuthType><PDPType>c5</PDPType><APN>c4</APN><DialNum>c3</DialNum>"
    "<UserPass>c2</UserPass><UserName>c1</UserName><Name>c0</Name>"
    "</NetworkConfig>"
    "<DefaultUSSDConfig><GroupId>u5</GroupId><CodeInfo>u4</CodeInfo><CodeTail>u3</CodeTail>"
    "<CodeBody>u2</CodeBody><CodeHead>u1</CodeHead><CodeName>u0</CodeName></DefaultUSSDConfig>"
    "<NetworkConfig MCCMNC=\"46001\"><Name>other</Name></NetworkConfig>"
    "<NetworkConfig MCCMNC=\"46000\"><Name>second</Name><APN>cmnet</APN></NetworkConfig>"
    "</OvConfiguration>";

TEST_F(OvConfigTest, ApnRecordHasTwentyOneFieldsInOrder)
{
    writeConfig(kApnFile);
    const OvConfigRows rows = OvFunctionConfig(kOvConfigFileName).readDefaultApn();
    ASSERT_EQ(rows.size(), 3);
    QStringList expected;
    for (int i = 0; i < 21; ++i)
        expected << "c" + QString::number(i);
    EXPECT_EQ(rows[0], expected);
    ASSERT_EQ(rows[2].size(), 21);
    EXPECT_EQ(rows[2][0], "second");
    EXPECT_EQ(rows[2][3], "");  // no DialNum element
    EXPECT_EQ(rows[2][4], "cmnet");

    const OvConfigRows ussd = OvFunctionConfig(kOvConfigFileName).readDefaultUSSDRecord();
    ASSERT_EQ(ussd.size(), 1);
    EXPECT_EQ(ussd[0], QStringList({"u0", "u1", "u2", "u3", "u4", "u5"}));
}

TEST_F(OvConfigTest, OperatorCodeMatchReturnsSevenFieldRowsInFileOrder)
{
    root.write("Config/OvGlobalApn.xml", kApnFile);
    OvFunctionConfig global("OvGlobalApn.xml");
    const OvConfigRows rows = global.autoMatchApn("46000");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"c0", "c1", "c2", "c6", "c4", "c3", "c5"}));
    EXPECT_EQ(rows[1], QStringList({"second", "", "", "", "cmnet", "", ""}));
    EXPECT_TRUE(global.autoMatchApn("4600").isEmpty());
    EXPECT_TRUE(global.autoMatchApn("99999").isEmpty());
}

// The store lets its tree go once the items are kept; records, matches and writes
// that follow still see the file as loaded, and a write keeps the records.
TEST_F(OvConfigTest, RecordsAndWritesAfterItemReadsSeeTheLoadedFile)
{
    writeConfig(kApnFile);
    OvFunctionConfig config(kOvConfigFileName);
    EXPECT_EQ(read("PublicConfig", "A", "none"), "none");
    EXPECT_EQ(config.readDefaultApn().size(), 3);
    EXPECT_EQ(config.readDefaultUSSDRecord().size(), 1);
    EXPECT_TRUE(config.WriteConfigItem("PublicConfig", "A", "1"));
    EXPECT_TRUE(config.WriteConfigItem("PublicConfig", "A", "1")) << "the held value, not written again";
    EXPECT_EQ(read("PublicConfig", "A"), "1");
    EXPECT_EQ(config.readDefaultApn().size(), 3);
    EXPECT_TRUE(config.WriteConfigItem("PublicConfig", "B", "2"));
    EXPECT_EQ(read("PublicConfig", "A"), "1");

    OvConfigFile::DropSharedStores();
    EXPECT_EQ(read("PublicConfig", "B"), "2");
    const OvConfigRows rows = OvFunctionConfig(kOvConfigFileName).readDefaultApn();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2][4], "cmnet");
}

} // namespace
