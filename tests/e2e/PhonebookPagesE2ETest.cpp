// The contact editor, the list-mode page and the group page of the program against a
// simulated modem whose SIM book holds 240 of 250 entries: a SIM contact saved through
// the editor reaches the SIM and is read back after a restart, a PC contact gets the
// default portrait, Esc on the required-field warning stores nothing, the list mode
// shows both stores, and the group page (stacked only by the R19K container) is shown
// through the test hook to make a group.
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace std::chrono_literals;

namespace {

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

const char kTree[] = "treeViewPhonebook";
const char kList[] = "tableViewPhonebookListMode";

// The top-level row of the classic page's tree with that text; -1 when none.
int topRow(pemtest::PemdashSession &s, const std::string &text)
{
    for (int row = 0, rows = s.Rows(kTree); row < rows; ++row)
        if (s.Cell(kTree, row, 0) == text)
            return row;
    return -1;
}

// The editor for a new contact of the store shown in the classic page.
bool newContact(pemtest::PemdashSession &s, const char *store)
{
    const int row = topRow(s, store);
    return row >= 0 && s.ClickItem(kTree, std::to_string(row)) && s.Command("invoke PhonebookForm slotToCreateContacts").rfind("ok", 0) == 0 &&
           s.WaitFor([&] { return s.Visible("lineEditName"); }, 10s);
}

bool typeContact(pemtest::PemdashSession &s, const std::string &name, const std::string &number)
{
    return s.Set("lineEditName", "text", name) && s.Set("lineEditMobilePhone", "text", number);
}

TEST(PhonebookPagesE2E, EditorListModeAndGroupPage)
{
    pemtest::SessionOptions options;
    options.profileExtra = "\n[phonebook]\nsim_size = 250\nsim_fill = 240\n";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.Click("pushButtonPhonebook"));
    ASSERT_TRUE(s.WaitFor([&] { return topRow(s, "SIM card") >= 0; }, 60s)) << s.Command("windows");

    // A SIM contact through the editor: the modem gets the write, then the page returns.
    ASSERT_TRUE(newContact(s, "SIM card"));
    EXPECT_EQ(s.Get("radioButtonSIMCard", "checked"), "true");
    ASSERT_TRUE(typeContact(s, "Lena", "+4917155501"));
    EXPECT_FALSE(s.Screenshot("editor-sim").empty());
    ASSERT_TRUE(s.Click("pushButtonOK"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible(kTree); }, 20s)) << s.Command("windows");
    const std::string commands = s.Sim("commands");
    EXPECT_TRUE(contains(commands, "CPBW=") && contains(commands, "+4917155501")) << commands;

    // Esc on the required-field warning: nothing is stored, the input stays.
    ASSERT_TRUE(newContact(s, "This computer"));
    ASSERT_TRUE(typeContact(s, "", "+4917155503"));
    ASSERT_TRUE(s.Click("pushButtonOK"));
    ASSERT_TRUE(s.WaitFor([&] { return contains(s.Command("texts labelMessage"), "name"); }, 10s))
        << s.Command("windows");
    EXPECT_FALSE(s.Screenshot("required-field").empty());
    EXPECT_EQ(s.Xdotool({"key", "Escape"}), 0);
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName"); }, 10s));
    EXPECT_EQ(s.Text("lineEditMobilePhone"), "+4917155503");

    // The same editor, now with a name: a PC contact with the default portrait.
    ASSERT_TRUE(s.Set("lineEditName", "text", "Otto"));
    ASSERT_TRUE(s.Click("pushButtonOK"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible(kTree); }, 20s));
    bool portrait = false;
    for (const auto &entry : std::filesystem::directory_iterator(s.ProgramDir() + "/userdata"))
        portrait = portrait || entry.path().extension() == ".png";
    EXPECT_TRUE(portrait) << "the default portrait copied for the contact";

    // After a restart the SIM contact is read back from the SIM.
    ASSERT_TRUE(s.Restart()) << s.Error();
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
    ASSERT_TRUE(s.Click("pushButtonPhonebook"));
    ASSERT_TRUE(s.WaitFor([&] { return topRow(s, "SIM card") >= 0; }, 60s));

    // The list mode: both stores in one list; a double click views a contact.
    ASSERT_TRUE(s.Click("pushButtonChangeMode"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList); }, 10s));
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows(kList) == 242; }, 30s)) << s.Rows(kList);
    EXPECT_FALSE(s.Screenshot("list-mode").empty());
    ASSERT_TRUE(s.Set("lineEditSearchListMode", "text", "Lena"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows(kList) == 1; }, 10s)) << "the SIM contact survived the restart";
    ASSERT_TRUE(s.Set("lineEditSearchListMode", "text", "Otto"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows(kList) == 1; }, 10s));
    EXPECT_FALSE(s.Screenshot("list-search").empty());

    // The group page, shown by the hook: a new group is named in place.
    EXPECT_EQ(s.Command("invoke PhonebookListModeForm slotToContactsGroupList").rfind("ok", 0), 0u);
    EXPECT_EQ(s.Command("show 15").rfind("ok", 0), 0u);
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("treeViewGroup"); }, 10s)) << s.Command("windows");
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows("treeViewGroup") >= 4; }, 10s)) << "the groups, loaded by the list page";
    const int groups = s.Rows("treeViewGroup");
    ASSERT_TRUE(s.Click("pushButtonNewGroup"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows("treeViewGroup") == groups + 1; }, 10s));
    EXPECT_FALSE(s.Screenshot("group-page").empty());
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace
