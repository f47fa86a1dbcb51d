// The real program comes up against the simulated modem, shows its main window with
// the operator, and quits cleanly through its own quit path.
#include "PemdashSession.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(StartupE2E, MainWindowShowsTheSimulatedNetworkAndQuitsCleanly)
{
    pemtest::SessionOptions options;
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();

    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    // The modem starts, registers and names its operator; the signal follows.
    const std::string before = session.Text("labelOperator");
    EXPECT_TRUE(session.WaitFor([&] { return session.Text("labelOperator") != before; }, 30s))
        << "operator label stayed: " << before;
    EXPECT_TRUE(session.WaitFor([&] { return session.Text("labelSignal") != "No signal"; }, 30s));
    EXPECT_EQ(session.Command("get NoSuchObject text").rfind("err ", 0), 0u);
    EXPECT_FALSE(session.Screenshot("main-window").empty());
    EXPECT_EQ(session.Quit(), 0);
}
