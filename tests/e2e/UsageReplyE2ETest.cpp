// The operator's answer to Quenta's "Ask by SMS" (the usage query "3GUSE" to "121") in
// the shipped pemdash: it comes into the conversation with 121 in the conversation list
// and raises the unread count, as any other message does.
#include "PemdashSession.h"
#include "SmsE2ESupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;

namespace {

bool enabled(pemtest::PemdashSession &s, const std::string &name) { return s.Get(name, "enabled") == "true"; }

const std::string kChats = "tableViewChatList";

// The conversation list's row with that number; -1 when none.
int chatRow(pemtest::PemdashSession &s, const std::string &number)
{
    for (int row = 0, rows = s.Rows(kChats); row < rows; ++row)
        if (s.Key(kChats, row, "1") == number)
            return row;
    return -1;
}

} // namespace

TEST(UsageReplyE2E, TheOperatorsAnswerToAskBySmsShowsInTheConversationListAndRaisesTheUnreadCount)
{
    const std::string reply = pemtest::smsDeliverPdu("121", "Used this month: 1.2 GB of 5 GB");
    if (reply.empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    pemtest::SessionOptions options;
    options.program = "pemdash";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonQuentaUssd"); }, 30s));
    ASSERT_TRUE(s.Click("pushButtonQuentaUssd"));
    ASSERT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonCheckUsageSend"); }, 60s)) << "SMS is ready";
    ASSERT_TRUE(s.Click("pushButtonCheckUsageSend"));
    ASSERT_TRUE(s.WaitFor([&] { return pemtest::sentSmsTexts(s.Sim("sent")).size() == 1; }, 60s)) << s.Sim("sent");
    // The delivery report's note, unless its own timer closed it already.
    s.CloseNote(20s);
    EXPECT_FALSE(s.Visible("pushButtonUnreadSmsCount"));

    EXPECT_EQ(s.Sim("sms " + reply), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonUnreadSmsCount"); }, 30s)) << s.Command("windows");
    EXPECT_EQ(s.Text("pushButtonUnreadSmsCount"), "1");
    // The conversation the query opened shows the answer too.
    const std::string chat = "tableViewChatSession";
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible(chat) && s.Rows(chat) == 2; }, 10s)) << s.Rows(chat);
    bool answerShown = false;
    for (int row = 0; row < s.Rows(chat); ++row)
        answerShown = answerShown || s.Key(chat, row, "5") == "Used this month: 1.2 GB of 5 GB";
    EXPECT_TRUE(answerShown);
    EXPECT_FALSE(s.Screenshot("answer-arrived").empty());
    s.CloseNote(5s);

    ASSERT_TRUE(s.WaitFor([&] {
        return s.WebRun("toolbar", "document.querySelector('button[data-link=SMS]').click(); 1", 2s) == "1";
    }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kChats); }, 10s));
    EXPECT_TRUE(s.WaitFor([&] { return chatRow(s, "121") >= 0; }, 10s)) << s.Rows(kChats);
    const int row = chatRow(s, "121");
    if (row >= 0)
        EXPECT_EQ(s.Key(kChats, row, "2"), "2") << "the question and its answer";
    EXPECT_FALSE(s.Screenshot("conversations").empty());
    EXPECT_EQ(s.Quit(), 0);
}
