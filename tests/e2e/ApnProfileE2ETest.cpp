// A profile added and then edited through the APN forms of the real program, made
// the default, reaches the dial-up files the SDK writes for the modem: the chat script
// sets the edited APN. Quotes typed into a field never get in, and the password shows
// up in no log. A profile saved while another program holds the database is kept.
#include "PemdashSession.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// The row of the profile list that carries the name; -1 when none.
int rowOf(pemtest::PemdashSession &s, const std::string &name)
{
    const int rows = s.Rows("ApnListBox");
    for (int row = 0; row < rows; ++row)
        if (s.Cell("ApnListBox", row, 0) == name)
            return row;
    return -1;
}

// Every file under the folder whose text holds the needle.
std::vector<std::string> filesHolding(const std::string &folder, const std::string &needle)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        if (it->is_regular_file() && pemtest::ReadTextFile(it->path().string()).find(needle) != std::string::npos)
            found.push_back(it->path().string());
    }
    return found;
}

} // namespace

TEST(ApnProfileE2E, AProfileAddedAndEditedInTheFormsIsWrittenForTheModem)
{
    pemtest::SessionOptions options;
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    const std::string operatorBefore = s.Text("labelOperator");
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelOperator") != operatorBefore; }, 30s));

    // Settings, then the connection profiles.
    ASSERT_TRUE(s.Click("pushButtonSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonConnectionSettings"); }, 10s));
    ASSERT_TRUE(s.Click("pushButtonConnectionSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("ApnListBox"); }, 10s));
    const int rowsBefore = s.Rows("ApnListBox");

    // Add: the editor opens on a new profile.
    ASSERT_TRUE(s.Click("pushButtonAdd"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditConfigName"); }, 10s));
    ASSERT_TRUE(s.Type("lineEditConfigName", "E2E profile"));
    ASSERT_TRUE(s.Click("radioButtonManulApn"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("lineEditApnAddress", "enabled") == "true"; }, 5s));
    // The quote, the comma and the semicolon are refused as they are typed.
    ASSERT_TRUE(s.Type("lineEditApnAddress", "\"e2e,.example;"));
    EXPECT_EQ(s.Text("lineEditApnAddress"), "e2e.example");
    ASSERT_TRUE(s.Click("checkBoxSaveUsernameAndPassword"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("lineEditPassword", "enabled") == "true"; }, 5s));
    ASSERT_TRUE(s.Type("lineEditUsername", "e2euser"));
    ASSERT_TRUE(s.Type("lineEditPassword", "Pw-e2e-4711"));
    s.Screenshot("editor-add");
    ASSERT_TRUE(s.Click("pushButtonOk"));
    ASSERT_TRUE(s.WaitFor([&] { return !s.Visible("lineEditConfigName"); }, 10s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows("ApnListBox") == rowsBefore + 1; }, 10s));
    int row = rowOf(s, "E2E profile");
    ASSERT_GE(row, 0);

    // Edit: the editor shows what was stored; a new APN replaces it.
    ASSERT_TRUE(s.Select("ApnListBox", row));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("pushButtonEdit") == "Edit"; }, 5s));
    ASSERT_TRUE(s.Click("pushButtonEdit"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditConfigName"); }, 10s));
    EXPECT_EQ(s.Text("lineEditConfigName"), "E2E profile");
    EXPECT_EQ(s.Text("lineEditApnAddress"), "e2e.example");
    ASSERT_TRUE(s.Type("lineEditApnAddress", "edited.e2e.example"));
    ASSERT_TRUE(s.Click("pushButtonOk"));
    ASSERT_TRUE(s.WaitFor([&] { return !s.Visible("lineEditConfigName"); }, 10s));

    // Set default: the SDK writes the profile into the modem's dial-up files.
    // The edit is stored on the connection service's store thread, and the list is
    // filled again once it lands, which may take a selection made just before it.
    ASSERT_TRUE(s.WaitFor([&] {
        row = rowOf(s, "E2E profile");
        return row >= 0 && s.Select("ApnListBox", row) && s.Get("pushButtonSetdefault", "enabled") == "true";
    }, 10s));
    ASSERT_TRUE(s.Click("pushButtonSetdefault"));
    const std::string chat = s.SysRoot() + "/etc/ppp/chat-kvisp";
    EXPECT_TRUE(s.WaitFor([&] { return pemtest::ReadTextFile(chat).find("AT+CGDCONT=1,\"IP\",\"edited.e2e.example\"") !=
                                       std::string::npos; }, 20s))
        << chat << ":\n" << pemtest::ReadTextFile(chat);
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("pushButtonEdit") == "View"; }, 5s));
    s.Screenshot("profile-list-default");

    // The password reaches only owner-only files that need it (the dial-up secrets,
    // the profile database), never a log.
    std::vector<std::string> holding = filesHolding(s.SysRoot(), "Pw-e2e-4711");
    for (const std::string &file : filesHolding(s.ProgramDir(), "Pw-e2e-4711"))
        holding.push_back(file);
    for (const std::string &file : holding) {
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        const std::string name = std::filesystem::path(file).filename().string();
        // The profile database and its write-ahead log (made with the database's own mode).
        EXPECT_TRUE(name.find("secrets") != std::string::npos || name == "OvDb" || name == "OvDb-wal") << file;
        EXPECT_EQ(info.st_mode & 077, 0u) << file;
    }
    EXPECT_TRUE(filesHolding(s.ArtifactDir(), "Pw-e2e-4711").empty());
    EXPECT_EQ(s.Quit(), 0);
}

// Regression: a profile saved while another program held the database (a shell's
// "begin exclusive") was written on the GUI thread, which waited on the file, and what
// the user had typed was gone after the refusal. The window answers throughout, the
// refusal is told, the editor opens again with what was typed, and its next OK after
// the other program let go stores the profile once.
TEST(ApnProfileE2E, AProfileSavedWhileAnotherProgramHoldsTheDatabaseIsToldAndKept)
{
    pemtest::SessionOptions options;
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.Click("pushButtonSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonConnectionSettings"); }, 10s));
    ASSERT_TRUE(s.Click("pushButtonConnectionSettings"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("ApnListBox") && s.Rows("ApnListBox") > 0; }, 30s));
    const int rowsBefore = s.Rows("ApnListBox");
    const std::string database = s.ProgramDir() + "/OvDb";
    const auto stored = [&] {
        sqlite3 *reader = nullptr;
        int count = -1;
        if (sqlite3_open_v2(database.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            sqlite3_exec(
                reader, "select count(*) from Apn where ProfileName='Held profile'",
                [](void *to, int, char **values, char **) {
                    *static_cast<int *>(to) = std::stoi(values[0]);
                    return 0;
                },
                &count, nullptr);
        sqlite3_close(reader);
        return count;
    };

    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(s.Click("pushButtonAdd"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditConfigName"); }, 10s));
    ASSERT_TRUE(s.Type("lineEditConfigName", "Held profile"));
    ASSERT_TRUE(s.Click("pushButtonOk"));
    // The store thread waits 5 s for the file, then the refusal is told.
    std::chrono::milliseconds slowest{0};
    std::string notices;
    const bool told = s.WaitFor(
        [&] {
            const auto asked = std::chrono::steady_clock::now();
            const std::string shown = s.Command("texts labelMessage");
            slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - asked));
            notices += shown + "\n";
            if (shown.find("The profile could not be saved") != std::string::npos)
                return true;
            // The same hold can keep other stores (the messages read at the start on
            // a slow machine, the SIM's contacts) from saving: a user closes those
            // notes as they come, and the profile's own comes after them.
            if (s.Visible("MessageboxForm") && !shown.empty())
                s.CloseNote();
            return false;
        },
        20s);
    EXPECT_TRUE(told) << notices;
    RecordProperty("slowest_hook_answer_ms", int(slowest.count()));
    EXPECT_LT(slowest, 1000ms) << "the window waited on the database";
    EXPECT_FALSE(s.Screenshot("profile-refused").empty());
    EXPECT_TRUE(s.CloseNote());
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditConfigName"); }, 10s)) << "the editor opens again";
    EXPECT_EQ(s.Text("lineEditConfigName"), "Held profile") << "with what the user typed";
    EXPECT_FALSE(s.Screenshot("editor-again").empty());
    EXPECT_EQ(stored(), 0) << "nothing written while the database is held";

    EXPECT_EQ(sqlite3_exec(holder, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    // Notes of the hold that waited their turn behind the profile's are closed first.
    for (int note = 0; note < 5 && s.Visible("MessageboxForm"); ++note)
        EXPECT_TRUE(s.CloseNote()) << s.Command("texts labelMessage");
    ASSERT_TRUE(s.Click("pushButtonOk"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows("ApnListBox") == rowsBefore + 1; }, 20s)) << "shown once stored";
    EXPECT_GE(rowOf(s, "Held profile"), 0);
    EXPECT_EQ(stored(), 1) << "stored once";
    EXPECT_FALSE(s.Screenshot("profile-stored").empty());
    EXPECT_EQ(s.Quit(), 0);
}
