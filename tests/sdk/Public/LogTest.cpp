/*
 * Checks the log writer, first through LogWriter objects built in each test and then through the
 * exported functions, macros and Trace, which share one process-wide writer. Time comes from a
 * fake clock, so file names and time stamps are known in advance. Tests write lines into the
 * temporary root and read the files back to check the format, level filter, size cap, folder and
 * file modes. The log folder is passed from one writer to another through temp.ini.
 */
#include "Public/KV_LOG.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "TempRoot.h"

namespace fs = std::filesystem;
using pem::log::LogWriter;
using pem::log::Settings;

namespace {

// 2024-01-05 10:11:12 UTC
constexpr std::time_t kJan5 = 1704449472;
// At namespace scope because the clock handed to the writer is a plain function, which has no
// other place to find the time a test sets.
std::time_t g_now = kJan5;
std::time_t fakeClock() { return g_now; }

class LogTest : public pemtest::TempRootTest {
protected:
    // Expected names and stamps are in UTC while the writer uses local time, so the zone is fixed
    // here. The clock is reset because a test may have moved it.
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        g_now = kJan5;
    }

    std::string logDir() const { return root.path() + "/"; }
    // Relative to root. Tests also hand this name to std::remove, which resolves it against the
    // working directory, so that directory has to be root.
    std::string logFile(const char* name = KVLOG_FILE_INTERFACE) const { return "2024-01-05" + std::string(name); }

    std::vector<std::string> lines(const std::string& relative) const {
        std::vector<std::string> out;
        std::string text = root.read(relative);
        for (size_t pos = 0; pos < text.size();) {
            const size_t nl = text.find('\n', pos);
            // Without a final line end nl is npos, and nl - pos is then a huge count that substr
            // clips to the end of the text.
            out.push_back(text.substr(pos, nl - pos));
            pos = nl == std::string::npos ? text.size() : nl + 1;
        }
        return out;
    }

    // The structure starts zeroed, so a path that cannot be read gives mode 0 and fails the
    // comparison with the expected mode.
    static mode_t modeOf(const std::string& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_mode & 0777;
    }
};

TEST_F(LogTest, FileNamesCarryTheLocalDate) {
    struct Case {
        std::time_t t;
        const char* name;
    };
    // The last two times are one second apart, on either side of the new year, so the year, month
    // and day must all change together.
    const Case cases[] = {
        {kJan5, "2024-01-05KvsInterface.txt"},
        {0, "1970-01-01KvsInterface.txt"},
        {1735689599, "2024-12-31KvsInterface.txt"},
        {1735689600, "2025-01-01KvsInterface.txt"},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(pem::log::datedFileName("/logs/", KVLOG_FILE_INTERFACE, tc.t), std::string("/logs/") + tc.name);
    }

    // The first line of a new day starts a new file.
    LogWriter w(Settings{1, 0}, fakeClock);
    w.write(KVLOG_FILE_DATACARD, 0, "before midnight");
    g_now = kJan5 + 86400;
    w.write(KVLOG_FILE_DATACARD, 0, "after midnight");
    // A name that contains a path is refused. The count of two directory entries below shows that
    // it left no extra file in root.
    w.write("../escape.txt", 0, "refused");
    EXPECT_EQ(lines("2024-01-05DataCard.txt").size(), 1u);
    EXPECT_EQ(lines("2024-01-06DataCard.txt").size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), fs::directory_iterator()), 2);
}

// Level 0 is marked "AT:", and levels 1 to 5 carry 6 - level hash signs: five for level 1, one for
// level 5. All six lines remain in the file, so a size setting of 0 does not restart it.
TEST_F(LogTest, LineFormatPerLevel) {
    LogWriter w(Settings{1, 0}, fakeClock);
    for (int level = 0; level <= 5; ++level) w.write(KVLOG_FILE_INTERFACE, level, "text");
    const std::vector<std::string> expected = {
        "[ 2024-01-05 10:11:12 ] ### R19Q AT: text",   "[ 2024-01-05 10:11:12 ] ### R19Q ##### text",
        "[ 2024-01-05 10:11:12 ] ### R19Q #### text",  "[ 2024-01-05 10:11:12 ] ### R19Q ### text",
        "[ 2024-01-05 10:11:12 ] ### R19Q ## text",    "[ 2024-01-05 10:11:12 ] ### R19Q # text",
    };
    EXPECT_EQ(lines(logFile()), expected);
}

// A higher flag lets fewer levels through. For the positive flags here the highest level written
// is 6 - flag: flag 3 writes levels 0 to 3, flag 6 only level 0, and flag 7 nothing. Zero and
// negative flags also write nothing.
TEST_F(LogTest, LevelFilter) {
    struct Case {
        int flag;
        int highestLevel; // -1: nothing
    };
    for (const Case tc : {Case{0, -1}, Case{-2, -1}, Case{1, 5}, Case{3, 3}, Case{6, 0}, Case{7, -1}}) {
        // Lines are appended, so those left by the previous flag would spoil the count.
        std::remove(logFile().c_str());
        LogWriter w(Settings{tc.flag, 0}, fakeClock);
        for (int level = 0; level <= 5; ++level) w.write(KVLOG_FILE_INTERFACE, level, std::to_string(level).c_str());
        if (tc.highestLevel < 0) {
            EXPECT_FALSE(root.exists(logFile())) << "flag " << tc.flag;
            continue;
        }
        const auto got = lines(logFile());
        ASSERT_EQ(got.size(), static_cast<size_t>(tc.highestLevel + 1)) << "flag " << tc.flag;
        // Each line's text is its own level digit, so the last character shows the highest level
        // that passed.
        EXPECT_EQ(got.back().back(), '0' + tc.highestLevel);
    }
}

TEST_F(LogTest, LineThatReachesTheCapStartsANewFile) {
    // This makes 990 bytes, still below the cap of 1000. The new line takes 42 with its line end,
    // and 990 + 42 passes the cap, so the size check has to include the line about to be written.
    // The old content is dropped and the name stays the same.
    root.write(logFile(), std::string(989, 'x') + "\n");
    LogWriter w(Settings{1, 1000}, fakeClock);
    w.write(KVLOG_FILE_INTERFACE, 3, "kept");
    EXPECT_EQ(lines(logFile()), std::vector<std::string>{"[ 2024-01-05 10:11:12 ] ### R19Q ### kept"});

    // Below the cap lines are appended.
    w.write(KVLOG_FILE_INTERFACE, 3, "second");
    EXPECT_EQ(lines(logFile()).size(), 2u);
}

TEST_F(LogTest, DirectoryIsRememberedInTempIni) {
    const std::string dir = root.file("logs/sdk");
    LogWriter w(Settings{1, 0}, fakeClock);
    // The folder is passed without a final slash, and temp.ini stores it with one.
    EXPECT_EQ(w.setPath(dir.c_str()), 0);
    EXPECT_EQ(root.read(KVLOG_TEMP_INI), dir + "/\n");

    // A second writer (a later process) finds the folder through temp.ini.
    LogWriter later(Settings{1, 0}, fakeClock);
    EXPECT_EQ(later.directory(), dir + "/");
    later.write(KVLOG_FILE_INTERFACE, 1, "into the folder");
    ASSERT_TRUE(root.exists("logs/sdk/" + logFile()));
    // Both levels of the new path are open to the owner only, the parent "logs" as well as the
    // folder itself.
    EXPECT_EQ(modeOf(dir), 0700u);
    EXPECT_EQ(modeOf(root.file("logs")), 0700u);
    EXPECT_EQ(modeOf(dir + "/" + logFile()), 0600u);

    // An empty directory changes nothing; without temp.ini the working directory is used.
    EXPECT_EQ(w.setPath(""), 0);
    EXPECT_EQ(root.read(KVLOG_TEMP_INI), dir + "/\n");
    std::remove(KVLOG_TEMP_INI);
    EXPECT_EQ(LogWriter(Settings{1, 0}, fakeClock).directory(), logDir());

    // A directory with blanks survives the round trip.
    const std::string spaced = root.file("my logs/");
    // This path already ends in a slash, and no second one may be added.
    w.setPath(spaced.c_str());
    EXPECT_EQ(LogWriter(Settings{1, 0}, fakeClock).directory(), spaced);
}

// The writer keeps its file open and temp.ini read between lines, yet
// follows a removed log file and a temp.ini that another process replaced.
TEST_F(LogTest, KeptFileAndFolderFollowChanges) {
    LogWriter w(Settings{1, 0}, fakeClock);
    w.write(KVLOG_FILE_INTERFACE, 1, "first");
    // On POSIX systems a removed file can still be written through an open descriptor. A writer
    // that did not notice the removal would lose "second" without an error.
    std::remove(logFile().c_str());
    w.write(KVLOG_FILE_INTERFACE, 1, "second");
    ASSERT_EQ(lines(logFile()).size(), 1u);

    const std::string dir = root.file("elsewhere");
    // A temporary writer plays the other process: it replaces temp.ini, and w must pick up the new
    // folder before its next line.
    LogWriter(Settings{1, 0}, fakeClock).setPath(dir.c_str());
    w.write(KVLOG_FILE_INTERFACE, 1, "third");
    EXPECT_EQ(lines(logFile()).size(), 1u);
    EXPECT_TRUE(root.exists("elsewhere/" + logFile()));
}

TEST_F(LogTest, SettingsComeFromConfigIni) {
    root.write("config.ini", "[FEATURE]\nWriteLog=3\nLogMaxSize=0\n");
    // With no settings passed, the writer takes them from config.ini. Flag 3 lets level 3 through
    // and stops level 4; setWriteFlag then overrides the file's value.
    LogWriter w(fakeClock);
    w.write(KVLOG_FILE_INTERFACE, 3, "info");
    w.write(KVLOG_FILE_INTERFACE, 4, "function");
    EXPECT_EQ(lines(logFile()).size(), 1u);

    w.setWriteFlag(0);
    w.write(KVLOG_FILE_INTERFACE, 1, "error");
    EXPECT_EQ(lines(logFile()).size(), 1u);
}

TEST_F(LogTest, WithoutConfigNothingIsWritten) {
    LogWriter w(fakeClock);
    w.write(KVLOG_FILE_INTERFACE, 0, "x");
    // The folder must be empty, so neither a log file nor temp.ini may be created while logging is
    // off.
    EXPECT_TRUE(fs::is_empty(root.path()));
}

// The exported functions and the front end use the process-wide writer.
class FrontEndTest : public LogTest {
protected:
    // The process-wide writer outlives a single test, so its flag and clock are set again each
    // time. The base class goes first to fix the time zone and the fake time.
    void SetUp() override {
        LogTest::SetUp();
        KVSETWRITEFLAG(1);
        pem::log::processLog().setClock(fakeClock);
    }
    std::string interfaceLog() const { return root.read(logFile()); }
    // Cuts each line after the fixed prefix, keeping the level mark, so tests can check the level
    // without repeating the time stamp.
    std::vector<std::string> interfaceTexts() const {
        std::vector<std::string> out;
        for (const auto& l : lines(logFile())) out.push_back(l.substr(l.find("R19Q ") + 5));
        return out;
    }
};

TEST_F(FrontEndTest, EntryPointTraceHidesSecrets) {
    {
        // Entry and result are logged at level 4, parameters at level 5. The block ends the trace
        // before the comparison, so any line written on destruction would show up as well.
        pem::log::Trace t("KVS_VerifyPIN");
        t.in("pinType", 1);
        t.in("pin", pem::log::secret("1234"));
        t.in("newPin", pem::log::secret("98765432"));
        t.in("apn", std::string("internet"));
        t.inPointer("callback", nullptr);
        t.out("retries", 3u);
        t.out("puk", pem::log::secret("12345678"));
        EXPECT_EQ(t.result(0), 0);
    }
    const std::vector<std::string> expected = {
        "## FUN:KVS_VerifyPIN",
        "# FUN:KVS_VerifyPIN InParam:pinType:1",
        "# FUN:KVS_VerifyPIN InParam:pin:***",
        "# FUN:KVS_VerifyPIN InParam:newPin:***",
        "# FUN:KVS_VerifyPIN InParam:apn:internet",
        "# FUN:KVS_VerifyPIN InParam:callback:NULL",
        "# FUN:KVS_VerifyPIN OutParam:retries:3",
        "# FUN:KVS_VerifyPIN OutParam:puk:***",
        "## FUN:KVS_VerifyPIN Result:0,PEM_ERROR_SUCCESS",
    };
    EXPECT_EQ(interfaceTexts(), expected);
    // Searches the raw file, stamps included. The fixed clock matters here, as a real time could
    // contain "1234" by chance.
    const std::string all = interfaceLog();
    for (const char* secret : {"1234", "98765432", "12345678"}) EXPECT_EQ(all.find(secret), std::string::npos);
}

