// The contact table model: shown values and group names, sorting by code unit with a
// stable descending order, when a sort resets the view, inline new-contact rows,
// typed names and the operator edit switch. Every model runs under the model tester.
#include "OvContactsModel.h"
#include "PhoneBookFixture.h"

#include <QSignalSpy>

using namespace ovtest;

namespace {

// Fixture for the contact table; it adds just a reader for one column. The tests make their own
// models on the stack, fill them from a map of contacts by ID, act through the usual model calls
// and compare whole columns. Column 2 holds the name and column 10 the ID, which tells rows apart
// after a sort even when their names are equal. What a user types or checks is kept beside the
// records, and a new sort or selection replaces such marks.
class ContactsModelTest : public PhoneBookModelTest {
protected:
    // Values are read as text, so the check marks of column 0 come out as "true" and "false".
    QStringList column(const OvContactsModel &model, int c) const
    {
        QStringList values;
        for (int r = 0; r < model.rowCount(); ++r)
            values << model.index(r, c).data().toString();
        return values;
    }
};

// Goes through what a view gets from each column, with one contact for each kind of group.
TEST_F(ContactsModelTest, ShownValuesAndGroupNames)
{
    OvContactsModel model;
    watch(model);
    // Group 5 exists only through this list, while the default group 2 is known to the model
    // without it.
    model.SetGroupItem(Groups({{5, "Climbing"}}));
    // Group 2 is a default one, 5 a user's own, -1 none, and 7 is in no list and must show as
    // empty.
    model.SetContactRecordData(Contacts({{1, "Ann", 2, 1, "111", "222", "333", "ann@example.org", "/p/ann.png"},
                                         {2, "Bob", 5},
                                         {3, "Cid", -1, 0},
                                         {4, "Dee", 7}}));
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 11);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0) << "a table has nothing under a cell";
    const QModelIndex ann = model.index(0, 0);
    EXPECT_EQ(model.index(0, 0).data(), QVariant(false));
    EXPECT_EQ(model.index(0, 1).data(), "/p/ann.png");
    EXPECT_EQ(column(model, 2), QStringList({"Ann", "Bob", "Cid", "Dee"}));
    EXPECT_EQ(model.index(0, 3).data(), "111");
    EXPECT_EQ(model.index(0, 4).data(), "222");
    EXPECT_EQ(model.index(0, 5).data(), "333");
    EXPECT_EQ(model.index(0, 6).data(), "ann@example.org");
    EXPECT_EQ(model.index(0, 10).data(), QVariant(1));
    // The ID is there for the display role only; an editor gets an invalid value.
    EXPECT_FALSE(model.index(0, 10).data(Qt::EditRole).isValid());
    // A default group through its wording, a user group as stored, SIM and unknown empty.
    EXPECT_EQ(column(model, 7), QStringList({word("PbGroup_Colleague_Str"), "Climbing", "", ""}));
    // Without a wording in the language file both sides of the comparison above could be empty and
    // still agree.
    EXPECT_FALSE(word("PbGroup_Colleague_Str").isEmpty());
    // GetColumnString gives the stored name of the group, not the translated one the cell shows.
    EXPECT_EQ(model.GetColumnString(Contact({1, "Ann", 2}), 7), "PbGroup_Colleague_Str");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal), "Name");
    EXPECT_FALSE(model.headerData(2, Qt::Vertical).isValid());
    EXPECT_EQ(ann.data(OvContactsModel::CheckMarkRole), QVariant(false));

    // The type is spelled out because there is also a form that takes a vector, and empty braces
    // would fit both.
    model.SetContactRecordData(QMap<int, OvContactRecord>());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 11);
}

// Each case sorts the same model again, so a result that depended on the sort before would show
// up.
TEST_F(ContactsModelTest, SortsByCodeUnitStablyInBothDirections)
{
    OvContactsModel model;
    watch(model);
    // Contacts 1 and 3 share a name and a number, 2 and 4 a number, so that ties occur in two
    // columns.
    model.SetGroupItem(Groups({{5, "Aardvarks"}}));
    // Keys in ID order: equal names and equal numbers keep this order both ways.
    model.SetContactRecordData(Contacts({{1, "bob", 5, 1, "2"},
                                         {2, "Zed", 1, 1, "1"},
                                         {3, "bob", 4, 1, "2"},
                                         {4, "Amy", -1, 0, "1"},
                                         {5, "\xC3\x89mile", 3, 1, "3"}}));
    // Descending order is not the ascending one turned round: by number it gives 5, 1, 3, 2, 4,
    // with 1 still before 3 and 2 before 4. Columns 0 and 10 have nothing to sort by here, so the
    // rows fall back to ID order in either direction.
    const struct {
        int column;
        Qt::SortOrder order;
        QList<int> ids;
    } cases[] = {
        {2, Qt::AscendingOrder, {4, 2, 1, 3, 5}}, // upper case before lower, Latin-1 last
        {2, Qt::DescendingOrder, {5, 1, 3, 2, 4}}, // equal "bob"s keep their order
        {3, Qt::DescendingOrder, {5, 1, 3, 2, 4}},
        {3, Qt::AscendingOrder, {2, 4, 1, 3, 5}},
        // Stored names: "Aardvarks" < "PbGroup_Colleague..." < "PbGroup_Family..." ...; no group first.
        {7, Qt::AscendingOrder, {4, 1, 2, 5, 3}},
        {0, Qt::AscendingOrder, {1, 2, 3, 4, 5}},
        {10, Qt::DescendingOrder, {1, 2, 3, 4, 5}},
    };
    for (const auto &c : cases) {
        model.sort(c.column, c.order);
        QList<int> ids;
        // Rows are told apart by ID, as equal names would hide a wrong order between them.
        for (int r = 0; r < model.rowCount(); ++r)
            ids << model.index(r, 10).data().toInt();
        EXPECT_EQ(ids, c.ids) << "column " << c.column << " order " << c.order;
    }
}

// A reset costs a view its selection and scroll position, so a sort that changes nothing must not
// cause one.
TEST_F(ContactsModelTest, SortResetsOnlyWhenTheShownRowsChange)
{
    OvContactsModel model;
    watch(model);
    // Made before the fill, so the fill's own reset is the first one counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.SetContactRecordData(Contacts({{1, "Ann"}, {2, "Bob"}, {3, "Cid"}}));
    ASSERT_EQ(resets.size(), 1);
    model.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(resets.size(), 2) << "the first sort always resets";
    model.sort(2, Qt::AscendingOrder);
    // Column 0 gives ID order, which for Ann, Bob and Cid is also the order by name, so the shown
    // rows stay the same.
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(resets.size(), 2) << "same rows, no check marks: nothing to redraw";

    // The order will not change, but a sort drops check marks, and that alone has to be redrawn.
    model.setData(model.index(1, 0), true, Qt::CheckStateRole);
    model.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(resets.size(), 3) << "the sort cleared a check mark";
    EXPECT_EQ(model.index(1, 0).data(), QVariant(false));

    // Inserting announces new rows and is no reset, so the fourth reset counted below comes from
    // the sort.
    ASSERT_TRUE(model.insertRows(0, 1));
    model.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(resets.size(), 4) << "the sort dropped the inline row";
    EXPECT_EQ(model.rowCount(), 3);

    // Now the order itself changes, with Cid first.
    model.sort(2, Qt::DescendingOrder);
    EXPECT_EQ(resets.size(), 5);
    EXPECT_EQ(model.index(0, 2).data(), "Cid");
}

