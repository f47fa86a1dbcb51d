// The shipped pemdash tells the user what failed and keeps working: a settings file
// cut in half gives way to the edition's own defaults and the normal window; a
// network-locked SIM is asked for its unlock code; a damaged message backup is named
// as such; a named pipe picked as a contact file never holds the window.
#include "E2EText.h"
#include "PemdashSession.h"

#include <gtest/gtest.h>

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

} // namespace
