// The edition USSD, dial pad and diagnostics pages of the shipped pemdash against the
// simulated modem: Send waits while the window asks for its own number and the answer
// to that query stays off the page, a "*100#" answer shows, the usage button sends
// "3GUSE" to "121", the diagnostics' SIM table shows the own number and its back
// button returns to the settings page; on the dial pad "+" and "*" go in at the
// cursor, tones go out only while connected, both mute buttons toggle and one number
// is picked from the SIM book. The R19K program's pages fit its page area.
#include "E2EText.h"
#include "PemdashSession.h"
#include "SmsE2ESupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace std::chrono_literals;

using pemtest::contains;
using pemtest::enabled;

namespace {



std::vector<std::pair<std::string, std::string>> sentMessages(pemtest::PemdashSession &s)
{
    return pemtest::sentSmsTexts(s.Sim("sent"));
}

// The row of a two-column table whose first cell is the text; -1 when none is.
int rowWithTitle(pemtest::PemdashSession &s, const std::string &table, const std::string &title)
{
    for (int row = 0; row < s.Rows(table); ++row)
        if (s.Cell(table, row, 0) == title)
            return row;
    return -1;
}

TEST(EditionCallUssdE2E, QuentaUssdWaitsForTheOwnNumberSendsTheUsageQueryAndDiagnosticsShowTheNumber)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    // The own-number query waits until the test answers it.
    options.profileExtra = "[ussd]\n*282# = !silent\n";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonQuentaUssd"); }, 30s));
    ASSERT_TRUE(s.Click("pushButtonQuentaUssd"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditSendCommand"); }, 10s));
    EXPECT_EQ(s.Text("labelPrepaid"), "For Prepaid");

    ASSERT_TRUE(s.WaitFor([&] { return contains(s.Sim("commands"), "command AT+CUSD=1,*282#,15"); }, 60s))
        << s.Sim("commands");
    EXPECT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonCheckUsageSend"); }, 30s)) << "SMS is ready";
    EXPECT_FALSE(enabled(s, "pushButtonSend")) << "Send waits for the own number";
    EXPECT_FALSE(s.Screenshot("01-ussd-own-number-waiting").empty());

    EXPECT_EQ(s.Sim("urc +CUSD: 0,\"Your number is:0712345678\",15"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelMyPhoneNumber") == "My Number: 0712345678"; }, 20s))
        << s.Text("labelMyPhoneNumber");
    EXPECT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonSend"); }, 10s));
    EXPECT_FALSE(contains(s.Text("textEditUssdResult"), "0712345678")) << "the query's answer is not the page's";

    ASSERT_TRUE(s.Set("lineEditSendCommand", "text", "*100#"));
    ASSERT_TRUE(s.Click("pushButtonSend"));
    // The page says the code goes out; the user closes the note.
    ASSERT_TRUE(s.CloseNote());
    ASSERT_TRUE(s.WaitFor([&] { return !s.Text("textEditUssdResult").empty() && enabled(s, "pushButtonSend"); }, 30s));
    EXPECT_TRUE(contains(s.Sim("commands"), "command AT+CUSD=1,*100#,15"));
    EXPECT_FALSE(s.Screenshot("02-ussd-answer").empty());

    // The usage query: the SMS page with its conversation, "3GUSE" to "121".
    EXPECT_EQ(s.Sim("clear"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonCheckUsageSend"); }, 10s));
    ASSERT_TRUE(s.Click("pushButtonCheckUsageSend"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("stackedMainFunc", "currentIndex") == "1"; }, 10s));
    ASSERT_TRUE(s.WaitFor([&] { return sentMessages(s).size() == 1; }, 60s)) << s.Sim("sent");
    const auto sent = sentMessages(s);
    EXPECT_EQ(sent[0].first, "121");
    EXPECT_EQ(sent[0].second, "3GUSE");
    EXPECT_FALSE(s.Screenshot("03-usage-query-sent").empty());
    // The delivery report's note, unless its own timer closed it already.
    s.CloseNote(20s);

    // Diagnostics from the tools menu: the window keeps its size; the SIM table's own
    // number; Back goes to the settings page.
    ASSERT_TRUE(s.Click("pushButtonTools"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("menuQuentaTools"); }, 5s));
    ASSERT_TRUE(s.Click("MainMenu_Diagnose_Str"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("stackedMainFunc", "currentIndex") == "5"; }, 10s));
    EXPECT_EQ(s.Get("MainForm", "height"), "604");
    EXPECT_TRUE(s.Visible("pushButtonClose"));
    ASSERT_TRUE(s.WaitFor([&] { return rowWithTitle(s, "tableWidgetSim", "Own number") >= 0; }, 30s));
    EXPECT_TRUE(s.WaitFor(
        [&] { return s.Cell("tableWidgetSim", rowWithTitle(s, "tableWidgetSim", "Own number"), 1) == "0712345678"; }, 10s))
        << s.Cell("tableWidgetSim", rowWithTitle(s, "tableWidgetSim", "Own number"), 1);
    EXPECT_FALSE(s.Screenshot("04-diagnostics").empty());
    ASSERT_TRUE(s.Click("pushButtonBack"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("stackedMainFunc", "currentIndex") == "3"; }, 10s))
        << s.Get("stackedMainFunc", "currentIndex");
    EXPECT_FALSE(s.Screenshot("05-back-to-settings").empty());
    EXPECT_EQ(s.Quit(), 0);
}

// A code the network never answers, on the shipped program's USSD page: the previous
// answer goes at once, the wait shows, and the request ends with its time-out message
// (the network session given up).
TEST(EditionCallUssdE2E, QuentaUssdNeverAnsweredEndsWithItsMessage)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    options.profileExtra = "[ussd]\n*282# = Your number is:0712345678\n";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonQuentaUssd"); }, 30s));
    ASSERT_TRUE(s.Click("pushButtonQuentaUssd"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditSendCommand") && enabled(s, "pushButtonSend"); }, 60s));
    const auto sendCode = [&](const std::string &code) {
        return s.Type("lineEditSendCommand", code) && s.Click("pushButtonSend") && s.CloseNote(5s);
    };

    ASSERT_TRUE(sendCode("*100#"));
    ASSERT_TRUE(s.WaitFor([&] { return !s.Text("textEditUssdResult").empty() && enabled(s, "pushButtonSend"); }, 30s));
    const std::string answered = s.Text("textEditUssdResult");

    // The time-out is shortened for the test; the page's own is 20 s. It leaves a
    // loaded machine time to close the note and read the waiting text before it ends.
    ASSERT_TRUE(s.Set("UssdFormSend", "answerTimeoutMs", "6000"));
    ASSERT_TRUE(sendCode("*999#"));
    EXPECT_TRUE(s.WaitForText("textEditUssdResult", "Waiting for the network", 5s)) << s.Text("textEditUssdResult");
    EXPECT_FALSE(contains(s.Text("textEditUssdResult"), answered)) << "the previous answer is gone";
    EXPECT_FALSE(s.Screenshot("ussd-waiting").empty());
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Command("texts labelMessage"), "did not answer in time"); }, 15s))
        << s.Command("texts labelMessage");
    EXPECT_EQ(s.Text("textEditUssdResult"), "The network did not answer in time.");
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Sim("commands"), "command AT+CUSD=2"); }, 10s));
    EXPECT_FALSE(s.Screenshot("ussd-timed-out").empty());
    ASSERT_TRUE(s.CloseNote(5s));
    EXPECT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonSend"); }, 5s)) << "the page takes the next code";
    EXPECT_EQ(s.Quit(), 0);
}

TEST(EditionCallUssdE2E, TheDialPadInsertsAtTheCursorSendsTonesWhileConnectedMutesAndPicksANumber)
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    options.profileExtra = "[ports]\nvoice = 3\n[voice]\nframe_ms = 20\n[calls]\nanswer = off\n"
                           "[phonebook]\nsim_entries = 1:+4917012345:Ann Caller\n";
    options.programFiles = {{"vousb-capture.raw", std::string(64000, '\x11')}};
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_EQ(s.Command("invoke MainForm slotVoiceButtonClicked"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditInput") && s.Visible("pushButtonPlus"); }, 20s));
    ASSERT_TRUE(s.WaitFor([&] { return enabled(s, "pushButtonMic"); }, 60s)) << "calls never became possible";

    // "+" and "*" at the cursor; no tone outside a call.
    ASSERT_TRUE(s.Set("lineEditInput", "text", "030111"));
    ASSERT_TRUE(s.Set("lineEditInput", "cursorPosition", "0"));
    ASSERT_TRUE(s.Click("pushButtonPlus"));
    ASSERT_TRUE(s.Set("lineEditInput", "cursorPosition", "3"));
    ASSERT_TRUE(s.Click("pushButtonStar"));
    EXPECT_EQ(s.Text("lineEditInput"), "+03*0111");
    EXPECT_FALSE(contains(s.Sim("commands"), "AT+VTS")) << "no tones while idle";
    EXPECT_FALSE(s.Screenshot("01-dial-pad-typed").empty());

    ASSERT_TRUE(s.Set("lineEditInput", "text", "030111"));
    ASSERT_EQ(s.Command("invoke CallForm slotDoVoiceCall"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelCallState") == "Calling…"; }, 20s)) << s.Sim("commands");
    ASSERT_EQ(s.Sim("answer").substr(0, 2), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelCallState") == "Connected"; }, 20s));
    EXPECT_TRUE(s.Visible("widgetCallInfo"));
    EXPECT_EQ(s.Text("labelCallNumber"), "030111");
    ASSERT_TRUE(s.Click("pushButtonStar"));
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Sim("commands"), "command AT+VTS=*"); }, 10s)) << s.Sim("commands");
    // "+" has no tone: it never reaches the modem as one (the tone after it still does).
    ASSERT_TRUE(s.Click("pushButtonPlus"));
    ASSERT_TRUE(s.Click("pushButtonHash"));
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Sim("commands"), "command AT+VTS=#"); }, 10s)) << s.Sim("commands");
    EXPECT_FALSE(contains(s.Sim("commands"), "AT+VTS=+")) << s.Sim("commands");

    // Both mute buttons toggle, their pictures with them.
    for (const char *button : {"pushButtonMic", "pushButtonEar"}) {
        const std::string stem = std::string(button) == "pushButtonMic" ? "mic_voice" : "ear_voice";
        ASSERT_TRUE(s.Click(button));
        EXPECT_TRUE(s.WaitFor([&] { return contains(s.Get(button, "styleSheet"), stem + "_silent.png"); }, 5s))
            << s.Get(button, "styleSheet");
    }
    EXPECT_FALSE(s.Screenshot("02-connected-muted").empty());
    for (const char *button : {"pushButtonMic", "pushButtonEar"}) {
        const std::string stem = std::string(button) == "pushButtonMic" ? "mic_voice" : "ear_voice";
        ASSERT_TRUE(s.Click(button));
        EXPECT_TRUE(s.WaitFor([&] { return contains(s.Get(button, "styleSheet"), stem + ".png"); }, 5s))
            << s.Get(button, "styleSheet");
    }
    ASSERT_TRUE(s.Click("pushButtonHangup"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("labelCallState") == "Ready"; }, 20s));
    EXPECT_FALSE(s.Visible("widgetCallInfo"));

    // One number picked from the SIM book fills the field.
    ASSERT_TRUE(s.Click("pushButtonSelectNumber"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableViewAllContact") && s.Rows("tableViewAllContact") == 1; }, 30s))
        << s.Rows("tableViewAllContact");
    ASSERT_TRUE(s.ClickItem("tableViewAllContact", "0"));
    EXPECT_TRUE(s.WaitForText("textEditSelectContact", "+4917012345", 10s)) << s.Text("textEditSelectContact");
    EXPECT_FALSE(s.Screenshot("03-number-picker").empty());
    ASSERT_TRUE(s.Click("SelectContactForm>pushButtonOK"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("lineEditInput") && s.Text("lineEditInput") == "+4917012345"; }, 10s))
        << s.Text("lineEditInput");
    EXPECT_FALSE(s.Screenshot("04-number-picked").empty());
    EXPECT_EQ(s.Quit(), 0);
}