// Follows an inline row from its placeholder texts through typing to the point where the typed
// name is forgotten.
TEST_F(ContactsModelTest, InlineRowsTypedNamesAndNewNames)
{
    OvContactsModel model;
    watch(model);
    // The stem comes from the language file, so the test does not depend on its wording; the
    // assertion after it makes sure there is one.
    const QString stem = word("PB_ContactItem_Str");
    ASSERT_FALSE(stem.isEmpty());
    EXPECT_EQ(model.getNewContactName(), stem + " 1");

    // Inline rows can be added to a model that was never filled.
    ASSERT_TRUE(model.insertRows(0, 2));
    ASSERT_EQ(model.rowCount(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(model.index(r, 2).data(), "Inserire Nuovo Contatto");
        EXPECT_EQ(model.index(r, 3).data(), "Inserire Numero");
        EXPECT_EQ(model.index(r, 0).data(), QVariant(false));
        // ID -1 marks a row that has no stored contact yet.
        EXPECT_EQ(model.index(r, 10).data(), QVariant(-1));
    }
    // The fill replaces both inline rows. It shows the contacts by name, so row 1 is Cid although
    // Bob has ID 2.
    model.SetContactRecordData(Contacts({{1, stem + " 1"}, {2, "Bob"}, {3, "Cid"}}));
    // A row may be inserted from 0 up to the row count, here 3; 5 and -1 are refused and leave the
    // rows alone.
    EXPECT_FALSE(model.insertRows(5, 1));
    EXPECT_FALSE(model.insertRows(-1, 1));
    EXPECT_EQ(model.rowCount(), 3);
    // The first number is taken by a stored contact, so the proposal moves on to 2.
    EXPECT_EQ(model.index(0, 0).data(OvContactsModel::NewContactNameRole), stem + " 2");

    // The typed name shows in column 2 until it is forgotten; one row at a time.
    ASSERT_TRUE(model.insertRows(3, 1));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(3, 2), stem + " 2", Qt::EditRole));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(model.getContactName(model.index(3, 2)), stem + " 2");
    EXPECT_EQ(model.index(3, 2).data(OvContactsModel::SavedNameRole), stem + " 2");
    // A name that is only typed counts as taken too, so the next proposal is 3.
    EXPECT_EQ(model.getNewContactName(), stem + " 3");
    // The model holds one typed name at a time, and typing in another row replaces it.
    model.setData(model.index(1, 2), "Robert", Qt::EditRole);
    EXPECT_EQ(model.index(3, 2).data(), "Inserire Nuovo Contatto") << "the other row's typed name is dropped";
    EXPECT_EQ(model.index(1, 2).data(), "Robert");
    EXPECT_EQ(model.index(1, 2).data(Qt::EditRole), QVariant()) << "the edit role reads nothing";
    model.setData(model.index(1, 2), "Cid", Qt::EditRole);
    EXPECT_EQ(model.index(1, 2).data(OvContactsModel::SavedNameRole), "") << "the stored name again: nothing kept";
    model.setData(model.index(1, 2), "Robert", Qt::EditRole);
    // Writing an invalid value through SavedNameRole forgets the typed name, and the cell shows
    // the stored one again.
    model.setData(model.index(1, 2), QVariant(), OvContactsModel::SavedNameRole);
    EXPECT_EQ(model.index(1, 2).data(), "Cid");
    EXPECT_EQ(model.getContactRecordData().at(1).getContactName(), "Cid") << "typing never changes the record";
}

// Check marks can be set cell by cell or for a whole selection, and the map and vector forms of
// the fill differ in what a later sort finds.
TEST_F(ContactsModelTest, CheckMarksAndSelection)
{
    OvContactsModel model;
    watch(model);
    model.SetContactRecordData(Contacts({{1, "Ann"}, {2, "Bob"}, {3, "Cid"}}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.index(2, 0).data(), QVariant(true));
    // The role answers for the whole row, whichever column is asked.
    EXPECT_EQ(model.index(2, 5).data(OvContactsModel::CheckMarkRole), QVariant(true));
    EXPECT_TRUE(model.setData(QModelIndex(), true, Qt::CheckStateRole)) << "outside the rows: true, no change";
    EXPECT_TRUE(model.setData(model.index(0, 3), "x", 1234));
    EXPECT_EQ(changed.size(), 2) << "announced for the model's own indexes only";

    // An unsaved contact with the name of a stored one: the selection goes by ID, so Ann must stay
    // unchecked.
    OvContactRecord unsaved = Contact({-1, "Ann"});
    // The new selection replaces the old marks, so Cid, checked above, is unchecked again.
    model.setSelectedContacts({{2, Contact({2, "Bob"})}, {-1, unsaved}});
    EXPECT_EQ(column(model, 0), QStringList({"false", "true", "false"}));

    // The picker's form: rows as given, unchecked; the sort source is untouched.
    OvContactsModel picked;
    watch(picked);
    picked.SetContactRecordData(model.getContactRecordData());
    EXPECT_EQ(column(picked, 2), QStringList({"Ann", "Bob", "Cid"}));
    // The vector form keeps the order given, here Cid before Ann, and does not sort by name.
    picked.SetContactRecordData(QVector<OvContactRecord>{Contact({3, "Cid"}), Contact({1, "Ann"})});
    EXPECT_EQ(column(picked, 2), QStringList({"Cid", "Ann"}));
    picked.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(picked.rowCount(), 0) << "the vector form leaves no records to sort";
    model.clearModelData();
    EXPECT_EQ(model.rowCount(), 0);
}

// By default each cell tested can be edited and typing leaves the record alone. With the switch
// on, a row has to be opened first, and typing then goes into the record.
TEST_F(ContactsModelTest, OperatorEditSwitch)
{
    {
        OvContactsModel model;
        model.SetContactRecordData(Contacts({{1, "Ann"}}));
        EXPECT_TRUE(model.flags(model.index(0, 4)) & Qt::ItemIsEditable);
        EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    }
    // Set before the second model is made, so the test does not depend on when a model reads the
    // setting.
    setConfig("PublicConfig", "VoskPhoneBookEdited", "1");
    OvContactsModel model;
    watch(model);
    model.SetContactRecordData(Contacts({{1, "Ann", -1, 1, "111"}, {2, "Bob", -1, 1, "222"}}));
    EXPECT_FALSE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);
    // A locked row can still be selected; just editing is taken away.
    EXPECT_TRUE(model.flags(model.index(1, 2)) & Qt::ItemIsSelectable);
    // Opens row 1 for editing; the changes below are refused or accepted by column.
    model.addEditedRow(1);
    EXPECT_TRUE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);
    model.setData(model.index(1, 2), "Robert", Qt::EditRole);
    model.setData(model.index(1, 3), "999", Qt::EditRole);
    model.setData(model.index(1, 6), "x@y", Qt::EditRole);
    EXPECT_EQ(model.getContactRecordData().at(1).getContactName(), "Robert");
    EXPECT_EQ(model.getContactRecordData().at(1).getPhoneNumber(), "999");
    EXPECT_EQ(model.index(1, 6).data(), "") << "only the name and the mobile number";
    // The name went straight into the record, so there is no typed name waiting beside it.
    EXPECT_EQ(model.index(1, 2).data(OvContactsModel::SavedNameRole), "");
    // Passing 0 ends the editing of row 1, so the argument is not the row number that addEditedRow
    // took.
    model.deleteEditedrow(0);
    EXPECT_FALSE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);
}

} // namespace

// A save, add or delete merged into the rows a fill gave must leave exactly the rows a
// new fill of the changed contacts gives: the same order by key and by name (equal
// names by ID), the same rows, the same "reordered" flag.
TEST(ContactsModelMerge, MergedRowsAreTheRowsOfANewFill)
{
    // The two Bobs make a tie that the ID has to settle, and the gaps at 5, 7 and 8 leave room for
    // adds between known keys.
    const QMap<int, OvContactRecord> start =
        Contacts({{1, "Ann"}, {2, "Bob"}, {3, "Bob"}, {4, "Cid"}, {6, "Dee"}, {9, "Eve"}});
    // Dropped IDs and written contacts can come together, as in a move to a new ID. Writing Bob
    // under 7 beside 2 and 3 must give the order 2, 3, 7, and dropping the unknown 42 must change
    // nothing.
    const ContactChange cases[] = {
        {"a rename moves the row to the end", {}, Contacts({{1, "Zed"}})},
        {"a rename keeps the place among equal names", {}, Contacts({{3, "Bob"}})},
        {"an add at the front by name and in the middle by key", {}, Contacts({{5, "Aaron"}})},
        {"an add after every row", {}, Contacts({{10, "Zoe"}})},
        {"an add between equal names", {}, Contacts({{2, "Bob"}, {7, "Bob"}})},
        {"the first, a middle and the last row deleted", {1, 4, 9}, {}},
        {"a row moved to a new ID", {6}, Contacts({{11, "Abe"}})},
        {"every row renamed", {}, Contacts({{1, "F"}, {2, "E"}, {3, "D"}, {4, "C"}, {6, "B"}, {9, "A"}})},
        {"an unknown ID dropped", {42}, {}},
    };
    const auto ids = [](const QVector<OvContactRecord> &rows) {
        QList<int> list;
        for (const OvContactRecord &record : rows)
            list << record.getID();
        return list;
    };
    // Names are compared as well as IDs, because a merge could put a renamed contact in the right
    // place and still hold its old text.
    const auto names = [](const QVector<OvContactRecord> &rows) {
        QStringList list;
        for (const OvContactRecord &record : rows)
            list << record.getContactName();
        return list;
    };
    for (const ContactChange &c : cases) {
        const QMap<int, OvContactRecord> changed = c.appliedTo(start);
        // The rows to be met come from a full fill of the changed contacts; the merge starts from
        // the rows of the unchanged ones and alters them in place.
        const OvContactsModel::Rows fill = OvContactsModel::RowsOf(changed);
        OvContactsModel::Rows merged = OvContactsModel::RowsOf(start);
        OvContactsModel::MergeInto(merged, c.dropped, c.written);
        EXPECT_EQ(ids(merged.all), ids(fill.all)) << c.what;
        EXPECT_EQ(ids(merged.byName), ids(fill.byName)) << c.what;
        EXPECT_EQ(names(merged.byName), names(fill.byName)) << c.what;
        // The map behind the rows must follow the merge too, not only the two lists made from it.
        EXPECT_EQ(merged.source.keys(), changed.keys()) << c.what;
        EXPECT_EQ(merged.reordered, fill.reordered) << c.what;
    }
}
