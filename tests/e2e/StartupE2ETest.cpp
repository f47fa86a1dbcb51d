// The real program comes up against the simulated modem, shows its main window with
// the operator, and quits cleanly through its own quit path.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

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

// Regression: a damaged or empty settings file gave a bare window without pages and
// no word. The defaults take its place, the window has its pages, the user is told
// once, and the damaged file is kept.
TEST(StartupE2E, DamagedOrEmptySettingsFileIsReplacedByTheDefaultsAndTheUserTold)
{
    for (const std::string damaged : {"<OvConfiguration><PublicConfig><config id=", ""}) {
        SCOPED_TRACE(damaged.empty() ? "empty" : "damaged");
        pemtest::SessionOptions options;
        options.damagedConfig = damaged;
        pemtest::PemdashSession session(options);
        ASSERT_TRUE(session.Start()) << session.Error();
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MessageboxForm"); }, 30s))
            << "windows: " << session.Command("windows");
        EXPECT_EQ(session.Text("labelMessage"), "Unreadable settings were reset to the defaults. The old file was kept.")
            << session.Text("labelMessage");
        EXPECT_FALSE(session.Screenshot(damaged.empty() ? "empty-config-told" : "damaged-config-told").empty());
        ASSERT_TRUE(session.Click("pushButtonOK"));
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
        EXPECT_TRUE(session.Visible("pushButtonInternet")) << "the window has its function buttons";
        bool kept = false;
        for (const auto &entry : std::filesystem::directory_iterator(session.ProgramDir() + "/Config"))
            kept = kept || entry.path().filename().string().rfind("OvConfig.xml.damaged-", 0) == 0;
        EXPECT_TRUE(kept);
        EXPECT_EQ(session.Quit(), 0);
    }
}

// Regression: a modem pulled while start-up retried the message-store query kept the
// start-up thread in that loop for minutes, so the replugged modem was not seen and
// quit hung. The modem here never answers the query, is pulled during it and comes
// back; then twenty quick pull-and-plug cycles.
TEST(StartupE2E, AModemPulledDuringStartUpIsReadyAgainSoonAfterItComesBack)
{
    pemtest::SessionOptions options;
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    session.Sim("noanswer +CPMS");
    ASSERT_TRUE(session.WaitFor([&] { return session.Sim("commands").find("AT+CPMS?") != std::string::npos; }, 60s))
        << "the start-up never reached the message store";
    session.Sim("unplug");
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("labelSimStatus", "toolTip") != "SIM card ready"; }, 10s))
        << session.Get("labelSimStatus", "toolTip");
    session.Sim("clear");
    session.Sim("replug");
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 10s))
        << session.Get("labelSimStatus", "toolTip");
    session.Screenshot("ready-after-replug");

    // Twenty quick cycles of pulling and plugging, each one landing in a start-up.
    for (int cycle = 0; cycle < 20; ++cycle) {
        session.Sim("unplug");
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + 50 * (cycle % 5)));
        session.Sim("replug");
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + 70 * (cycle % 7)));
    }
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 10s))
        << session.Get("labelSimStatus", "toolTip");
    EXPECT_EQ(session.Quit(), 0);
}
