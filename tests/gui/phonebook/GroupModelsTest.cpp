// The store and group tree (PC node, SIM node, groups; one SIM node however often the
// SIM book is read) and the group list with its ticks, in-place names and drag and
// drop payload. Every model runs under the model tester.
#include "OvContactGroupListModel.h"
#include "OvContactGroupModel.h"
#include "PhoneBookFixture.h"

#include <QMimeData>
#include <QSignalSpy>

using namespace ovtest;

namespace {

using GroupTreeTest = PhoneBookModelTest;

// Reads column 0 of the direct children only; without a parent it lists the top rows. In the group
// list the display value is a map, which has no string form, so there only the number of entries
// means something.
QStringList Names(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    QStringList names;
    for (int r = 0; r < model.rowCount(parent); ++r)
        names << model.index(r, 0, parent).data().toString();
    return names;
}

TEST_F(GroupTreeTest, StoresAndGroups)
{
    OvContactGroupModel model;
    watch(model);
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex pc = model.index(0, 0);
    EXPECT_EQ(model.GetNodeId(pc), 1);
    EXPECT_EQ(pc.data().toString(), word("PhonebookForm_PcGroupToTree_str"));
    EXPECT_EQ(model.rowCount(pc), 0);
    EXPECT_EQ(model.GetNodeId(QModelIndex()), -1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal), "GroupName");

    // Groups() puts the four built-in groups ahead of the ones passed in, so Climbing lands in row
    // 4.
    model.SetGroupItemData(Groups({{5, "Climbing"}}));
    ASSERT_EQ(model.rowCount(pc), 5);
    EXPECT_EQ(Names(model, pc), QStringList({word("PbGroup_Family_Str"), word("PbGroup_Colleague_Str"),
                                             word("PbGroup_Friend_Str"), word("PbGroup_Others_Str"), "Climbing"}));
    // Only a group added by the user can be renamed in place; the four built-in ones and the PC
    // node are fixed.
    for (int r = 0; r < 4; ++r)
        EXPECT_FALSE(model.flags(model.index(r, 0, pc)) & Qt::ItemIsEditable) << r;
    EXPECT_TRUE(model.flags(model.index(4, 0, pc)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(pc) & Qt::ItemIsEditable);
    // An ID alone does not identify a node: 1 is both the PC node and the first group below it.
    // Code that acts on an ID must also look at the parent.
    EXPECT_EQ(model.GetNodeId(model.index(0, 0, pc)), 1) << "group 1 and the PC node share an ID";
    EXPECT_EQ(model.parent(model.index(4, 0, pc)), pc);

    // Role 2 edits nothing; role 85 renames (the PC node after a language change).
    EXPECT_TRUE(model.setData(model.index(4, 0, pc), "Bouldering", Qt::EditRole));
    EXPECT_EQ(model.index(4, 0, pc).data(), "Climbing");
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(pc, "Computer", OvContactGroupModel::RenameRole));
    EXPECT_EQ(pc.data(), "Computer");
    EXPECT_EQ(changed.size(), 1);
    // The rename touches the name only; the ID stays.
    EXPECT_EQ(model.GetNodeId(pc), 1);

    // The built-in groups come from the caller's list, not from the model, so an empty list
    // removes them too and leaves the bare PC node.
    model.SetGroupItemData({});
    EXPECT_EQ(model.rowCount(pc), 0);
}

TEST_F(GroupTreeTest, OneSimNodeWhileTheSimBookIsThere)
{
    OvContactGroupModel model;
    watch(model);
    model.SetGroupItemData(Groups());
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Removing an absent SIM node still resets the model once, so indexes held across the call are
    // lost either way.
    model.DeleteSimGroupToTree();
    EXPECT_EQ(model.rowCount(), 1) << "nothing to remove";
    EXPECT_EQ(resets.size(), 1);

    model.AddSimGroupToTree();
    model.AddSimGroupToTree(); // a second SIM read
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex sim = model.index(1, 0);
    // The SIM node is told apart by ID 0, next to 1 for the PC node.
    EXPECT_EQ(model.GetNodeId(sim), 0);
    EXPECT_EQ(sim.data().toString(), word("PhonebookForm_SimGroupToTree_str"));
    EXPECT_FALSE(model.flags(sim) & Qt::ItemIsEditable);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 4) << "the groups stay";

    // One removal is enough after two adds, since the second add made no further node.
    model.DeleteSimGroupToTree();
    EXPECT_EQ(model.rowCount(), 1);
    model.AddSimGroupToTree();
    EXPECT_EQ(model.rowCount(), 2);

    // Rows inserted and removed through the model's own operations.
    const QModelIndex pc = model.index(0, 0);
    // Position 4 equals the row count, which appends: 4 + 2 = 6 rows.
    EXPECT_TRUE(model.insertRows(4, 2, pc));
    EXPECT_EQ(model.rowCount(pc), 6);
    // Position 9 lies beyond the 6 rows. The removal below fails as well, because 5 + 2 = 7 runs
    // past the end; nothing is removed in part.
    EXPECT_FALSE(model.insertRows(9, 1, pc));
    EXPECT_FALSE(model.removeRows(5, 2, pc));
    EXPECT_TRUE(model.removeRows(4, 2, pc));
    EXPECT_EQ(model.rowCount(pc), 4);
}

TEST(GroupTreeItem, ChildrenAndCounts)
{
    OvContactGroupTreeItem root(PBGroupItem{"PhoneBook", -1}, nullptr);
    // With no children yet, 0 is the only valid position.
    EXPECT_FALSE(root.insertChildren(1, 1, 1));
    ASSERT_TRUE(root.insertChildren(0, 2, 1));
    ASSERT_TRUE(root.child(1)->insertChildren(0, 3, 1));
    // The count covers the whole subtree and the item itself: the root, its 2 children and 3
    // grandchildren make 6.
    EXPECT_EQ(root.GetGroupItemCount(), 6);
    EXPECT_EQ(root.child(1)->childNumber(), 1);
    EXPECT_EQ(root.child(7), nullptr);
    EXPECT_FALSE(root.removeChildren(1, 2));
    // Removing child 1 takes its three children with it, so 6 - 4 leaves the root and one child.
    EXPECT_TRUE(root.removeChildren(1, 1));
    EXPECT_EQ(root.GetGroupItemCount(), 2);
}

// Fills the list with contacts that cover the grouping cases: two in group 3, one in group 5, one
// naming group 7, which does not exist, one with group -1, and one in group 4 without a number.
class GroupListTest : public PhoneBookModelTest {
protected:
    void SetUp() override
    {
        PhoneBookModelTest::SetUp();
        // The tester is attached before the data is set, so it also sees the model being filled.
        watch(model);
        model.setupModelData(GroupMap(Groups({{5, "Climbing"}})),
                             Contacts({{12, "Ann", 3, 1, "111", "", "", "", "/p/ann.png"},
                                       {40, "Bob", 3, 1, "222"},
                                       {41, "Cid", 5, 1, "333"},
                                       {42, "Dee", 7, 1, "444"},
                                       {43, "Eve", -1, 0, "555"},
                                       {44, "Fay", 4, 1}}));
    }
    // Finds a top row by ID, as rows are not in ID order, and gives an invalid index when there is
    // none. Call it again after setupModelData, since earlier indexes do not outlive new data.
    QModelIndex group(int id) const
    {
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.index(r, 0).data(OvContactGroupListModel::IdRole).toInt() == id)
                return model.index(r, 0);
        }
        return {};
    }
    OvContactGroupListModel model;
};

TEST_F(GroupListTest, GroupsWithTheirContacts)
{
    QList<int> ids;
    for (int r = 0; r < model.rowCount(); ++r)
        ids << model.index(r, 0).data(OvContactGroupListModel::IdRole).toInt();
    // The stored order 1, 2, 3, 4, 5 becomes 1, 2, 3, 5, 4. Dee's group 7 gets no row of its own.
    EXPECT_EQ(ids, QList<int>({1, 2, 3, 5, 4})) << "the fourth group goes last";
    EXPECT_EQ(model.rowCount(group(3)), 2);
    EXPECT_EQ(model.rowCount(group(5)), 1);
    EXPECT_EQ(model.rowCount(group(1)), 0);
    const QModelIndex ann = model.index(0, 0, group(3));
    // A row's display value is a map with numbers as string keys: "0" is the ID, "1" the name, "2"
    // the picture and "3" the number.
    const QVariantMap info = ann.data().toMap();
    EXPECT_EQ(info.value("0"), 12);
    EXPECT_EQ(info.value("1"), "Ann");
    EXPECT_EQ(info.value("2"), "/p/ann.png");
    EXPECT_EQ(info.value("3"), "111");
    EXPECT_EQ(info.value("10"), 1);
    // Bob has no picture of his own, so the model fills in the default portrait.
    EXPECT_EQ(model.index(1, 0, group(3)).data().toMap().value("2").toString(),
              OvGlobalEnv::GetImageAbsolutePath() + "/photo_0.png");
    // Unlike the store tree, which shows the translated wording, this model hands out the stored
    // key and leaves translating to its user.
    EXPECT_EQ(group(4).data().toMap().value("1"), "PbGroup_Others_Str") << "stored names as they are";
    EXPECT_EQ(group(3).data(OvContactGroupListModel::AllChildNumbersRole), QVariantList({"111", "222"}));
    EXPECT_EQ(model.parent(ann), group(3));
    EXPECT_EQ(model.rowCount(ann), 0);

    // Flags: contacts drag and select, groups edit and take drops.
    EXPECT_EQ(model.flags(ann),
              Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled);
    // Groups can be neither selected nor dragged, so a drag started in a view carries contacts
    // only.
    EXPECT_EQ(model.flags(group(3)), Qt::ItemIsEditable | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled);
    EXPECT_EQ(model.supportedDropActions(), Qt::MoveAction);
    // Row 0 exists, yet the removal is refused. Inserting works, up to and including the position
    // after the last row.
    EXPECT_FALSE(model.removeRows(0, 1, group(3)));
    EXPECT_TRUE(model.insertRows(2, 1, group(3)));
    EXPECT_EQ(model.rowCount(group(3)), 3);
    EXPECT_FALSE(model.insertRows(5, 1, group(3)));

    model.setupModelData({}, {});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.getNewGroupName(), word("PbGroup_NewGroupItem_Str") + "1");
}

TEST_F(GroupListTest, FewerThanFourGroupsKeepTheirOrder)
{
    // There is no fourth group to move to the end here, so 9 stays in the last row.
    model.setupModelData(GroupMap({{2, "B", ""}, {7, "G", ""}, {9, "I", ""}}), {});
    EXPECT_EQ(Names(model).size(), 3);
    EXPECT_EQ(model.index(2, 0).data(OvContactGroupListModel::IdRole), 9);
}

TEST_F(GroupListTest, Ticks)
{
    const QModelIndex three = group(3);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // A tick on a group goes down to its contacts, with one signal for all the children and one
    // for the group.
    ASSERT_TRUE(model.setData(three, true, OvContactGroupListModel::TickRole));
    EXPECT_EQ(changed.size(), 2) << "the children, then the group";
    EXPECT_EQ(three.data(OvContactGroupListModel::TickedChildIdsRole), QVariantList({12, 40}));
    EXPECT_EQ(three.data(OvContactGroupListModel::TickedChildNumbersRole), QVariantList({"111", "222"}));

    // Clearing one contact also clears its group, while the other contact keeps its tick. A
    // group's tick therefore cannot tell whether some contacts are ticked; the ticked child roles
    // do.
    ASSERT_TRUE(model.setData(model.index(1, 0, three), false, OvContactGroupListModel::TickRole));
    EXPECT_EQ(three.data(OvContactGroupListModel::TickRole), QVariant(false));
    EXPECT_EQ(model.index(0, 0, three).data(OvContactGroupListModel::TickRole), QVariant(true));
    EXPECT_EQ(three.data(OvContactGroupListModel::TickedChildIdsRole), QVariantList({12}));

    // Ticking every contact does not tick the group.
    model.setData(model.index(1, 0, three), true, OvContactGroupListModel::TickRole);
    EXPECT_EQ(three.data(OvContactGroupListModel::TickRole), QVariant(false));
    // An empty group ticks alone.
    EXPECT_TRUE(model.setData(group(1), true, OvContactGroupListModel::TickRole));
    EXPECT_EQ(group(1).data(OvContactGroupListModel::TickRole), QVariant(true));
    EXPECT_FALSE(model.setData(QModelIndex(), true, OvContactGroupListModel::TickRole));
}

TEST_F(GroupListTest, NamesTypedAndCommitted)
{
    const QModelIndex five = group(5);
    QSignalSpy typed(&model, &OvContactGroupListModel::dataShouldChange);
    // Typing a name only announces it through dataShouldChange. The stored name stays until
    // CommitNameRole is set, which gives the receiver the chance to check or save it first.
    EXPECT_TRUE(model.setData(five, "Bouldering", Qt::EditRole));
    ASSERT_EQ(typed.size(), 1);
    EXPECT_EQ(typed.at(0).at(0).value<QModelIndex>(), five);
    EXPECT_EQ(typed.at(0).at(1).toString(), "Bouldering");
    EXPECT_EQ(five.data().toMap().value("1"), "Climbing");

    // This is the stored name of a built-in group, so the commit is refused as a duplicate and the
    // old name remains.
    EXPECT_FALSE(model.setData(five, "PbGroup_Friend_Str", OvContactGroupListModel::CommitNameRole));
    EXPECT_EQ(five.data().toMap().value("1"), "Climbing");
    EXPECT_TRUE(model.setData(five, "Bouldering", OvContactGroupListModel::CommitNameRole));
    EXPECT_EQ(five.data().toMap().value("1"), "Bouldering");

    const QString stem = word("PbGroup_NewGroupItem_Str");
    EXPECT_EQ(five.data(OvContactGroupListModel::NewGroupNameRole), stem + "1");
    model.setData(five, stem + "1", OvContactGroupListModel::CommitNameRole);
    // With the name ending in 1 now taken, the next proposal ends in 2.
    EXPECT_EQ(model.getNewGroupName(), stem + "2");
    EXPECT_TRUE(model.setData(five, 1, 12345)) << "other roles: true, no change";
}

TEST_F(GroupListTest, DragPayloadAndDrops)
{
    // The invalid index between the two contacts is skipped and adds nothing to the payload.
    const QModelIndex three = group(3);
    std::unique_ptr<QMimeData> mime(
        model.mimeData({model.index(0, 0, three), QModelIndex(), model.index(1, 0, three)}));
    ASSERT_TRUE(mime);
    EXPECT_EQ(model.mimeTypes(), QStringList({"application/vnd.text.list"}));
    // Each ID is a 32-bit integer, high byte first: 0000000c is 12 and 00000028 is 40.
    EXPECT_EQ(mime->data("application/vnd.text.list"), QByteArray::fromHex("0000000c00000028"));

    QSignalSpy dropped(&model, &OvContactGroupListModel::dropItemFinished);
    const QModelIndex cid = model.index(0, 0, group(5));
    // A true result does not mean that something was reported: copy and ignore return true without
    // a signal. Column -1 is accepted like column 0, but column 1 is refused. A drop on a contact
    // is reported with the group above it.
    const struct {
        const char *name;
        Qt::DropAction action;
        int column;
        QModelIndex onto;
        bool result;
        QModelIndex reported; // invalid: nothing reported
    } cases[] = {
        {"onto a contact: its group", Qt::MoveAction, 0, model.index(1, 0, three), true, three},
        {"onto a group", Qt::MoveAction, -1, group(5), true, group(5)},
        {"a copy", Qt::CopyAction, 0, group(5), true, {}},
        {"column 1", Qt::MoveAction, 1, group(5), false, {}},
        {"ignored", Qt::IgnoreAction, 0, group(5), true, {}},
        {"onto Cid", Qt::MoveAction, 0, cid, true, group(5)},
    };
    for (const auto &c : cases) {
        // Cleared for each case, so the count below belongs to this drop alone.
        dropped.clear();
        // Row -1 means the drop is on the item itself, not between two rows.
        EXPECT_EQ(model.dropMimeData(mime.get(), c.action, -1, c.column, c.onto), c.result) << c.name;
        if (!c.reported.isValid()) {
            EXPECT_EQ(dropped.size(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(dropped.size(), 1) << c.name;
        EXPECT_EQ(dropped.at(0).at(0).value<IDVector>(), IDVector({12, 40})) << c.name;
        EXPECT_EQ(dropped.at(0).at(1).value<QModelIndex>(), c.reported) << c.name;
    }
    QMimeData other;
    other.setText("12");
    // Without the list format the drop is refused, even though the text looks like an ID.
    EXPECT_FALSE(model.dropMimeData(&other, Qt::MoveAction, -1, 0, three));
    // A trailing partial integer is not an ID.
    QMimeData partial;
    // Six bytes hold one whole ID, 0000002a or 42, and two bytes left over.
    partial.setData("application/vnd.text.list", QByteArray::fromHex("0000002a0000"));
    dropped.clear();
    model.dropMimeData(&partial, Qt::MoveAction, -1, 0, QModelIndex());
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped.at(0).at(0).value<IDVector>(), IDVector({42}));
    // A drop outside the rows is still reported, so a receiver of dropItemFinished must check the
    // index before using it as a group.
    EXPECT_FALSE(dropped.at(0).at(1).value<QModelIndex>().isValid()) << "outside every row";
}

} // namespace
