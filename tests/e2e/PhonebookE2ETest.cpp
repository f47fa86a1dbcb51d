// The phonebook pages of the program against a simulated modem whose SIM book
// holds 240 of 250 entries: an import of 2,000 contacts from a file written by
// Python's csv module, the SIM mirror and its counts, search as the user types, copies
// between the stores, cut and paste, delete, groups made, renamed and deleted in the
// tree, Save as read back by Python's csv module, the capacity page and the unplugged
// modem.
#include "E2EText.h"
#include "PemdashSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace std::chrono_literals;

using pemtest::contains;

namespace {

const char kTree[] = "treeViewPhonebook";
const char kTable[] = "tableViewPhonebook";
constexpr int kNameColumn = 2;
const char kPcNode[] = "This computer";
const char kSimNode[] = "SIM card";
const char kLongName[] = "Maximiliane Alexandra Longname";


// Python's interpreter with the arguments (no shell): its output, "" on failure.
std::string python(const std::vector<std::string> &args)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    pemtest::ChildProcess child;
    std::vector<std::string> argv = {"/usr/bin/python3"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string error;
    if (!child.spawn(argv, {}, -1, out[1], &error)) {
        close(out[0]);
        return {};
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(out[0]);
    return child.wait(30s) == 0 ? text : std::string();
}

// `count` people in the program's contact file layout (19 TAB-separated fields), the
// seventh with a name too long for the SIM, written by Python's csv module.
bool writeContactFile(const std::string &path, int count)
{
    static const char script[] = R"(import csv, sys
with open(sys.argv[1], "w", newline="") as f:
    w = csv.writer(f, delimiter="\t")
    for n in range(1, int(sys.argv[2]) + 1):
        name = sys.argv[3] if n == 7 else "Person %04d" % n
        w.writerow([name, "+4930%07d" % n, "", "", "", "-1", "1", "0"] + [""] * 10 + ["0"])
print("written")
)";
    return contains(python({"-c", script, path, std::to_string(count), kLongName}), "written");
}

// The field count of each row of a contact file as Python's csv module reads it.
std::string fieldCounts(const std::string &path)
{
    static const char script[] = R"(import csv, sys
with open(sys.argv[1], newline="") as f:
    print(" ".join(str(len(row)) for row in csv.reader(f, delimiter="\t")))
)";
    return python({"-c", script, path});
}

class Phonebook {
public:
    explicit Phonebook(pemtest::PemdashSession &s) : s(s) {}

    // The top-level row of the tree with that text (a store); -1 when none.
    int topRow(const std::string &text)
    {
        for (int row = 0, rows = s.Rows(kTree); row < rows; ++row)
            if (s.Cell(kTree, row, 0) == text)
                return row;
        return -1;
    }
    // The tree path ("0/3") of the PC group with that name; "" when none.
    std::string groupPath(const std::string &name)
    {
        const std::string pc = std::to_string(topRow(kPcNode));
        for (int child = 0; child < 64; ++child) {
            const std::string path = pc + "/" + std::to_string(child);
            const std::string text = s.Cell(kTree, path, 0);
            if (text == name)
                return path;
            if (text.empty())
                break;
        }
        return {};
    }
    bool clickNode(const std::string &path) { return !path.empty() && s.ClickItem(kTree, path); }
    bool clickStore(const char *store) { return clickNode(std::to_string(topRow(store))); }
    int rows() { return s.Rows(kTable); }
    bool rowsBecome(int n) { return s.WaitFor([&] { return rows() == n; }, 20s); }
    // Types the text into the search box, one key at a time, as the user does.
    bool search(const std::string &text)
    {
        return text.empty() ? s.Set("lineEditSearch", "text", "") : s.Type("lineEditSearch", text);
    }
    // Waits for the message box with the text and presses its button.
    bool answerBox(const std::string &part, const char *button = "pushButtonOK")
    {
        std::string seen;
        const bool shown = s.WaitFor([&] {
            seen = s.Command("texts labelMessage");
            return contains(seen, part);
        }, 20s);
        EXPECT_TRUE(shown) << "no box with \"" << part << "\"; last: " << seen << "; windows: " << s.Command("windows");
        return shown && s.Click(button);
    }
    bool boxGone(const std::string &part)
    {
        return s.WaitFor([&] { return !contains(s.Command("texts labelMessage"), part); }, 10s);
    }

private:
    pemtest::PemdashSession &s;
};

bool logsContain(const std::string &programDir, const std::string &text)
{
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(programDir + "/Log", ec)) {
        std::ifstream file(entry.path());
        const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (contains(content, text))
            return true;
    }
    return false;
}

} // namespace

TEST(PhonebookE2E, ImportSyncSearchCopyGroupsSaveAsCapacityAndUnplug)
{
    pemtest::SessionOptions options;
    options.profileExtra = "\n[phonebook]\nsim_size = 250\nsim_fill = 240\n";
    pemtest::PemdashSession s(options);
    ASSERT_TRUE(s.Start()) << s.Error();
    Phonebook pb(s);
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("MainForm"); }, 30s));

    // The phonebook button shows the classic page; the SIM is mirrored: 240 of 250.
    ASSERT_TRUE(s.Click("pushButtonPhonebook"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kTree); }, 10s)) << s.Command("windows");
    ASSERT_TRUE(s.WaitFor([&] { return pb.topRow(kSimNode) >= 0; }, 60s));
    EXPECT_TRUE(s.WaitForText("labelSIMCapacity", "SIM: 240 of 250", 60s)) << s.Text("labelSIMCapacity");
    ASSERT_TRUE(pb.clickStore(kSimNode));
    EXPECT_TRUE(pb.rowsBecome(240)) << pb.rows();
    EXPECT_FALSE(s.Screenshot("sim-mirrored").empty());

    // 2,000 contacts from a file written by Python's csv module: the progress dialog
    // runs, then the notice of success.
    const std::string file = s.SysRoot() + "/contacts-2000.txt";
    ASSERT_TRUE(writeContactFile(file, 2000));
    ASSERT_TRUE(pb.clickStore(kPcNode));
    ASSERT_TRUE(pb.rowsBecome(0));
    ASSERT_TRUE(s.Click("actionImportFromFile"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Command("filedialog " + file) == "ok"; }, 10s)) << s.Command("windows");
    EXPECT_TRUE(pb.answerBox("Done."));
    EXPECT_TRUE(pb.rowsBecome(2000)) << pb.rows();
    EXPECT_EQ(s.Text("labelPCCapacity"), "PC: 2000 of 2000");
    EXPECT_TRUE(logsContain(s.ProgramDir(), "objectName=DisplayProgressForm")) << "the progress dialog never ran";
    EXPECT_FALSE(s.Screenshot("imported").empty());

    // The search narrows as the user types.
    const struct {
        const char *typed;
        int rows;
    } searches[] = {{"Person 1", 1000}, {"Person 19", 100}, {"Person 199", 10}, {"Person 1999", 1}};
    for (const auto &typed : searches) {
        ASSERT_TRUE(pb.search(typed.typed));
        EXPECT_TRUE(pb.rowsBecome(typed.rows)) << typed.typed << ": " << pb.rows();
    }
    EXPECT_EQ(s.Cell(kTable, 0, kNameColumn), "Person 1999");
    EXPECT_FALSE(s.Screenshot("search").empty());

    // Delete after the question: room for the SIM contacts to come.
    ASSERT_TRUE(pb.search("Person 19"));
    ASSERT_TRUE(pb.rowsBecome(100));
    ASSERT_TRUE(s.ClickItem(kTable, "0"));
    ASSERT_TRUE(s.ClickItem(kTable, "1", "ctrl"));
    ASSERT_TRUE(s.ClickItem(kTable, "2", "ctrl"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonDelete", "enabled") == "true"; }, 5s));
    EXPECT_EQ(s.Get("pushButtonView", "enabled"), "false") << "several rows chosen";
    ASSERT_TRUE(s.Click("pushButtonDelete"));
    EXPECT_TRUE(pb.answerBox("Delete the selected contacts?"));
    EXPECT_TRUE(pb.rowsBecome(97)) << pb.rows();
    EXPECT_TRUE(s.WaitForText("labelPCCapacity", "PC: 1997 of 2000", 10s)) << s.Text("labelPCCapacity");
    ASSERT_TRUE(pb.search(""));

    // SIM to PC into a group: two SIM contacts land in Family.
    ASSERT_TRUE(pb.clickStore(kSimNode));
    ASSERT_TRUE(pb.rowsBecome(240));
    ASSERT_TRUE(s.ClickItem(kTable, "0"));
    ASSERT_TRUE(s.ClickItem(kTable, "1", "ctrl"));
    ASSERT_TRUE(s.Click("actionCopy"));
    ASSERT_TRUE(pb.clickNode(pb.groupPath("Family")));
    ASSERT_TRUE(pb.rowsBecome(0));
    ASSERT_TRUE(s.Click("actionPaste"));
    EXPECT_TRUE(pb.rowsBecome(2)) << pb.rows();
    EXPECT_TRUE(s.WaitForText("labelPCCapacity", "PC: 1999 of 2000", 10s)) << s.Text("labelPCCapacity");

    // PC to SIM: a name too long for the SIM is refused with its notice.
    ASSERT_TRUE(pb.clickStore(kPcNode));
    ASSERT_TRUE(pb.search("Maximiliane"));
    ASSERT_TRUE(pb.rowsBecome(1));
    ASSERT_TRUE(s.ClickItem(kTable, "0"));
    ASSERT_TRUE(s.Click("actionCopy"));
    ASSERT_TRUE(pb.search(""));
    ASSERT_TRUE(pb.clickStore(kSimNode));
    ASSERT_TRUE(pb.rowsBecome(240));
    ASSERT_TRUE(s.Click("actionPaste"));
    EXPECT_TRUE(pb.answerBox("is too long for the SIM card"));
    EXPECT_EQ(pb.rows(), 240);

    // PC to SIM after the question; each SIM write takes the modem a moment, so the
    // progress dialog can be seen.
    ASSERT_TRUE(pb.clickStore(kPcNode));
    ASSERT_TRUE(pb.search("Person 000"));
    ASSERT_TRUE(pb.rowsBecome(8)); // 0001 to 0009 without the seventh
    ASSERT_TRUE(s.ClickItem(kTable, "0"));
    ASSERT_TRUE(s.ClickItem(kTable, "1", "ctrl"));
    ASSERT_TRUE(s.Click("actionCopy"));
    ASSERT_TRUE(pb.search(""));
    ASSERT_TRUE(pb.clickStore(kSimNode));
    ASSERT_TRUE(pb.rowsBecome(240));
    EXPECT_EQ(s.Sim("delay +CPBW 1500"), "ok");
    EXPECT_EQ(s.Sim("delay +ZCPBW 1500"), "ok");
    ASSERT_TRUE(s.Click("actionPaste"));
    EXPECT_TRUE(pb.answerBox("The SIM card keeps only the name and the numbers."));
    EXPECT_TRUE(s.WaitFor([&] { return s.Visible("DisplayProgressForm"); }, 10s));
    EXPECT_FALSE(s.Screenshot("progress").empty());
    EXPECT_TRUE(s.WaitForText("labelSIMCapacity", "SIM: 242 of 250", 30s)) << s.Text("labelSIMCapacity");
    EXPECT_TRUE(pb.rowsBecome(242)) << pb.rows();
    EXPECT_TRUE(s.WaitFor([&] { return !s.Visible("DisplayProgressForm"); }, 10s));
    EXPECT_EQ(s.Sim("clear"), "ok");

    // Cut and paste: a PC contact moves into Friends.
    ASSERT_TRUE(pb.clickStore(kPcNode));
    ASSERT_TRUE(pb.search("Person 0010"));
    ASSERT_TRUE(pb.rowsBecome(1));
    ASSERT_TRUE(s.ClickItem(kTable, "0"));
    ASSERT_TRUE(s.Click("actionCut"));
    ASSERT_TRUE(pb.search(""));
    ASSERT_TRUE(pb.clickNode(pb.groupPath("Friends")));
    ASSERT_TRUE(pb.rowsBecome(0));
    ASSERT_TRUE(s.Click("actionPaste"));
    EXPECT_TRUE(pb.rowsBecome(1));
    EXPECT_EQ(s.Cell(kTable, 0, kNameColumn), "Person 0010");
    EXPECT_EQ(s.Text("labelPCCapacity"), "PC: 1999 of 2000") << "moved, not copied";

    // A group from the tree menu, renamed in place: a taken name and an empty one are
    // refused with their warnings; then deleted after the question.
    ASSERT_TRUE(pb.clickStore(kPcNode));
    ASSERT_TRUE(s.Click("actionTreeNewGroup"));
    ASSERT_TRUE(s.WaitFor([&] { return !pb.groupPath("Group 1").empty(); }, 10s));
    const struct {
        const char *typed;
        const char *warning; // "" for none
        const char *after;   // the group's name afterwards
    } renames[] = {{"Family", "A group with this name exists already.", "Group 1"},
                   {"", "A group name cannot be empty", "Group 1"},
                   {"Club", "", "Club"}};
    for (const auto &rename : renames) {
        SCOPED_TRACE(rename.typed);
        ASSERT_TRUE(pb.clickNode(pb.groupPath("Group 1")));
        ASSERT_TRUE(s.Click("actionTreeEditGroup"));
        ASSERT_TRUE(s.WaitFor([&] { return s.Command("enter " + std::string(kTree) + " " + rename.typed) == "ok"; }, 5s));
        if (*rename.warning) {
            EXPECT_TRUE(pb.answerBox(rename.warning));
        }
        EXPECT_TRUE(s.WaitFor([&] { return !pb.groupPath(rename.after).empty(); }, 10s));
    }
    EXPECT_FALSE(s.Screenshot("group-renamed").empty());
    ASSERT_TRUE(pb.clickNode(pb.groupPath("Club")));
    ASSERT_TRUE(s.Click("actionTreeDeleteGroup"));
    EXPECT_TRUE(pb.answerBox("Delete this group"));
    EXPECT_TRUE(s.WaitFor([&] { return pb.groupPath("Club").empty(); }, 10s));

    // Save as: three rows, read back by Python's csv module with 19 fields each; a
    // missing folder shows the failure box.
    ASSERT_TRUE(pb.clickStore(kPcNode));
    ASSERT_TRUE(pb.rowsBecome(1999));
    ASSERT_TRUE(s.ClickItem(kTable, "0"));
    ASSERT_TRUE(s.ClickItem(kTable, "1", "ctrl"));
    ASSERT_TRUE(s.ClickItem(kTable, "2", "ctrl"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Get("pushButtonSaveas", "enabled") == "true"; }, 5s));
    ASSERT_TRUE(s.Click("pushButtonSaveas"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Command("filedialog " + s.SysRoot() + "/three") == "ok"; }, 10s));
    EXPECT_TRUE(pb.answerBox("Done."));
    EXPECT_EQ(fieldCounts(s.SysRoot() + "/three.txt"), "19 19 19\n");
    ASSERT_TRUE(pb.boxGone("Done."));
    ASSERT_TRUE(s.Click("pushButtonSaveas"));
    ASSERT_TRUE(s.WaitFor([&] { return s.Command("filedialog " + s.SysRoot() + "/missing/three") == "ok"; }, 10s));
    EXPECT_FALSE(s.Screenshot("save-as-failed").empty());
    EXPECT_TRUE(pb.answerBox("The operation failed."));
    EXPECT_FALSE(std::filesystem::exists(s.SysRoot() + "/missing"));

    // The capacity page draws both stores' bars.
    ASSERT_EQ(s.Command("invoke PhonebookModule slotToPbCapacity"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible("labelSimCapacityGraph"); }, 10s));
    EXPECT_FALSE(s.Screenshot("capacity").empty());
    ASSERT_EQ(s.Command("invoke PhonebookModule slotToPhonebookForm"), "ok");
    ASSERT_TRUE(s.WaitFor([&] { return s.Visible(kTree); }, 10s));

    // Unplugged: the SIM node goes and the page shows the PC store.
    ASSERT_TRUE(pb.clickStore(kSimNode));
    ASSERT_TRUE(pb.rowsBecome(242));
    EXPECT_EQ(s.Sim("unplug"), "ok");
    EXPECT_TRUE(s.WaitFor([&] { return pb.topRow(kSimNode) < 0; }, 30s));
    EXPECT_TRUE(pb.rowsBecome(1999)) << pb.rows();
    EXPECT_FALSE(s.Screenshot("unplugged").empty());
    EXPECT_EQ(s.Quit(), 0);
}
