// The call-log entity and its three models under QAbstractItemModelTester: the record
// map, the table's text sort, grouping by the last digits of a number with the group
// size, and the check flags.
#include "OvStagedProgramTest.h"
#include "OvVoiceRecordModel.h"
#include "OvVoiceRecordNumberModel.h"
#include "SmsModelTester.h"

namespace {

using smstest::ModelChecked;

// Fills the call entity and its models from lists built in memory and reads the results back
// through their own accessors. The model tests make their records with call(), load them in one go
// and compare whole rows or id lists, so order is checked along with content. Loading an empty
// list afterwards must leave no rows. Grouping also depends on a stored setting, which has to be
// in place before the model is filled.
class VoiceModelsTest : public ovtest::StagedProgramTest {};

// The id also sets the age: call(1) starts at 11:59:00 and call(2) at 11:58:00, so higher ids are
// older. The end stays five seconds after the start whatever the duration says. Without a name the
// number stands in for it.
OvVoiceEntity call(int id, const QString &number, CALL_RECORD_TYPE type = CALL_RECORD_DIALLED, quint64 seconds = 0,
                   const QString &name = {})
{
    OvVoiceEntity e(OvVoiceRecord(id, number, QDateTime(QDate(2026, 5, 1), QTime(12, 0)).addSecs(-60 * id),
                                  QDateTime(QDate(2026, 5, 1), QTime(12, 0, 5)).addSecs(-60 * id), seconds, type));
    e.setName(name.isEmpty() ? number : name);
    return e;
}

// Puts number and group size into one string per row, such as "0301234 x1", so a single comparison
// covers row order, shown number and count.
QStringList groups(const OvVoiceRecordNumberListModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << QStringLiteral("%1 x%2").arg(model.valueAt(r, OvVoiceKey::Number).toString())
                   .arg(model.valueAt(r, OvVoiceKey::Count).toInt());
    return out;
}

TEST_F(VoiceModelsTest, TheRecordMapHoldsEveryFieldUnderItsKey)
{
    const QVariantMap empty = OvVoiceEntity().toVoiceCallInfoMap();
    // The map returns its keys sorted as text, which equals numeric order only while they are
    // single digits: a key "10" would land between "1" and "2".
    EXPECT_EQ(empty.keys(), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(empty.value(OvVoiceKey::Count).toInt(), 1);
    EXPECT_TRUE(empty.value(OvVoiceKey::Name).toString().isEmpty());

    // 360065 s is 100 h (360000 s) plus 65 s, hence 100:01:05 below.
    OvVoiceEntity e = call(7, QStringLiteral("+4930123"), CALL_RECORD_RECEIVED, 360065, QStringLiteral("Ann"));
    e.setPortraitPath(QStringLiteral("p.png"));
    e.setTypeIconPath(QStringLiteral("i.png"));
    const QVariantMap map = e.toVoiceCallInfoMap();
    EXPECT_EQ(map.value(OvVoiceKey::Id).toInt(), 7);
    EXPECT_EQ(map.value(OvVoiceKey::Type).toInt(), 1);
    EXPECT_EQ(map.value(OvVoiceKey::Duration).toString(), QStringLiteral("100:01:05")) << "hours are not cut";
    EXPECT_EQ(map.value(OvVoiceKey::Name).toString(), QStringLiteral("Ann"));
    EXPECT_EQ(map.value(OvVoiceKey::Portrait).toString(), QStringLiteral("p.png"));
    EXPECT_EQ(map.value(OvVoiceKey::TypeIcon).toString(), QStringLiteral("i.png"));
}

TEST_F(VoiceModelsTest, TheTableSortsByColumnTextAndKeepsEqualRowsInOrder)
{
    OvVoiceRecordModel model;
    ModelChecked checked(&model);
    EXPECT_EQ(model.columnCount(), 5);
    model.setVoiceRecordEntityListData({call(1, "11", CALL_RECORD_DIALLED, 5, "Bo"), call(2, "22", CALL_RECORD_DIALLED, 100, "Al"),
                                        call(3, "33", CALL_RECORD_DIALLED, 20, "Bo")});
    // Reads the ids from the fifth column, so it only works before the header is cut to three
    // columns.
    auto ids = [&] {
        QList<int> out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.index(r, 4).data().toInt();
        return out;
    };
    // The cases share one model, so each starts from the order the last one left and they cannot
    // be rearranged. The descending case shows a stable sort: the two Bo rows stay 3, 1, where
    // merely reversing the ascending result would give 1, 3.
    struct Case {
        int column;
        Qt::SortOrder order;
        QList<int> ids;
    } cases[] = {
        {3, Qt::AscendingOrder, {2, 3, 1}},   // "100" < "20" < "5": durations sort as text
        {0, Qt::AscendingOrder, {2, 3, 1}},   // Al, then the two Bo rows in their previous order
        {0, Qt::DescendingOrder, {3, 1, 2}},
        {7, Qt::AscendingOrder, {3, 1, 2}},   // no such column: the order stays
    };
    for (const Case &c : cases) {
        model.sort(c.column, c.order);
        EXPECT_EQ(ids(), c.ids) << c.column;
    }
    EXPECT_FALSE(model.index(0, 0).data(71).isValid());
    EXPECT_EQ(model.index(0, 0).data(OvVoiceRecordModel::NumberRole).toString(), QStringLiteral("33"));
    model.setHeaderItemForChangeLanguage({"A", "B", "C"});
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("C"));
    model.setVoiceRecordEntityListData({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(VoiceModelsTest, NumbersGroupOnTheirLastDigits)
{
    const QList<OvVoiceEntity> calls = {
        call(1, "+4917012345678"), call(2, "017012345678"), call(3, ""), call(4, "0301234"),
        call(5, "301234"),         call(6, "12345678"),     call(7, "+4917012345678"),
    };
    // With width 8, calls 1, 2, 6 and 7 all end in 12345678 and form one row under the first one's
    // number, while 0301234 and 301234 are shorter than 8 and stay apart. With -1 whole numbers
    // are compared, so only 1 and 7 meet. The empty number never gets a row.
    struct Case {
        const char *width;
        QStringList rows;
    } cases[] = {
        {"8", {"+4917012345678 x4", "0301234 x1", "301234 x1"}},
        {"0", {}},
        {"-1", {"+4917012345678 x2", "017012345678 x1", "0301234 x1", "301234 x1", "12345678 x1"}},
        {"x", {}},
    };
    for (const Case &c : cases) {
        setConfig(QStringLiteral("PublicConfig"), QStringLiteral("PhoneNumMatchBit"), QString::fromLatin1(c.width));
        OvVoiceRecordNumberListModel model;
        ModelChecked checked(&model, ModelChecked::MapDisplay);
        model.setVoiceRecordNumberListData(calls);
        EXPECT_EQ(groups(model), c.rows) << c.width;
    }
    // The loop ended on "x", which yields no rows, so a usable width is needed again.
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("PhoneNumMatchBit"), QStringLiteral("8"));
    OvVoiceRecordNumberListModel model;
    model.setVoiceRecordNumberListData(calls);
    // Members need not be adjacent in the input; their ids keep the load order.
    EXPECT_EQ(model.recordIdsOfRow(0), (QVariantList{1, 2, 6, 7}));
    model.setVoiceRecordNumberListData({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(VoiceModelsTest, CheckFlagsAreBoolsAndEveryLoadClearsThem)
{
    OvVoiceRecordNumberViewModel model;
    ModelChecked checked(&model, ModelChecked::MapDisplay);
    model.setVoiceRecordNumberViewData({call(1, "11"), call(2, ""), call(3, "11")});
    ASSERT_EQ(model.rowCount(), 3) << "no grouping, empty numbers kept";
    const QModelIndex second = model.index(1, 0);
    EXPECT_EQ(model.data(second, Qt::CheckStateRole).typeId(), QMetaType::Bool);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(second, true, Qt::CheckStateRole));
    EXPECT_TRUE(model.data(second, Qt::CheckStateRole).toBool());
    EXPECT_TRUE(model.setData(second, false, Qt::EditRole)) << "other roles change nothing";
    EXPECT_TRUE(model.data(second, Qt::CheckStateRole).toBool());
    // Two signals for two calls, though only the first call altered the flag.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal).isValid());
    model.setVoiceRecordNumberViewData({call(1, "11")});
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::CheckStateRole).toBool());
}

} // namespace
