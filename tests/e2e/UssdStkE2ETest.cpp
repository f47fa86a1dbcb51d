// USSD and SIM toolkit through the real program: pemdash under its own X server against
// pem-modemsim and the SDK libraries, driven by object names as a user would click.
// Shortcuts from the configuration and the editor, dialogues in GSM and UCS-2, a
// network that never answers, a request the modem refuses; the card's menus, an input,
// a key and a dismissed input.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace std::chrono_literals;

namespace {

// The base program's configuration with a preset shortcut: head *123*, no body, tail #.
std::string configWithPreset()
{
    std::ifstream file(std::string(PEM_SOURCE_DIR) + "/Develop/Resources/Config/OvConfig.xml");
    std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto insert = [&xml](const std::string &before, const std::string &text) {
        const auto at = xml.find(before);
        if (at != std::string::npos)
            xml.insert(at, text);
    };
    insert("</PublicConfig>", "<config id=\"NeedReadDefaultUSSD\" value=\"1\"/>\n");
    insert("</OvConfiguration>", "<DefaultUSSDConfig><CodeName>Top up</CodeName><CodeHead>*123*</CodeHead><CodeBody/>"
                                 "<CodeTail>#</CodeTail><CodeInfo>Type the voucher number.</CodeInfo>"
                                 "<GroupId>0</GroupId></DefaultUSSDConfig>\n");
    return xml;
}

class UssdStkE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        pemtest::SessionOptions options;
        options.programFiles = {{"Config/OvConfig.xml", configWithPreset()}};
        session = std::make_unique<pemtest::PemdashSession>(options);
        ASSERT_TRUE(session->Start()) << session->Error();
        ASSERT_TRUE(session->WaitFor([&] { return session->Visible("MainForm"); }, 30s));
    }
    void TearDown() override
    {
        if (session) {
            EXPECT_EQ(session->Quit(), 0);
        }
    }

    bool received(const std::string &command) { return session->Sim("commands").find("command " + command) != std::string::npos; }
    int count(const std::string &command)
    {
        const std::string all = session->Sim("commands");
        int n = 0;
        for (auto at = all.find("command " + command); at != std::string::npos; at = all.find("command " + command, at + 1))
            ++n;
        return n;
    }
    bool waitReceived(const std::string &command)
    {
        return session->WaitFor([&] { return received(command); }, 20s);
    }
    bool idle() { return session->Visible("pushButtonSend") && !session->Visible("pushButtonCancel"); }
    // Sends what the page composes and waits until it is idle again.
    // The page's note that the code goes out is closed as a user closes it.
    bool send()
    {
        return session->Click("pushButtonSend") && session->CloseNote(5s) &&
               session->WaitFor([&] { return idle(); }, 30s);
    }
    bool reply(const std::string &text) { return session->Type("lineEditSendCommand", text) && send(); }
    bool choose(int shortcut) { return session->Set("comboBoxUssd", "currentIndex", std::to_string(shortcut)); }
    void addShortcut(const std::string &name, const std::string &code)
    {
        const int rows = session->Rows("listViewUssd");
        ASSERT_TRUE(session->Click("pushButtonUssdAdd"));
        ASSERT_TRUE(session->WaitFor([&] { return session->Get("lineEditUssdName", "enabled") == "true"; }, 5s));
        ASSERT_TRUE(session->Type("lineEditUssdName", name));
        ASSERT_TRUE(session->Type("lineEditUssdCode", code));
        ASSERT_TRUE(session->Click("pushButtonUssdApply"));
        ASSERT_TRUE(session->WaitFor([&] { return session->Get("pushButtonUssdApply", "enabled") == "false"; }, 5s));
        // Written on the store thread: the list shows it once written.
        ASSERT_TRUE(session->WaitFor([&] { return session->Rows("listViewUssd") == rows + 1; }, 5s));
    }

    // Toolkit: picks a row of the menu as a click would and presses Select.
    bool select(int row)
    {
        return session->Select("listWidgetStkMenu", row) && session->Command("invoke StkForm slotOneItemClicked") == "ok" &&
               session->WaitFor([&] { return session->Get("pushButtonSelect", "enabled") == "true"; }, 5s) &&
               session->Click("pushButtonSelect");
    }
    bool inputDialog() { return session->WaitFor([&] { return session->Visible("InputMsgBoxForm"); }, 20s); }
    bool title(const std::string &text)
    {
        return session->WaitFor([&] { return session->Text("lineEditTitle") == text; }, 20s);
    }

    std::unique_ptr<pemtest::PemdashSession> session;
};

