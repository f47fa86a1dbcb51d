// A second stick plugged in and pulled out again while the shipped program works on the
// first: the first modem connected (stand-in pppd, in a network namespace of its own) and
// in a call (the silent sound device), the second left idle. After the second is gone the
// first modem's polling, notices, audio and connection still work and the call can be
// hung up.
#include "E2EText.h"
#include "PemdashSession.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

using pemtest::enabled;

namespace {

// The first modem: a voice port whose far end waits to be told to answer.
constexpr char kFirstModem[] = "[ports]\nvoice = 3\n[voice]\nframe_ms = 20\n[calls]\nanswer = off\n";
// The second: ports of its own (a voice port too), another identity and SIM.
constexpr char kSecondModem[] = "[ports]\nat = 4\nmodem = 5\ndiag = 6\nvoice = 7\n"
                                "[identity]\nimei = 356938035643817\n"
                                "[subscriber]\nimsi = 262011234567890\n";
// A SMS-DELIVER from +491701234567, "Still here after the unplug" in the GSM alphabet,
// without a service-centre part.
constexpr char kArrivingSms[] =
    "00040C919471103254760000622151010000001B537A9ACD06A1CBF232286CA697E5203ABA0CAABBE1ECFA19";

// Until the program has noticed the second modem come or go ("came", "went").
bool secondModemNoticed(pemtest::PemdashSession &session, const std::string &what)
{
    return session.WaitFor(
        [&] { return pemtest::ProgramLogsContain(session.ProgramDir(), "the modem at /dev/atttyUSB4 " + what); }, 30s);
}

} // namespace

TEST(SecondModemE2E, AnIdleSecondModemUnpluggedLeavesTheFirstOnesConnectionCallPollingAndNotices)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    options.ownNetworkNamespace = true;
    options.profileExtra = kFirstModem;
    options.programEnv = {"ALSA_CONFIG_PATH=" + std::string(PEM_SOURCE_DIR) +
                          "/tests/sdk/VousbManager/alsa/null-default.conf"};
    options.programFiles = {{"vousb-capture.raw", std::string(64000, '\x11')}};
    pemtest::PemdashSession session(options);
    if (!session.Start()) {
        if (session.NetworkNamespaceRefused())
            GTEST_SKIP() << session.Error();
        FAIL() << session.Error();
    }
    pemtest::PemdashSession &s = session;
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));

    // Connected on the first modem from the connect strip.
    ASSERT_TRUE(s.WaitForText("comboBoxAPN", "Internet", 30s)) << s.Text("comboBoxAPN");
    ASSERT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonConnect"); }, 60s)) << s.Text("labelStatusText");
    ASSERT_TRUE(s.Click("pushButtonConnect"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelStatusText") == "Connected"; }, 60s)) << s.Text("labelStatusText");

    // In a call on it: a number typed on the call page's pad, the far end answering.
    ASSERT_TRUE(s.OpenFromToolbar("Call", [&] { return s.Visible("lineEditInput"); }));
    ASSERT_TRUE(s.WaitFor([&] { return enabled(s, "CallForm>pushButtonCall"); }, 60s)) << s.Text("labelCallState");
    ASSERT_TRUE(s.WaitForText("labelOperator", "PEM", 30s)) << s.Text("labelOperator");
    for (const char *key : {"pushButton_0", "pushButton_3", "pushButton_0", "pushButton_1", "pushButton_1", "pushButton_1"})
        ASSERT_TRUE(s.Click(key)) << key;
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("lineEditInput") == "030111"; }, 5s));
    ASSERT_TRUE(s.Click("CallForm>pushButtonCall"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelCallState") == "Calling…"; }, 20s)) << s.Text("labelCallState");
    ASSERT_EQ(s.Sim("answer").substr(0, 2), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelCallState") == "Connected"; }, 20s)) << s.Text("labelCallState");
    s.Screenshot("01-connected-in-a-call");

    // The second stick comes and goes; the program works on the first all along.
    ASSERT_EQ(s.PlugModem("standard", kSecondModem), 1) << s.Error();
    ASSERT_TRUE(secondModemNoticed(s, "came"));
    s.Screenshot("02-second-modem-plugged");
    ASSERT_EQ(s.Sim(1, "unplug"), "ok");
    ASSERT_TRUE(secondModemNoticed(s, "went"));
    s.Screenshot("03-second-modem-unplugged");

    // The call is still up and its time runs on; sound still goes both ways.
    const auto before = s.VoiceBytes();
    const std::string callTime = s.Text("labelCallTime");
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("labelCallTime") > callTime; }, 10s)) << s.Text("labelCallTime");
    EXPECT_EQ(s.Text("labelCallState"), "Connected");
    EXPECT_TRUE(s.WaitFor(
        [&] {
            const auto now = s.VoiceBytes();
            return now.first > before.first && now.second > before.second;
        },
        10s))
        << "the first modem's audio path stopped";

    // Polling: the operator's new name (the modem sends no notice of it) shows.
    ASSERT_EQ(s.Sim("operator Far Away Net"), "ok");
    EXPECT_TRUE(s.WaitForText("labelOperator", "Far Away Net", 30s)) << s.Text("labelOperator");

    // A notice: a message arriving on the first modem shows in the unread count.
    ASSERT_EQ(s.Sim(std::string("sms ") + kArrivingSms), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonUnreadSmsCount"); }, 30s));
    EXPECT_EQ(s.Text("pushButtonUnreadSmsCount"), "1");
    EXPECT_TRUE(s.CloseNote()) << "the new message's note";

    // The connection is still up and counts what goes through it.
    EXPECT_EQ(s.Text("labelStatusText"), "Connected");
    const std::string scale = s.Text("labelOrdinate5");
    EXPECT_TRUE(s.WaitFor(
        [&] {
            pemtest::PushTrafficThroughLink(200);
            return s.Text("labelOrdinate5") != scale;
        },
        60s))
        << "scale " << s.Text("labelOrdinate5");
    s.Screenshot("04-first-modem-still-working");

    // The call is hung up on the first modem.
    const std::size_t sentBefore = s.Sim("commands").size();
    ASSERT_TRUE(s.Click("pushButtonHangup"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("labelCallState") == "Ready"; }, 20s)) << s.Text("labelCallState");
    EXPECT_NE(s.Sim("commands").substr(sentBefore).find("AT+CHUP"), std::string::npos);
    // The idle stick was never spoken to.
    EXPECT_EQ(s.Sim(1, "commands"), "ok");
    EXPECT_EQ(s.Quit(), 0);
}

// The modem the program works on pulled out while a second one is plugged in: the
// program goes on with the second.
TEST(SecondModemE2E, TheWorkedOnModemPulledOutHandsTheProgramToTheOneStillPluggedIn)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitForText("labelOperator", "PEM", 60s)) << s.Text("labelOperator");

    ASSERT_EQ(s.PlugModem("standard", kSecondModem), 1) << s.Error();
    ASSERT_TRUE(secondModemNoticed(s, "came"));
    ASSERT_EQ(s.Sim(1, "operator Second Net"), "ok");
    EXPECT_EQ(s.Sim(1, "commands"), "ok") << "the idle modem is left alone while the first is there";

    ASSERT_EQ(s.Sim(0, "unplug"), "ok");
    EXPECT_TRUE(s.WaitForText("labelOperator", "Second Net", 60s)) << s.Text("labelOperator");
    EXPECT_NE(s.Sim(1, "commands"), "ok");
    s.Screenshot("01-on-the-second-modem");
    EXPECT_EQ(s.Quit(), 0);
}
