// Messages that come to the shipped pemdash: the operator's answer to "Ask by SMS" (the
// usage query "3GUSE" to "121") comes into the conversation with 121, read at once while
// that conversation is open; messages from two numbers that end alike go to two
// conversations; the message settings say where new messages really go.
#include "E2EText.h"
#include "PemdashSession.h"
#include "SmsE2ESupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;

using pemtest::enabled;

namespace {


const std::string kChats = "tableViewChatList";

// The conversation list's row with that number; -1 when none.
int chatRow(pemtest::PemdashSession &s, const std::string &number)
{
    for (int row = 0, rows = s.Rows(kChats); row < rows; ++row)
        if (s.Key(kChats, row, "1") == number)
            return row;
    return -1;
}

pemtest::SessionOptions shippedProgram()
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    return options;
}

class UsageReplyE2E : public testing::Test {
protected:
    // The shipped program started, its modem ready (the USSD button comes on).
    void start()
    {
        ASSERT_TRUE(s.Start()) << s.Error();
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
        ASSERT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonQuentaUssd"); }, 60s)) << "the modem is ready";
    }
    // The web toolbar's Messages button: the conversation list.
    void openConversations()
    {
        ASSERT_TRUE(s.OpenFromToolbar("SMS", [&] { return s.Visible(kChats); }));
    }

    pemtest::PemdashSession s{shippedProgram()};
};

// The query opens its conversation with the operator; the answer shows in it while it is
// open, so it is read at once and the unread badge stays away.
TEST_F(UsageReplyE2E, TheOperatorsAnswerToAskBySmsShowsInTheOpenConversationAndTheConversationList)
{
    const std::string reply = pemtest::smsDeliverPdu("121", "Used this month: 1.2 GB of 5 GB");
    if (reply.empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(s.Click("pushButtonQuentaUssd"));
    ASSERT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonCheckUsageSend"); }, 60s)) << "SMS is ready";
    ASSERT_TRUE(s.Click("pushButtonCheckUsageSend"));
    ASSERT_TRUE(s.WaitFor([&] { return pemtest::sentSmsTexts(s.Sim("sent")).size() == 1; }, 60s)) << s.Sim("sent");
    // The delivery report's note, unless its own timer closed it already.
    s.CloseNote(20s);
    EXPECT_FALSE(s.Visible("pushButtonUnreadSmsCount"));

    EXPECT_EQ(s.Sim("sms " + reply), "ok");
    // The conversation the query opened shows the answer.
    const std::string chat = "tableViewChatSession";
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible(chat) && s.Rows(chat) == 2; }, 30s)) << s.Rows(chat);
    EXPECT_FALSE(s.Visible("pushButtonUnreadSmsCount")) << "an answer shown in the open conversation is not unread";
    bool answerShown = false;
    for (int row = 0; row < s.Rows(chat); ++row)
        answerShown = answerShown || s.Key(chat, row, "5") == "Used this month: 1.2 GB of 5 GB";
    EXPECT_TRUE(answerShown);
    EXPECT_FALSE(s.Screenshot("answer-arrived").empty());
    s.CloseNote(5s);

    ASSERT_NO_FATAL_FAILURE(openConversations());
    EXPECT_TRUE(s.WaitFor([&] { return chatRow(s, "121") >= 0; }, 10s)) << s.Rows(kChats);
    const int row = chatRow(s, "121");
    if (row >= 0) {
        EXPECT_EQ(s.Key(kChats, row, "2"), "2") << "the question and its answer";
    }
    EXPECT_FALSE(s.Screenshot("conversations").empty());
    EXPECT_EQ(s.Quit(), 0);
}

// Regression: a message from +306912345678 went into no conversation when one with
// 0712345678 (the same last 8 digits) existed: that row's count rose, the message was
// in neither. Each number has its own conversation, holding its own message.
TEST_F(UsageReplyE2E, MessagesFromTwoNumbersEndingInTheSameEightDigitsGoToTwoConversations)
{
    const std::string local = pemtest::smsDeliverPdu("0712345678", "From the local number");
    const std::string abroad = pemtest::smsDeliverPdu("+306912345678", "From abroad");
    if (local.empty() || abroad.empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(openConversations());
    EXPECT_EQ(s.Sim("sms " + local), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return chatRow(s, "0712345678") >= 0; }, 30s)) << s.Rows(kChats);
    EXPECT_EQ(s.Sim("sms " + abroad), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return chatRow(s, "+306912345678") >= 0; }, 30s)) << s.Rows(kChats);
    EXPECT_EQ(s.Key(kChats, chatRow(s, "0712345678"), "2"), "1");
    EXPECT_EQ(s.Key(kChats, chatRow(s, "+306912345678"), "2"), "1");
    EXPECT_FALSE(s.Screenshot("two-conversations").empty());
    EXPECT_EQ(s.Quit(), 0);
}

// Regression: the message settings said new messages were stored on the SIM card while
// the shipped program has them go to the computer. Opened from the conversation list's
// tool menu, the page says "This computer", and a message that comes is taken off the
// modem into the computer's store.
TEST_F(UsageReplyE2E, TheMessageSettingsSayWhereNewMessagesReallyGo)
{
    const std::string message = pemtest::smsDeliverPdu("+4915112345678", "Where am I kept?");
    if (message.empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(s.WaitFor([&] { return s.Sim("commands").find("command AT+ZSMSD=2") != std::string::npos; }, 30s))
        << "the program has new messages go to the device";
    ASSERT_NO_FATAL_FAILURE(openConversations());
    ASSERT_TRUE(s.Click("pushButtonToolMenu"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Click("actionToolSettings"); }, 5s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("comboBoxSaveLocation"); }, 10s));
    EXPECT_EQ(s.Get("comboBoxSaveLocation", "currentText"), "This computer");
    EXPECT_EQ(s.Get("pushButtonApply", "enabled"), "false") << "nothing changed by the user";
    EXPECT_FALSE(s.Screenshot("message-settings").empty());

    EXPECT_EQ(s.Sim("sms " + message), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonUnreadSmsCount"); }, 30s));
    EXPECT_TRUE(s.WaitFor([&] { return s.Sim("store ME") == "ok" && s.Sim("store SM") == "ok"; }, 10s))
        << "no copy is left on the modem: " << s.Sim("store ME") << s.Sim("store SM");
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace
