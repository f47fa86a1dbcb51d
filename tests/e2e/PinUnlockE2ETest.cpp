// The real program against a simulated modem whose SIM asks for its PIN at start: a
// wrong PIN typed into the PIN dialog is told and asked again, the right one unlocks
// the SIM, and the status strip then shows the operator, the signal and the SIM ready.
// Screenshots of each stage are kept with the test's artifacts.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;

namespace {

// The number after "Signal: " in the signal picture's tooltip ("Signal: 4/5").
int SignalLevel(pemtest::PemdashSession &session)
{
    const std::string tip = session.Get("labelSignal", "toolTip");
    const size_t colon = tip.find(": ");
    return colon == std::string::npos ? -1 : std::atoi(tip.c_str() + colon + 2);
}

} // namespace

TEST(PinUnlockE2E, WrongPinIsToldThenTheRightPinUnlocksTheSim)
{
    pemtest::SessionOptions options;
    options.profile = "standard";
    // A PIN alone leaves the SIM's PIN lock off (the SIM is ready at once); with the
    // lock on the SIM asks for "1234" at every start.
    options.profileExtra = "[sim]\npin = 1234\npin_lock = on\npin_retries = 3\n";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();

    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("InputPinForm"); }, 40s))
        << "windows: " << session.Command("windows");
    EXPECT_EQ(session.Text("labelLeftTime"), "Tries left: 3");
    EXPECT_EQ(session.Get("labelSimStatus", "toolTip"), "SIM card not ready");
    session.Screenshot("1-pin-asked");

    // A wrong PIN: the program says so, then asks again with one try less.
    ASSERT_TRUE(session.Set("lineEditPin", "text", "0000"));
    ASSERT_TRUE(session.Click("pushButtonOk"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MessageboxForm"); }, 20s))
        << "windows: " << session.Command("windows");
    EXPECT_EQ(session.Text("labelMessage"), "The PIN was wrong.");
    session.Screenshot("2-wrong-pin-told");
    ASSERT_TRUE(session.Click("pushButtonOK"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("InputPinForm"); }, 20s))
        << "windows: " << session.Command("windows");
    EXPECT_TRUE(session.WaitForText("labelLeftTime", "Tries left: 2", 5s)) << session.Text("labelLeftTime");
    session.Screenshot("3-pin-asked-again");

    // The right PIN: the dialog goes, the SIM is ready and the network shows.
    ASSERT_TRUE(session.Set("lineEditPin", "text", "1234"));
    ASSERT_TRUE(session.Click("pushButtonOk"));
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 30s))
        << session.Get("labelSimStatus", "toolTip");
    EXPECT_FALSE(session.Visible("InputPinForm"));
    EXPECT_TRUE(session.WaitForText("labelOperator", "PEM", 30s)) << session.Text("labelOperator");
    EXPECT_TRUE(session.WaitFor([&] { return SignalLevel(session) > 0; }, 30s)) << session.Get("labelSignal", "toolTip");
    EXPECT_EQ(session.Get("labelDatacardStatus", "toolTip"), "Modem ready");
    EXPECT_FALSE(session.Screenshot("4-sim-ready").empty());

    // The main menu: airplane mode can be chosen now that the modem is ready.
    ASSERT_TRUE(session.Click("pushButtonMenu"));
    EXPECT_TRUE(session.WaitFor([&] { return session.Visible("menuMain"); }, 5s));
    EXPECT_EQ(session.Get("MainMenu_AirplaneMode_Str", "enabled"), "true");
    EXPECT_EQ(session.Get("MainMenu_AirplaneMode_Str", "checked"), "false");
    session.Screenshot("5-menu");

    // No code dialog is left.
    const std::string windows = session.Command("windows");
    EXPECT_EQ(windows.find("InputPinForm"), std::string::npos) << windows;
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: a network-locked SIM never led to the unlock dialog (the start-up went on
// as if the SIM were ready). The user is told the SIM is locked, asked for the unlock
// code with the modem's IMEI, told of a wrong code and asked again; the right one
// makes the SIM ready.
TEST(PinUnlockE2E, NetworkLockedSimIsUnlockedThroughTheUnlockDialog)
{
    pemtest::SessionOptions options;
    options.profileExtra = "[sim]\nnet_lock = on\nnet_code = 1234567812345678\n";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();

    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MessageboxForm"); }, 40s))
        << "windows: " << session.Command("windows");
    EXPECT_EQ(session.Text("labelMessage"), "The SIM card cannot be used in this modem.");
    ASSERT_TRUE(session.Click("pushButtonOK"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("InputLockNetForm"); }, 20s))
        << "windows: " << session.Command("windows");
    EXPECT_EQ(session.Text("labelIMEICode"), "356938035643809");
    session.Screenshot("1-unlock-asked");

    ASSERT_TRUE(session.Set("lineEditUnlockCode", "text", "0000000000000000"));
    ASSERT_TRUE(session.Click("pushButtonOK"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MessageboxForm"); }, 20s))
        << "windows: " << session.Command("windows");
    EXPECT_EQ(session.Text("labelMessage"), "The unlock code was wrong.");
    ASSERT_TRUE(session.Click("pushButtonOK"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("InputLockNetForm"); }, 20s))
        << "windows: " << session.Command("windows");
    session.Screenshot("2-unlock-asked-again");

    ASSERT_TRUE(session.Set("lineEditUnlockCode", "text", "1234567812345678"));
    ASSERT_TRUE(session.Click("pushButtonOK"));
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 30s))
        << session.Get("labelSimStatus", "toolTip");
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("labelDatacardStatus", "toolTip") == "Modem ready"; }, 30s));
    EXPECT_FALSE(session.Visible("InputLockNetForm"));
    session.Screenshot("3-unlocked");
    EXPECT_EQ(session.Quit(), 0);
}

