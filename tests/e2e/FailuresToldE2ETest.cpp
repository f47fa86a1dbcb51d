// The shipped pemdash tells the user what failed and keeps working: a settings file
// cut in half gives way to the edition's own defaults and the normal window; a
// network-locked SIM is asked for its unlock code; a damaged message backup is named
// as such; a named pipe picked as a contact file never holds the window.
#include "E2EText.h"
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <sys/stat.h>

using namespace std::chrono_literals;

using pemtest::contains;
using pemtest::fileText;

namespace {

// Whether the process holds a POSIX lock on the file, as /proc/locks lists them.
bool HoldsLockOn(pid_t pid, const std::string &path)
{
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(file.st_ino) + " ";
    const std::string owner = " " + std::to_string(pid) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find(" POSIX ") != std::string::npos && line.find(owner) != std::string::npos &&
            line.find(inode) != std::string::npos)
            return true;
    return false;
}


// Regression: the shipped edition's settings file cut in half gave an empty 640 x 480
// window with no status and no buttons when no copy of the defaults lay beside it. The
// edition's own defaults take its place: the copy beside it, else the built-in one.
TEST(FailuresToldE2E, AConfigurationCutInHalfGivesTheEditionsNormalWindow)
{
    const std::string edition = fileText(std::string(PEM_SOURCE_DIR) + "/Develop/Resources/Editions/Quenta/OvConfig.xml");
    ASSERT_FALSE(edition.empty());
    for (const bool withoutDefaults : {true, false}) {
        SCOPED_TRACE(withoutDefaults ? "built-in defaults" : "defaults beside the file");
        pemtest::SessionOptions options;
        options.program = "pemdash";
        options.damagedConfig = edition.substr(0, edition.size() / 2);
        options.withoutConfigDefaults = withoutDefaults;
        pemtest::PemdashSession s(options);
        ASSERT_TRUE(s.Start()) << s.Error();
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MessageboxForm"); }, 30s)) << "windows: " << s.Command("windows");
        EXPECT_EQ(s.Text("labelMessage"), "Unreadable settings were reset to the defaults. The old file was kept.");
        ASSERT_TRUE(s.Click("pushButtonOK"));
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s)) << s.Command("windows");
        EXPECT_EQ(s.Command("class MainForm"), "ok OvFormMain_Quenta");
        EXPECT_EQ(s.Get("MainForm", "width"), "774");
        EXPECT_EQ(s.Get("MainForm", "height"), "604");
        for (const char *shown : {"pushButtonQuentaHome", "pushButtonQuentaUssd", "labelSimStatus"})
            EXPECT_TRUE(s.Visible(shown)) << shown;
        EXPECT_TRUE(s.WaitFor([&] { return s.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 30s))
            << s.Get("labelSimStatus", "toolTip");
        EXPECT_TRUE(contains(fileText(s.ProgramDir() + "/Config/OvConfig.xml"), "WebSearchHost"))
            << "the edition's settings, not the base ones";
        EXPECT_FALSE(s.Screenshot(withoutDefaults ? "cut-config-built-in" : "cut-config-beside").empty());
        EXPECT_EQ(s.Quit(), 0);
    }
}

// A network-locked SIM in the shipped program: told, asked for the unlock code with
// the modem's IMEI, and ready once the right code is in.
TEST(FailuresToldE2E, ANetworkLockedSimIsAskedForItsCodeAndUnlocks)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    options.profileExtra = "[sim]\nnet_lock = on\nnet_code = 1234567812345678\n";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("InputLockNetForm") || s.Visible("MessageboxForm"); }, 40s))
        << "windows: " << s.Command("windows");
    if (s.Visible("MessageboxForm")) {
        ASSERT_TRUE(s.Click("pushButtonOK"));
    }
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("InputLockNetForm"); }, 20s)) << "windows: " << s.Command("windows");
    EXPECT_EQ(s.Text("labelIMEICode"), "356938035643809");
    EXPECT_FALSE(s.Screenshot("unlock-asked").empty());
    ASSERT_TRUE(s.Set("lineEditUnlockCode", "text", "1234567812345678"));
    ASSERT_TRUE(s.Click("pushButtonOK"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 30s))
        << s.Get("labelSimStatus", "toolTip");
    EXPECT_FALSE(s.Visible("InputLockNetForm"));
    EXPECT_EQ(s.Quit(), 0);
}