// The R19K program: its USSD, shortcut editor, dial pad and diagnostics pages fit the
// 474 × 365 page area of the expanded window.
TEST(EditionCallUssdE2E, TheR19KPagesFitThePageArea)
{
    pemtest::SessionOptions options;
    options.program = "pemdash-r19k";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.Click("pushButtonExpand"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("MainForm", "height") == "653"; }, 10s));
    const struct {
        const char *open;  // an invocation that shows the page
        const char *root;  // the page's root widget
        const char *shot;
    } pages[] = {
        {"invoke MainForm slotUssdButtonClicked", "UssdFormSend>widgetRootSend", "r19k-ussd"},
        {"invoke UssdFormSend slotToUssdEditForm", "UssdFormEdit>widgetRootEdit", "r19k-ussd-shortcuts"},
        {"invoke MainForm slotVoiceButtonClicked", "CallForm>widgetRoot", "r19k-dial-pad"},
        {"invoke MainForm slotDiagnoseForm", "DiagnoseForm>widgetRoot", "r19k-diagnostics"},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.shot);
        ASSERT_EQ(s.Command(page.open), "ok");
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible(page.root); }, 10s));
        EXPECT_LE(std::stoi("0" + s.Get(page.root, "width")), 474);
        EXPECT_LE(std::stoi("0" + s.Get(page.root, "height")), 365);
        EXPECT_FALSE(s.Screenshot(page.shot).empty());
    }
    // The toolkit page: kept as a picture.
    ASSERT_EQ(s.Command("invoke MainForm slotStkButtonClicked"), "ok");
    EXPECT_FALSE(s.Screenshot("r19k-toolkit").empty());
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace
