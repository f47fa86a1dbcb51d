// The real program against a misbehaving simulated modem: while the modem stays
// silent at start-up, or takes long over a network search, the window keeps
// answering its test hook, and Exit ends the process at once.
#include "PemdashSession.h"

#include <gtest/gtest.h>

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