// Regression: a damaged backup was restored without a word. The user is told the file
// is no message backup.
TEST(FailuresToldE2E, ADamagedBackupRestoreShowsItsMessage)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 30s));
    const std::string damaged = s.SysRoot() + "/damaged-backup.txt";
    std::ofstream(damaged, std::ios::binary) << "ComplexIndex\tSmsNumber\tTi";
    // Messages, the page's tool menu, Import: as the user restores a backup.
    ASSERT_TRUE(s.OpenFromToolbar("SMS", [&] { return s.Visible("tableViewChatList"); })) << s.WebUrl("toolbar");
    ASSERT_TRUE(s.Click("pushButtonToolMenu"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Click("actionToolImport"); }, 5s)) << s.Command("windows");
    ASSERT_TRUE(s.WaitFor([&] { return s.Command("filedialog " + damaged) == "ok"; }, 10s)) << s.Command("windows");
    EXPECT_TRUE(s.WaitFor([&] {
        return contains(s.Command("texts labelMessage"), "This file is not a message backup or it is damaged");
    }, 20s)) << s.Command("texts labelMessage");
    EXPECT_FALSE(s.Screenshot("damaged-backup-told").empty());
    s.Click("MessageboxForm>pushButtonOK");
    EXPECT_EQ(s.Quit(), 0);
}

// Regression: a 100,000-line message backup held the window for 38 s with no progress.
// The bar counts the rows as they go in, and Cancel stops the restore, keeping and
// naming what was restored.
TEST(FailuresToldE2E, ABigRestoreCountsItsRowsAndStopsOnCancel)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 30s));
    const std::string backup = s.SysRoot() + "/big-backup.txt";
    {
        std::ofstream out(backup, std::ios::binary);
        out << "ComplexIndex\tSmsNumber\tTime\tContent\tExtendBoxType\tLocation\tConcatRefIndex\tConcatTotalCount\t"
               "ConcatReceivedCount\tSentFailedFlag\tReservedDataForSdk\tReplaceType\tBasicLanguage\t"
               "ApplicationPortAddress\tSmsGroupSmsIdentification\n";
        const QDateTime start(QDate(2025, 6, 1), QTime(12, 0));
        for (int i = 0; i < 100000; ++i)
            out << "\t+4915100" << (i % 50) << '\t' << start.addSecs(-i).toString(Qt::TextDate).toStdString()
                << "\tbig restore " << i << "\t1\t1\t0\t1\t1\t0\t\t0\t0\t0\t0\n";
    }
    ASSERT_TRUE(s.OpenFromToolbar("SMS", [&] { return s.Visible("tableViewChatList"); })) << s.WebUrl("toolbar");
    ASSERT_TRUE(s.Click("pushButtonToolMenu"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Click("actionToolImport"); }, 5s)) << s.Command("windows");
    ASSERT_TRUE(s.WaitFor([&] { return s.Command("filedialog " + backup) == "ok"; }, 10s)) << s.Command("windows");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("DisplayProgressForm>pushButtonCancel"); }, 30s)) << s.Command("windows");
    EXPECT_TRUE(contains(s.Get("DisplayProgressForm>progressBar", "maximum"), "100000"));
    EXPECT_TRUE(s.WaitFor([&] { return std::stoi("0" + s.Get("DisplayProgressForm>progressBar", "value")) >= 1000; }, 30s));
    EXPECT_FALSE(s.Screenshot("big-restore-counting").empty());
    ASSERT_TRUE(s.Click("DisplayProgressForm>pushButtonCancel"));
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Command("texts labelMessage"), "Restore cancelled: "); }, 30s))
        << s.Command("texts labelMessage");
    EXPECT_FALSE(s.Screenshot("big-restore-cancelled").empty());
    s.Click("MessageboxForm>pushButtonOK");
    EXPECT_FALSE(s.Visible("DisplayProgressForm"));
    EXPECT_EQ(s.Quit(), 0);
}