TEST_F(FrontEndTest, FrontEndLineFormats) {
    int value = -5;
    // Needs more than 32 bits; the expected "big:7" shows that only the low 32 bits are logged.
    long long big = 0x100000007LL;
    int callbackTarget = 0;
    EXPECT_EQ(KVLOG_RETURN(KVLOG_TYPE_INTERFACE, 4, "FUN:KVS_X", 13), 13);
    KVLOG_PARA_P(KVLOG_TYPE_INTERFACE, "value", &value);
    KVLOG_PARA_P(KVLOG_TYPE_INTERFACE, "value", nullptr);
    KVLOG_PARA_P64(KVLOG_TYPE_INTERFACE, "big", &big);
    KVLOG_PARA_CB(KVLOG_TYPE_INTERFACE, "cb", nullptr);
    KVLOG_PARA_CB(KVLOG_TYPE_INTERFACE, "cb", &callbackTarget);
    KVLOG_Interface(KVLOG_TYPE_INTERFACE_EX, 5, " InParam:eventID:%d", 7);
    KVLOG_OUTPUTERROR("e");
    KVLOG_OUTPUTWARNING("w");
    KVLOG_OUTPUTINFO("i");
    KV_OutputDebugStringA("never written");

    auto texts = interfaceTexts();
    // Ten calls write one line each and the debug string adds none. The assertion also protects
    // the indexing below.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "## FUN:KVS_X Result:13,PEM_ERROR_INVALID_PARAMETER");
    EXPECT_EQ(texts[1], "# value:-5");
    EXPECT_EQ(texts[2], "# value:NULL");
    EXPECT_EQ(texts[3], "# big:7");
    EXPECT_EQ(texts[4], "# cb:NULL");
    // The text printed for a real pointer is left open: only the prefix and the absence of NULL
    // are checked.
    EXPECT_EQ(texts[5].rfind("# cb:", 0), 0u);
    EXPECT_EQ(texts[5].find("NULL"), std::string::npos);
    EXPECT_EQ(texts[6], "#  InParam:eventID:7");
    EXPECT_EQ(texts[7], "##### e");
    EXPECT_EQ(texts[8], "#### w");
    EXPECT_EQ(texts[9], "### i");
}

TEST_F(FrontEndTest, TypesChooseTheFile) {
    KVLOG_Interface(KVLOG_TYPE_DATACARD, 0, "AT+CSQ\r");
    // Types 5 and 1 add no line to either file and do not fall back to the interface log.
    KVLOG_Interface(5, 0, "nowhere");
    KVLOG_Interface(1, 0, "nowhere");
    EXPECT_EQ(lines(logFile(KVLOG_FILE_DATACARD)).size(), 1u);
    EXPECT_FALSE(root.exists(logFile()));
}

TEST_F(FrontEndTest, FormattedTextIsCutTo2047Characters) {
    const std::string longText(5000, 'a');
    KV_Log_format(KVLOG_FILE_INTERFACE, 3, "%s", longText.c_str());
    const auto got = interfaceTexts();
    ASSERT_EQ(got.size(), 1u);
    // Overlong text is cut, not dropped or split: 5000 characters give one line with the first
    // 2047 after the level mark.
    EXPECT_EQ(got[0], "### " + std::string(2047, 'a'));
}

TEST_F(FrontEndTest, ExportedSetPathWritesTempIni) {
    EXPECT_EQ(KVLOGSETPATH(root.file("out").c_str()), 0);
    KV_log(KVLOG_FILE_INTERFACE, 1, "there");
    EXPECT_TRUE(root.exists("out/" + logFile()));
    EXPECT_EQ(root.read("temp.ini"), root.file("out") + "/\n");
}

} // namespace
