// The contact editor, the list-mode page and the group page of the program against a
// simulated modem whose SIM book holds 240 of 250 entries: a SIM contact saved through
// the editor reaches the SIM and is read back after a restart, a PC contact gets the
// default portrait, Esc on the required-field warning stores nothing, the list mode
// shows both stores, and the group page (stacked only by the R19K container) is shown
// through the test hook to make a group. With the PC store filled to its 2,000 contacts:
// a portrait cropped from a picture of the test's own, an edit into another group, the
// list page's hover toolbar and double click, and the group page's rename, ticks, drags
// and delete. A SIM write the modem refuses and a full SIM leave the editor with its
// input.
#include "E2EText.h"
#include "PemdashSession.h"
#include "SmsE2ESupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

using pemtest::contains;

namespace {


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

// A SIM book of 250 places with `used` of them taken.
pemtest::SessionOptions simBookOf(int used)
{
    pemtest::SessionOptions options;
    options.profileExtra = "\n[phonebook]\nsim_size = 250\nsim_fill = " + std::to_string(used) + "\n";
    return options;
}

// The program started and its classic phonebook page shown once the SIM book is read.
::testing::AssertionResult startOnPhonebook(pemtest::PemdashSession &s)
{
    if (!s.Start())
        return ::testing::AssertionFailure() << s.Error();
    if (!s.WaitFor([&] { return s.Visible("MainForm"); }, 30s) || !s.Click("pushButtonPhonebook") ||
        !s.WaitFor([&] { return topRow(s, "SIM card") >= 0; }, 60s))
        return ::testing::AssertionFailure() << "no SIM node; windows: " << s.Command("windows");
    return ::testing::AssertionSuccess();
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

const char kGroupTree[] = "treeViewGroup";
const char kAlma[] = "Alma Quist";
const char kAlmaNumber[] = "+4915150001";
const char kSimContact[] = "Contact 10";
const char kSimContactNumber[] = "+491710000010";

// The test's own picture, 1000 x 500: blue in its left 320 columns, red elsewhere. The
// crop's first square lies in the red part; moved to the left edge it takes blue only.
bool writeOwnPicture(const std::string &path)
{
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 320; ++x)
            picture.setPixel(x, y, qRgb(20, 40, 210));
    return picture.save(QString::fromStdString(path), "PNG");
}

bool isBlue(const QColor &c) { return c.blue() > 150 && c.red() < 80; }

// `count` people in the program's contact file layout (19 TAB-separated fields).
bool writePeople(const std::string &path, int count)
{
    std::ofstream file(path);
    char number[32];
    for (int n = 1; n <= count; ++n) {
        std::snprintf(number, sizeof number, "+4930%07d", n);
        char name[32];
        std::snprintf(name, sizeof name, "Person %04d", n);
        file << name << '\t' << number << "\t\t\t\t-1\t1\t0";
        for (int i = 0; i < 10; ++i)
            file << '\t';
        file << "\t0\n";
    }
    return bool(file);
}

// Waits for the message box with the text and presses its OK.
bool answerBox(pemtest::PemdashSession &s, const std::string &part)
{
    return s.WaitFor([&] { return contains(s.Command("texts labelMessage"), part); }, 20s) && s.Click("pushButtonOK");
}

// The list page searched for the text anew (a fresh read of the rows and their newest
// messages); true once it shows that many rows.
bool listSearch(pemtest::PemdashSession &s, const std::string &text, int rows)
{
    return s.Set("lineEditSearchListMode", "text", "") && s.Set("lineEditSearchListMode", "text", text) &&
           s.WaitFor([&] { return s.Rows(kList) == rows; }, 20s);
}

// The real pointer onto the list row (off the list first, so the row is entered anew)
// until its hover toolbar shows, then a real click on the toolbar's button.
bool hoverListButton(pemtest::PemdashSession &s, int row, int button)
{
    const std::string name = std::string(kList) + ">pushButton" + std::to_string(button);
    s.MoveMouseTo("lineEditSearchListMode");
    s.WaitFor([&] { return !s.Visible(name); }, 5s);
    return s.MoveMouseTo(kList, row) && s.WaitFor([&] { return s.Visible(name); }, 5s) && s.MoveMouseTo(name) &&
           s.Visible(name) && s.Xdotool({"click", "1"}) == 0;
}

// The texts painted in each child row of a group row of the group tree.
std::vector<std::string> groupMembers(pemtest::PemdashSession &s, int group)
{
    std::vector<std::string> members;
    for (int row = 0, rows = s.Rows(kGroupTree, std::to_string(group)); row < rows; ++row)
        members.push_back(s.Painted(kGroupTree, std::to_string(group) + "/" + std::to_string(row)));
    return members;
}

// The group row whose painted name is that text; -1 when none.
int groupRow(pemtest::PemdashSession &s, const std::string &name)
{
    for (int row = 0, rows = s.Rows(kGroupTree); row < rows; ++row)
        if (s.Painted(kGroupTree, row) == "*" + name)
            return row;
    return -1;
}

// How many of the painted rows show the text.
int countShowing(const std::vector<std::string> &painted, const std::string &text)
{
    return int(std::count_if(painted.begin(), painted.end(), [&](const std::string &p) { return contains(p, text); }));
}

// A real click (xdotool) on a point of a row of the group tree: its check area (21 x 21
// pixels 6 pixels left of the row's right edge) or its name.
bool clickGroupRow(pemtest::PemdashSession &s, const std::string &row, bool checkArea)
{
    const auto r = s.ItemRect(kGroupTree, row);
    if (!r)
        return false;
    const int x = checkArea ? r->x + r->width - 16 : r->x + 40;
    // A pause first: two clicks on one place in quick succession are a double click.
    return s.Xdotool({"sleep", "0.6", "mousemove", std::to_string(x), std::to_string(r->y + 12), "click", "1"}) == 0;
}

// A real drag (xdotool) from the middle of one row of the group tree onto another, in
// small steps as a hand moves.
bool dragGroupRow(pemtest::PemdashSession &s, const std::string &from, const std::string &onto)
{
    const auto a = s.ItemRect(kGroupTree, from);
    const auto b = s.ItemRect(kGroupTree, onto);
    if (!a || !b)
        return false;
    const int x0 = a->x + 60, y0 = a->y + a->height / 2, x1 = b->x + 60, y1 = b->y + b->height / 2;
    std::vector<std::string> input{"mousemove", std::to_string(x0), std::to_string(y0), "sleep", "0.3", "mousedown", "1"};
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i)
        input.insert(input.end(), {"sleep", "0.05", "mousemove", std::to_string(x0 + (x1 - x0) * i / kSteps),
                                   std::to_string(y0 + (y1 - y0) * i / kSteps)});
    input.insert(input.end(), {"sleep", "0.3", "mouseup", "1"});
    return s.Xdotool(input) == 0;
}

TEST(PhonebookPagesE2E, EditorListModeAndGroupPage)
{
    pemtest::PemdashSession s(simBookOf(240));
    ASSERT_TRUE(startOnPhonebook(s));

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

TEST(PhonebookPagesE2E, CroppedPortraitGroupChangeListRowActionsAndGroupPage)
{
    if (pemtest::smsDeliverPdu(kAlmaNumber, "probe").empty())
        GTEST_SKIP() << "python3-gammu is not installed";
    pemtest::PemdashSession s(simBookOf(240));
    ASSERT_TRUE(startOnPhonebook(s));
    ASSERT_TRUE(s.Click("pushButtonChangeMode"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList) && s.Rows(kList) == 240; }, 30s)) << s.Rows(kList);

    // 1,999 PC contacts imported through the list page (they join the default group);
    // with the next one the PC store's 2,000 places are taken.
    const std::string people = s.SysRoot() + "/people.txt";
    ASSERT_TRUE(writePeople(people, 1999));
    ASSERT_EQ(s.Command("invoke PhonebookListModeForm slotImportFromFileClicked"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Command("filedialog " + people) == "ok"; }, 10s)) << s.Command("windows");
    EXPECT_TRUE(answerBox(s, "Done."));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows(kList) == 2239; }, 60s)) << s.Rows(kList);

    // A PC contact in Family with a portrait cropped from the test's own picture: the
    // square moved by the real pointer to the picture's left edge, where it is blue.
    const std::string picture = s.SysRoot() + "/own-picture.png";
    ASSERT_TRUE(writeOwnPicture(picture));
    ASSERT_EQ(s.Command("invoke PhonebookListModeForm slotToCreateContacts"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName"); }, 10s));
    ASSERT_TRUE(typeContact(s, kAlma, kAlmaNumber));
    ASSERT_TRUE(s.Set("comboBoxGrouops", "currentText", "Family"));
    ASSERT_TRUE(s.Click("pushButtonPhoto"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("radioButtonOption"); }, 10s));
    ASSERT_TRUE(s.Click("radioButtonOption"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("labelPhoto"); }, 10s));
    ASSERT_TRUE(s.Click("PbPhotoOptionForm>pushButtonScan"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Command("filedialog " + picture) == "ok"; }, 10s)) << s.Command("windows");
    ASSERT_TRUE(s.WaitFor([&] { return s.Text("lineEditDir") == picture; }, 10s));
    EXPECT_FALSE(s.Screenshot("crop-loaded").empty());
    const auto canvas = s.ScreenPos("labelPhoto");
    ASSERT_TRUE(canvas);
    // The shown picture is 288 x 144 at (0, 3); the first square's middle is (143, 74).
    const int left = canvas->first - (std::atoi(s.Get("labelPhoto", "width").c_str()) - 1) / 2;
    const int top = canvas->second - (std::atoi(s.Get("labelPhoto", "height").c_str()) - 1) / 2;
    std::vector<std::string> drag{"mousemove", std::to_string(left + 143), std::to_string(top + 74), "sleep", "0.2",
                                  "mousedown", "1"};
    for (int x = 143 - 10; x >= 13; x -= 10)
        drag.insert(drag.end(), {"sleep", "0.05", "mousemove", std::to_string(left + x), std::to_string(top + 74)});
    drag.insert(drag.end(), {"sleep", "0.2", "mouseup", "1"});
    ASSERT_EQ(s.Xdotool(drag), 0);
    EXPECT_FALSE(s.Screenshot("crop-moved").empty());
    ASSERT_TRUE(s.Click("PbPhotoOptionForm>pushButtonSave"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName"); }, 10s));
    EXPECT_FALSE(s.Screenshot("editor-cropped-portrait").empty());
    ASSERT_TRUE(s.Click("pushButtonOK"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList); }, 10s)) << s.Screenshot("editor-ok-failed") << s.Command("windows");
    ASSERT_TRUE(listSearch(s, "Alma", 1));
    const std::string portrait = s.Key(kList, 0, "2");
    EXPECT_EQ(std::filesystem::path(portrait).parent_path(), std::filesystem::path(s.ProgramDir()) / "userdata") << portrait;
    EXPECT_NE(std::filesystem::path(portrait).filename(), "cutImage.png") << "the contact keeps a file of its own";
    const QImage stored(QString::fromStdString(portrait));
    EXPECT_EQ(stored.size(), QSize(70, 70));
    EXPECT_TRUE(!stored.isNull() && isBlue(stored.pixelColor(35, 35))) << "the moved square's part of the picture";

    // Latest messages: one from Alma, one from a SIM contact.
    EXPECT_EQ(s.Sim("sms " + pemtest::smsDeliverPdu(kAlmaNumber, "See you at noon")), "ok");
    EXPECT_EQ(s.Sim("sms " + pemtest::smsDeliverPdu(kSimContactNumber, "Call me back")), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return listSearch(s, "Alma", 1) && contains(s.Painted(kList, 0), "See you at noon"); }, 60s))
        << s.Painted(kList, 0);

    // The edit from the hover toolbar (real pointer): into Friends, the portrait kept.
    ASSERT_TRUE(hoverListButton(s, 0, 2));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName") && s.Text("lineEditName") == kAlma; }, 10s));
    EXPECT_EQ(s.Text("comboBoxGrouops"), "Family");
    ASSERT_TRUE(s.Set("comboBoxGrouops", "currentText", "Friends"));
    EXPECT_FALSE(s.Screenshot("editor-group-change").empty());
    ASSERT_TRUE(s.Click("pushButtonOK"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList); }, 10s));
    ASSERT_TRUE(listSearch(s, "Alma", 1)) << "still one contact";
    // In another group the contact is a new row with files of its own: the same picture.
    const std::string moved = s.Key(kList, 0, "2");
    EXPECT_EQ(std::filesystem::path(moved).parent_path(), std::filesystem::path(s.ProgramDir()) / "userdata") << moved;
    EXPECT_TRUE(!stored.isNull() && QImage(QString::fromStdString(moved)) == stored) << moved;

    // Both stores in one list with portraits and newest messages.
    ASSERT_TRUE(listSearch(s, "", 2240));
    EXPECT_TRUE(contains(s.Painted(kList, 0), kAlma)) << s.Painted(kList, 0);
    EXPECT_FALSE(s.Screenshot("list-mode-portraits-messages").empty());

    // View from the hover toolbar, then by a double click (a SIM contact with its message).
    ASSERT_TRUE(listSearch(s, kSimContact, 11));
    EXPECT_TRUE(contains(s.Painted(kList, 0), "Call me back")) << s.Painted(kList, 0);
    ASSERT_TRUE(hoverListButton(s, 0, 3));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName") && s.Text("lineEditName") == kSimContact; }, 10s));
    EXPECT_EQ(s.Get("lineEditName", "readOnly"), "true");
    EXPECT_EQ(s.Get("radioButtonSIMCard", "checked"), "true");
    ASSERT_TRUE(s.Click("CreateContactForm>pushButtonCancel"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList); }, 10s));
    const auto second = s.ItemRect(kList, "1");
    ASSERT_TRUE(second);
    ASSERT_EQ(s.Xdotool({"sleep", "0.6", "mousemove", std::to_string(second->x + 200), std::to_string(second->y + 10),
                         "click", "--repeat", "2", "--delay", "80", "1"}), 0);
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName") && s.Text("lineEditName") == "Contact 100"; }, 10s))
        << s.Text("lineEditName");
    EXPECT_EQ(s.Get("lineEditName", "readOnly"), "true");
    EXPECT_FALSE(s.Screenshot("double-click-view").empty());
    ASSERT_TRUE(s.Click("CreateContactForm>pushButtonCancel"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kList); }, 10s));

    // Delete from the hover toolbar after the question.
    ASSERT_TRUE(listSearch(s, "Person 0002", 1));
    ASSERT_TRUE(hoverListButton(s, 0, 1));
    EXPECT_TRUE(answerBox(s, "Delete the selected contacts?"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Rows(kList) == 0; }, 10s));
    ASSERT_TRUE(listSearch(s, "", 2239));

    // The group page (shown by the hook): default groups by their wordings, Alma in
    // Friends only.
    EXPECT_EQ(s.Command("invoke PhonebookListModeForm slotToContactsGroupList").rfind("ok", 0), 0u);
    EXPECT_EQ(s.Command("show 15").rfind("ok", 0), 0u);
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kGroupTree) && s.Rows(kGroupTree) == 4; }, 10s)) << s.Command("windows");
    // Shown on its own, the page is as narrow as it can be; as wide as the main window's
    // page area, the contacts' names are not cut.
    ASSERT_TRUE(s.Set("PhonebookGroup", "minimumWidth", "640"));
    EXPECT_EQ(s.Painted(kGroupTree, 0), "*Family");
    EXPECT_EQ(s.Painted(kGroupTree, 3), "*Others");
    ASSERT_EQ(s.Command("invoke treeViewGroup expandAll"), "ok");
    const int friends = groupRow(s, "Friends");
    EXPECT_EQ(countShowing(groupMembers(s, friends), kAlma), 1);
    EXPECT_EQ(countShowing(groupMembers(s, groupRow(s, "Family")), kAlma), 0);
    EXPECT_EQ(s.Rows(kGroupTree, "3"), 1998) << "the imported contacts, less the deleted one";

    // A new group named in place.
    ASSERT_TRUE(s.Click("pushButtonNewGroup"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows(kGroupTree) == 5; }, 10s));
    EXPECT_EQ(s.Painted(kGroupTree, 3), "*New group 1");
    ASSERT_TRUE(s.WaitFor([&] { return s.Command("enter treeViewGroup Club") == "ok"; }, 5s)) << s.Screenshot("no-editor");
    ASSERT_TRUE(s.WaitFor([&] { return groupRow(s, "Club") == 3; }, 10s)) << s.Painted(kGroupTree, 3);

    // Ticks by the check area only: Friends ticked brings the SMS button.
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonSms", "enabled") == "false"; }, 5s));
    ASSERT_TRUE(clickGroupRow(s, std::to_string(friends), false));
    EXPECT_FALSE(s.WaitFor([&] { return s.Get("pushButtonSms", "enabled") == "true"; }, 1s)) << "a click on the name ticks nothing";
    ASSERT_TRUE(clickGroupRow(s, std::to_string(friends), true));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("pushButtonSms", "enabled") == "true"; }, 5s));
    EXPECT_FALSE(s.Screenshot("group-ticked").empty());
    ASSERT_TRUE(clickGroupRow(s, std::to_string(friends), true));
    EXPECT_TRUE(s.WaitFor([&] { return s.Get("pushButtonSms", "enabled") == "false"; }, 5s));

    // Two contacts dragged onto Club: Alma from Friends, then the first of Others.
    ASSERT_TRUE(dragGroupRow(s, std::to_string(friends) + "/0", "3"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows(kGroupTree, "3") == 1; }, 10s)) << s.Screenshot("drag-failed");
    ASSERT_EQ(s.Command("invoke treeViewGroup expandAll"), "ok");
    const std::string others = std::to_string(groupRow(s, "Others"));
    const std::string firstOther = s.Painted(kGroupTree, others + "/0");
    ASSERT_TRUE(dragGroupRow(s, others + "/0", "3"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows(kGroupTree, "3") == 2; }, 10s));
    ASSERT_EQ(s.Command("invoke treeViewGroup expandAll"), "ok");
    const std::vector<std::string> club = groupMembers(s, 3);
    EXPECT_EQ(club.size(), 2u);
    EXPECT_EQ(countShowing(club, kAlma), 1);
    EXPECT_EQ(std::count(club.begin(), club.end(), firstOther), 1) << firstOther;
    EXPECT_EQ(countShowing(groupMembers(s, friends), kAlma), 0);
    EXPECT_FALSE(s.Screenshot("group-dropped").empty());

    // Club deleted from its hover toolbar: its two contacts go to Others.
    const std::string deleteButton = std::string(kGroupTree) + ">pushButton3";
    s.MoveMouseTo("pushButtonNewGroup");
    ASSERT_TRUE(s.MoveMouseTo(kGroupTree, 3));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(deleteButton); }, 5s)) << s.Screenshot("no-group-toolbar");
    EXPECT_EQ(s.Get(deleteButton, "enabled"), "true");
    EXPECT_FALSE(s.Screenshot("group-toolbar").empty());
    ASSERT_TRUE(s.MoveMouseTo(deleteButton));
    ASSERT_EQ(s.Xdotool({"click", "1"}), 0);
    EXPECT_TRUE(answerBox(s, "Delete this group"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Rows(kGroupTree) == 4 && groupRow(s, "Club") < 0; }, 10s));
    ASSERT_EQ(s.Command("invoke treeViewGroup expandAll"), "ok");
    EXPECT_EQ(s.Rows(kGroupTree, "3"), 1999);
    // Moved contacts are new rows, so the two come last, in the order they were dropped.
    EXPECT_TRUE(contains(s.Painted(kGroupTree, "3/1997"), kAlma)) << s.Painted(kGroupTree, "3/1997");
    EXPECT_EQ(s.Painted(kGroupTree, "3/1998"), firstOther);
    EXPECT_TRUE(s.ItemRect(kGroupTree, "3/1998")) << "scrolled to the end of Others";
    EXPECT_FALSE(s.Screenshot("group-deleted").empty());
    EXPECT_EQ(s.Quit(), 0);
}

TEST(PhonebookPagesE2E, RefusedAndFullSimWritesKeepTheEditorsInput)
{
    pemtest::PemdashSession s(simBookOf(249));
    ASSERT_TRUE(startOnPhonebook(s));
    ASSERT_TRUE(s.WaitForText("labelSIMCapacity", "SIM: 249 of 250", 60s)) << s.Text("labelSIMCapacity");

    // The modem refuses the write: the editor stays with the input and says so.
    ASSERT_TRUE(newContact(s, "SIM card"));
    ASSERT_TRUE(typeContact(s, "Nora", "+4917155504"));
    EXPECT_EQ(s.Sim("fail +ZCPBW"), "ok");
    EXPECT_EQ(s.Sim("fail +CPBW"), "ok");
    ASSERT_TRUE(s.Click("pushButtonOK"));
    EXPECT_TRUE(answerBox(s, "The operation failed.")) << s.Command("windows");
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName"); }, 10s));
    EXPECT_EQ(s.Text("lineEditName"), "Nora");
    EXPECT_EQ(s.Text("lineEditMobilePhone"), "+4917155504");
    EXPECT_FALSE(s.Screenshot("sim-write-refused").empty());

    // Once the modem takes it, the last free place is used.
    EXPECT_EQ(s.Sim("clear"), "ok");
    ASSERT_TRUE(s.Click("pushButtonOK"));
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible(kTree); }, 20s)) << s.Command("windows");
    EXPECT_TRUE(s.WaitForText("labelSIMCapacity", "SIM: 250 of 250", 20s)) << s.Text("labelSIMCapacity");

    // A full SIM: the editor keeps the input and writes nothing.
    ASSERT_TRUE(newContact(s, "SIM card"));
    ASSERT_TRUE(typeContact(s, "Pia", "+4917155505"));
    const std::string before = s.Sim("commands");
    ASSERT_TRUE(s.Click("pushButtonOK"));
    EXPECT_TRUE(s.WaitFor([&] { return contains(s.Command("texts labelMessage"), "full"); }, 20s));
    EXPECT_FALSE(s.Screenshot("sim-full").empty());
    EXPECT_TRUE(answerBox(s, "The SIM card's phonebook is full."));
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("lineEditName"); }, 10s));
    EXPECT_EQ(s.Text("lineEditName"), "Pia");
    EXPECT_EQ(s.Text("lineEditMobilePhone"), "+4917155505");
    const std::string after = s.Sim("commands");
    EXPECT_FALSE(contains(after.substr(std::min(before.size(), after.size())), "+4917155505")) << "no write for Pia";
    EXPECT_EQ(s.Quit(), 0);
}

} // namespace
