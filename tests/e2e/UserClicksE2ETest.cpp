// What a user's mouse meets in the shipped pemdash against the simulated modem: a click
// on a conversation row opens it and dials nothing (a call from the row's toolbar asks
// first); a message from a number sharing only its last digits with another
// conversation has a conversation of its own; a click aimed at a notice's OK as it
// closes itself reaches no window behind it; the base program's diagnostics show the
// rows of the other editions.
#include "E2EText.h"
#include "PemdashSession.h"
#include "SmsE2ESupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace std::chrono_literals;

using pemtest::contains;

namespace {

constexpr const char *kHome = "0712345678";
constexpr const char *kAbroad = "+306912345678"; // the same last eight digits

// The row of the conversation list whose number is that one; -1 when none.
int rowOfNumber(pemtest::PemdashSession &s, const std::string &number)
{
    for (int r = 0, n = s.Rows("tableViewChatList"); r < n; ++r)
        if (s.Key("tableViewChatList", r, "1") == number)
            return r;
    return -1;
}

// Closes the new-message notices that may be up, so that they cover nothing later.
void dismissNotices(pemtest::PemdashSession &s)
{
    while (s.CloseNote(1500ms)) {
    }
}

} // namespace

// Regression: the row's hover toolbar put its Call button where a user clicks to open
// the row, and one click dialled at once. A click on the row opens it; the toolbar sits
// at the row's end, and its Call asks first.
TEST(UserClicksE2E, AClickOnAConversationRowOpensItAndNeverDials)
{
    if (pemtest::smsDeliverPdu(kHome, "probe").empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 60s));
    ASSERT_TRUE(s.WaitFor([&] { return pemtest::programLogsContain(s.ProgramDir(), "DoCallback  KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED"); }, 60s));
    EXPECT_EQ(s.Sim("sms " + pemtest::smsDeliverPdu(kHome, "From home")), "ok");
    dismissNotices(s);
    EXPECT_EQ(s.Sim("sms " + pemtest::smsDeliverPdu(kAbroad, "From abroad")), "ok");
    dismissNotices(s);

    ASSERT_TRUE(s.OpenFromToolbar("SMS", [&] { return s.Visible("tableViewChatList"); })) << s.WebUrl("toolbar");
    // One conversation per number: the one abroad is not folded into the home one.
    ASSERT_TRUE(s.WaitFor([&] { return rowOfNumber(s, kHome) >= 0 && rowOfNumber(s, kAbroad) >= 0; }, 30s))
        << s.Rows("tableViewChatList");
    EXPECT_EQ(s.Key("tableViewChatList", rowOfNumber(s, kHome), "2"), "1");
    EXPECT_EQ(s.Key("tableViewChatList", rowOfNumber(s, kAbroad), "2"), "1");
    s.Sim("clear");

    // The pointer on the row brings its toolbar; the click lands on the row, not on it.
    const int abroad = rowOfNumber(s, kAbroad);
    ASSERT_TRUE(s.MoveMouseTo("tableViewChatList", abroad));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("SmsChatForm>ToolBarForm"); }, 5s));
    EXPECT_FALSE(s.Screenshot("row-with-toolbar").empty());
    ASSERT_TRUE(s.ClickItem("tableViewChatList", std::to_string(abroad)));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableViewChatSession"); }, 10s));
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows("tableViewChatSession") == 1; }, 10s)) << s.Rows("tableViewChatSession");
    EXPECT_EQ(s.Key("tableViewChatSession", 0, "5"), "From abroad");
    EXPECT_FALSE(s.Screenshot("conversation-opened").empty());
    // The home message is the only one not seen; one arriving in the open conversation
    // is seen there and not counted.
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("pushButtonUnreadSmsCount") == "1"; }, 10s))
        << s.Text("pushButtonUnreadSmsCount");
    EXPECT_EQ(s.Sim("sms " + pemtest::smsDeliverPdu(kAbroad, "Still there?")), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows("tableViewChatSession") == 2; }, 20s)) << s.Rows("tableViewChatSession");
    dismissNotices(s);
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("pushButtonUnreadSmsCount") == "1"; }, 10s))
        << s.Text("pushButtonUnreadSmsCount");

    // The toolbar's Call asks; No dials nothing.
    ASSERT_TRUE(s.Click("pushButtonBack"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableViewChatList"); }, 10s));
    const int home = rowOfNumber(s, kHome);
    ASSERT_TRUE(s.MoveMouseTo("tableViewChatList", home));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("SmsChatForm>ToolBarForm>pushButton1"); }, 5s));
    ASSERT_TRUE(s.Click("SmsChatForm>ToolBarForm>pushButton1"));
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Command("texts labelMessage"), kHome); }, 10s))
        << s.Command("texts labelMessage");
    EXPECT_FALSE(s.Screenshot("call-asks").empty());
    ASSERT_TRUE(s.Click("MessageboxForm>pushButtonCancel"));
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(contains(s.Sim("commands"), "ATD")) << s.Sim("commands");
    EXPECT_EQ(s.Quit(), 0);
}

// Regression: a notice closing itself at the moment its OK was clicked let the click
// open the menu, form or row behind it. Real clicks of the X server, aimed at the OK
// around the moment it closes, reach no widget of another window.
TEST(UserClicksE2E, AClickAimedAtANoticeAsItClosesReachesNothingBehind)
{
    if (pemtest::smsDeliverPdu(kHome, "probe").empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return pemtest::programLogsContain(s.ProgramDir(), "DoCallback  KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED"); }, 60s));
    // The messages page behind: its list and buttons take clicks.
    ASSERT_TRUE(s.OpenFromToolbar("SMS", [&] { return s.Visible("tableViewChatList"); })) << s.WebUrl("toolbar");
    // Clicks 50 ms before the notice's own end, at it and after it, within the moment a
    // user's click aimed at it takes.
    for (const int offsetMs : {-50, 0, 20, 100, 300}) {
        SCOPED_TRACE(offsetMs);
        EXPECT_EQ(s.Sim("sms " + pemtest::smsDeliverPdu(kHome, "Notice " + std::to_string(offsetMs))), "ok");
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MessageboxForm>pushButtonOK"); }, 20s));
        const auto ok = s.ScreenPos("MessageboxForm>pushButtonOK");
        ASSERT_TRUE(ok.has_value());
        ASSERT_EQ(s.Xdotool({"mousemove", std::to_string(ok->first), std::to_string(ok->second)}), 0);
        s.Command("presses");
        const std::string answer = s.Command("noticeleft");
        const auto asked = std::chrono::steady_clock::now();
        const long left = std::stol(answer.substr(answer.find(' ') + 1));
        ASSERT_GT(left, 500) << answer;
        std::this_thread::sleep_until(asked + std::chrono::milliseconds(left + offsetMs));
        ASSERT_EQ(s.Xdotool({"click", "1"}), 0);
        ASSERT_TRUE(s.WaitFor([&] { return !s.Visible("MessageboxForm"); }, 10s));
        std::this_thread::sleep_for(300ms);
        const std::string presses = s.Command("presses");
        EXPECT_FALSE(contains(presses, "MainForm")) << presses;
        // Off the notice's place before the next one comes.
        s.Xdotool({"mousemove", "5", "5"});
    }
    EXPECT_FALSE(s.Screenshot("after-notices").empty());
    EXPECT_EQ(s.Quit(), 0);
}

// The base program's diagnostics show the network, hardware and SIM rows the other
// editions show (it names its platform as theirs do).
TEST(UserClicksE2E, BaseDiagnosticsShowTheRowsOfTheOtherEditions)
{
    pemtest::SessionOptions options;
    options.program = "pemdash-base";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 60s));
    ASSERT_TRUE(s.Click("pushButtonSettings"));
    ASSERT_TRUE(s.Click("pushButtonDiagnose"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableWidgetNetwork"); }, 10s));
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows("tableWidgetNetwork") >= 9 && s.Rows("tableWidgetHardware") >= 9; }, 30s))
        << s.Rows("tableWidgetNetwork") << " " << s.Rows("tableWidgetHardware");
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows("tableWidgetSim") >= 8; }, 30s)) << s.Rows("tableWidgetSim");
    EXPECT_EQ(s.Cell("tableWidgetNetwork", 0, 0), "Packet domain");
    EXPECT_FALSE(s.Screenshot("base-diagnostics").empty());
    EXPECT_EQ(s.Quit(), 0);
}
