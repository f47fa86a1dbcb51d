// The real program against a misbehaving simulated modem: while the modem stays
// silent at start-up, or takes long over a network search, the window keeps
// answering its test hook, and Exit ends the process at once.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The longest time the hook (answered on the GUI thread) took over `span`.
std::chrono::milliseconds slowestAnswer(pemtest::PemdashSession &session, std::chrono::milliseconds span)
{
    std::chrono::milliseconds worst{0};
    const auto until = Clock::now() + span;
    while (Clock::now() < until) {
        const auto asked = Clock::now();
        EXPECT_FALSE(session.Get("MainForm", "visible").empty());
        worst = std::max(worst, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked));
    }
    return worst;
}

// Exit through the window's own quit; the time until the process has ended.
std::chrono::milliseconds timeToQuit(pemtest::PemdashSession &session)
{
    const auto asked = Clock::now();
    EXPECT_EQ(session.Quit(), 0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
}

} // namespace

TEST(ResponsivenessE2E, SilentModemAtStartUpLeavesTheWindowLiveAndExitEndsAtOnce)
{
    pemtest::SessionOptions options;
    options.simBeforeProgram = {"noanswer AT"};
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    EXPECT_LT(slowestAnswer(session, 3s), 100ms);
    session.Screenshot("silent-modem");
    EXPECT_LT(timeToQuit(session), 1s);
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
    EXPECT_LT(slowestAnswer(session, 2s), 100ms);
    session.Screenshot("searching");
    EXPECT_LT(timeToQuit(session), 1s);
}
