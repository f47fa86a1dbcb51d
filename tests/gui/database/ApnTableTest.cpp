// The APN profile table: every column round-trips, stored texts, flag reading,
// kinds of profiles, search by name, and the export texts.
#include "DbFixture.h"
#include "OvApnDbAccessor.h"
#include "OvApnRecord.h"

namespace {

using ovtest::DbTest;

// Sets the twenty columns besides the ID, which InsertItem fills in later. The quote marks and the
// "; --" in the user name and password would break or cut short a statement built by pasting texts
// together, so getting them back exact shows that values stay apart from the SQL.
OvApnRecord FullProfile(const QString &name)
{
    OvApnRecord apn;
    apn.setConfigName(name);
    apn.setDialNumber("*99#");
    apn.setUserName("user'x");
    apn.setPassword("p'w\"; --");
    apn.setAutoApn(false);
    apn.setApnAddress("internet.example");
    apn.setPdpType(PDP_Type_IPV4V6);
    apn.setAuthenticationMode(AuthType_NONE);
    apn.setDnsMode(false);
    apn.setPreferDns("10.0.0.1");
    apn.setAlterDns("10.0.0.2");
    apn.setPdpMode(false);
    apn.setPdpAddress("10.1.2.3");
    apn.setAbleEditFlag(false);
    apn.setAbleDeleteFlag(false);
    apn.setConnectType(2);
    apn.setEnableAuth(false);
    apn.setEnableUsrName(true);
    apn.setEnablePwd(true);
    apn.setAskUsrNameAndPwd(true);
    return apn;
}

// Compares every column but the ID, since a row need not carry the ID of the record it was written
// from; callers check IDs themselves. EXPECT instead of ASSERT lets one run report all differing
// columns.
void ExpectSameColumns(const OvApnRecord &a, const OvApnRecord &b)
{
    EXPECT_EQ(a.getConfigName(), b.getConfigName());
    EXPECT_EQ(a.getDialNumber(), b.getDialNumber());
    EXPECT_EQ(a.getUserName(), b.getUserName());
    EXPECT_EQ(a.getPassword(), b.getPassword());
    EXPECT_EQ(a.getAutoAPn(), b.getAutoAPn());
    EXPECT_EQ(a.getApnAddress(), b.getApnAddress());
    EXPECT_EQ(a.getPdpType(), b.getPdpType());
    EXPECT_EQ(a.getAuticationMode(), b.getAuticationMode());
    EXPECT_EQ(a.getDnsMode(), b.getDnsMode());
    EXPECT_EQ(a.gePreferDns(), b.gePreferDns());
    EXPECT_EQ(a.getAlterDns(), b.getAlterDns());
    EXPECT_EQ(a.getPdpMode(), b.getPdpMode());
    EXPECT_EQ(a.getPdpAddress(), b.getPdpAddress());
    EXPECT_EQ(a.getAbleEditFlag(), b.getAbleEditFlag());
    EXPECT_EQ(a.getAbleDeleteFlag(), b.getAbleDeleteFlag());
    EXPECT_EQ(a.getConnectType(), b.getConnectType());
    EXPECT_EQ(a.getEnableAuth(), b.getEnableAuth());
    EXPECT_EQ(a.getEnableUsrName(), b.getEnableUsrName());
    EXPECT_EQ(a.getEnablePwd(), b.getEnablePwd());
    EXPECT_EQ(a.getAskUsrNameAndPwd(), b.getAskUsrNameAndPwd());
}

TEST_F(DbTest, ApnRowRoundTripsAllColumnsAsSpecifiedText)
{
    OvApnDbAccessor table(dbName());
    OvApnRecord apn = FullProfile("Office");
    ASSERT_TRUE(table.InsertItem(apn));
    // InsertItem takes the record by reference and writes the new row's ID into it; the first row
    // gets 1.
    EXPECT_EQ(apn.getID(), 1);

    auto back = own<OvApnRecord>(table.GetItem(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getID(), 1);
    ExpectSameColumns(*back, apn);

    // Reading the row past the accessor catches a mistake that writing and reading share, such as
    // two swapped columns. Flags are kept as "0" and "1", and both enum columns hold their number,
    // here "3".
    const QStringList stored = raw("select * from Apn").value(0);
    EXPECT_EQ(stored, QStringList({"1", "Office", "*99#", "user'x", "p'w\"; --", "0", "internet.example", "3", "3",
                                   "0", "10.0.0.1", "10.0.0.2", "0", "10.1.2.3", "0", "0", "2", "0", "1", "1", "1"}));
    QStringList names;
    for (const QStringList &row : raw("select name from pragma_table_info('Apn')"))
        names << row.value(0);
    QStringList expected;
    // Field numbers 0 to 20 must follow the table's own column order, ID first. A column added,
    // dropped or moved on one side alone makes the two lists differ.
    for (int field = 0; field <= 20; ++field)
        expected << OvApnDbAccessor::GetFieldName(field);
    EXPECT_EQ(names, expected);
    // A field number outside the range gives an empty name, at either end.
    EXPECT_EQ(OvApnDbAccessor::GetFieldName(21), "");
    EXPECT_EQ(OvApnDbAccessor::GetFieldName(-1), "");
}

TEST_F(DbTest, ApnUpdateRewritesColumnsButNotTheID)
{
    OvApnDbAccessor table(dbName());
    OvApnRecord first;
    first.setConfigName("A");
    ASSERT_TRUE(table.InsertItem(first));
    OvApnRecord changed = FullProfile("B");
    // The ID argument picks the row. The record's own 99 must be ignored, so the row is still
    // found under 1 afterwards.
    changed.setID(99);
    ASSERT_TRUE(table.UpdateItem(1, changed));
    auto back = own<OvApnRecord>(table.GetItem(1));
    ASSERT_TRUE(back);
    ExpectSameColumns(*back, changed);

    // Updating an ID that has no row counts as success, and it must not insert one: the table
    // still holds a single row.
    EXPECT_TRUE(table.UpdateItem(42, first));
    EXPECT_EQ(raw("select count(*) from Apn").value(0).value(0), "1");
}

// Only "0", the empty text and "false" in any letter case read as false. "00" is true, so the text
// is not simply turned into a number and compared with zero.
TEST_F(DbTest, ApnFlagTextsReadByTheirTruth)
{
    OvApnDbAccessor table(dbName());
    OvApnRecord row;
    ASSERT_TRUE(table.InsertItem(row));
    const struct {
        const char *text;
        bool truth;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"false", false}, {"FaLsE", false},
                 {"true", true}, {"yes", true}, {"2", true}, {"00", true}};
    for (const auto &c : cases) {
        // Writes the text straight into the table, because setAbleEditFlag takes a bool and could
        // not produce values such as "FaLsE" or "yes".
        ASSERT_TRUE(table.ExecuteDML("update Apn set AbleEdit=?, Pap=?", {QString(c.text), QString("x")}));
        auto back = own<OvApnRecord>(table.GetItem(1));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getAbleEditFlag(), c.truth) << c.text;
        EXPECT_EQ(back->getPdpType(), PDP_Type_IP) << "non-number reads as 0";
    }
}

