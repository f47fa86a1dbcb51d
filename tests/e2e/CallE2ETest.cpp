// Voice calls through the real program: the dial pad's keys, the simulated network's
// far end answering, ringing and hanging up, sound both ways through the modem's voice
// port and ALSA's file plugin, the calls in the history and a number's detail, and the
// main window's missed-call sign kept across a restart and cleared when the call page
// shows the history.
#include "E2EText.h"
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace std::chrono_literals;

using pemtest::enabled;

namespace {

// A modem with a voice port whose far end waits to be told to answer, and one saved
// contact on the SIM.
constexpr char kVoiceModem[] = "[ports]\nvoice = 3\n[voice]\nframe_ms = 20\n[calls]\nanswer = off\n"
                               "[phonebook]\nsim_entries = 1:+4917012345:Ann Caller\n";

// soundDevice: an ALSA configuration of tests/sdk/VousbManager/alsa in place of the
// file-backed one the session gives.
pemtest::SessionOptions voiceSession(const std::string &program, const std::string &soundDevice = {})
{
    pemtest::SessionOptions options;
    options.program = program;
    if (!soundDevice.empty())
        options.programEnv = {"ALSA_CONFIG_PATH=" + std::string(PEM_SOURCE_DIR) + "/tests/sdk/VousbManager/alsa/" +
                              soundDevice};
    options.profileExtra = kVoiceModem;
    // The microphone: what the sound device reads.
    options.programFiles = {{"vousb-capture.raw", std::string(64000, '\x11')}};
    return options;
}

long fileSize(const std::string &path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : long(size);
}

// The dial pad's call button; the main window has a function button of the same
// name, so the press goes to the pad's own slot.
bool pressCall(pemtest::PemdashSession &session)
{
    return session.Command("invoke CallForm slotDoVoiceCall") == "ok";
}

class CallE2ETest : public testing::Test {
protected:
    // Opens the call page on its dial pad and waits until calls can be made.
    static void openDialPad(pemtest::PemdashSession &session)
    {
        ASSERT_EQ(session.Command("invoke MainForm slotVoiceButtonClicked"), "ok");
        ASSERT_TRUE(session.WaitFor([&] { return session.Visible("lineEditInput"); }, 20s));
        // The pad's controls come on when the modem can make calls (the edition pad has
        // mute buttons in place of the volume sliders).
        ASSERT_TRUE(session.WaitFor(
            [&] { return enabled(session, "horizontalSliderEar") || enabled(session, "pushButtonMic"); }, 60s))
            << "calls never became possible";
    }
    static bool stateIs(pemtest::PemdashSession &session, const std::string &text)
    {
        return session.WaitFor([&] { return session.Text("labelCallState") == text; }, 20s);
    }
};

TEST_F(CallE2ETest, ATypedNumberIsCalledCarriesSoundBothWaysAndARingFromAContactIsAnswered)
{
    pemtest::PemdashSession session(voiceSession("pemdash-base"));
    ASSERT_TRUE(session.Start()) << session.Error();
    openDialPad(session);

    for (const char *key : {"pushButton_0", "pushButton_3", "pushButton_0", "pushButton_1", "pushButton_1", "pushButton_1"})
        ASSERT_TRUE(session.Click(key)) << key;
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("lineEditInput") == "030111"; }, 5s));
    session.Screenshot("01-number-typed");
    // Calls go out once the modem is registered.
    ASSERT_TRUE(session.WaitForText("labelOperator", "PEM", 30s)) << session.Text("labelOperator");
    ASSERT_TRUE(pressCall(session));
    ASSERT_TRUE(stateIs(session, "Calling…")) << session.Sim("commands");
    session.Screenshot("02-calling");

    const auto before = session.VoiceBytes();
    ASSERT_EQ(session.Sim("answer").substr(0, 2), "ok");
    ASSERT_TRUE(stateIs(session, "Connected"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("labelCallTime") >= "00:00:03"; }, 20s))
        << session.Text("labelCallTime");
    const auto during = session.VoiceBytes();
    EXPECT_GT(during.first, before.first) << "the microphone reached the modem";
    EXPECT_GT(during.second, before.second) << "the far end was sent";
    const std::string playback = session.ProgramDir() + "/vousb-playback.raw";
    const long played = fileSize(playback);
    EXPECT_GT(played, 0) << "the far end was played";
    EXPECT_TRUE(session.WaitFor([&] { return fileSize(playback) > played; }, 10s)) << "and goes on playing";
    session.Screenshot("03-connected");

    ASSERT_TRUE(session.Click("pushButtonHangup"));
    ASSERT_TRUE(stateIs(session, "Ready"));
    EXPECT_EQ(session.Text("labelCallTime"), "00:00:00");
    EXPECT_EQ(session.Text("lineEditInput"), "");

    // The contact on the SIM rings: its name shows; the call button answers; the far
    // end ends the call.
    ASSERT_EQ(session.Sim("ring +4917012345").substr(0, 2), "ok");
    ASSERT_TRUE(stateIs(session, "Incoming call"));
    EXPECT_TRUE(session.WaitForText("lineEditInput", "Ann Caller", 10s)) << session.Text("lineEditInput");
    EXPECT_NE(session.Text("labelCaller").find("+4917012345"), std::string::npos);
    session.Screenshot("04-ringing");
    ASSERT_TRUE(pressCall(session));
    ASSERT_TRUE(stateIs(session, "Connected"));
    ASSERT_EQ(session.Sim("hangup").substr(0, 2), "ok");
    ASSERT_TRUE(stateIs(session, "Ready"));

    // The history: one row per number with its count and the kind of its last call.
    ASSERT_EQ(session.Command("invoke CallModuleForm slotToCallLog"), "ok");
    const std::string history = "tableViewCallHistory";
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible(history) && session.Rows(history) == 2; }, 10s))
        << session.Rows(history);
    int dialled = -1, received = -1;
    for (int row = 0; row < 2; ++row) {
        const std::string number = session.Key(history, row, "1");
        if (number == "030111")
            dialled = row;
        else if (number == "+4917012345")
            received = row;
    }
    ASSERT_GE(dialled, 0);
    ASSERT_GE(received, 0);
    EXPECT_EQ(session.Key(history, dialled, "2"), "2") << "dialled";
    EXPECT_EQ(session.Key(history, dialled, "9"), "1");
    EXPECT_EQ(session.Key(history, received, "2"), "1") << "received";
    EXPECT_EQ(session.Key(history, received, "6"), "Ann Caller");
    session.Screenshot("05-history");

    // The number's detail: the dialled call with the seconds it lasted.
    ASSERT_TRUE(session.ClickItem(history, std::to_string(dialled), "double"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("tableRecordView") && session.Rows("tableRecordView") == 1; },
                                10s));
    EXPECT_EQ(session.Key("tableRecordView", 0, "2"), "2");
    EXPECT_GE(session.Key("tableRecordView", 0, "5"), "00:00:03");
    session.Screenshot("06-detail");
    EXPECT_EQ(session.Quit(), 0);
}

