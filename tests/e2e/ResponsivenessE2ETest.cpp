// The real program against a misbehaving simulated modem or a database another program
// holds: while the modem stays silent at start-up, or takes long over a network
// search, or the database cannot be written, the window keeps answering its test hook,
// and Exit ends the process at once.
#include "PemdashSession.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <set>

#include <string>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Exit through the window's own quit; the time until the process has ended.
std::chrono::milliseconds timeToQuit(pemtest::PemdashSession &session)
{
    const auto asked = Clock::now();
    EXPECT_EQ(session.Quit(), 0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
}

// Bounds well under what a window that waited on the modem would take (its
// commands time out after seconds, the search here takes 40 s, the switch 4 s),
// and well over what a machine loaded by other work adds.
constexpr auto kLongestAnswer = 1000ms;
constexpr auto kLongestQuit = 3s;

} // namespace

TEST(ResponsivenessE2E, SilentModemAtStartUpLeavesTheWindowLiveAndExitEndsAtOnce)
{
    pemtest::SessionOptions options;
    options.simBeforeProgram = {"noanswer AT"};
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    EXPECT_LT(session.SlowestAnswer(3s), kLongestAnswer);
    session.Screenshot("silent-modem");
    EXPECT_LT(timeToQuit(session), kLongestQuit);
}

TEST(ResponsivenessE2E, ExitDuringALongNetworkSearchEndsAtOnce)
{
    pemtest::PemdashSession session;
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.WaitForText("labelOperator", "PEM Net", 60s)) << session.Text("labelOperator");
    ASSERT_EQ(session.Sim("delay +COPS=? 40000").find("ok"), 0u);

    ASSERT_TRUE(session.Click("pushButtonSettings"));
    ASSERT_TRUE(session.Click("pushButtonNetworkSettings"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("radioButtonManual", "enabled") == "true"; }, 30s));
    ASSERT_TRUE(session.Click("radioButtonManual"));
    ASSERT_TRUE(session.Click("pushButtonApply"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("SearchNetwork"); }, 5s));
    EXPECT_LT(session.SlowestAnswer(2s), kLongestAnswer);
    session.Screenshot("searching");
    EXPECT_LT(timeToQuit(session), kLongestQuit);
}

// Airplane mode the modem switches 4 s late (inside the SDK's 5 s time-out for the
// switch): the window answers its hook all along, the menu item waits disabled and
// shows the switch once the modem has made it, and Exit then ends at once.
TEST(ResponsivenessE2E, AirplaneModeAnsweredLateLeavesTheWindowLive)
{
    pemtest::PemdashSession session;
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.WaitForText("labelOperator", "PEM Net", 60s)) << session.Text("labelOperator");
    ASSERT_TRUE(session.Click("pushButtonMenu"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("MainMenu_AirplaneMode_Str", "enabled") == "true"; }, 30s));
    ASSERT_EQ(session.Sim("delay +CFUN= 4000").find("ok"), 0u);

    const auto asked = Clock::now();
    ASSERT_TRUE(session.Click("MainMenu_AirplaneMode_Str"));
    EXPECT_LT(session.SlowestAnswer(3s), kLongestAnswer);
    EXPECT_EQ(session.Get("MainMenu_AirplaneMode_Str", "enabled"), "false") << "waits for the modem";
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("MainMenu_AirplaneMode_Str", "enabled") == "true"; }, 20s));
    EXPECT_GE(Clock::now() - asked, 3900ms) << "switched with the modem's answer";
    EXPECT_EQ(session.Get("MainMenu_AirplaneMode_Str", "checked"), "true");
    session.Screenshot("airplane-switched");
    EXPECT_LT(timeToQuit(session), kLongestQuit);
}

// Regression: started while another program (a shell's "begin exclusive", a backup
// tool) held its database, the shipped program stood still for about a second after
// its window showed: the services made their missing tables, and wrote their first
// rows, on the GUI thread, each waiting for the file. The window answers at once, and
// the tables and the preset profiles are there once the other program lets go.
TEST(ResponsivenessE2E, AStartWithTheDatabaseHeldByAnotherProgramLeavesTheWindowAnswering)
{
    struct Closer {
        void operator()(sqlite3 *db) const { sqlite3_close(db); }
    };
    std::unique_ptr<sqlite3, Closer> holder;
    pemtest::SessionOptions options;
    options.program = "pemdash";
    // A database of an earlier version of the program: none of today's tables yet.
    options.beforeProgram = [&](const std::string &programDir) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open((programDir + "/OvDb").c_str(), &db), SQLITE_OK);
        holder.reset(db);
        ASSERT_EQ(sqlite3_exec(db, "pragma journal_mode=wal; create table Elsewhere (ID integer primary key)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    };
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(holder);
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    const auto slowest = session.SlowestAnswer(8s);
    RecordProperty("longest_gui_block_ms", int(slowest.count()));
    EXPECT_LT(slowest, 200ms) << "the window waited on the database";
    EXPECT_FALSE(session.Screenshot("started-while-held").empty());

    ASSERT_EQ(sqlite3_exec(holder.get(), "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto tables = [&] {
        std::set<std::string> names;
        sqlite3_exec(
            holder.get(), "select name from sqlite_master where type='table'",
            [](void *to, int, char **values, char **) {
                static_cast<std::set<std::string> *>(to)->insert(values[0]);
                return 0;
            },
            &names, nullptr);
        return names;
    };
    const auto presets = [&] {
        int count = -1;
        sqlite3_exec(
            holder.get(), "select count(*) from Apn",
            [](void *to, int, char **values, char **) {
                *static_cast<int *>(to) = std::stoi(values[0]);
                return 0;
            },
            &count, nullptr);
        return count;
    };
    const std::set<std::string> wanted = {"Sms", "SmsSign", "SmsTemplate", "Apn", "ConnectLog", "PhoneBook",
                                          "PhoneBook_Group"};
    EXPECT_TRUE(session.WaitFor(
        [&] {
            const std::set<std::string> made = tables();
            return std::includes(made.begin(), made.end(), wanted.begin(), wanted.end());
        },
        30s))
        << "tables made after the hold";
    EXPECT_TRUE(session.WaitFor([&] { return presets() > 0; }, 30s)) << "the preset profiles are stored";
    EXPECT_FALSE(session.Screenshot("started-after-hold").empty());
    EXPECT_LT(timeToQuit(session), kLongestQuit);
}
