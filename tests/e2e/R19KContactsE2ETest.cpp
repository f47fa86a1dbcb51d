// The R19K contact list and editor of pemdash-r19k against the simulated modem's SIM
// book: a new PC contact with home-number and e-mail rows, viewed with its SMS and call
// buttons and switched to editing; both locations listed; marks by real clicks on the
// check boxes (Shift for a range); an SMS to the marked contacts; SIM rows copied to the
// computer; a SIM contact written to the SIM book.
#include "E2EText.h"
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <thread>

using namespace std::chrono_literals;

using pemtest::contains;

namespace {

const std::string kList = "tableViewPhonebookListMode";


// A real mouse click (xdotool) on the check box of a row; Shift held when asked.
bool clickCheckBox(pemtest::PemdashSession &s, int row, bool shift = false)
{
    std::istringstream rect(s.Command("itemrect " + kList + " " + std::to_string(row)));
    std::string ok;
    int x = 0, y = 0, width = 0, height = 0;
    if (!(rect >> ok >> x >> y >> width >> height) || ok != "ok")
        return false;
    const std::string px = std::to_string(x + width - 20), py = std::to_string(y + height - 10);
    // A pause first: two clicks on one place in quick succession are a double click.
    std::vector<std::string> input{"sleep", "0.6", "mousemove", px, py};
    if (shift)
        input.insert(input.end(), {"keydown", "shift", "click", "1", "keyup", "shift"});
    else
        input.insert(input.end(), {"click", "1"});
    return s.Xdotool(input) == 0;
}

int rowNamed(pemtest::PemdashSession &s, const std::string &name)
{
    for (int row = 0; row < s.Rows(kList); ++row)
        if (s.Key(kList, row, "1") == name)
            return row;
    return -1;
}

TEST(R19KContactsE2E, ListEditorMarksCopySmsAndTheSimBook)
{
    pemtest::SessionOptions options;
    options.program = "pemdash-r19k";
    options.profileExtra = "[phonebook]\nsim_entries = 1:222:Bob;2:333:Cid\n";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.Click("pushButtonExpand"));
    // The window opens to its full height before the bar can be reached.
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("MainForm", "height") == "653"; }, 10s));
    ASSERT_TRUE(s.Click("pushButtonPhonebook"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList) && s.Rows(kList) == 2; }, 30s)) << s.Rows(kList);

    // A new PC contact with home-number and e-mail rows.
    ASSERT_TRUE(s.Click("PhonebookListModeForm>pushButtonNew"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName"); }, 10s));
    EXPECT_FALSE(s.Visible("widgetHomePhone"));
    ASSERT_TRUE(s.Type("lineEditName", "Dan"));
    ASSERT_TRUE(s.Type("lineEditMobilePhone", "555"));
    ASSERT_TRUE(s.Click("actionAddHomePhone"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("widgetHomePhone"); }, 5s));
    ASSERT_TRUE(s.Type("lineEditHomePhone", "0301234"));
    ASSERT_TRUE(s.Click("actionAddEmail"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("widgetEmail"); }, 5s));
    ASSERT_TRUE(s.Type("lineEditEmail", "dan@example.org"));
    EXPECT_FALSE(s.Screenshot("new-contact").empty());
    ASSERT_TRUE(s.Click("CreateContactForm>pushButtonOK"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList) && s.Rows(kList) == 3; }, 10s)) << s.Rows(kList);

    // Both locations in one list.
    std::set<std::string> locations;
    for (int row = 0; row < 3; ++row)
        locations.insert(s.Key(kList, row, "10"));
    EXPECT_EQ(locations, (std::set<std::string>{"0", "1"}));
    EXPECT_FALSE(s.Screenshot("list").empty());

    // Viewed: SMS and call buttons per number, OK reads Edit and switches to editing.
    const int dan = rowNamed(s, "Dan");
    ASSERT_GE(dan, 0);
    ASSERT_TRUE(s.ClickItem(kList, std::to_string(dan), "double"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonMobilePhoneSms"); }, 10s));
    for (const char *button : {"pushButtonMobilePhoneCall", "pushButtonHomePhoneSms", "pushButtonHomePhoneCall", "widgetEmail"})
        EXPECT_TRUE(s.Visible(button)) << button;
    EXPECT_EQ(s.Text("lineEditHomePhone"), "0301234");
    EXPECT_EQ(s.Text("lineEditEmail"), "dan@example.org");
    EXPECT_EQ(s.Text("CreateContactForm>pushButtonOK"), "Edit");
    EXPECT_FALSE(s.Screenshot("view-contact").empty());
    ASSERT_TRUE(s.Click("CreateContactForm>pushButtonOK"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("CreateContactForm>pushButtonOK") == "OK"; }, 5s));
    EXPECT_EQ(s.Get("lineEditName", "readOnly"), "false");
    EXPECT_FALSE(s.Visible("pushButtonMobilePhoneSms"));
    EXPECT_FALSE(s.Visible("radioButtonPC"));
    EXPECT_FALSE(s.Screenshot("edit-contact").empty());
    ASSERT_TRUE(s.Click("CreateContactForm>pushButtonCancel"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList); }, 10s));

    // Marks by the check boxes: Bob, then Shift on Dan marks all three; Dan again unmarks.
    const int bob = rowNamed(s, "Bob"), cid = rowNamed(s, "Cid");
    ASSERT_TRUE(clickCheckBox(s, bob));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("PhonebookListModeForm>pushButtonSms", "enabled") == "true"; }, 5s));
    ASSERT_TRUE(clickCheckBox(s, dan, true));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("PhonebookListModeForm>checkBoxSelect", "checked") == "true"; }, 5s)) << "every row marked";
    EXPECT_FALSE(s.Screenshot("marked").empty());
    ASSERT_TRUE(clickCheckBox(s, dan));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("PhonebookListModeForm>checkBoxSelect", "checked") == "false"; }, 5s));
    // Only SIM rows marked: only the copy to the computer.
    EXPECT_EQ(s.Get("actionCopyContactsToPc", "enabled"), "true");
    EXPECT_EQ(s.Get("actionCopyContactsToSim", "enabled"), "false");

    // An SMS to the marked contacts: the compose form with their numbers.
    ASSERT_TRUE(s.Click("PhonebookListModeForm>pushButtonSms"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditInputNumber"); }, 10s));
    const std::string recipients = s.Text("lineEditInputNumber");
    EXPECT_TRUE(contains(recipients, "222") && contains(recipients, "333")) << recipients;
    EXPECT_FALSE(contains(recipients, "555")) << recipients;
    EXPECT_FALSE(s.Screenshot("compose").empty());

    // Back on the list, the SIM rows copied to the computer.
    ASSERT_TRUE(s.Click("pushButtonPhonebook"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList); }, 10s));
    if (s.Get("actionCopyContactsToPc", "enabled") != "true") {
        ASSERT_TRUE(clickCheckBox(s, bob));
        ASSERT_TRUE(clickCheckBox(s, cid));
    }
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("actionCopyContactsToPc", "enabled") == "true"; }, 5s));
    ASSERT_TRUE(s.Click("actionCopyContactsToPc"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows(kList) == 5; }, 20s)) << s.Rows(kList);
    EXPECT_TRUE(s.CloseNote()) << "the copy's count";
    ASSERT_TRUE(s.Click("actionShowPcContacts"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows(kList) == 3; }, 10s)) << s.Rows(kList);
    std::set<std::string> pcNames;
    for (int row = 0; row < 3; ++row)
        pcNames.insert(s.Key(kList, row, "1"));
    EXPECT_EQ(pcNames, (std::set<std::string>{"Bob", "Cid", "Dan"}));
    EXPECT_FALSE(s.Screenshot("pc-after-copy").empty());
    ASSERT_TRUE(s.Click("actionShowAllContacts"));

    // A SIM contact reaches the SIM book.
    EXPECT_EQ(s.Sim("clear"), "ok");
    ASSERT_TRUE(s.Click("PhonebookListModeForm>pushButtonNew"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName"); }, 10s));
    ASSERT_TRUE(s.Click("radioButtonSIMCard"));
    ASSERT_TRUE(s.WaitFor([&] { return !s.Visible("comboBoxGrouops"); }, 5s));
    ASSERT_TRUE(s.Type("lineEditName", "Eve"));
    ASSERT_TRUE(s.Type("lineEditMobilePhone", "+4917055"));
    ASSERT_TRUE(s.Click("CreateContactForm>pushButtonOK"));
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Sim("commands"), "4917055"); }, 20s)) << s.Sim("commands");
    EXPECT_TRUE(contains(s.Sim("commands"), "CPBW")) << s.Sim("commands");
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible(kList) && rowNamed(s, "Eve") >= 0; }, 20s));
    EXPECT_FALSE(s.Screenshot("sim-contact").empty());
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace

// No dead ends: the capacity page from the list's More menu has its Back in sight, and
// the Contacts button brings the list back from it; the call page's contact picker has
// its OK in the window.
TEST(R19KContactsE2E, CapacityAndThePickerLeadBackToTheirPages)
{
    pemtest::SessionOptions options;
    options.program = "pemdash-r19k";
    options.profileExtra = "[phonebook]\nsim_entries = 1:222:Bob\n";
    pemtest::PemdashSession session(options);
    ASSERT_TRUE(session.Start()) << session.Error();
    pemtest::PemdashSession &s = session;
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.Click("pushButtonExpand"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("MainForm", "height") == "653"; }, 10s));
    const std::string contacts = "widgetMainFunctionBar>pushButtonPhonebook";
    ASSERT_TRUE(s.Click(contacts));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList); }, 10s));

    const auto openCapacity = [&] {
        ASSERT_TRUE(s.Click("pushButtonToolMenu"));
        std::this_thread::sleep_for(500ms); // the menu opens under the button
        ASSERT_TRUE(s.Click("actionContactCapacity"));
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible("labelSimCapacityGraph"); }, 10s));
    };
    openCapacity();
    EXPECT_FALSE(s.Screenshot("capacity").empty());
    ASSERT_TRUE(s.Click("pushButtonBack"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList); }, 10s));

    openCapacity();
    ASSERT_TRUE(s.Click(contacts));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList); }, 10s)) << "the Contacts button brings the list back";

    // The call page's picker: OK in the window, and it leads back to the dial pad.
    ASSERT_TRUE(s.Click("widgetMainFunctionBar>pushButtonCall"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonSelectNumber"); }, 10s));
    ASSERT_TRUE(s.Click("pushButtonSelectNumber"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("tableViewAllContact"); }, 10s));
    EXPECT_EQ(s.Command("visible pushButtonOK"), "ok 1");
    EXPECT_FALSE(s.Screenshot("call-picker").empty());
    ASSERT_TRUE(s.Click("pushButtonCancel"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("pushButtonSelectNumber"); }, 10s));
    EXPECT_EQ(s.Quit(), 0);
}