TEST_F(CallE2ETest, AnUnansweredCallIsSignedAsMissedAcrossARestartUntilTheHistoryShows)
{
    pemtest::PemdashSession session(voiceSession("pemdash"));
    ASSERT_TRUE(session.Start()) << session.Error();
    openDialPad(session);
    EXPECT_FALSE(session.Visible("pushButtonMissedCallSign"));
    // A call rings and the caller gives up.
    ASSERT_EQ(session.Sim("ring 0301234567").substr(0, 2), "ok");
    ASSERT_TRUE(stateIs(session, "Incoming call"));
    ASSERT_EQ(session.Sim("hangup").substr(0, 2), "ok");
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("pushButtonMissedCallSign"); }, 20s));
    EXPECT_EQ(session.Text("pushButtonUnreadCallCount"), "1");
    session.Screenshot("01-missed-sign");

    ASSERT_TRUE(session.Restart()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("pushButtonMissedCallSign"); }, 20s))
        << "the missed call is still unseen after a restart";
    EXPECT_EQ(session.Text("pushButtonUnreadCallCount"), "1");

    ASSERT_TRUE(session.Click("pushButtonMissedCallSign"));
    ASSERT_TRUE(session.WaitFor([&] { return !session.Visible("pushButtonMissedCallSign"); }, 10s));
    EXPECT_FALSE(session.Visible("pushButtonUnreadCallCount"));
    session.Screenshot("02-history-shown");
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: a caller was named after any contact whose number ended in the same
// eight digits ("0301234567" came up as a Czech contact). On a German SIM each number
// is matched as a phone number of that country. The calls ring as soon as calls can be
// made, while the SIM's contacts may still be being read: the name follows them.
TEST_F(CallE2ETest, TheCallerIsTheContactWithTheSameNumberNotTheSameLastDigits)
{
    pemtest::SessionOptions options = voiceSession("pemdash");
    options.profileExtra = "[ports]\nvoice = 3\n[voice]\nframe_ms = 20\n[calls]\nanswer = off\n"
                           "[subscriber]\nimsi = 262011234567890\n"
                           "[phonebook]\nsim_entries = 1:+49301234567:Anna Berlin;2:+420601234567:Eva Novak;"
                           "3:+4915101234567:Bob Mobile;4:22222:Info Line\n";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    openDialPad(session);
    const struct {
        const char *number;
        const char *shown;
    } cases[] = {
        {"0301234567", "Anna Berlin"},      // national form of a contact's number
        {"+420601234567", "Eva Novak"},     // same last eight digits as Anna's
        {"00420601234567", "Eva Novak"},    // international with the access code
        {"+4915101234567", "Bob Mobile"},   // same last eight digits again
        {"22222", "Info Line"},             // a short code
        {"01701234567", "Unknown"},         // nobody's
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        ASSERT_EQ(session.Sim(std::string("ring ") + c.number).substr(0, 2), "ok");
        ASSERT_TRUE(stateIs(session, "Incoming call"));
        // The call panel names the caller above the number.
        EXPECT_TRUE(session.WaitFor([&] { return session.Text("labelCallName") == c.shown; }, 15s))
            << session.Text("labelCallName");
        EXPECT_EQ(session.Text("labelCallNumber"), c.number);
        if (c.number == std::string("0301234567"))
            session.Screenshot("01-first-caller");
        ASSERT_EQ(session.Sim("hangup").substr(0, 2), "ok");
        ASSERT_TRUE(stateIs(session, "Ready"));
    }
    EXPECT_EQ(session.Quit(), 0);
}

// Without a sound device no call can be made, and the call page says so; a call that
// rings is still offered: it can be answered (without sound) or rejected.
TEST_F(CallE2ETest, WithoutASoundDeviceThePageSaysWhyAndARingCanStillBeAnsweredOrRejected)
{
    pemtest::PemdashSession session(voiceSession("pemdash", "broken-default.conf"));
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_EQ(session.Command("invoke MainForm slotVoiceButtonClicked"), "ok");
    const std::string reason = "No sound device";
    ASSERT_TRUE(session.WaitForText("labelCallState", reason, 60s)) << session.Text("labelCallState");
    EXPECT_NE(session.Get("labelCallState", "toolTip").find("can still be answered"), std::string::npos)
        << session.Get("labelCallState", "toolTip");
    EXPECT_FALSE(enabled(session, "pushButtonCall"));
    session.Screenshot("01-no-sound-device");

    // Answered: the call connects and the far end ends it.
    ASSERT_EQ(session.Sim("ring +4917012345").substr(0, 2), "ok");
    ASSERT_TRUE(stateIs(session, "Incoming call"));
    EXPECT_TRUE(enabled(session, "pushButtonCall"));
    EXPECT_TRUE(enabled(session, "pushButtonHangup"));
    session.Screenshot("02-ringing");
    ASSERT_TRUE(session.Click("pushButtonCall"));
    ASSERT_TRUE(stateIs(session, "Connected")) << session.Sim("commands");
    ASSERT_EQ(session.Sim("hangup").substr(0, 2), "ok");
    ASSERT_TRUE(session.WaitForText("labelCallState", reason, 20s)) << session.Text("labelCallState");

    // Rejected with the hang-up button.
    ASSERT_EQ(session.Sim("ring 0301234567").substr(0, 2), "ok");
    ASSERT_TRUE(stateIs(session, "Incoming call"));
    ASSERT_TRUE(session.Click("pushButtonHangup"));
    ASSERT_TRUE(session.WaitForText("labelCallState", reason, 20s)) << session.Text("labelCallState");
    const std::string sent = session.Sim("commands");
    EXPECT_NE(sent.find("ATA"), std::string::npos);
    EXPECT_NE(sent.find("AT+CHUP"), std::string::npos) << sent;
    EXPECT_EQ(session.Quit(), 0);
}

// The shipped program with the run command's silent sound device, as a user works the
// call page: a number typed on the pad and called, the far end answering; then a ring
// answered and a ring rejected.
TEST_F(CallE2ETest, WithTheRunCommandsSoundDeviceACallGoesOutAndRingsAreAnsweredAndRejected)
{
    pemtest::PemdashSession session(voiceSession("pemdash", "null-default.conf"));
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.OpenFromToolbar("Call", [&] { return session.Visible("lineEditInput"); }));
    ASSERT_TRUE(session.WaitFor([&] { return enabled(session, "CallForm>pushButtonCall"); }, 60s))
        << "calls never became possible: " << session.Text("labelCallState");
    ASSERT_TRUE(session.WaitForText("labelOperator", "PEM", 30s)) << session.Text("labelOperator");

    for (const char *key : {"pushButton_0", "pushButton_3", "pushButton_0", "pushButton_1", "pushButton_1", "pushButton_1"})
        ASSERT_TRUE(session.Click(key)) << key;
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("lineEditInput") == "030111"; }, 5s));
    ASSERT_TRUE(session.Click("CallForm>pushButtonCall"));
    ASSERT_TRUE(stateIs(session, "Calling…")) << session.Sim("commands");
    const auto before = session.VoiceBytes();
    ASSERT_EQ(session.Sim("answer").substr(0, 2), "ok");
    ASSERT_TRUE(stateIs(session, "Connected"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Text("labelCallTime") >= "00:00:02"; }, 20s));
    const auto during = session.VoiceBytes();
    EXPECT_GT(during.first, before.first) << "the (silent) microphone reached the modem";
    EXPECT_GT(during.second, before.second) << "the far end was sent";
    session.Screenshot("01-connected");
    ASSERT_TRUE(session.Click("pushButtonHangup"));
    ASSERT_TRUE(stateIs(session, "Ready"));

    // A ring from the SIM's contact, answered; the far end ends it.
    ASSERT_EQ(session.Sim("ring +4917012345").substr(0, 2), "ok");
    ASSERT_TRUE(stateIs(session, "Incoming call"));
    EXPECT_TRUE(session.WaitFor([&] { return session.Text("labelCallName") == "Ann Caller"; }, 15s))
        << session.Text("labelCallName");
    session.Screenshot("02-ringing");
    ASSERT_TRUE(session.Click("CallForm>pushButtonCall"));
    ASSERT_TRUE(stateIs(session, "Connected"));
    ASSERT_EQ(session.Sim("hangup").substr(0, 2), "ok");
    ASSERT_TRUE(stateIs(session, "Ready"));

    // A ring rejected with the hang-up button.
    const size_t answeredUpTo = session.Sim("commands").size();
    ASSERT_EQ(session.Sim("ring 0301234567").substr(0, 2), "ok");
    ASSERT_TRUE(stateIs(session, "Incoming call"));
    ASSERT_TRUE(session.Click("pushButtonHangup"));
    ASSERT_TRUE(stateIs(session, "Ready"));
    const std::string sent = session.Sim("commands").substr(answeredUpTo);
    EXPECT_EQ(sent.find("ATA"), std::string::npos) << "not answered: " << sent;
    EXPECT_NE(sent.find("AT+CHUP"), std::string::npos) << sent;
    EXPECT_EQ(session.Quit(), 0);
}

// Calls that ring and end one right after another are each counted as missed.
TEST_F(CallE2ETest, EveryCallOfABurstIsCountedAsMissed)
{
    pemtest::PemdashSession session(voiceSession("pemdash"));
    ASSERT_TRUE(session.Start()) << session.Error();
    openDialPad(session);
    for (const char *number : {"0301111111", "0302222222", "0303333333", "0304444444"}) {
        // Each caller gives up as soon as the call is shown; the next one rings at once.
        ASSERT_EQ(session.Sim(std::string("ring ") + number).substr(0, 2), "ok");
        ASSERT_TRUE(session.WaitFor([&] { return session.Text("labelCallNumber") == number; }, 20s)) << number;
        ASSERT_EQ(session.Sim("hangup").substr(0, 2), "ok");
    }
    EXPECT_TRUE(session.WaitFor([&] { return session.Text("pushButtonUnreadCallCount") == "4"; }, 20s))
        << session.Text("pushButtonUnreadCallCount");
    session.Screenshot("01-four-missed");
    EXPECT_EQ(session.Quit(), 0);
}

} // namespace