// Regression: after Cancel on the PIN dialog nothing offered the PIN again and the
// security page showed the PIN lock off although it was on. The SIM picture says how
// to go on and a click asks for the PIN again.
TEST(PinUnlockE2E, ACancelledPinIsOfferedAgainAndTheLockShowsOn)
{
    pemtest::SessionOptions options;
    options.profileExtra = "[sim]\npin = 1234\npin_lock = on\npin_retries = 3\n";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("InputPinForm"); }, 40s))
        << "windows: " << session.Command("windows");
    ASSERT_TRUE(session.Click("pushButtonCancel"));
    const std::string declined = "The SIM card waits for its code. Click here to enter it.";
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("labelSimStatus", "toolTip") == declined; }, 30s))
        << session.Get("labelSimStatus", "toolTip");

    // The security page shows the lock on (and cannot change it yet).
    ASSERT_TRUE(session.Click("pushButtonSettings"));
    ASSERT_TRUE(session.Click("pushButtonSecuritySettings"));
    const std::string lockControl = session.Visible("checkBoxPINenable") ? "checkBoxPINenable" : "radioButtonPINEnable";
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible(lockControl); }, 10s));
    EXPECT_EQ(session.Get(lockControl, "checked"), "true");
    EXPECT_EQ(session.Get(lockControl, "enabled"), "false");
    session.Screenshot("1-security-page-after-cancel");

    ASSERT_TRUE(session.Click("labelSimStatus"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("InputPinForm"); }, 30s))
        << "windows: " << session.Command("windows");
    session.Screenshot("2-pin-asked-again");
    ASSERT_TRUE(session.Set("lineEditPin", "text", "1234"));
    ASSERT_TRUE(session.Click("pushButtonOk"));
    EXPECT_TRUE(session.WaitFor([&] { return session.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 30s))
        << session.Get("labelSimStatus", "toolTip");
    EXPECT_EQ(session.Quit(), 0);
}
