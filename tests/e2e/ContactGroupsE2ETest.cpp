// Contact groups in the shipped pemdash, as a user meets them on the Contacts page's
// "Groups view" (the store and group tree beside the contact table): groups made,
// renamed and deleted from the tree's menu, a contact deleted in the list view gone from
// the group view, and "Send SMS to group" addressed to exactly the group's members, the
// messages reaching the simulated modem; a rename another program's hold on the
// database refuses, told once with the typed name offered again.
#include "E2EText.h"
#include "PemdashSession.h"
#include "SmsE2ESupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono_literals;

using pemtest::contains;

namespace {

const std::string kTree = "treeViewPhonebook";
const std::string kTable = "tableViewPhonebook";
const std::string kList = "tableViewPhonebookListMode";


// The numbers the simulated modem was given messages for, read by the PDU coder.
std::multiset<std::string> sentDestinations(pemtest::PemdashSession &s)
{
    std::multiset<std::string> numbers;
    for (const auto &[number, text] : pemtest::sentSmsTexts(s.Sim("sent")))
        numbers.insert(number);
    return numbers;
}

class GroupsView {
public:
    explicit GroupsView(pemtest::PemdashSession &s) : s(s) {}

    // Started, the SIM ready, the Contacts page in its groups view.
    void open()
    {
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));
        ASSERT_TRUE(s.WaitFor([&] { return s.Get("labelSimStatus", "toolTip") == "SIM card ready"; }, 30s));
        ASSERT_TRUE(s.OpenFromToolbar("phonebook", [&] { return s.Visible(kList); })) << s.WebUrl("toolbar");
        ASSERT_TRUE(s.Click("pushButtonChangeListMode"));
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kTree); }, 10s));
    }
    // The tree path ("0/2") of the PC group with that name; "" when none.
    std::string group(const std::string &name)
    {
        for (int top = 0, tops = s.Rows(kTree); top < tops; ++top)
            for (int child = 0, children = s.Rows(kTree, std::to_string(top)); child < children; ++child) {
                const std::string path = std::to_string(top) + "/" + std::to_string(child);
                if (s.Cell(kTree, path, 0) == name)
                    return path;
            }
        return {};
    }
    // A real right click (xdotool) on the tree row: its menu opens there.
    bool rightClick(const std::string &path)
    {
        const auto r = path.empty() ? std::nullopt : s.ItemRect(kTree, path);
        return r && s.Xdotool({"sleep", "0.6", "mousemove", std::to_string(r->x + 20), std::to_string(r->y + r->height / 2),
                               "click", "3", "sleep", "0.4"}) == 0;
    }
    // A command of the tree's menu on the group.
    bool menu(const std::string &groupName, const std::string &action)
    {
        return rightClick(group(groupName)) && s.Click(action);
    }
    // The name typed into the tree's open name editor.
    bool name(const std::string &text)
    {
        return s.WaitFor([&] { return s.Command("enter " + kTree + " " + text) == "ok"; }, 5s);
    }
    // A group made from the page's New button, named in place as it is made.
    void newGroup(const std::string &name)
    {
        ASSERT_TRUE(s.ClickItem(kTree, group("Friends")));
        ASSERT_TRUE(s.Click("PhonebookForm>pushButtonNew"));
        ASSERT_TRUE(s.WaitFor([&] { return s.Click("actionNewMenuGroup"); }, 5s)) << s.Command("windows");
        ASSERT_TRUE(this->name(name));
        ASSERT_TRUE(s.WaitFor([&] { return !group(name).empty(); }, 10s)) << "the new group, named as it is made";
    }
    // A PC contact made from the group's menu (it joins that group).
    void newContact(const std::string &groupName, const std::string &name, const std::string &number)
    {
        // The tree's groups come once the store is read, which may be after it shows.
        std::string path;
        ASSERT_TRUE(s.WaitFor([&] { return !(path = group(groupName)).empty(); }, 10s)) << groupName;
        ASSERT_TRUE(s.ClickItem(kTree, path));
        ASSERT_TRUE(menu(groupName, "actionTreeNewContact"));
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName"); }, 10s));
        EXPECT_EQ(s.Get("comboBoxGrouops", "currentText"), groupName);
        ASSERT_TRUE(s.Type("lineEditName", name));
        ASSERT_TRUE(s.Type("lineEditMobilePhone", number));
        ASSERT_TRUE(s.Click("CreateContactForm>pushButtonOK"));
        ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kTree); }, 10s));
    }
    bool answer(const std::string &part)
    {
        return s.WaitFor([&] { return contains(s.Command("texts labelMessage"), part); }, 10s) &&
               s.Click("MessageboxForm>pushButtonOK");
    }
    std::vector<std::string> tableNames()
    {
        std::vector<std::string> names;
        for (int row = 0, rows = s.Rows(kTable); row < rows; ++row)
            names.push_back(s.Cell(kTable, row, 2)); // the name column
        return names;
    }

private:
    pemtest::PemdashSession &s;
};

pemtest::SessionOptions shipped()
{
    pemtest::SessionOptions options;
    options.program = "pemdash";
    options.profileExtra = "[phonebook]\nsim_entries = 1:222:Bob\n";
    return options;
}

} // namespace

// The group view has the group page's commands: a group is made and named in place,
// renamed (a taken name refused) and deleted; a contact deleted in the list view is
// gone from the group view when the user comes back to it.
TEST(ContactGroupsE2E, TheGroupsViewMakesRenamesAndDeletesGroupsAndFollowsDeletes)
{
    pemtest::PemdashSession s(shipped());
    ASSERT_TRUE(s.Start()) << s.Error();
    GroupsView view(s);
    ASSERT_NO_FATAL_FAILURE(view.open());

    // Made from the page's New button (the tree's menu offers it too), named in place.
    ASSERT_NO_FATAL_FAILURE(view.newGroup("Club"));
    EXPECT_FALSE(s.Screenshot("group-made").empty());

    ASSERT_TRUE(view.menu("Club", "actionTreeEditGroup"));
    ASSERT_TRUE(view.name("Family"));
    EXPECT_TRUE(view.answer("A group with this name exists already."));
    ASSERT_TRUE(view.menu("Club", "actionTreeEditGroup"));
    ASSERT_TRUE(view.name("Team"));
    ASSERT_TRUE(s.WaitFor([&] { return !view.group("Team").empty() && view.group("Club").empty(); }, 10s));

    ASSERT_NO_FATAL_FAILURE(view.newContact("Team", "Anna", "+491701111"));
    ASSERT_TRUE(s.ClickItem(kTree, view.group("Team")));
    ASSERT_TRUE(s.WaitFor([&] { return view.tableNames() == std::vector<std::string>{"Anna"}; }, 10s));

    // Anna deleted in the list view: the group view, back in front, shows Team empty.
    ASSERT_TRUE(s.Click("pushButtonChangeMode"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList) && s.Rows(kList) == 2; }, 10s));
    int anna = -1;
    for (int row = 0; row < s.Rows(kList); ++row)
        if (s.Key(kList, row, "1") == "Anna")
            anna = row;
    ASSERT_GE(anna, 0);
    const auto r = s.ItemRect(kList, std::to_string(anna));
    ASSERT_TRUE(r);
    ASSERT_EQ(s.Xdotool({"sleep", "0.6", "mousemove", std::to_string(r->x + r->width - 20),
                         std::to_string(r->y + r->height - 10), "click", "1"}), 0);
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("PhonebookListModeForm>pushButtonSms", "enabled") == "true"; }, 5s));
    ASSERT_TRUE(s.Click("pushButtonToolMenu"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Click("actionDeleteContacts"); }, 5s));
    ASSERT_TRUE(view.answer("Delete the selected contacts?"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows(kList) == 1; }, 10s));
    ASSERT_TRUE(s.Click("pushButtonChangeListMode"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kTree); }, 10s));
    EXPECT_TRUE(s.WaitFor([&] { return view.tableNames().empty(); }, 10s)) << view.tableNames().front();
    EXPECT_EQ(s.Text("labelContactsSum"), "0 contacts");
    EXPECT_FALSE(s.Screenshot("after-delete").empty());

    ASSERT_TRUE(view.menu("Team", "actionTreeDeleteGroup"));
    EXPECT_TRUE(view.answer("Delete this group"));
    EXPECT_TRUE(s.WaitFor([&] { return view.group("Team").empty(); }, 10s));
    EXPECT_EQ(s.Quit(), 0);
}

// Regression: a group rename waited on the GUI thread for a database another program
// held (a shell's "begin exclusive"), then failed without a word. It waits on the
// phonebook's store thread while the window answers; refused, the user is told once,
// the tree keeps the stored name and the name editor opens again with what was typed,
// to be confirmed once the other program let go.
TEST(ContactGroupsE2E, ARenameRefusedForAHeldDatabaseIsToldOnceAndTheTypedNameOfferedAgain)
{
    pemtest::PemdashSession s(shipped());
    ASSERT_TRUE(s.Start()) << s.Error();
    GroupsView view(s);
    ASSERT_NO_FATAL_FAILURE(view.open());
    ASSERT_NO_FATAL_FAILURE(view.newGroup("Club"));

    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2((s.ProgramDir() + "/OvDb").c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(view.menu("Club", "actionTreeEditGroup"));
    ASSERT_TRUE(view.name("Team"));
    const std::string refused = "Your change to the contacts was not saved";
    std::chrono::milliseconds slowest{0};
    const bool told = s.WaitFor([&] {
        const auto asked = std::chrono::steady_clock::now();
        const bool shown = contains(s.Command("texts labelMessage"), refused);
        slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - asked));
        return shown;
    }, 30s);
    ASSERT_TRUE(told) << "the refused rename is told";
    RecordProperty("slowest_hook_answer_ms", int(slowest.count()));
    EXPECT_LT(slowest, 1000ms) << "the window waited on the database";
    EXPECT_FALSE(s.Screenshot("rename-refused").empty());
    ASSERT_TRUE(s.Click("MessageboxForm>pushButtonOK"));
    EXPECT_FALSE(view.group("Club").empty()) << "the stored name stays";
    EXPECT_TRUE(view.group("Team").empty());
    // The name editor, a line edit of no name of its own, open again with "Team".
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Command("texts "), "Team"); }, 5s)) << "the typed name offered again";
    EXPECT_FALSE(s.Screenshot("typed-name-offered-again").empty());

    EXPECT_EQ(sqlite3_exec(holder, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    ASSERT_TRUE(view.name("Team")) << "the editor is open";
    EXPECT_TRUE(s.WaitFor([&] { return !view.group("Team").empty() && view.group("Club").empty(); }, 10s))
        << "stored once the database is free";
    EXPECT_FALSE(contains(s.Command("texts labelMessage"), refused)) << "told once";
    EXPECT_EQ(s.Quit(), 0);
}

// "Send SMS to group" on the group right-clicked: the composer is addressed to exactly
// its members (not to the contacts the table showed before), and the modem sends one
// message to each.
TEST(ContactGroupsE2E, AGroupMessageIsAddressedToTheGroupsMembers)
{
    if (pemtest::smsDeliverPdu("+491701111", "probe").empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    pemtest::PemdashSession s(shipped());
    ASSERT_TRUE(s.Start()) << s.Error();
    GroupsView view(s);
    ASSERT_NO_FATAL_FAILURE(view.open());
    ASSERT_NO_FATAL_FAILURE(view.newContact("Friends", "Anna", "+491701111"));
    ASSERT_NO_FATAL_FAILURE(view.newContact("Friends", "Ben", "+491702222"));
    ASSERT_NO_FATAL_FAILURE(view.newContact("Family", "Cara", "+491703333"));

    // The table shows Family; the menu is opened on Friends.
    ASSERT_TRUE(s.ClickItem(kTree, view.group("Family")));
    ASSERT_TRUE(s.WaitFor([&] { return view.tableNames() == std::vector<std::string>{"Cara"}; }, 10s));
    ASSERT_TRUE(view.menu("Friends", "actionTreeSendSms"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditInputNumber"); }, 10s));
    const std::string to = s.Text("lineEditInputNumber");
    std::multiset<std::string> addressed;
    for (size_t at = 0, end; at < to.size(); at = end + 1) {
        end = std::min(to.find(';', at), to.size());
        if (end > at)
            addressed.insert(to.substr(at, end - at));
    }
    EXPECT_EQ(addressed, (std::multiset<std::string>{"+491701111", "+491702222"})) << to;
    EXPECT_FALSE(s.Screenshot("group-compose").empty());

    ASSERT_TRUE(s.Set("textEditSmsContent", "plainText", "see you at eight"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonNewSend", "enabled") == "true"; }, 10s));
    ASSERT_TRUE(s.Click("pushButtonNewSend"));
    EXPECT_TRUE(s.WaitFor([&] { return sentDestinations(s).size() == 2; }, 60s)) << s.Sim("sent");
    EXPECT_EQ(sentDestinations(s), (std::multiset<std::string>{"+491701111", "+491702222"})) << s.Sim("sent");
    EXPECT_FALSE(s.Screenshot("group-sent").empty());
    EXPECT_EQ(s.Quit(), 0);
}

// Regression: opening a group of 100,000 contacts read them on the GUI thread, and the
// window stood still for about a second; then the rows of the view left, and of a read
// dropped, were freed on it (0.4 s). With a store that large the group is read, and the
// rows let go of, on the side work: the window answers meanwhile, then shows every member.
TEST(ContactGroupsE2E, AGroupOfAHundredThousandContactsOpensWithTheWindowAnswering)
{
    pemtest::PemdashSession s(shipped());
    ASSERT_TRUE(s.Start()) << s.Error();
    GroupsView view(s);
    ASSERT_NO_FATAL_FAILURE(view.open());
    const std::string family = view.group("Family");
    const std::string friends = view.group("Friends");
    ASSERT_FALSE(family.empty());
    ASSERT_FALSE(friends.empty());

    // Another program writes 100,000 contacts into "Family" (group 1).
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2((s.ProgramDir() + "/OvDb").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "insert into PhoneBook (ID, Name, PhoneNumber, GroupId, Location) values ((select "
                           "coalesce(max(ID), 0) + 1 from PhoneBook), 'Member', '+4917000000', '1', '1')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    std::string columns, values;
    sqlite3_stmt *info = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "pragma table_info(PhoneBook)", -1, &info, nullptr), SQLITE_OK);
    while (sqlite3_step(info) == SQLITE_ROW) {
        const std::string column = reinterpret_cast<const char *>(sqlite3_column_text(info, 1));
        columns += (columns.empty() ? "" : ",") + column;
        values += (values.empty() ? "" : ",") +
                  (column == "ID"        ? std::string("(select max(ID) from PhoneBook) + i")
                   : column == "Name"    ? std::string("'Member ' || i")
                   : column == "GroupId" ? std::string("'1'")
                                         : column);
    }
    sqlite3_finalize(info);
    const std::string fill = "with recursive n(i) as (select 1 union all select i + 1 from n where i < 99999) "
                             "insert into PhoneBook (" + columns + ") select " + values +
                             " from n, (select * from PhoneBook where Name = 'Member')";
    ASSERT_EQ(sqlite3_exec(other, fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
    sqlite3_close(other);

    // The PC store, read whole once (its count says how large it is), then a small group.
    ASSERT_TRUE(s.ClickItem(kTree, "0"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows(kTable) >= 100000; }, 60s)) << s.Rows(kTable);
    ASSERT_TRUE(s.ClickItem(kTree, friends));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows(kTable) == 0; }, 30s)) << s.Rows(kTable);

    // The large group: the hook is answered while its members are read.
    std::chrono::milliseconds slowest{0};
    int rows = 0;
    ASSERT_TRUE(s.ClickItem(kTree, family));
    const bool shown = s.WaitFor([&] {
        const auto asked = std::chrono::steady_clock::now();
        rows = s.Rows(kTable);
        slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - asked));
        return rows == 100000;
    }, 60s);
    EXPECT_TRUE(shown) << rows;
    RecordProperty("slowest_hook_answer_ms", int(slowest.count()));
    EXPECT_LT(slowest, 250ms) << "the window stood still while the group was read";
    EXPECT_FALSE(s.Screenshot("family-100k").empty());
    EXPECT_EQ(s.Quit(), 0);
}