// Names must be stored and searched as plain values. Were the third one run as SQL, the table
// would be gone and the later inserts, searches and row count would fail.
TEST_F(DbTest, ApnNamesWithQuotesAndSqlTextAreJustText)
{
    OvApnDbAccessor table(dbName());
    const QStringList names = {"O'Brien", "x' or '1'='1", "a'); drop table Apn; --", "100% _net_"};
    for (const QString &name : names) {
        OvApnRecord row;
        row.setConfigName(name);
        ASSERT_TRUE(table.InsertItem(row)) << name.toStdString();
    }
    for (int i = 0; i < names.size(); ++i) {
        auto found = own<OvApnRecord>(table.SearchApnByName(names[i]));
        ASSERT_TRUE(found) << names[i].toStdString();
        // IDs count up from 1 in insertion order, so index i belongs to ID i + 1. A search that
        // let "x' or '1'='1" act as a condition would return row 1 instead of row 2.
        EXPECT_EQ(found->getID(), i + 1);
        EXPECT_EQ(found->getConfigName(), names[i]);
    }
    // Part of a name is not a match: "x" only begins the second name, and "100% _net" lacks the
    // last underscore of the fourth.
    EXPECT_FALSE(table.SearchApnByName("x"));
    EXPECT_FALSE(table.SearchApnByName("100% _net"));
    EXPECT_EQ(table.LoadAllItem().size(), names.size());
    qDeleteAll(table.LoadAllItem());
}

// Names may repeat, and the lowest ID wins. The rows are 1 "internet", 2 "Internet" and 3
// "Internet": ignoring case would give 1, taking the last match would give 3, so 2 proves both
// rules.
TEST_F(DbTest, ApnSearchIsExactAndFirstByID)
{
    OvApnDbAccessor table(dbName());
    for (const char *name : {"internet", "Internet", "Internet"}) {
        OvApnRecord row;
        row.setConfigName(name);
        ASSERT_TRUE(table.InsertItem(row));
    }
    auto found = own<OvApnRecord>(table.SearchApnByName("Internet"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getID(), 2);
    EXPECT_FALSE(table.SearchApnByName("INTERNET"));
}

TEST_F(DbTest, ApnDeleteByKind)
{
    // The delete flag alone decides the kind. DeleteDefaultApn removes rows 2 and 3, which have it
    // off, and DeleteUndefaultApn removes row 1. That row 3 is also locked against editing makes
    // no difference.
    const struct {
        bool removePresets;
        QList<int> left;
    } cases[] = {{true, {1}}, {false, {2, 3}}};
    for (const auto &c : cases) {
        OvApnDbAccessor table(dbName());
        table.DelAllItem();
        OvApnRecord user, preset, matched;
        preset.setAbleDeleteFlag(false);
        matched.setAbleDeleteFlag(false);
        matched.setAbleEditFlag(false);
        ASSERT_TRUE(table.InsertItem(user) && table.InsertItem(preset) && table.InsertItem(matched));
        // The expected lists name fixed IDs, so numbering has to start at 1 again after DelAllItem
        // in the second round.
        ASSERT_EQ(user.getID(), 1);
        EXPECT_TRUE(c.removePresets ? table.DeleteDefaultApn() : table.DeleteUndefaultApn());
        EXPECT_EQ(idsOf(table.LoadAllItem()), c.left);
    }
}

TEST_F(DbTest, ApnExportTextsLeaveThePasswordBlank)
{
    const OvApnRecord apn = FullProfile("Office");
    const QStringList items = apn.toStringList();
    // Sixteen of the 21 columns are exported. ID, PDP type, authentication mode and the edit and
    // delete flags are left out, while the password keeps its place as an empty text so that later
    // positions do not shift.
    ASSERT_EQ(items.size(), 16);
    EXPECT_EQ(items, QStringList({"Office", "*99#", "internet.example", "user'x", "", "0", "0", "10.0.0.1",
                                  "10.0.0.2", "0", "10.1.2.3", "2", "0", "1", "1", "1"}));
    EXPECT_EQ(OvApnRecord::getColumnNameList().size(), 16);
    EXPECT_EQ(OvApnRecord::getColumnNameList().at(11), "connectType");

    OvApnRecord read;
    // A list of 15 or 17 texts is refused before any field is written, which the still empty name
    // confirms.
    EXPECT_FALSE(read.fromStringList(items.mid(1)));
    EXPECT_FALSE(read.fromStringList(items + QStringList{"x"}));
    EXPECT_EQ(read.getConfigName(), "");
    ASSERT_TRUE(read.fromStringList(items));
    EXPECT_EQ(read.toStringList(), items);
    // Columns that are not exported keep the new record's defaults: the source had IPV4V6 and both
    // flags off, yet the copy has plain IP, both flags on and no ID.
    EXPECT_EQ(read.getPdpType(), PDP_Type_IP);
    EXPECT_EQ(read.getID(), -1);
    EXPECT_TRUE(read.getAbleEditFlag() && read.getAbleDeleteFlag());

    OvApnRecord cleared, again;
    ASSERT_TRUE(again.fromStringList(cleared.toStringList()));
    EXPECT_EQ(again.toStringList(), cleared.toStringList());
    // Imported flags are read as numbers, unlike those in the table: "7" is true, while "abc" and
    // " 0 " are false. A connect type that is no number becomes 0, and none of this makes the
    // import fail.
    EXPECT_TRUE(again.fromStringList({"n", "", "", "", "", "7", "abc", "", "", " 0 ", "", "x", "1", "0", "0", "0"}));
    EXPECT_TRUE(again.getAutoAPn());
    EXPECT_FALSE(again.getDnsMode());
    EXPECT_FALSE(again.getPdpMode());
    EXPECT_EQ(again.getConnectType(), 0);
}

TEST_F(DbTest, ApnLongConstructorDropsAutomaticAddresses)
{
    // A true flag ahead of the DNS pair or the PDP address means automatic, so the addresses
    // passed with it are dropped. The second record passes false in both places and keeps them.
    const OvApnRecord apn("n", "*99#", "apn", "u", "p", false, true, "1.1.1.1", "2.2.2.2", true, "3.3.3.3", true,
                          false, 2, true, false, false, false);
    EXPECT_EQ(apn.gePreferDns(), "");
    EXPECT_EQ(apn.getAlterDns(), "");
    EXPECT_EQ(apn.getPdpAddress(), "");
    EXPECT_EQ(apn.getPdpType(), PDP_Type_IP);
    EXPECT_EQ(apn.getAuticationMode(), AuthType_PAP);
    EXPECT_EQ(apn.getID(), -1);
    const OvApnRecord manual("n", "", "", "", "", true, false, "1.1.1.1", "2.2.2.2", false, "3.3.3.3", true, true,
                             1, true, false, false, false);
    EXPECT_EQ(manual.gePreferDns(), "1.1.1.1");
    EXPECT_EQ(manual.getPdpAddress(), "3.3.3.3");
}

} // namespace
