// USSD shortcuts and the call log.
#include "DbFixture.h"
#include "OvPhoneNumberMatch.h"
#include "OvUssdDbAccessor.h"
#include "OvUssdRecord.h"
#include "OvVoiceDbAccessor.h"
#include "OvVoiceRecord.h"

namespace {

using ovtest::DbTest;

// Stores USSD shortcuts and call records through their accessors and checks which rows each query
// and delete picks. The USSD test follows three rows, told apart by flags and group, down to an
// empty table. The call test queries five calls by type and number, then deletes in steps, each
// expected list building on the deletes before it. Matching by tail depends on a home network set
// through a static call, which the test sets before its queries and clears again.
TEST_F(DbTest, UssdRowsKindsAndGroups)
{
    OvUssdDbAccessor table(dbName());
    // A record nobody filled in has both flags set and group 0, so it counts with the user's own
    // rows in the deletes below.
    OvUssdRecord cleared;
    ASSERT_TRUE(table.InsertItem(cleared));
    EXPECT_EQ(cleared.getID(), 1);
    auto back = own<OvUssdRecord>(table.GetItem(1));
    EXPECT_TRUE(back->getEditStatus() && back->getDeleteStatus());
    EXPECT_EQ(back->getGroupId(), 0);
    EXPECT_EQ(back->getCodeName(), "");

    OvUssdRecord preset("Balance_Str", "*100", "", "#", "Operator's balance", false, false, 3);
    OvUssdRecord mine("It's mine", "", "*123#", "", "say 'hi'", true, true, 3);
    ASSERT_TRUE(table.InsertItem(preset) && table.InsertItem(mine));
    auto quoted = own<OvUssdRecord>(table.GetItem(3));
    EXPECT_EQ(quoted->getCodeName(), "It's mine");
    EXPECT_EQ(quoted->getCodeInfo(), "say 'hi'");
    mine.setCodeInfo("updated 'again'");
    EXPECT_TRUE(table.UpdateItem(3, mine));
    EXPECT_EQ(own<OvUssdRecord>(table.GetItem(3))->getCodeInfo(), "updated 'again'");
    // No row has ID 99. The update then changes nothing and still reports success.
    EXPECT_TRUE(table.UpdateItem(99, mine));
    EXPECT_EQ(raw("select EditStatus, DeleteStatus, GroupId from Ussd where ID=2").value(0),
              QStringList({"0", "0", "3"}));

    EXPECT_EQ(idsOf(table.loadItemsByGroupId(3)), QList<int>({2, 3}));
    EXPECT_TRUE(table.loadItemsByGroupId(4).isEmpty());
    // Takes row 2, whose edit and delete flags are both 0. Rows 1 and 3 have them set and wait for
    // the next delete.
    EXPECT_TRUE(table.DeleteDefaultUSSD());
    EXPECT_EQ(idsOf(table.LoadAllItem()), QList<int>({1, 3}));
    EXPECT_TRUE(table.DeleteUndefaultUSSD());
    EXPECT_TRUE(table.LoadAllItem().isEmpty());
    EXPECT_EQ(OvUssdDbAccessor::GetFieldName(9), "");
    EXPECT_EQ(OvUssdDbAccessor::GetFieldName(8), "GroupId");
}

using ovtest::At;

TEST_F(DbTest, CallLogByTypeAndNumber)
{
    OvVoiceDbAccessor calls(dbName());
    const struct {
        const char *number, *alert;
        CALL_RECORD_TYPE type;
    } rows[] = {
        {"13912345678", "2026-01-01 10:00:00", CALL_RECORD_MISSED},   // 1
        {"+8613912345678", "2026-01-01 11:00:00", CALL_RECORD_MISSED}, // 2
        {"13912345678", "2026-01-02 09:00:00", CALL_RECORD_DIALLED},  // 3
        {"555", "2026-01-01 12:00:00", CALL_RECORD_RECEIVED},         // 4
        {"1' or '1'='1", "2026-01-01 13:00:00", CALL_RECORD_RECEIVED}, // 5
    };
    for (const auto &r : rows) {
        // The duration is larger than 4294967295, so it would not survive a 32-bit field. Start is
        // five seconds after the alert, which keeps the two times distinguishable when read back.
        OvVoiceRecord call(-1, r.number, At(r.alert), At(r.alert).addSecs(5), 5000000000ull, r.type);
        ASSERT_TRUE(calls.InsertItem(call));
    }
    const struct {
        const char *name;
        std::function<QList<OvDbItemBase *>()> run;
        QList<int> ids;
    } cases[] = {
        {"all newest first", [&] { return calls.loadAllRecordItems(); }, {3, 5, 4, 2, 1}},
        {"missed", [&] { return calls.loadAllItemsByCallType(CALL_RECORD_MISSED); }, {2, 1}},
        {"whole number", [&] { return calls.loadRecordItemsByNumber("13912345678", NUMBER_MATCH_WHOLE); }, {3, 1}},
        // The same subscriber on a Chinese SIM, with or without the country code.
        {"same subscriber", [&] { return calls.loadRecordItemsByNumber("+8613912345678", NUMBER_MATCH_TAIL); }, {3, 2, 1}},
        {"same subscriber and type",
         [&] { return calls.loadItemsByNumberAndType("13912345678", CALL_RECORD_MISSED, NUMBER_MATCH_TAIL); },
         {2, 1}},
        {"only the last digits", [&] { return calls.loadRecordItemsByNumber("23912345678", NUMBER_MATCH_TAIL); }, {}},
        {"quote in number", [&] { return calls.loadRecordItemsByNumber("1' or '1'='1", NUMBER_MATCH_WHOLE); }, {5}},
    };
    // An IMSI starts with the country code, here 460 for China, so +86 and the bare number can be
    // taken for one subscriber. It must be set before the cases run.
    OvPhoneNumberMatch::setHomeFromImsi("460001234567890");
    for (const auto &c : cases)
        EXPECT_EQ(idsOf(c.run()), c.ids) << c.name;

    auto first = own<OvVoiceRecord>(calls.GetItem(1));
    EXPECT_EQ(first->getDuration(), 5000000000ull);
    EXPECT_EQ(first->getStartTime(), At("2026-01-01 10:00:05"));
    // A stored call is not changed afterwards: the update is refused.
    EXPECT_FALSE(calls.UpdateItem(1, *first));

    // No call has this type, so nothing goes, and the delete still succeeds.
    EXPECT_TRUE(calls.deleteAllItemsByCallType(CALL_RECORD_NONE));
    EXPECT_TRUE(calls.deleteItemsByNumberAndType("+8613912345678", CALL_RECORD_DIALLED, NUMBER_MATCH_TAIL));
    // Cleared again because the setting is static and would otherwise reach tests that run later
    // in the same process.
    OvPhoneNumberMatch::setHomeFromImsi({});
    EXPECT_EQ(idsOf(calls.loadAllRecordItems()), QList<int>({5, 4, 2, 1}));
    // The whole number matches row 1 but not row 2, which has the country code in front. Row 3
    // went with the dialled calls above.
    EXPECT_TRUE(calls.deleteRecordItemsByNumber("13912345678", NUMBER_MATCH_WHOLE));
    EXPECT_EQ(idsOf(calls.loadAllRecordItems()), QList<int>({5, 4, 2}));
    EXPECT_TRUE(calls.deleteAllItemsByCallType(CALL_RECORD_RECEIVED));
    EXPECT_EQ(idsOf(calls.loadAllRecordItems()), QList<int>({2}));

    const OvVoiceRecord fresh;
    EXPECT_EQ(fresh.getID(), -1);
    EXPECT_EQ(fresh.getCallType(), CALL_RECORD_NONE);
    EXPECT_FALSE(fresh.getAlertTime().isValid());
    EXPECT_EQ(OvVoiceDbAccessor::GetFieldName(6), "");
    EXPECT_TRUE(dbLog().isEmpty());
}

} // namespace