TEST_F(UssdStkE2E, ShortcutsDialoguesATimeOutAndARefusal)
{
    ASSERT_TRUE(session->Click("pushButtonUssd"));
    ASSERT_TRUE(session->WaitFor([&] { return session->Visible("UssdFormSend"); }, 10s));
    ASSERT_TRUE(session->WaitFor([&] { return session->Get("pushButtonSend", "enabled") == "true"; }, 60s))
        << "the SIM is ready";
    EXPECT_EQ(session->Text("comboBoxUssd"), "Top up");
    // The shortcut fills the code; its description is the input's hint, not an answer.
    EXPECT_EQ(session->Text("textEditUssdResult"), "");
    EXPECT_EQ(session->Get("lineEditSendCommand", "placeholderText"), "Type the voucher number.");
    ASSERT_TRUE(session->Set("UssdFormSend", "answerTimeoutMs", "1000"));

    // The preset: the typed body between its head and tail.
    ASSERT_TRUE(reply("5"));
    EXPECT_TRUE(waitReceived("AT+CUSD=1,*123*5#,15"));

    // Shortcuts of the user's own, made in the editor.
    ASSERT_TRUE(session->Click("pushButtonEdit"));
    ASSERT_TRUE(session->WaitFor([&] { return session->Visible("UssdFormEdit"); }, 5s));
    addShortcut("Menu", "*123#");
    addShortcut("Cyrillic", "*135#");
    addShortcut("Silent", "*999#");
    EXPECT_EQ(session->Rows("listViewUssd"), 4);
    EXPECT_FALSE(session->Screenshot("ussd-editor").empty());
    ASSERT_TRUE(session->Click("pushButtonUssdEditClose"));
    ASSERT_TRUE(session->WaitFor([&] { return session->Visible("UssdFormSend"); }, 5s));

    // Three steps in GSM, then in UCS-2.
    ASSERT_TRUE(choose(1));
    ASSERT_TRUE(send());
    EXPECT_TRUE(session->WaitForText("textEditUssdResult", "1 Balance", 5s));
    ASSERT_TRUE(reply("2"));
    EXPECT_TRUE(session->WaitForText("textEditUssdResult", "1 Day", 5s));
    ASSERT_TRUE(reply("2"));
    EXPECT_TRUE(session->WaitForText("textEditUssdResult", "Week bundle booked", 5s));
    EXPECT_FALSE(session->Screenshot("ussd-gsm-dialogue").empty());
    EXPECT_EQ(session->Text("lineEditSendCommand"), "*123#") << "the dialogue is over: the shortcut again";

    ASSERT_TRUE(choose(2));
    ASSERT_TRUE(send());
    EXPECT_TRUE(session->WaitForText("textEditUssdResult", "1 \u0411\u0430\u043b\u0430\u043d\u0441", 5s));
    ASSERT_TRUE(reply("1"));
    EXPECT_TRUE(session->WaitForText("textEditUssdResult", "\u041a\u043e\u0434?", 5s));
    ASSERT_TRUE(reply("42"));
    EXPECT_TRUE(session->WaitForText("textEditUssdResult", "\u0413\u043e\u0442\u043e\u0432\u043e", 5s));
    EXPECT_FALSE(session->Screenshot("ussd-ucs2-dialogue").empty());

    // A network that never answers: the previous answer goes, the wait shows, and the
    // time-out stays in the box; then a second try cancelled.
    ASSERT_TRUE(session->Set("UssdFormSend", "answerTimeoutMs", "2500"));
    ASSERT_TRUE(choose(3));
    EXPECT_EQ(session->Text("lineEditSendCommand"), "*999#");
    ASSERT_TRUE(session->Click("pushButtonSend"));
    ASSERT_TRUE(session->CloseNote(5s));
    ASSERT_TRUE(session->WaitFor([&] { return session->Visible("pushButtonCancel"); }, 5s));
    EXPECT_TRUE(session->WaitForText("textEditUssdResult", "Waiting for the network", 2s)) << session->Text("textEditUssdResult");
    EXPECT_TRUE(session->WaitForText("textEditUssdResult", "1 s", 3s)) << session->Text("textEditUssdResult");
    EXPECT_FALSE(session->Screenshot("ussd-waiting").empty());
    ASSERT_TRUE(session->WaitFor([&] { return idle(); }, 10s));
    EXPECT_TRUE(session->WaitForText("labelMessage", "did not answer in time", 5s)) << session->Text("labelMessage");
    EXPECT_EQ(session->Text("textEditUssdResult"), "The network did not answer in time.");
    EXPECT_TRUE(waitReceived("AT+CUSD=2")) << "the unanswered session is given up";
    EXPECT_FALSE(session->Screenshot("ussd-timed-out").empty());
    ASSERT_TRUE(session->CloseNote(5s));
    ASSERT_TRUE(session->Set("UssdFormSend", "answerTimeoutMs", "1000"));
    ASSERT_TRUE(session->Click("pushButtonSend"));
    ASSERT_TRUE(session->CloseNote(5s));
    ASSERT_TRUE(session->WaitFor([&] { return session->Visible("pushButtonCancel"); }, 5s));
    ASSERT_TRUE(session->Click("pushButtonCancel"));
    EXPECT_TRUE(session->WaitFor([&] { return idle(); }, 5s));
    EXPECT_TRUE(session->WaitFor([&] { return count("AT+CUSD=2") >= 2; }, 20s)) << "the cancel after the time-out's";

    // The modem refuses: the not-sent notice, long before any time-out.
    ASSERT_TRUE(session->Set("UssdFormSend", "answerTimeoutMs", "20000"));
    ASSERT_EQ(session->Sim("fail +CUSD"), "ok");
    ASSERT_TRUE(choose(1));
    ASSERT_TRUE(session->Click("pushButtonSend"));
    EXPECT_TRUE(session->WaitFor([&] { return session->Command("texts labelMessage").find("was not sent") != std::string::npos; }, 10s))
        << session->Command("texts labelMessage");
    EXPECT_TRUE(idle());
    EXPECT_FALSE(session->Screenshot("ussd-not-sent").empty());
}

TEST_F(UssdStkE2E, ToolkitMenusAnInputAKeyAndADismissedInput)
{
    ASSERT_TRUE(session->Click("pushButtonStk"));
    ASSERT_TRUE(session->WaitFor([&] { return session->Text("lineEditTitle") == "PEM Services"; }, 60s))
        << session->Text("lineEditTitle");
    EXPECT_EQ(session->Rows("listWidgetStkMenu"), 3);
    EXPECT_EQ(session->Get("pushButtonBack", "enabled"), "false");
    EXPECT_FALSE(session->Screenshot("stk-main-menu").empty());

    // Main menu → sub menu → back.
    ASSERT_TRUE(select(2));
    ASSERT_TRUE(title("Settings"));
    EXPECT_EQ(session->Get("pushButtonBack", "enabled"), "true");
    ASSERT_TRUE(session->Click("pushButtonBack"));
    ASSERT_TRUE(title("PEM Services"));
    EXPECT_TRUE(received("AT+ZBK=1"));

    // An input answered; the card's text follows and is confirmed.
    ASSERT_TRUE(select(1));
    ASSERT_TRUE(inputDialog());
    EXPECT_EQ(session->Text("labelHint"), "Enter PIN");
    // A short code is typed on one line.
    EXPECT_TRUE(session->Visible("lineEditInputString"));
    EXPECT_FALSE(session->Visible("textEditInputString"));
    EXPECT_FALSE(session->Screenshot("stk-input").empty());
    ASSERT_TRUE(session->Type("lineEditInputString", "1234"));
    ASSERT_TRUE(session->Click("pushButtonOK"));
    ASSERT_TRUE(session->WaitForText("labelMessage", "Balance 5.00", 20s)) << session->Text("labelMessage");
    EXPECT_FALSE(session->Screenshot("stk-text").empty());
    ASSERT_TRUE(session->Click("pushButtonOK"));
    ASSERT_TRUE(session->WaitFor([&] { return !session->Visible("MessageboxForm"); }, 5s));
    EXPECT_TRUE(waitReceived("AT+ZINPR=0,31323334"));

    // A key asked for in the sub menu.
    ASSERT_TRUE(select(2));
    ASSERT_TRUE(title("Settings"));
    ASSERT_TRUE(select(1));
    ASSERT_TRUE(inputDialog());
    EXPECT_EQ(session->Text("labelHint"), "Ring tone 1-9?");
    ASSERT_TRUE(session->Type("lineEditInputString", "5"));
    ASSERT_TRUE(session->Click("pushButtonOK"));
    EXPECT_TRUE(waitReceived("AT+ZINKR=53,35"));
    ASSERT_TRUE(title("PEM Services")) << "the card ended the session";

    // A dismissed input leaves the card not waiting.
    ASSERT_TRUE(select(1));
    ASSERT_TRUE(inputDialog());
    ASSERT_TRUE(session->Click("pushButtonCancel"));
    EXPECT_TRUE(waitReceived("AT+ZBK=0"));
    ASSERT_TRUE(title("PEM Services"));
    ASSERT_TRUE(select(1));
    EXPECT_TRUE(inputDialog()) << "the card answers the next choice";
    ASSERT_TRUE(session->Click("pushButtonCancel"));
}

} // namespace
