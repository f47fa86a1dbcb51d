// The box tree, the box table, the message list and the template table, each under
// QAbstractItemModelTester through load, reload and translation.
#include "OvSmsBoxModel.h"
#include "OvSmsRecordListModel.h"
#include "OvSmsRecordModel.h"
#include "OvSmsTemplateModel.h"
#include "OvStagedProgramTest.h"
#include "SmsModelTester.h"

namespace {

using smstest::ModelChecked;

// Loads rows into four item models and reads them back through indexes, roles and headers, as a
// view would. In the model tests ModelChecked is created right after the model and before any
// load, so the tester sees the resets and changes that follow; declared later, it is also
// destroyed before the model. entity() and at() build the input, while idsOf() and treeTexts()
// flatten a model into a list for a single comparison.
class SmsModelsTest : public ovtest::StagedProgramTest {};

// The name stays unset, so getName() answers with the number until a test sets one. An invalid
// QDateTime is a valid argument and stands for a message without a time.
OvSmsEntity entity(int id, int kind, const QString &number, const QDateTime &time, const QString &content = {})
{
    OvSmsEntity e;
    e.setID(id);
    e.setExtendBoxType(SMS_EXTEND_TYPE(kind));
    e.setLocation(LOCATION_PC);
    e.setSmsNumber(number);
    e.setSmsTime(time);
    e.setContent(content);
    return e;
}

// A higher day is a newer message, and two calls with the same day give equal times, which the
// sort tests use for ties.
QDateTime at(int day, int hour = 12)
{
    return QDateTime(QDate(2021, 3, day), QTime(hour, 0));
}

// Reads the ID from the display data of column 7, so the order compared is the one a view gets
// from the model.
QList<int> idsOf(const OvSmsRecordModel &model)
{
    QList<int> ids;
    for (int r = 0; r < model.rowCount(); ++r)
        ids << model.index(r, 7).data().toInt();
    return ids;
}

// Lists each top node followed by its boxes as "text:ID", two levels deep. Node IDs are read
// through BoxIdRole and box IDs through GetNodeId(), so both ways to an ID are covered.
QStringList treeTexts(const OvSmsBoxModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex node = model.index(r, 0);
        out << node.data().toString() + QLatin1Char(':') + QString::number(node.data(OvSmsBoxModel::BoxIdRole).toInt());
        for (int c = 0; c < model.rowCount(node); ++c) {
            const QModelIndex box = model.index(c, 0, node);
            out << box.data().toString() + QLatin1Char(':') + QString::number(model.GetNodeId(box));
        }
    }
    return out;
}

TEST_F(SmsModelsTest, BoxTreeShowsThePcBoxesAndTheSimBoxesWhileLoaded)
{
    OvSmsBoxModel model;
    ModelChecked checked(&model);
    const QStringList pc = {"PC:1", "InBox:6", "OutBox:7", "DraftBox:8", "ReportBox:14", "DustbinBox:13", "ImportantBox:12"};
    EXPECT_EQ(treeTexts(model), pc);
    EXPECT_EQ(model.index(0, 0).data(Qt::UserRole + 1).toInt(), 1);
    // The row is only a place in the tree: row 4 under the PC node carries ID 13.
    EXPECT_EQ(model.index(4, 0, model.index(0, 0)).data(Qt::UserRole + 1).toInt(), 13);
    // The invalid index stands for the hidden root: it has the ID -1 but no text and no flags.
    EXPECT_EQ(model.GetNodeId(QModelIndex()), -1);
    EXPECT_EQ(model.data(QModelIndex(), Qt::UserRole + 1).toInt(), -1);
    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.RemoveSimBoxFromTree();
    EXPECT_EQ(resets.size(), 1) << "a reset even when there was nothing to remove";
    EXPECT_EQ(treeTexts(model), pc);

    model.AddSimBoxToTree();
    model.AddSimBoxToTree();
    const QStringList sim = {"SIM:0", "InBox:2", "OutBox:3", "DraftBox:4"};
    EXPECT_EQ(treeTexts(model), pc + sim)
        << "adding twice shows one SIM node";

    // The wordings go in by position, first the node and then its boxes in row order. Only the
    // texts change; the IDs stay, so a box can still be found after a change of language.
    model.AddPcBoxToTreeUpdateWording({"Computer", "In", "Out", "Drafts", "Reports", "Bin", "Starred"});
    model.AddSimBoxToTreeUpdateWording({"Card", "In", "Out", "Drafts"});
    EXPECT_EQ(treeTexts(model), (QStringList{"Computer:1", "In:6", "Out:7", "Drafts:8", "Reports:14", "Bin:13",
                                             "Starred:12", "Card:0", "In:2", "Out:3", "Drafts:4"}));
    model.RemoveSimBoxFromTree();
    model.AddSimBoxToTreeUpdateWording({"Card"});
    EXPECT_EQ(model.rowCount(), 1) << "no SIM node to rename";
}

TEST_F(SmsModelsTest, BoxTreeItemsInsertAndRemoveWithinRange)
{
    OvSmsBoxTreeItem root({QStringLiteral("r"), -1}, nullptr);
    // A position may run from 0 to the present child count. The root is still empty, so 1 would
    // leave a gap and only 0 is accepted.
    EXPECT_FALSE(root.insertChildren(-1, 1, 1));
    EXPECT_FALSE(root.insertChildren(1, 1, 1));
    ASSERT_TRUE(root.insertChildren(0, 3, 1));
    // ID 9 marks the last child, so it can be recognised once the two before it are gone.
    root.child(2)->setData(QStringLiteral("last"), 9);
    EXPECT_EQ(root.child(2)->childNumber(), 2);
    EXPECT_EQ(root.child(3), nullptr);
    // Two children from position 2 would need positions 2 and 3, but there are only 0 to 2. The
    // call is refused as a whole: child 2 is still there to become child 0 below.
    EXPECT_FALSE(root.removeChildren(2, 2));
    EXPECT_FALSE(root.removeChildren(-1, 1));
    EXPECT_TRUE(root.removeChildren(0, 2));
    EXPECT_EQ(root.child(0)->GetID(), 9);
    EXPECT_EQ(root.childNumber(), 0);
    root.ClearChildren();
    EXPECT_EQ(root.childCount(), 0);
}

TEST_F(SmsModelsTest, BoxTableLoadsNewestFirstAndSortsStably)
{
    OvSmsRecordModel model;
    ModelChecked checked(&model);
    EXPECT_EQ(model.columnCount(), 9);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model.data(QModelIndex(), OvSmsRecordModel::BoxRole).toInt(), 1) << "the PC root at first";

    // Rows 7 and 12 share a time and row 41 has none, so loading has to settle a tie and an empty
    // time. Kind 2 makes 12 and 40 unread; 17, which is 16 + 1, does not count as unread.
    QMap<int, OvSmsEntity> rows;
    rows.insert(12, entity(12, 2, "555", at(2), "b"));
    rows.insert(30, entity(30, 1, "444", at(3), "a"));
    rows.insert(7, entity(7, 1, "666", at(2), "c"));
    rows.insert(40, entity(40, 2, "333", at(1), "d"));
    rows.insert(41, entity(41, 17, "777", QDateTime(), "e"));
    rows[7].setName(QStringLiteral("Zoe"));
    model.SetSmsEntityData(rows, SMS_BOX_PC_INBOX);
    EXPECT_EQ(idsOf(model), (QList<int>{30, 7, 12, 40, 41})) << "newest first, equal times by ID, no time last";
    EXPECT_EQ(model.data(model.index(0, 0), OvSmsRecordModel::BoxRole).toInt(), SMS_BOX_PC_INBOX);
    // The map leads from the ID as text to the row number: in the order 30, 7, 12, 40, 41, ID 12
    // is in row 2 and ID 40 in row 3.
    QMap<QString, QVariant> unread = model.data(QModelIndex(), OvSmsRecordModel::UnreadMapRole).toMap();
    EXPECT_EQ(unread, (QMap<QString, QVariant>{{"12", 2}, {"40", 3}}));
    EXPECT_FALSE(model.index(3, 5).data().toString().isEmpty()) << "row 3 (ID 40) shows as unread";
    // Created after the load, so it records only what updateSmsUnreadStatus() emits.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.updateSmsUnreadStatus(40);
    EXPECT_EQ(model.data(QModelIndex(), OvSmsRecordModel::UnreadMapRole).toMap(), (QMap<QString, QVariant>{{"12", 2}}));
    EXPECT_EQ(idsOf(model).size(), 5) << "the rows stay";
    // regression: the status cell said "unread" after reading until the box was loaded again
    EXPECT_EQ(model.index(3, 5).data().toString(), QString());
    // Exactly one signal, for the status cell: without it a view would go on showing the old text
    // although the model has changed.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex(), model.index(3, 5));

    const std::pair<int, QList<int>> sorts[] = {
        {1, {40, 30, 12, 7, 41}},      // number as text
        {2, {40, 30, 12, 41, 7}},      // name: the number where there is none, "Zoe" last
        {3, {41, 40, 7, 12, 30}},      // time ascending: no time first, equal times keep their order
        {4, {30, 12, 7, 40, 41}},      // content
        {5, {30, 7, 41, 12, 40}},      // kind as text: "1" < "17" < "2"
    };
    for (const auto &[column, ids] : sorts) {
        // Loading again before each sort restores the newest-first order. The sort is stable, so
        // equal keys keep the order they start from: for column 5, rows 30 and 7 both have "1" and
        // stay in that order.
        model.SetSmsEntityData(rows, SMS_BOX_PC_INBOX);
        model.sort(column, Qt::AscendingOrder);
        EXPECT_EQ(idsOf(model), ids) << "column " << column;
    }
    // Starts from the kind order 30, 7, 41, 12, 40. The equal times of 7 and 12 keep their order
    // here too; turning an ascending result round would put 12 before 7.
    model.sort(3, Qt::DescendingOrder);
    EXPECT_EQ(idsOf(model), (QList<int>{30, 7, 12, 40, 41}));
    // The map holds row numbers, so it has to be rebuilt with each sort: in the kind order before
    // this one, 12 was in row 3 and 40 in row 4.
    EXPECT_EQ(model.data(QModelIndex(), OvSmsRecordModel::UnreadMapRole).toMap(),
              (QMap<QString, QVariant>{{"12", 2}, {"40", 3}}))
        << "the unread map follows the sorted rows";
    // These columns do not sort, not even the ID in column 7, which would give 7, 12, 30, 40, 41.
    // Column 9 lies past the last one and must be ignored as well.
    for (int column : {0, 6, 7, 8, 9}) {
        model.sort(column, Qt::AscendingOrder);
        EXPECT_EQ(idsOf(model), (QList<int>{30, 7, 12, 40, 41})) << "column " << column << " keeps the order";
    }

    // Rows the service keeps and hands over as they are (shared) are sorted in the page's
    // own copy: the service's rows keep their order and content.
    const QVector<OvSmsEntity> kept = rows.values();
    // QVector copies share their data until one side writes, so sorting must detach the model's
    // copy; kept still has the key order of the map afterwards.
    model.SetSmsEntityRows(kept, SMS_BOX_PC_INBOX);
    EXPECT_EQ(idsOf(model), (QList<int>{30, 7, 12, 40, 41}));
    QList<int> keptIds;
    for (const OvSmsEntity &row : kept)
        keptIds << row.getID();
    EXPECT_EQ(keptIds, (QList<int>{7, 12, 30, 40, 41}));
    EXPECT_EQ(kept.first().getName(), QStringLiteral("Zoe"));
    EXPECT_EQ(model.index(1, 2).data().toString(), QStringLiteral("Zoe")) << "the page's row holds it too";
}

