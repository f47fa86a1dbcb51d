// The SMS lists of the real program: pemdash under its own X server against the
// simulated modem, with Ann among the contacts and three messages on the SIM. A
// message from Ann arrives while new messages are kept on the PC; the box list shows
// it as Ann's and unread, it is opened and answered; the conversation list shows Ann's
// unread conversation in bold, its bubbles and a reply sent from it, and copies a
// bubble to the SIM; messages move between the PC and the SIM (the simulated SIM's
// store and the independent coder check them); the PC inbox is exported through the
// menu and the file dialog, deleted for good and imported again.
#include "E2EText.h"
#include "PemdashSession.h"
#include "SmsE2ESupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

using pemtest::contains;
using pemtest::fileText;

namespace {

const std::string kAnn = "+4915112345678";


// The texts of the PDUs, read by the coder.
std::vector<std::string> decodedTexts(const std::vector<std::string> &pdus)
{
    std::vector<std::string> texts;
    for (const auto &[number, text] : pemtest::decodedSms(pdus))
        texts.push_back(text);
    return texts;
}

// The texts of the SUBMIT PDUs in the simulator's "sent" answer.
std::vector<std::string> sentTexts(const std::string &simAnswer)
{
    std::vector<std::string> texts;
    for (const auto &[number, text] : pemtest::sentSmsTexts(simAnswer))
        texts.push_back(text);
    return texts;
}


// Waits for the message box with the text and presses its button. A notice that
// closes on its own timer may be gone before a loaded machine lets the test look:
// with `closesItself`, having been shown is enough.
bool answerBox(pemtest::PemdashSession &session, const std::string &part, const char *button = "pushButtonOK",
               bool closesItself = false)
{
    std::string seen;
    bool closed = false;
    const bool shown = session.WaitFor([&] {
        seen = session.Command("texts labelMessage");
        closed = closesItself && !contains(seen, part) && contains(session.Command("notices"), part);
        return closed || contains(seen, part);
    }, 20s);
    EXPECT_TRUE(shown) << "no box with \"" << part << "\"; last: " << seen << "; shown: " << session.Command("notices");
    if (!shown || closed)
        return shown;
    // A click that found the notice gone is no failure when it closes itself.
    if (!session.Click(button) && !closesItself)
        return false;
    return session.WaitFor([&] { return !contains(session.Command("texts labelMessage"), part); }, 10s);
}

// Presses OK on a note that may come (a delivery report) so that it covers nothing later.
void dismissIfShown(pemtest::PemdashSession &session, const std::string &part)
{
    if (session.WaitFor([&] { return contains(session.Command("texts labelMessage"), part); }, 5s)) {
        EXPECT_TRUE(answerBox(session, part));
    }
}

// The names and texts of the box list's rows, one line each.
std::string boxRows(pemtest::PemdashSession &session)
{
    std::string rows;
    for (int r = 0, n = session.Rows("tableViewSms"); r < n; ++r)
        rows += session.Cell("tableViewSms", r, 2) + " | " + session.Cell("tableViewSms", r, 4) + "\n";
    return rows;
}

// The PDUs of the simulated SIM's message store.
std::vector<std::string> simStorePdus(pemtest::PemdashSession &session)
{
    std::vector<std::string> pdus;
    std::istringstream lines(session.Sim("store SM"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string word, index, stat, pdu;
        if (fields >> word >> index >> stat >> pdu && word == "stored")
            pdus.push_back(pdu);
    }
    return pdus;
}

// The text of the one PDU the store gained since `before` ("" when not exactly one).
std::string gainedText(const std::vector<std::string> &before, const std::vector<std::string> &after)
{
    std::vector<std::string> gained;
    for (const std::string &pdu : after)
        if (std::find(before.begin(), before.end(), pdu) == before.end())
            gained.push_back(pdu);
    const std::vector<std::string> texts = gained.size() == 1 ? decodedTexts(gained) : std::vector<std::string>();
    return texts.size() == 1 ? texts.front() : std::string();
}

// Moves the box list's row to the other store through the Move button.
bool moveRow(pemtest::PemdashSession &session, int row)
{
    return session.ClickItem("tableViewSms", std::to_string(row)) &&
           session.WaitFor([&] { return session.Get("pushButtonMove", "enabled") == "true"; }, 10s) &&
           session.Click("pushButtonMove") && answerBox(session, "Move the selected message") &&
           answerBox(session, "Moved: 1. Not moved: 0.");
}

// The box list's row whose text is that, -1 when none.
int boxRowWithText(pemtest::PemdashSession &session, const std::string &text)
{
    for (int r = 0, n = session.Rows("tableViewSms"); r < n; ++r)
        if (session.Cell("tableViewSms", r, 4) == text)
            return r;
    return -1;
}

} // namespace

TEST(SmsListsE2E, AMessageFromAnnIsReadAnsweredExportedAndImportedAgain)
{
    if (pemtest::smsDeliverPdu(kAnn, "probe").empty())
        GTEST_SKIP() << "python3-gammu is not installed";

    pemtest::SessionOptions options;
    options.program = "pemdash-base";
    options.profileExtra = "[sms]\nsm_fill = 3\n";
    options.configItems = {{"PublicConfig", "SmsChatSupport", "1"}};
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(session.WaitFor([&] { return pemtest::addPcContact(session.ProgramDir(), "Ann", kAnn); }, 30s));
    ASSERT_TRUE(session.WaitFor(
        [&] { return pemtest::programLogsContain(session.ProgramDir(), "DoCallback  KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED"); }, 60s));

    // the SMS page; chat mode and back keeps new messages on the PC
    ASSERT_TRUE(session.Click("pushButtonShortMessage"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("pushButtonSmsMode"); }, 10s));
    ASSERT_TRUE(session.Click("pushButtonSmsMode"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("tableViewChatList"); }, 10s));
    ASSERT_TRUE(session.Click("pushButtonSmsMode"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("treeViewSmsBox"); }, 10s));

    // Ann's message arrives while the PC inbox is open: the list shows it under her name
    // within 3 s, unread, without being opened again.
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "0/0"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("tableViewSms"); }, 10s));
    EXPECT_EQ(session.Sim("sms " + pemtest::smsDeliverPdu(kAnn, "Dinner at eight?")), "ok");
    EXPECT_TRUE(session.WaitFor([&] { return contains(boxRows(session), "Ann | Dinner at eight?"); }, 3s))
        << boxRows(session) << session.Screenshot("inbox-failed");
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("pushButtonUnreadSmsCount"); }, 30s));
    ASSERT_TRUE(answerBox(session, "You have a new message."));
    ASSERT_TRUE(session.WaitFor([&] { return contains(boxRows(session), "Ann | Dinner at eight?"); }, 30s));
    EXPECT_FALSE(session.Cell("tableViewSms", 0, 5).empty()) << "the unread mark";
    EXPECT_FALSE(session.Screenshot("pc-inbox-unread").empty());

    // opened: its text below the list, marked read; Reply writes to Ann's number
    ASSERT_TRUE(session.ClickItem("tableViewSms", "0"));
    ASSERT_TRUE(session.WaitFor([&] { return contains(session.Text("textSms"), "Dinner at eight?"); }, 10s))
        << session.Text("textSms");
    EXPECT_TRUE(session.WaitFor([&] { return session.Cell("tableViewSms", 0, 5).empty(); }, 10s));
    EXPECT_FALSE(session.Screenshot("read").empty());
    ASSERT_TRUE(session.Click("pushButtonReply"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("textEditSmsContent"); }, 10s));
    EXPECT_TRUE(contains(session.Text("lineEditInputNumber"), kAnn) || contains(session.Text("lineEditInputNumber"), "Ann"))
        << session.Text("lineEditInputNumber");
    ASSERT_TRUE(session.Set("textEditSmsContent", "plainText", "Yes, see you"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Get("pushButtonNewSend", "enabled") == "true"; }, 10s));
    ASSERT_TRUE(session.Click("pushButtonNewSend"));
    ASSERT_TRUE(session.WaitFor([&] { return !sentTexts(session.Sim("sent")).empty(); }, 60s));
    EXPECT_EQ(sentTexts(session.Sim("sent")).back(), "Yes, see you");
    EXPECT_TRUE(answerBox(session, "Parts: 1, sent: 1, failed: 0", "pushButtonOK", true));
    dismissIfShown(session, "was delivered");

    // a second message from Ann: her conversation is unread again
    EXPECT_EQ(session.Sim("sms " + pemtest::smsDeliverPdu(kAnn, "Are you coming?")), "ok");
    dismissIfShown(session, "You have a new message.");

    // chat mode: Ann's conversation in bold with its count, its bubbles, a reply from there
    ASSERT_TRUE(session.Click("pushButtonShortMessage"));
    ASSERT_TRUE(session.Click("pushButtonSmsMode"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("tableViewChatList"); }, 10s));
    int annRow = -1;
    ASSERT_TRUE(session.WaitFor([&] {
        for (int r = 0, n = session.Rows("tableViewChatList"); r < n; ++r)
            if (session.Key("tableViewChatList", r, "4") == "Ann")
                annRow = r;
        return annRow >= 0 && session.Key("tableViewChatList", annRow, "2") == "3";
    }, 30s)) << "her two messages and the reply";
    const std::string newest = session.Key("tableViewChatList", annRow, "5");
    EXPECT_TRUE(!newest.empty() && contains(session.Painted("tableViewChatList", annRow), "*" + newest))
        << "the unread conversation's text is drawn bold: " << session.Painted("tableViewChatList", annRow);
    EXPECT_FALSE(session.Screenshot("chat-list").empty());
    ASSERT_TRUE(session.ClickItem("tableViewChatList", std::to_string(annRow), "double"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("tableViewChatSession"); }, 10s));
    EXPECT_TRUE(session.WaitFor([&] { return session.Rows("tableViewChatSession") == 3; }, 10s))
        << session.Rows("tableViewChatSession");
    ASSERT_TRUE(session.Set("textEditNewSms", "plainText", "Bring the tickets"));
    ASSERT_TRUE(session.Click("pushButtonSend"));
    ASSERT_TRUE(session.WaitFor([&] {
        const std::vector<std::string> sent = sentTexts(session.Sim("sent"));
        return !sent.empty() && sent.back() == "Bring the tickets";
    }, 60s));
    dismissIfShown(session, "was delivered");
    EXPECT_TRUE(session.WaitFor([&] { return session.Rows("tableViewChatSession") == 4; }, 20s));
    EXPECT_FALSE(session.Screenshot("conversation").empty());

    // the first bubble copied to the SIM through its hover toolbar
    const std::string copied = session.Key("tableViewChatSession", 0, "5");
    const std::vector<std::string> beforeCopy = simStorePdus(session);
    const std::string copyButton = "tableViewChatSession>pushButton3";
    // Off the list first (the toolbar of the row last under the pointer goes), so the
    // first row is entered anew.
    session.MoveMouseTo("pushButtonBack");
    session.WaitFor([&] { return !session.Visible(copyButton); }, 5s);
    ASSERT_TRUE(session.MoveMouseTo("tableViewChatSession", 0));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible(copyButton); }, 5s)) << session.Screenshot("no-toolbar");
    ASSERT_TRUE(session.Click(copyButton));
    ASSERT_TRUE(answerBox(session, "Copy this message to the SIM card?"))
        << session.Get(copyButton, "enabled") << " " << session.Screenshot("copy-failed");
    ASSERT_TRUE(answerBox(session, "Copied: 1. Not copied: 0."));
    EXPECT_TRUE(session.WaitFor([&] { return simStorePdus(session).size() == beforeCopy.size() + 1; }, 20s));
    EXPECT_EQ(gainedText(beforeCopy, simStorePdus(session)), copied);
    ASSERT_TRUE(session.Click("pushButtonBack"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("tableViewChatList"); }, 10s));
    ASSERT_TRUE(session.Click("pushButtonSmsMode"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Visible("treeViewSmsBox"); }, 10s));

    // Ann's second message moved from the PC inbox to the SIM: the SIM's store gains it
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "0/0"));
    int coming = -1;
    ASSERT_TRUE(session.WaitFor([&] { return (coming = boxRowWithText(session, "Are you coming?")) >= 0; }, 10s))
        << boxRows(session);
    const std::vector<std::string> beforeMove = simStorePdus(session);
    ASSERT_TRUE(moveRow(session, coming));
    EXPECT_TRUE(session.WaitFor([&] { return simStorePdus(session).size() == beforeMove.size() + 1; }, 20s));
    EXPECT_EQ(gainedText(beforeMove, simStorePdus(session)), "Are you coming?");
    EXPECT_TRUE(session.WaitFor([&] { return boxRowWithText(session, "Are you coming?") < 0; }, 10s)) << boxRows(session);

    // the PC inbox exported through the menu and the file dialog
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "0/0"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Rows("tableViewSms") >= 1; }, 10s));
    const std::string before = boxRows(session);
    const std::string first = session.SysRoot() + "/inbox-1";
    ASSERT_TRUE(session.Click("actionExportBox"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Command("filedialog " + first) == "ok"; }, 10s));
    EXPECT_TRUE(answerBox(session, "Done."));
    ASSERT_TRUE(std::filesystem::exists(first + ".txt")) << "the extension is added";
    EXPECT_TRUE(contains(fileText(first + ".txt"), "Dinner at eight?"));
    EXPECT_FALSE(session.Screenshot("exported").empty());

    // deleted to the dustbin and restored from there
    const auto deleteShown = [&](const std::string &result) {
        return session.ClickItem("tableViewSms", "0") &&
               session.WaitFor([&] { return session.Get("pushButtonDelete", "enabled") == "true"; }, 10s) &&
               session.Click("pushButtonDelete") && answerBox(session, "Delete the selected message") &&
               answerBox(session, result);
    };
    ASSERT_TRUE(deleteShown("Deleted: 1."));
    EXPECT_TRUE(session.WaitFor([&] { return session.Rows("tableViewSms") == 0; }, 10s));
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "0/4"));
    ASSERT_TRUE(session.WaitFor([&] { return contains(boxRows(session), "Dinner at eight?"); }, 10s)) << boxRows(session);
    ASSERT_TRUE(session.ClickItem("tableViewSms", "0"));
    ASSERT_TRUE(session.Click("actionDeleteRevert"));
    ASSERT_TRUE(answerBox(session, "Restore the selected message"));
    ASSERT_TRUE(answerBox(session, "Restored: 1."));
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "0/0"));
    ASSERT_TRUE(session.WaitFor([&] { return boxRows(session) == before; }, 10s)) << boxRows(session);

    // deleted for good (inbox, then the dustbin), then imported from the file
    ASSERT_TRUE(deleteShown("Deleted: 1."));
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "0/4"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Rows("tableViewSms") == 1; }, 10s));
    ASSERT_TRUE(deleteShown("Deleted: 1."));
    EXPECT_TRUE(session.WaitFor([&] { return session.Rows("tableViewSms") == 0; }, 10s));
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "0/0"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Rows("tableViewSms") == 0; }, 10s));
    ASSERT_TRUE(session.Click("actionImport"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Command("filedialog " + first + ".txt") == "ok"; }, 10s));
    EXPECT_TRUE(session.WaitFor([&] {
        session.ClickItem("treeViewSmsBox", "0/0");
        return session.WaitFor([&] { return boxRows(session) == before; }, 2s);
    }, 30s)) << boxRows(session) << "\nbefore:\n" << before;
    EXPECT_FALSE(session.Screenshot("imported").empty());
    // the import's result note, when it shows (not every run shows it yet)
    dismissIfShown(session, "Done.");

    // a second export is the same file; an unwritable path shows the failure note
    const std::string second = session.SysRoot() + "/inbox-2";
    ASSERT_TRUE(session.Click("actionExportBox"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Command("filedialog " + second) == "ok"; }, 10s));
    EXPECT_TRUE(answerBox(session, "Done."));
    ASSERT_TRUE(std::filesystem::exists(second + ".txt"));
    EXPECT_EQ(fileText(second + ".txt"), fileText(first + ".txt"));
    ASSERT_TRUE(session.Click("actionExportBox"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Command("filedialog /proc/no-such-folder/inbox") == "ok"; }, 10s));
    EXPECT_TRUE(answerBox(session, "That did not work."));
    EXPECT_FALSE(session.Screenshot("export-failed").empty());

    // a SIM inbox message moved to the PC: the SIM's store loses it, the PC inbox lists it
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "1/0"));
    ASSERT_TRUE(session.WaitFor([&] { return session.Rows("tableViewSms") >= 1; }, 10s));
    const std::string fromSim = session.Cell("tableViewSms", 0, 4);
    const std::size_t onSim = simStorePdus(session).size();
    ASSERT_TRUE(moveRow(session, 0));
    EXPECT_TRUE(session.WaitFor([&] { return simStorePdus(session).size() == onSim - 1; }, 20s));
    ASSERT_TRUE(session.ClickItem("treeViewSmsBox", "0/0"));
    EXPECT_TRUE(session.WaitFor([&] { return boxRowWithText(session, fromSim) >= 0; }, 10s)) << boxRows(session);
    EXPECT_FALSE(session.Screenshot("moved-to-pc").empty());
    EXPECT_EQ(session.Quit(), 0);
}

// The conversation list opened while the modem's messages are still being read (the
// window's Messages button is on from the start): a message that comes once they are
// read shows in it, as it does in a list opened later.
TEST(SmsListsE2E, AMessageShowsInTheConversationListOpenedBeforeTheModemsMessagesWereRead)
{
    const std::string pdu = pemtest::smsDeliverPdu(kAnn, "Opened early");
    if (pdu.empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    const auto readFinished = [](pemtest::PemdashSession &s) {
        return pemtest::programLogsContain(s.ProgramDir(), "DoCallback  KIV_RAX_CALLBACK_DEVICE_SMS_ALL_READ_FINISHED");
    };
    for (const std::string program : {"pemdash-base", "pemdash-r19k"}) {
        SCOPED_TRACE(program);
        const bool r19k = program == "pemdash-r19k";
        pemtest::SessionOptions options;
        options.program = program;
        options.configItems = {{"PublicConfig", "SmsChatSupport", "1"}};
        // The modem's messages are read late: the list is opened before.
        options.simBeforeProgram = {"delay +CMGL 15000"};
        pemtest::PemdashSession s(options);
        ASSERT_TRUE(s.Start()) << s.Error();
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
        if (r19k) {
            // the small window grows to the full one with the function bar
            ASSERT_TRUE(s.Click("pushButtonExpand"));
            ASSERT_TRUE(s.WaitFor([&] { return s.Get("MainForm", "height") == "653"; }, 10s));
        }
        ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonShortMessage", "enabled") == "true"; }, 30s));
        ASSERT_TRUE(s.Click("pushButtonShortMessage"));
        if (!r19k) {
            ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonSmsMode"); }, 10s));
            ASSERT_TRUE(s.Click("pushButtonSmsMode"));
        }
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableViewChatList"); }, 10s));
        ASSERT_FALSE(readFinished(s)) << "the list was to be open before the modem's messages were read";
        EXPECT_FALSE(s.Screenshot("opened-early-" + program).empty());
        ASSERT_TRUE(s.WaitFor([&] { return readFinished(s); }, 60s));

        EXPECT_EQ(s.Sim("sms " + pdu), "ok");
        EXPECT_TRUE(s.WaitFor([&] { return s.Rows("tableViewChatList") == 1; }, 30s))
            << s.Rows("tableViewChatList") << " " << s.Screenshot("arrived-" + program);
        EXPECT_EQ(s.Key("tableViewChatList", 0, "1"), kAnn);
        EXPECT_FALSE(s.Screenshot("arrived-" + program).empty());
        EXPECT_EQ(s.Quit(), 0);
    }
}