// Regression: a contact import stopped with Cancel kept the contacts of the batches
// already committed but said only "The operation failed.". It says how many it kept,
// and that is what the contacts table holds.
TEST(FailuresToldE2E, ACancelledContactImportSaysHowManyContactsItKept)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    const std::string file = s.SysRoot() + "/contacts-100000.txt";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 1; i <= 100000; ++i)
            out << "Person " << i << "\t+4930" << (1000000 + i) << "\t\t\t\t-1\t1\t0" << std::string(10, '\t')
                << "\t0\n";
    }
    ASSERT_EQ(s.Command("show 9"), "ok");
    ASSERT_TRUE(s.WaitFor([&] {
        return s.Command("invoke PhonebookListModeForm slotImportFromFileClicked") == "ok";
    }, 10s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Command("filedialog " + file) == "ok"; }, 10s)) << s.Command("windows");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("DisplayProgressForm>pushButtonCancel"); }, 30s)) << s.Command("windows");
    ASSERT_TRUE(s.Click("DisplayProgressForm>pushButtonCancel"));
    std::string told;
    ASSERT_TRUE(s.WaitFor([&] {
        told = s.Command("texts labelMessage");
        return contains(told, "Import cancelled: ");
    }, 30s)) << told;
    EXPECT_FALSE(s.Screenshot("contact-import-cancelled").empty());
    const std::size_t at = told.find("Import cancelled: ") + std::string("Import cancelled: ").size();
    const int kept = std::atoi(told.c_str() + at);
    EXPECT_TRUE(contains(told, std::to_string(kept) + " contacts were imported before it stopped")) << told;
    EXPECT_LT(kept, 100000) << told;

    // The program keeps its locks on the database through the file dialog and the
    // import; a shell's query and close (read-write, so its close may take the file
    // over) leaves the write-ahead log the program uses.
    const std::string database = s.ProgramDir() + "/OvDb";
    EXPECT_TRUE(HoldsLockOn(s.ProgramPid(), database));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt *count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select count(*) from PhoneBook where Name like 'Person %'", -1, &count, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), kept) << "the contacts the notice names are those stored";
    sqlite3_finalize(count);
    sqlite3_close(db);
    EXPECT_TRUE(std::filesystem::exists(database + "-wal"));
    EXPECT_TRUE(HoldsLockOn(s.ProgramPid(), database));
    EXPECT_EQ(s.Quit(), 0);
}

// Regression: a named pipe picked in the contact import dialog froze the window until
// something wrote to it. The window keeps answering and the user is told.
TEST(FailuresToldE2E, ANamedPipePickedForImportLeavesTheWindowAnswering)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    const std::string fifo = s.SysRoot() + "/contacts.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(s.Command("show 9"), "ok");
    ASSERT_TRUE(s.WaitFor([&] {
        return s.Command("invoke PhonebookListModeForm slotImportFromFileClicked") == "ok";
    }, 10s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Command("filedialog " + fifo) == "ok"; }, 10s)) << s.Command("windows");
    // Every answer comes (the old window never answered again), typically within 100 ms;
    // one slow answer on a loaded machine is no fault of the window (1.1 s was seen
    // with ten tests at once), so a single answer may take up to 3 s, as in the
    // responsiveness tests.
    std::vector<std::chrono::nanoseconds> answers;
    for (int i = 0; i < 11; ++i) {
        const auto before = std::chrono::steady_clock::now();
        EXPECT_TRUE(s.Visible("MainForm"));
        answers.push_back(std::chrono::steady_clock::now() - before);
        EXPECT_LT(answers.back(), 3s) << "answer " << i;
    }
    std::sort(answers.begin(), answers.end());
    EXPECT_LT(answers[answers.size() / 2], 100ms) << "the median answer";
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Command("texts labelMessage"), "This is not a file that can be read"); },
                          10s))
        << s.Command("texts labelMessage");
    EXPECT_FALSE(s.Screenshot("pipe-refused").empty());
    EXPECT_EQ(s.Quit(), 0);
}

// The value of one item of a settings file ("" when missing).
std::string itemValue(const std::string &xml, const std::string &id)
{
    const std::size_t at = xml.find("id=\"" + id + "\"");
    if (at == std::string::npos)
        return {};
    const std::size_t line = xml.rfind('<', at);
    const std::size_t end = xml.find('>', at);
    const std::string element = xml.substr(line, end - line);
    const std::size_t value = element.find("value=\"");
    return value == std::string::npos ? std::string()
                                      : element.substr(value + 7, element.find('"', value + 7) - value - 7);
}

bool openAlertSettings(pemtest::PemdashSession &s)
{
    return s.Click("actionQuentaOptions") && s.WaitFor([&] { return s.Visible("pushButtonAdvancedSetting"); }, 10s) &&
           s.Click("pushButtonAdvancedSetting") && s.WaitFor([&] { return s.Visible("SettingForm"); }, 10s) &&
           s.Click("pushButtonAlertSettings") && s.WaitFor([&] { return s.Visible("checkBoxCallAlert"); }, 10s);
}

// Regression: with the program folder's file system full, ticking one option left the
// settings file at 0 bytes without a word, and the next start was an empty window with
// every setting lost. The failed save is told once, the file keeps the settings saved
// before the disk filled, and a restart with room again shows them.
TEST(FailuresToldE2E, AProgramFolderFilledWhileRunningKeepsTheSettingsSavedBefore)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    options.programFolderRoom = 3 * 1024 * 1024;
    pemtest::PemdashSession s(options);
    if (!s.Start()) {
        if (contains(s.Error(), "needs root"))
            GTEST_SKIP() << s.Error();
        FAIL() << s.Error();
    }
    const std::string config = s.ProgramDir() + "/Config/OvConfig.xml";
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(openAlertSettings(s)) << s.Command("windows");
    const std::string initial = itemValue(fileText(config), "isCallMute");
    ASSERT_TRUE(s.Click("checkBoxCallAlert"));
    ASSERT_TRUE(s.WaitFor([&] { return itemValue(fileText(config), "isCallMute") != initial; }, 5s));
    const std::string saved = itemValue(fileText(config), "isCallMute");
    const std::string savedChecked = s.Get("checkBoxCallAlert", "checked");

    s.FillProgramFolder();
    ASSERT_TRUE(s.Click("checkBoxCallAlert"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MessageboxForm"); }, 10s)) << "the failed save is told";
    EXPECT_EQ(s.Text("labelMessage"), "Settings cannot be saved: the disk is full or read-only. The settings saved "
                                      "last are kept; free some space to save again.");
    EXPECT_FALSE(s.Screenshot("settings-not-saved").empty());
    ASSERT_TRUE(s.Click("pushButtonOK"));
    // Back and forth again: still failing, not told again.
    ASSERT_TRUE(s.Click("checkBoxCallAlert"));
    ASSERT_TRUE(s.Click("checkBoxCallAlert"));
    EXPECT_FALSE(s.WaitFor([&] { return s.Visible("MessageboxForm"); }, 2s)) << "told once";
    EXPECT_EQ(itemValue(fileText(config), "isCallMute"), saved);

    s.FreeProgramFolder();
    ASSERT_TRUE(s.Restart()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s)) << s.Command("windows");
    EXPECT_EQ(s.Command("class MainForm"), "ok OvFormMain_Quenta");
    EXPECT_TRUE(s.Visible("labelSimStatus"));
    EXPECT_EQ(itemValue(fileText(config), "isCallMute"), saved);
    ASSERT_TRUE(openAlertSettings(s));
    EXPECT_EQ(s.Get("checkBoxCallAlert", "checked"), savedChecked) << "the setting saved before the disk filled";
    EXPECT_FALSE(s.Screenshot("settings-after-restart").empty());
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace
