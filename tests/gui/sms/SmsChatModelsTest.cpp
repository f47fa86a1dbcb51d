// The conversation list and the conversation models under QAbstractItemModelTester:
// grouping by number and by group send, check marks, sorting and the conversation's
// own values.
#include "OvPhoneNumberMatch.h"
#include "OvSmsChatModel.h"
#include "OvSmsChatSessionModel.h"
#include "OvStagedProgramTest.h"
#include "SmsModelTester.h"

namespace {

using smstest::ModelChecked;

// Loads hand-made messages into the conversation list and into a single conversation, each with a
// model checker attached, and compares rows and roles with fixed expectations. OvSmsChatModel
// folds messages into one row per subscriber or group send when setSmsEntityData is called, and
// the unread messages are handed over before that load. OvSmsChatSessionModel keeps one row per
// message and answers for the whole conversation when asked with an invalid index. Settings are
// written before the model that should follow them is made.
class SmsChatModelsTest : public ovtest::StagedProgramTest {};

// Times count back from a fixed noon, so a larger minutesAgo is an older message: 3 gives 11:57.
// The group ID 0 stands for a message outside any group send, and the default status is sent, so
// failures have to be asked for.
OvSmsEntity msg(int id, const QString &number, int minutesAgo, uint groupId = 0, const QString &name = {},
                int kind = 1, SmsSendStatus status = SMS_SEND_SENT)
{
    OvSmsEntity e;
    e.setID(id);
    e.setSmsNumber(number);
    e.setName(name);
    e.setSmsTime(QDateTime(QDate(2021, 6, 1), QTime(12, 0)).addSecs(-60 * minutesAgo));
    e.setExtendBoxType(SMS_EXTEND_TYPE(kind));
    e.setLocation(LOCATION_PC);
    e.setSmsGroupSmsIdentification(groupId);
    e.setSmsSendStatus(status);
    e.setContent(QStringLiteral("text %1").arg(id));
    return e;
}

// Puts each row into one text such as "1 Ann (2)": the ID of its first message, the name shown and
// the number of messages. The display value is a map with digits as its keys, here "8", "4" and
// "2".
QStringList rowsOf(const OvSmsChatModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QMap<QString, QVariant> info = model.index(r, 0).data().toMap();
        out << QStringLiteral("%1 %2 (%3)").arg(info.value("8").toInt()).arg(info.value("4").toString()).arg(info.value("2").toInt());
    }
    return out;
}

// Regression: a message from another number that only shared the last eight digits of a
// conversation counted in that row but was shown in none. Numbers now group as the
// subscribers they reach, on a German SIM here.
TEST_F(SmsChatModelsTest, MessagesGroupBySubscriberAndGroupSend)
{
    OvPhoneNumberMatch::setHomeFromImsi(QStringLiteral("262011234567890"));
    // The home network is static state shared by all tests, so it is cleared on any way out;
    // otherwise later tests would group numbers as on a German SIM.
    struct HomeCleared {
        ~HomeCleared() { OvPhoneNumberMatch::setHomeFromImsi(QString()); }
    } cleared;
    OvSmsChatModel model;
    // Attached while the model is still empty, so that the first load is checked too.
    ModelChecked checked(&model, ModelChecked::MapDisplay);
    EXPECT_EQ(model.matchLength(), 8);
    // The same subscriber as Ann but written with a space and without the country code; the check
    // on role +33 below shows that this does not make her row unread.
    QList<OvSmsEntity> unread = {msg(99, "0151 23456789", 0)};
    model.setUnreadSmsEntityData(unread);
    // The ID is also the age in minutes, so newest first is the order 1 to 12.
    const QList<OvSmsEntity> all = {
        msg(1, "+4915123456789", 1, 0, "Ann"),
        msg(2, "015123456789", 2),                            // same last eight characters: Ann's row
        msg(3, "12345", 3),                                   // short numbers are their own key
        msg(4, "012345", 4),
        msg(5, "+111", 5, 5, "Ann", 3, SMS_SEND_FAILED),      // group send 5
        msg(6, "+222", 6, 5, "Bob", 3, SMS_SEND_FAILED),
        msg(7, "555", 7, 5, "", 3),
        msg(8, "", 8, 0, "", 4),                              // a draft without recipient
        msg(9, "+222", 9, 5, "Bob", 3),
        msg(10, "0712345678", 10),
        msg(11, "+306912345678", 11),                         // the same last eight digits, abroad
        msg(12, "+49 712 345678", 12),                        // 0712345678 written another way
    };
    model.setSmsEntityData(all, SmsInfo_Time, true);
    // The counts add up to the twelve messages: 2 + 1 + 1 + 4 + 1 + 2 + 1. The group send names
    // each recipient once, so Bob's two messages give one "Bob", and the recipient without a name
    // appears as its number, 555.
    EXPECT_EQ(rowsOf(model), (QStringList{"1 Ann (2)", "3 12345 (1)", "4 012345 (1)", "5 Ann,Bob,555 (4)", "8  (1)",
                                          "10 0712345678 (2)", "11 +306912345678 (1)"}));
    EXPECT_EQ(model.index(5, 0).data(OvSmsChatModel::IdListRole).toList(), (QVariantList{10, 12}));
    EXPECT_EQ(model.index(6, 0).data(OvSmsChatModel::IdListRole).toList(), (QVariantList{11}));
    EXPECT_EQ(model.index(0, 0).data(OvSmsChatModel::IdListRole).toList(), (QVariantList{1, 2}));
    // The group ID outweighs the number: 6 and 9 went to the same number but share this row with 5
    // and 7.
    EXPECT_EQ(model.index(3, 0).data(OvSmsChatModel::IdListRole).toList(), (QVariantList{5, 6, 7, 9}));
    // Messages 5 and 6 were made with the failed status, 7 and 9 with the default.
    EXPECT_EQ(model.index(3, 0).data(Qt::UserRole + 34).toInt(), 2) << "two failed sends";
    EXPECT_EQ(model.index(3, 0).data(Qt::UserRole + 31).toUInt(), 5u);
    EXPECT_EQ(model.index(4, 0).data(Qt::UserRole + 32).toList(), QVariantList()) << "no session for no number";
    EXPECT_EQ(model.index(4, 0).data(Qt::UserRole + 30).toString(), QString());
    // The row takes its number from its first message, not from the other spelling in message 2.
    EXPECT_EQ(model.index(0, 0).data(Qt::UserRole + 30).toString(), QStringLiteral("+4915123456789"));
    EXPECT_FALSE(model.index(0, 0).data(Qt::UserRole + 33).toBool()) << "unread looks at exact numbers";
    // There are seven rows, so row 7 gives an invalid index, which has to be answered with an
    // empty value.
    EXPECT_FALSE(model.getChatNumber(model.index(7, 0)).isValid());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::UserRole + 35).isValid());

    // Unread when any of its messages is: also one from the conversation's second number.
    unread = {msg(98, "12345", 0), msg(97, "015123456789", 0), msg(96, "+306912345678", 0)};
    model.setUnreadSmsEntityData(unread);
    // Loaded again with the same messages, as the rows take their unread state from the list set
    // just before.
    model.setSmsEntityData(all, SmsInfo_Time, true);
    // 98 marks the row of 12345, 97 Ann's row through her second spelling and 96 the last one. The
    // row of 0712345678 stays read although it ends in the same eight digits as 96.
    const QList<bool> unreadRows = {true, true, false, false, false, false, true};
    for (int r = 0; r < unreadRows.size(); ++r)
        EXPECT_EQ(model.index(r, 0).data(Qt::UserRole + 33).toBool(), unreadRows[r]) << r;
}

TEST_F(SmsChatModelsTest, MatchLengthAndSortingComeFromTheConfiguration)
{
    // The first two numbers share their last eight digits, and their names differ only in case, so
    // they test grouping and sorting at once.
    const QList<OvSmsEntity> all = {msg(1, "+4915123456789", 1, 0, "bob"), msg(2, "015123456789", 2, 0, "Bob"),
                                    msg(3, "777", 3, 0, "Al"), msg(4, "888", 0, 0, "Cy")};
    struct Case {
        // With 8 the first two numbers fall into one row. With 20, more digits than either has,
        // they stay apart, and 0 gives the same rows as 20.
        QString matchBits, needSort;
        // Names sort without regard to case, giving Al, bob, Bob, Cy. bob and Bob count as equal
        // and keep their order of input, also when descending.
        SmsInfo field;
        // For the time, descending means newest first: ages of 0, 1, 2 and 3 minutes give the IDs
        // 4, 1, 2, 3.
        bool descending;
        QStringList rows;
    } cases[] = {
        {"8", "0", SmsInfo_Name, false, {"1 bob (2)", "3 Al (1)", "4 Cy (1)"}},  // no sort: order of input
        {"20", "0", SmsInfo_Name, false, {"1 bob (1)", "2 Bob (1)", "3 Al (1)", "4 Cy (1)"}},
        {"0", "0", SmsInfo_Name, false, {"1 bob (1)", "2 Bob (1)", "3 Al (1)", "4 Cy (1)"}},
        {"20", "1", SmsInfo_Name, false, {"3 Al (1)", "1 bob (1)", "2 Bob (1)", "4 Cy (1)"}},
        {"20", "1", SmsInfo_Name, true, {"4 Cy (1)", "1 bob (1)", "2 Bob (1)", "3 Al (1)"}},
        {"20", "1", SmsInfo_Time, true, {"4 Cy (1)", "1 bob (1)", "2 Bob (1)", "3 Al (1)"}},
        {"20", "1", SmsInfo_Time, false, {"3 Al (1)", "2 Bob (1)", "1 bob (1)", "4 Cy (1)"}},
        {"20", "1", SmsInfo_Content, false, {"1 bob (1)", "2 Bob (1)", "3 Al (1)", "4 Cy (1)"}},
    };
    for (const Case &c : cases) {
        setConfig("PublicConfig", "PhoneNumMatchBit", c.matchBits);
        setConfig("PublicConfig", "SmsChatNeedSort", c.needSort);
        // A new model for each case, made after both settings are written.
        OvSmsChatModel model;
        ModelChecked checked(&model, ModelChecked::MapDisplay);
        model.setSmsEntityData(all, c.field, c.descending);
        EXPECT_EQ(rowsOf(model), c.rows) << c.matchBits.toStdString() << " " << c.needSort.toStdString();
    }
}

TEST_F(SmsChatModelsTest, ChatCheckMarksAndSingleSelect)
{
    // Runs the same steps twice: with "0" several rows can be checked, with "1" a new mark removes
    // the one before.
    for (const QString single : {"0", "1"}) {
        setConfig("PublicConfig", "SmsChatSingleSelect", single);
        OvSmsChatModel model;
        ModelChecked checked(&model, ModelChecked::MapDisplay);
        model.setSmsEntityData({msg(1, "111", 1), msg(2, "222", 2), msg(3, "333", 3)}, SmsInfo_Time, true);
        // Created after the load, so it counts only the writes that follow.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        EXPECT_TRUE(model.setData(model.index(0, 0), true, Qt::CheckStateRole));
        EXPECT_TRUE(model.setData(model.index(1, 0), true, Qt::CheckStateRole));
        EXPECT_EQ(model.index(0, 0).data(Qt::CheckStateRole).toBool(), single == "0");
        EXPECT_TRUE(model.index(1, 0).data(Qt::CheckStateRole).toBool());
        EXPECT_TRUE(model.setData(model.index(2, 0), QStringLiteral("x"), Qt::EditRole)) << "any role answers true";
        // One signal per write, also in single select, where checking the second row changes the
        // first as well.
        EXPECT_EQ(changed.size(), 3);
        // In single select a write to another role also clears the marks, although it sets none
        // itself.
        EXPECT_EQ(model.index(1, 0).data(Qt::CheckStateRole).toBool(), single == "0");
        model.resetChatCheckStatus();
        EXPECT_FALSE(model.index(1, 0).data(Qt::CheckStateRole).toBool());
        model.setData(model.index(0, 0), true, Qt::CheckStateRole);
        model.setSmsEntityData({msg(1, "111", 1)}, SmsInfo_Time, true);
        // The same message is loaded again and still loses its mark, unlike in the conversation
        // model, which can keep marks over a reload.
        EXPECT_FALSE(model.index(0, 0).data(Qt::CheckStateRole).toBool()) << "a load starts unchecked";
    }
}

TEST_F(SmsChatModelsTest, ConversationValuesComeFromRowsOrDrafts)
{
    OvSmsChatSessionModel model;
    ModelChecked checked(&model, ModelChecked::MapDisplay);
    // Without rows or drafts the number is an invalid value, while the name is an empty text and
    // the list of numbers has no entries.
    EXPECT_FALSE(model.data(QModelIndex(), Qt::UserRole + 10).isValid()) << "an empty conversation";
    EXPECT_EQ(model.data(QModelIndex(), Qt::UserRole + 11).toString(), QString());
    EXPECT_EQ(model.data(QModelIndex(), Qt::UserRole + 13).toStringList(), QStringList());

    // Rows come before drafts: with rows for 555 and a draft to 999 the number is 555, and a draft
    // is used only when there are no rows.
    struct Case {
        QList<OvSmsEntity> rows, drafts;
        // The number is that of the first row. A group send lists each name once, with the number
        // where there is no name, hence "Ann;B"; otherwise the first row decides, so 555 is shown
        // although the second row has the name Ann.
        QString number, name;
        uint groupId;
        // One entry per row with repeats kept, so A, B, A stays three entries long.
        QStringList numbers;
    } cases[] = {
        {{}, {msg(8, "555", 0, 0, "", 4)}, "555", "555", 0, {"555"}},
        {{}, {OvSmsEntity()}, "", "", 0, {""}},
        {{msg(1, "A", 3, 4, "Ann"), msg(2, "B", 2, 4), msg(3, "A", 1, 4, "Ann")}, {}, "A", "Ann;B", 4, {"A", "B", "A"}},
        {{msg(1, "555", 3), msg(2, "555", 2, 0, "Ann")}, {msg(8, "999", 0, 0, "", 4)}, "555", "555", 0, {"555", "555"}},
        {{msg(1, "555", 3, 0, "Ann")}, {}, "555", "Ann", 0, {"555"}},
    };
    for (Case &c : cases) {
        model.setSmsEntityData(c.rows, true);
        model.setDraftEntityData(c.drafts);
        EXPECT_EQ(model.rowCount(), c.rows.size());
        EXPECT_EQ(model.data(QModelIndex(), Qt::UserRole + 10).toString(), c.number);
        EXPECT_EQ(model.data(QModelIndex(), Qt::UserRole + 11).toString(), c.name);
        EXPECT_EQ(model.data(QModelIndex(), Qt::UserRole + 12).toUInt(), c.groupId);
        EXPECT_EQ(model.data(QModelIndex(), Qt::UserRole + 13).toStringList(), c.numbers);
    }
    // Continues with what the last case left in the model: one message with ID 1 and the name Ann.
    EXPECT_EQ(model.index(0, 0).data(Qt::UserRole + 14).toInt(), 1);
    EXPECT_EQ(model.index(0, 0).data().toMap().value("4").toString(), QStringLiteral("Ann"));
    // Row -1 gives an invalid index, so this has to answer like the next line, with -1 for no
    // message.
    EXPECT_EQ(model.data(model.index(-1, 0), Qt::UserRole + 14).toInt(), -1);
    EXPECT_EQ(model.data(QModelIndex(), Qt::UserRole + 14).toInt(), -1);
    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), Qt::CheckStateRole).isValid());
}

TEST_F(SmsChatModelsTest, ConversationMarksSurviveAReloadOfTheSameMessages)
{
    OvSmsChatSessionModel model;
    ModelChecked checked(&model, ModelChecked::MapDisplay);
    QList<OvSmsEntity> rows = {msg(5, "555", 3), msg(6, "555", 2), msg(7, "555", 1)};
    model.setSmsEntityData(rows, true);
    model.setData(model.index(0, 0), true, Qt::CheckStateRole);
    model.setData(model.index(2, 0), true, Qt::CheckStateRole);
    // Sets the show-detail flag of message 6, which is kept apart from the check marks.
    model.setData(model.index(1, 0), true, Qt::UserRole + 15);
    EXPECT_TRUE(model.index(1, 0).data(Qt::UserRole + 15).toBool());
    EXPECT_EQ(model.getSmsIdsInSession(), (QList<int>{5, 6, 7}));

    // Marks belong to message IDs, so the mark of a deleted message is taken out by its ID before
    // the reload.
    model.clearSmsCheckStateBySmsID(7); // 7 was deleted
    QList<OvSmsEntity> after = {msg(5, "555", 3), msg(6, "555", 2), msg(9, "555", 0)};
    // The false asks for the marks to be kept; the load with true further down drops them.
    model.setSmsEntityData(after, false);
    EXPECT_TRUE(model.index(0, 0).data(Qt::CheckStateRole).toBool()) << "5 stays checked";
    // Message 9 now sits in the row where the checked 7 was, so marks kept by row number would
    // show it as checked.
    EXPECT_FALSE(model.index(2, 0).data(Qt::CheckStateRole).toBool()) << "new rows start unchecked";
    EXPECT_FALSE(model.index(1, 0).data(Qt::UserRole + 15).toBool()) << "show-detail flags start over";

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(1, 0), 3, Qt::EditRole));
    EXPECT_EQ(changed.size(), 1) << "any role reports the change";
    model.setSmsEntityData(after, true);
    EXPECT_FALSE(model.index(0, 0).data(Qt::CheckStateRole).toBool());

    // Written before the second model is made, which is the one that has to select singly.
    setConfig("PublicConfig", "SmsChatSessionSingleSelect", "1");
    OvSmsChatSessionModel single;
    ModelChecked checkedSingle(&single, ModelChecked::MapDisplay);
    single.setSmsEntityData(rows, true);
    single.setData(single.index(0, 0), true, Qt::CheckStateRole);
    single.setData(single.index(1, 0), true, Qt::CheckStateRole);
    EXPECT_FALSE(single.index(0, 0).data(Qt::CheckStateRole).toBool());
    // Checking the second row took the mark from the first, so one mark is left for the
    // show-detail write below to clear.
    EXPECT_TRUE(single.index(1, 0).data(Qt::CheckStateRole).toBool());
    single.setData(single.index(2, 0), true, Qt::UserRole + 15);
    EXPECT_FALSE(single.index(1, 0).data(Qt::CheckStateRole).toBool()) << "a show-detail write clears the marks too";
}

} // namespace