TEST_F(SmsModelsTest, BoxTableCellsAndTranslatedTitles)
{
    OvSmsRecordModel model;
    ModelChecked checked(&model);
    QMap<int, OvSmsEntity> rows;
    // at(10 - i) makes each further row a day older, so newest first puts contents[i] in row i
    // under ID i + 1.
    const char *contents[] = {"1", "0", "x", "7", "1"};
    for (int i = 0; i < 5; ++i) {
        rows.insert(i + 1, entity(i + 1, i < 4 ? 64 : 2, "555", at(10 - i), QString::fromLatin1(contents[i])));
        rows[i + 1].setConcatTotalCount(3);
        rows[i + 1].setConcatReceivedCount(2);
        rows[i + 1].setPortraitPath(QStringLiteral("/p.png"));
    }
    model.SetSmsEntityData(rows, SMS_BOX_REPORT);
    // In report rows "1" and "0" become words, "x" is taken as not delivered and "7" is shown as
    // it is. The last row is an ordinary message of kind 2, whose own text "1" must not be
    // translated.
    const QStringList shown = {"Delivered", "Not delivered", "Not delivered", "7", "1"};
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(model.index(r, 4).data().toString(), shown.at(r)) << r;
    EXPECT_EQ(model.index(4, 5).data().toString(), QStringLiteral("Unread"));
    EXPECT_EQ(model.index(0, 5).data().toString(), QString());
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("/p.png"));
    EXPECT_EQ(model.index(0, 3).data().toDateTime(), at(10));
    EXPECT_EQ(model.index(0, 6).data().toInt(), 1);
    EXPECT_EQ(model.index(0, 8).data().toString(), QStringLiteral("2/3"));
    // Asked directly, because index(0, 9) would be invalid and never reach the column check.
    EXPECT_FALSE(model.getDisplayData(0, 9).isValid());
    EXPECT_FALSE(model.index(0, 1).data(Qt::ToolTipRole).isValid());

    // The number of titles sets the number of columns: these eight drop column 8, and the empty
    // ninth title appended below brings it back.
    QStringList titles = {"", "Nummer", "Name", "Zeit", "Inhalt", "Status", "Ort", "ID"};
    model.setHeaderDataForChangeLanguage(titles);
    EXPECT_EQ(model.columnCount(), 8);
    EXPECT_FALSE(model.index(0, 8).isValid());
    model.setHeaderDataForChangeLanguage(titles << "");
    EXPECT_EQ(model.columnCount(), 9);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nummer"));
    EXPECT_FALSE(model.headerData(1, Qt::Vertical).isValid());
}

TEST_F(SmsModelsTest, MessageListKeepsTheGivenOrder)
{
    OvSmsRecordListModel model;
    ModelChecked checked(&model, ModelChecked::MapDisplay);
    // The older message with the higher ID comes first, so sorting by time or by ID would show up
    // as a change.
    QList<OvSmsEntity> list = {entity(9, 1, "555", at(1)), entity(3, 2, "444", at(2))};
    list[0].setName(QStringLiteral("Ann"));
    model.setSmsEntityData(list);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 1);
    const QMap<QString, QVariant> first = model.index(0, 0).data().toMap();
    EXPECT_EQ(first.value("8").toInt(), 9);
    EXPECT_EQ(first.value("4").toString(), QStringLiteral("Ann"));
    EXPECT_EQ(model.index(1, 0).data().toMap().value("4").toString(), QString()) << "the stored name, empty";
    EXPECT_EQ(model.index(0, 0).data(Qt::UserRole).toString(), QString());
    EXPECT_FALSE(model.index(0, 0).data(Qt::UserRole + 1).isValid());

    // The map overload walks its keys in ascending order, so ID 3 now comes before 9, the reverse
    // of the list above.
    QMap<int, OvSmsEntity> byId = {{9, list[0]}, {3, list[1]}};
    model.setSmsEntityData(byId);
    EXPECT_EQ(model.index(0, 0).data().toMap().value("8").toInt(), 3) << "key order";
    QList<OvSmsEntity> none;
    model.setSmsEntityData(none);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(SmsModelsTest, TemplateTableTakesItsRowsInIdOrder)
{
    OvSmsTemplateModel model;
    ModelChecked checked(&model);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("NO."));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Content"));
    QMap<int, OvDbItemBase *> rows;
    // Inserted with the higher ID first; the QMap orders its keys, so ID 2 becomes row 0.
    for (int id : {5, 2}) {
        auto *t = new OvSmsTemplateRecord;
        t->setID(id);
        t->setContent(QStringLiteral("text %1").arg(id));
        rows.insert(id, t);
    }
    model.SetSmsTemplateData(rows);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toInt(), 2);
    EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("text 5"));
    EXPECT_FALSE(model.index(0, 1).data(Qt::EditRole).isValid());
    model.setHeaderDataForChangeLanguage({"Nr.", "Text"});
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr."));
    model.SetSmsTemplateData({});
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
