// The R19K SMS page of pemdash-r19k against the simulated modem: it opens on the
// conversations; numbers typed and picked become one list; Send goes to the
// conversation while three messages go out; leaving keeps one draft and asks before
// replacing it; the SMS centre reaches the modem once, when its editing finishes.
#include "E2EText.h"
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace std::chrono_literals;

using pemtest::contains;

namespace {


long linesStartingWith(const std::string &text, const std::string &prefix)
{
    std::istringstream lines(text);
    long n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.rfind(prefix, 0) == 0;
    return n;
}

TEST(EditionSmsE2E, ComposePickSendDraftsAndTheCentre)
{
    pemtest::SessionOptions options;
    options.program = "pemdash-r19k";
    options.profileExtra = "[phonebook]\nsim_entries = 1:222:Bob;2:333:Cid\n";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.Click("pushButtonExpand"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("MainForm", "height") == "653"; }, 10s));

    // The page opens on the conversation list (second page of its stack).
    ASSERT_TRUE(s.Click("pushButtonShortMessage"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableViewChatList"); }, 10s));
    EXPECT_EQ(s.Get("stackedWidgetSms", "currentIndex"), "1");
    EXPECT_FALSE(s.Screenshot("conversations").empty());

    // Typed numbers first, then the picked ones, each once.
    ASSERT_TRUE(s.Click("pushButtonNewSms"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditInputNumber"); }, 10s));
    ASSERT_TRUE(s.Type("lineEditInputNumber", "111;222"));
    ASSERT_TRUE(s.Click("pushButtonSearch"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableViewAllContact") && s.Rows("tableViewAllContact") == 2; }, 20s))
        << s.Rows("tableViewAllContact");
    ASSERT_TRUE(s.Click("checkBoxSelectAll"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Text("textEditSelectContact") == "Bob(222);Cid(333);"; }, 5s))
        << s.Text("textEditSelectContact");
    EXPECT_FALSE(s.Screenshot("picker").empty());
    ASSERT_TRUE(s.Click("SelectContactForm>pushButtonOK"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditInputNumber"); }, 10s));
    EXPECT_EQ(s.Text("lineEditInputNumber"), "111;222;333;");

    // Send: straight to the conversation, three messages out.
    ASSERT_TRUE(s.Set("textEditSmsContent", "plainText", "hello all"));
    EXPECT_EQ(s.Sim("delay +CMGS 300"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonNewSend", "enabled") == "true"; }, 10s));
    ASSERT_TRUE(s.Click("pushButtonNewSend"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("stackedWidgetSms", "currentIndex") == "2"; }, 10s));
    EXPECT_FALSE(s.Screenshot("sending").empty());
    EXPECT_TRUE(s.WaitFor([&] { return linesStartingWith(s.Sim("sent"), "sent ") == 3; }, 60s)) << s.Sim("sent");
    EXPECT_EQ(s.Sim("clear"), "ok");
    EXPECT_FALSE(s.Screenshot("sent").empty());

    // Leaving with a text keeps it as the number's draft; leaving again for the same
    // number asks first. The Messages button brings the conversation list back.
    // The delivery reports come as notes first; the user closes them.
    for (int report = 0; report < 3 && s.CloseNote(report == 0 ? 20s : 5s);)
        ++report;
    ASSERT_TRUE(s.Click("widgetMainFunctionBar>pushButtonShortMessage"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableViewChatList"); }, 10s));
    ASSERT_TRUE(s.Click("pushButtonNewSms"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditInputNumber"); }, 10s));
    ASSERT_TRUE(s.Type("lineEditInputNumber", "444"));
    ASSERT_TRUE(s.Set("textEditSmsContent", "plainText", "first draft"));
    ASSERT_TRUE(s.Click("pushButtonNewCancel"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableViewChatList"); }, 10s));
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Command("texts labelMessage"), "kept as a draft"); }, 10s))
        << s.Command("texts labelMessage");
    // The notice is closed here, not left to its timer: on a slow run it was still up
    // when the question below came, and the OK clicked there was the notice's.
    s.Click("MessageboxForm>pushButtonOK");
    ASSERT_TRUE(s.Click("pushButtonNewSms"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditInputNumber"); }, 10s));
    ASSERT_TRUE(s.Type("lineEditInputNumber", "444"));
    ASSERT_TRUE(s.Set("textEditSmsContent", "plainText", "second draft"));
    ASSERT_TRUE(s.Click("pushButtonNewCancel"));
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Command("texts labelMessage"), "Replace the saved draft"); }, 10s))
        << s.Command("texts labelMessage");
    EXPECT_FALSE(s.Screenshot("replace-draft").empty());
    ASSERT_TRUE(s.Click("MessageboxForm>pushButtonOK"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Key("tableViewChatList", 0, "5") == "second draft"; }, 10s))
        << s.Key("tableViewChatList", 0, "5");

    // The centre: typed, then Return; the modem gets it once. A note about the kept
    // draft may still be up; the user closes it first.
    s.CloseNote(3s);
    ASSERT_EQ(s.Command("invoke SmsChatForm slotSwitchToSmsSetting"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("stackedWidgetSms", "currentIndex") == "6"; }, 10s));
    ASSERT_TRUE(s.WaitFor([&] { return !s.Text("lineEditMessageCenter").empty(); }, 10s));
    ASSERT_TRUE(s.Type("lineEditMessageCenter", "+491710760000"));
    EXPECT_EQ(linesStartingWith(s.Sim("commands"), "command AT+CSCA="), 0) << "nothing while typing";
    // Return as the field's editor gets it (the window has no window manager to give it
    // the keyboard here); the offscreen form test presses the real key.
    EXPECT_EQ(s.Command("invoke lineEditMessageCenter editingFinished"), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return linesStartingWith(s.Sim("commands"), "command AT+CSCA=\"+491710760000\"") == 1; }, 10s));
    EXPECT_FALSE(s.Screenshot("sms-settings").empty());
    EXPECT_EQ(linesStartingWith(s.Sim("commands"), "command AT+CSCA="), 1);
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace
