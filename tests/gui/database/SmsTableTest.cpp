// The SMS row and table: export fields, storing, long-message parts, start-up
// reset, group-send ids, and every chat, box, draft and unread query over one
// hand-made store.
#include "DbFixture.h"
#include "OvSmsDbAccessor.h"
#include "OvSmsRecord.h"

namespace {

using ovtest::At;
using ovtest::DbTest;

// Checks the SMS record by itself, then the accessor that stores it, comparing what the accessor
// returns with what plain SQL reads from the same table. SmsTest opens the accessor and stores
// rows through add(); SmsQueryTest builds on it with sixteen fixed rows whose IDs follow the order
// of insertion. The query expectations are lists of those IDs, so they check both which rows are
// picked and in what order. Several tests end by asking for an empty database log, so a logged
// failure counts even when the results look right.
TEST(SmsRecord, DefaultsAndExportFields)
{
    // One second of slack: a default time cut to whole seconds, say 10:00:00 for a clock at
    // 10:00:00.700, still lies after the bound of 09:59:59.700.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    OvSmsRecord sms;
    EXPECT_EQ(sms.getID(), -1);
    EXPECT_EQ(sms.getLocation(), LOCATION_NONE);
    EXPECT_EQ(sms.getSmsSendStatus(), SMS_SEND_FAILED);
    EXPECT_EQ(sms.getConcatTotalCount(), 1);
    EXPECT_EQ(sms.getConcatReceivedCount(), 1);
    EXPECT_TRUE(sms.getContent().isNull());
    EXPECT_GE(sms.getSmsTime(), before);

    sms.setComplexIndex("12");
    sms.setSmsNumber("+4412345");
    sms.setSmsTime(At("2024-02-29 23:59:59"));
    // Holds a real newline, a real tab and, at the end, a backslash followed by two letters n.
    // That last text already spells the export's newline escape, so the import below turns it into
    // a real newline.
    sms.setContent("line one\nline two\twith tab \\nn");
    sms.setExtendBoxType(SMS_EXTEND_TYPE(18));
    sms.setLocation(LOCATION_PC);
    // Above 2147483647, the largest signed 32-bit value. The export writes it in full, while the
    // import further down gives 0.
    sms.setApplicationPortAddress(3000000000u);
    sms.setSmsGroupSmsIdentification(7);
    const QStringList fields = sms.toStringList();
    // The ID is not exported: the table has sixteen columns and a line fifteen fields. That is why
    // an import leaves the ID of the receiving record alone.
    ASSERT_EQ(fields.size(), 15);
    ASSERT_EQ(OvSmsRecord::getColumnNameList().size(), 15);
    EXPECT_EQ(OvSmsRecord::getColumnNameList().at(9), "SentFailedFlag");
    // A TAB is escaped too, so the line keeps its fifteen fields.
    EXPECT_EQ(fields.at(3), "line one\\nnline two\\ttwith tab \\nn");
    EXPECT_EQ(fields.at(13), "3000000000");

    OvSmsRecord back;
    back.setID(5);
    // The field count must match exactly: mid(1) leaves fourteen fields and the next line offers
    // sixteen. Both are refused, and the ID set before stays.
    EXPECT_FALSE(back.fromStringList(fields.mid(1)));
    EXPECT_FALSE(back.fromStringList(fields + QStringList{"x"}));
    EXPECT_EQ(back.getID(), 5);
    ASSERT_TRUE(back.fromStringList(fields));
    EXPECT_EQ(back.getContent(), "line one\nline two\twith tab \n");
    EXPECT_EQ(back.getSmsTime(), At("2024-02-29 23:59:59"));
    EXPECT_EQ(back.getExtendBoxType(), 18);
    EXPECT_EQ(back.getApplicationPortAddress(), 0u) << "beyond the signed range reads as 0";
    EXPECT_EQ(back.getSmsGroupSmsIdentification(), 7u);
    EXPECT_EQ(back.getID(), 5);
    QStringList bad = fields;
    // Field 4 is the box type. A number that cannot be read becomes 0 and does not make the import
    // refuse the whole line.
    bad[4] = "abc";
    ASSERT_TRUE(back.fromStringList(bad));
    EXPECT_EQ(back.getExtendBoxType(), 0);
}

// Gives each test an accessor on its own table, created before the test body runs, so that raw SQL
// can use the table at once.
class SmsTest : public DbTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls just the overriding SetUp(), so the base one has to be called here,
        // before the accessor asks for the database name.
        DbTest::SetUp();
        sms = std::make_unique<OvSmsDbAccessor>(dbName());
        // Its first use makes the table and its indexes, which the tests read beside it.
        ASSERT_TRUE(sms->CheckTableExist());
    }
    // Stores one row and returns the ID that InsertItem() wrote into the record. Box and location
    // are plain ints so that combined box values such as 18 or 36 can be given. The check inside
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    int add(const QString &number, const char *time, int box, int location, unsigned group = 0,
            const QString &content = "text")
    {
        OvSmsRecord r;
        r.setSmsNumber(number);
        r.setSmsTime(At(time));
        r.setExtendBoxType(SMS_EXTEND_TYPE(box));
        r.setLocation(LOCATION_TYPE(location));
        r.setSmsGroupSmsIdentification(group);
        r.setContent(content);
        EXPECT_TRUE(sms->InsertItem(r));
        return r.getID();
    }
    std::unique_ptr<OvSmsDbAccessor> sms;
};

TEST_F(SmsTest, TableIndexAndRowRoundTrip)
{
    QStringList columns;
    for (const QStringList &row : raw("select name from pragma_table_info('Sms')"))
        columns << row.value(0);
    // These are the ID and the fifteen exported fields. Their order counts as well: GetFieldName()
    // goes by position, and another test inserts values without naming the columns.
    ASSERT_EQ(columns.size(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(columns[i], OvSmsDbAccessor::GetFieldName(i));
    // Positions run from 0 to 15; one past the end gives an empty name.
    EXPECT_EQ(OvSmsDbAccessor::GetFieldName(16), "");
    EXPECT_FALSE(raw("select name from sqlite_master where name='IndexSmsTime'").isEmpty());
    OvSmsDbAccessor second(dbName());
    EXPECT_TRUE(second.CheckTableExist()); // a second accessor finds them, making none again

    OvSmsRecord r;
    // This text would end a quoted SQL string early, and the %1 and %2 below would be replaced by
    // QString::arg(). All of it must come back as plain text.
    r.setComplexIndex("3'; drop table Sms; --");
    r.setSmsNumber("O'Brien %1 %2");
    r.setSmsTime(At("2026-12-13 10:11:12"));
    r.setContent("It's 100% fine %1");
    r.setExtendBoxType(SMS_EXTEND_UNREAD);
    r.setLocation(LOCATION_PC);
    r.setConcatRefIndex(9);
    r.setConcatTotalCount(3);
    r.setConcatReceivedCount(2);
    r.setSmsSendStatus(SMS_SEND_SENT);
    r.setReservedDataForSdk("sdk'data");
    r.setReplaceType(4000000000u);
    r.setBasicLanguage(SmsNationalLanguage(2));
    r.setApplicationPortAddress(5);
    r.setSmsGroupSmsIdentification(11);
    ASSERT_TRUE(sms->InsertItem(r));
    EXPECT_EQ(r.getID(), 1);
    auto back = own<OvSmsRecord>(sms->GetItem(1));
    ASSERT_TRUE(back);
    // The export lists compare fifteen columns at once. The ID is not in them, but GetItem(1) has
    // already found the row by it.
    EXPECT_EQ(back->toStringList(), r.toStringList());
    // Year first and zero-padded, the stored text sorts in the order of time, which ordering by
    // SmsTime relies on.
    EXPECT_EQ(raw("select SmsTime from Sms").value(0).value(0), "2026-12-13 10:11:12");

    r.setContent("changed");
    // The row to change comes from the first argument of UpdateItem(). The 42 in the record
    // neither redirects the update nor replaces the ID of row 1.
    r.setID(42);
    ASSERT_TRUE(sms->UpdateItem(1, r));
    EXPECT_EQ(own<OvSmsRecord>(sms->GetItem(1))->getContent(), "changed");
    EXPECT_TRUE(dbLog().isEmpty());
}

// The long lists read their rows straight from SQLite, every other read through a
// record: both must give the same row for any stored text, odd ones included.
TEST_F(SmsTest, ListRowsReadAsRecordsAre)
{
    const struct {
        const char *name;
        QStringList columns; // ComplexIndex .. SmsGroupSmsIdentification, as stored
    } cases[] = {
        {"plain", {"3", "+4912345", "2026-12-13 10:11:12", "hello", "1", "1", "9", "3", "2", "1", "sdk", "4000000000",
                   "2", "5", "11"}},
        {"spaces and signs", {" 7 ", " +49 1", "2026-12-13 10:11:12", "  ", " 2 ", "1", "+4", "-1", " 3", "1\t", "",
                              " 12 ", "-2", "+5", " 6 "}},
        {"unreadable numbers", {"x", "555", "not a time", "", "2", "1", "abc", "99999999999", "1.5", "", "",
                                "-7", "0x10", "18446744073709551616", "3e2"}},
        {"text beyond ASCII", {"\u00a09", "\u0661\u0662", "2026-02-30 25:00:00", "Gr\u00fc\u00dfe \u4f60\u597d \U0001F600",
                               "\u00a02\u00a0", "1", "\uff14", "\u00a03", "1", "0", "\u00e9t\u00e9", "\u20014",
                               "1", "2", "\u00a05"}},
    };
    // IDs count from 1 in step with the cases, so the case of a row is found again at index ID
    // minus 1.
    int id = 0;
    for (const auto &c : cases) {
        ++id;
        QString values;
        for (const QString &column : c.columns)
            values += ", '" + OvDbSqliteBase::ReplaceSpecialChar(column) + "'";
        // Written past InsertItem(), because a record could not carry such texts: "1.5" in the
        // received count, for example, would have to be an int first.
        raw(QString("insert into Sms values (%1%2)").arg(id).arg(values));
    }
    // A NULL in every text column but the ID, as an older program may have left.
    raw("insert into Sms (ID, Location, ExtendBoxType) values (9, '1', '1')");

    QList<OvDbItemBase *> listed = sms->loadAllChatSms();
    // Four cases and the row of NULLs make five. Each row has location 1, so the chat list's own
    // filter drops none of them.
    ASSERT_EQ(listed.size(), int(std::size(cases)) + 1);
    for (OvDbItemBase *item : listed) {
        auto fromList = own<OvSmsRecord>(item);
        auto fromRecord = own<OvSmsRecord>(sms->GetItem(fromList->getID()));
        ASSERT_TRUE(fromRecord) << fromList->getID();
        // The row of NULLs has ID 9, which lies beyond the four cases, so it gets a fixed name in
        // place of an index past the end of the array.
        const char *name = fromList->getID() <= int(std::size(cases)) ? cases[fromList->getID() - 1].name : "NULLs";
        EXPECT_EQ(fromList->toStringList(), fromRecord->toStringList()) << name;
        EXPECT_EQ(fromList->getSmsTime(), fromRecord->getSmsTime()) << name;
        // Checked separately because Qt treats a null and an empty QString as equal, so the list
        // comparison cannot tell them apart.
        EXPECT_EQ(fromList->getContent().isNull(), fromRecord->getContent().isNull()) << name;
    }
    auto plain = own<OvSmsRecord>(sms->GetItem(1));
    EXPECT_EQ(plain->getReplaceType(), 4000000000u);
    EXPECT_EQ(plain->getSmsTime(), At("2026-12-13 10:11:12"));
    // The loop shows just that both ways of reading agree; these values show what they agree on. "
    // 2 " reads as 2, "+4" as 4 and " 6 " as 6.
    auto spaced = own<OvSmsRecord>(sms->GetItem(2));
    EXPECT_EQ(spaced->getExtendBoxType(), 2);
    EXPECT_EQ(spaced->getConcatRefIndex(), 4);
    EXPECT_EQ(spaced->getSmsGroupSmsIdentification(), 6u);
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
}

// An incomplete long message is held as one row, and a newer arrival of the same message takes its
// place. Index, number, part total and box all vary here to show which rows count as the same
// message.
TEST_F(SmsTest, LongMessagePartsAreReplacedByTheNewerArrival)
{
    // Plays one arrival: the older row is removed first and the new one stored after it, so the
    // removal cannot meet the new row. Messages with a total of 1 skip the removal.
    const auto arrive = [&](const char *index, const char *number, int total, int held, int box,
                            bool dispose = true) {
        OvSmsRecord part;
        part.setComplexIndex(index);
        part.setSmsNumber(number);
        part.setConcatTotalCount(total);
        part.setConcatReceivedCount(held);
        part.setExtendBoxType(SMS_EXTEND_TYPE(box));
        part.setLocation(LOCATION_PC);
        if (dispose && total > 1)
            sms->disposeConcatSms(part);
        EXPECT_TRUE(sms->InsertItem(part));
        return part.getID();
    };
    arrive("7", "555", 3, 1, 2);
    const int sent = arrive("7", "555", 3, 1, 3);   // outgoing row of the same index
    const int other = arrive("7", "555", 2, 1, 2);  // another message: two parts
    // A received part flagged important since: a received arrival does not match it.
    const int flagged = arrive("7", "555", 3, 1, 2 + 0x10, false);
    // Two of three parts held: this takes the place of the first row, which held one. The next
    // call, holding three of three, takes the place of this one, so neither earlier row is in the
    // final list.
    arrive("7", "555", 3, 2, 2);
    const int complete = arrive("7", "555", 3, 3, 2);
    const int later = arrive("7", "555", 3, 1, 1);  // a complete row is never removed
    EXPECT_EQ(idsOf(sms->LoadAllItem()), QList<int>({sent, other, flagged, complete, later}));
}

TEST_F(SmsTest, StartUpResetSearchAndGroupSendIDs)
{
    // With no rows in the table the first group-send ID is 1.
    EXPECT_EQ(sms->getUniqueSmsGroupID(), 1);
    // Rows 1 to 4 get the send states 0, 1, 2 and 0. After the reset the two zeros read 2, and the
    // states 1 and 2 are unchanged.
    for (int status : {0, 1, 2, 0}) {
        OvSmsRecord r;
        r.setSmsSendStatus(SmsSendStatus(status));
        r.setComplexIndex(status == 1 ? "Ab_1" : "x");
        r.setSmsGroupSmsIdentification(status == 1 ? 9 : (status == 2 ? 10 : 0));
        ASSERT_TRUE(sms->InsertItem(r));
    }
    EXPECT_TRUE(sms->updateAllSmsFromSendingToSentFailed());
    QStringList statuses;
    for (const QStringList &row : raw("select SentStatus from Sms order by ID"))
        statuses << row.value(0);
    EXPECT_EQ(statuses, QStringList({"2", "1", "2", "2"}));
    // The highest group ID in use is 10, so the next is 11. The pair 9 and 10 matters: compared as
    // text, "9" would be the greater and the answer would be 10, already taken.
    EXPECT_EQ(sms->getUniqueSmsGroupID(), 11);
    // The search goes by ComplexIndex and ignores letter case: "ab_1" finds the "Ab_1" of row 2.
    // An empty search text finds nothing, not every row.
    EXPECT_EQ(idsOf(sms->searchSmsInDb("ab_1")), QList<int>({2}));
    EXPECT_TRUE(sms->searchSmsInDb("").isEmpty());
    EXPECT_TRUE(sms->searchSmsInDb("1' or '1'='1").isEmpty());
}

// One store for every query: numbers A (8 digits) and A behind a country prefix,
// a group send 7, drafts, reports, SIM rows and a third store.
class SmsQueryTest : public SmsTest {
protected:
    // The expected lists below name these rows by ID, so a new row belongs at the end. Rows 4 and
    // 11 carry earlier times than their neighbours, which makes order by time differ from order by
    // ID.
    void SetUp() override
    {
        SmsTest::SetUp();
        add(kA, "2026-01-01 10:00:00", 1, 1);              // 1 read, PC
        add(kA, "2026-01-01 11:00:00", 2, 1);              // 2 unread, PC
        add(kPrefixedA, "2026-01-01 12:00:00", 3, 1);      // 3 sent, PC, prefixed number
        add(kA, "2026-01-01 09:00:00", 4, 1);              // 4 draft
        // 20 is the draft value 4 plus 16 for important. In the same way 18 is unread 2 plus 16,
        // and 36 is draft 4 plus 32 for the dustbin.
        add(kA, "2026-01-01 13:00:00", 20, 1);             // 5 important draft
        add(kA, "2026-01-01 14:00:00", 64, 1);             // 6 status report
        add(kA, "2026-01-01 15:00:00", 2, 0);              // 7 unread on the SIM
        add(kA, "2026-01-01 16:00:00", 3, 1, 7);           // 8 group send 7
        add("99999999", "2026-01-01 16:00:00", 3, 1, 7);   // 9 group send 7
        add("99999999", "2026-01-01 17:00:00", 4, 1, 7);   // 10 group draft
        add("99999999", "2026-01-01 08:00:00", 36, 1, 7);  // 11 older group draft (dustbin)
        add("99999999", "2026-01-01 18:00:00", 64, 1, 7);  // 12 group report
        add(kA, "2026-01-01 19:00:00", 18, 1);             // 13 important unread
        add("555", "2026-01-01 20:00:00", 2, 2);           // 14 unread, third store
        add("555", "2026-01-01 21:00:00", 3, 1, 10);       // 15 group send 10
        add("O'Brien", "2026-01-02 09:00:00", 1, 1, 0, "it's me"); // 16
    }
    // Both numbers are initialised when the fixture is constructed, so SetUp() can use them. The
    // second ends in the eight digits of the first, which is what the tail match looks for.
    const QString kA = "12345678";
    const QString kPrefixedA = "+4912345678";
};

// Runs the list queries over the sixteen rows. A number's session leaves out its drafts 4 and 5,
// report 6, SIM row 7 and group send 8; the tail match adds row 3, the same number behind a
// prefix.
TEST_F(SmsQueryTest, ListQueries)
{
    const auto whole = NUMBER_MATCH_WHOLE;
    const auto tail = NUMBER_MATCH_TAIL;
    // The order is part of each expectation. In the list of all chats, rows 8 and 9 share a time
    // and the later row comes first, while reports 6 and 12 and SIM row 7 are missing. The unread
    // lists take the plain value 2, so the important row 13 is not in them.
    const struct {
        const char *name;
        std::function<QList<OvDbItemBase *>()> run;
        QList<int> ids;
    } cases[] = {
        {"group session", [&] { return sms->LoadChatSessionByGroupId(7); }, {8, 9, 12}},
        {"group drafts newest first", [&] { return sms->getDraftForChatSessionByGroupId(7); }, {10, 11}},
        {"number session whole", [&] { return sms->LoadChatSessionByNumber(kA, whole); }, {1, 2, 13}},
        {"number session tail", [&] { return sms->LoadChatSessionByNumber(kA, tail); }, {1, 2, 3, 13}},
        {"number with a quote", [&] { return sms->LoadChatSessionByNumber("O'Brien", whole); }, {16}},
        {"SQL text as number", [&] { return sms->LoadChatSessionByNumber("1' or '1'='1", whole); }, {}},
        {"all chats", [&] { return sms->loadAllChatSms(); }, {16, 15, 14, 13, 10, 9, 8, 5, 3, 2, 1, 4, 11}},
        {"group sends", [&] { return sms->loadMultiChaterSms(); }, {15, 12, 10, 9, 8, 11}},
        {"SIM list", [&] { return sms->loadAllSmsSimList(); }, {7}},
        {"unread SIM and PC", [&] { return sms->getUnreadSms(); }, {2, 7}},
        {"unread PC", [&] { return sms->getUnreadMeSms(); }, {2}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(idsOf(c.run()), c.ids) << c.name;
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
}

TEST_F(SmsQueryTest, CountsBoxesDraftAndLatest)
{
    EXPECT_EQ(sms->getPcDraftSmsCount(), 2); // 4 and 10; 20 and 36 are not counted
    EXPECT_EQ(sms->getUnreadSmsCount(), 4);  // 2, 7, 13, 14
    // Rows 2 and 13. Row 7 is the one on the SIM, and row 14 in the third store brings the total
    // above to 4.
    EXPECT_EQ(sms->getUnreadSmsCountByLocation(LOCATION_PC), 2);
    EXPECT_EQ(sms->getUnreadSmsCountByLocation(LOCATION_SIM), 1);
    EXPECT_TRUE(sms->isExistUnreadSms());

    EXPECT_EQ(idsOf(sms->loadSmsItemFromBox({SMS_EXTEND_UNREAD, SMS_EXTEND_TYPE(18)}, LOCATION_PC)),
              QList<int>({2, 13}));
    EXPECT_EQ(idsOf(sms->loadSmsItemFromBox({SMS_EXTEND_UNREAD, SMS_EXTEND_TYPE(18)})), QList<int>({2, 7, 13, 14}));
    // No boxes means no rows, not a query without a box condition.
    EXPECT_TRUE(sms->loadSmsItemFromBox({}, LOCATION_PC).isEmpty());
    const OvDbCondition in = OvSmsDbAccessor::buildSubSqlForIn({SMS_EXTEND_UNREAD, SMS_EXTEND_TYPE(18)});
    // One placeholder for each box, with the values bound as text like the stored columns.
    EXPECT_EQ(in.sql, "(?,?)");
    EXPECT_EQ(in.values, QVariantList({"2", "18"}));
    EXPECT_EQ(OvSmsDbAccessor::buildSubSqlForIn({}).sql, "()");

    auto draft = own<OvSmsRecord>(sms->getDraftForChatSessionByNumber(kA, NUMBER_MATCH_TAIL));
    ASSERT_TRUE(draft);
    // Drafts 4 at 09:00 and 5 at 13:00 both belong to the number; the newest is returned,
    // important or not.
    EXPECT_EQ(draft->getID(), 5);
    EXPECT_FALSE(sms->getDraftForChatSessionByNumber("99999999", NUMBER_MATCH_WHOLE)) << "group drafts are not";

    const QMap<QString, QString> latest = sms->getLastSmsInfoByNumber(kA);
    EXPECT_EQ(latest.keys(), QStringList({"2026-01-01 19:00:00"}));
    // The look-up wants the whole number, so the last six digits of kA find nothing.
    EXPECT_TRUE(sms->getLastSmsInfoByNumber("345678").isEmpty());
    EXPECT_EQ(sms->getLastSmsInfoByNumber("O'Brien").value("2026-01-02 09:00:00"), "it's me");
}

// The newest message of every number from one query agrees with the per-number
// look-up, including a tie in time (the later row wins).
TEST_F(SmsQueryTest, LatestMessageOfAllNumbersAtOnce)
{
    add("777", "2026-01-03 10:00:00", 1, 1, 0, "first");
    add("777", "2026-01-03 10:00:00", 1, 1, 0, "second");
    const auto all = sms->getLastSmsInfoOfAllNumbers();
    const QStringList numbers{kA, kPrefixedA, "99999999", "555", "O'Brien", "777"};
    // Equal sizes show that each number appears once, and that kA and its prefixed form stay
    // separate entries.
    EXPECT_EQ(all.size(), numbers.size());
    for (const QString &number : numbers) {
        const QMap<QString, QString> one = sms->getLastSmsInfoByNumber(number);
        ASSERT_EQ(one.size(), 1) << number.toStdString();
        EXPECT_EQ(all.value(number), qMakePair(one.firstKey(), one.first())) << number.toStdString();
    }
    EXPECT_EQ(all.value("777").second, "second");

    // The same for chosen numbers only: a number without messages is left out, and a
    // list longer than one statement's part (500) is asked in parts.
    QStringList chosen{"777", "O'Brien", "no messages"};
    // With these the list has 604 numbers. kA goes in last, beyond the first 500, so finding it
    // shows that the second part was asked and merged as well.
    for (int i = 0; i < 600; ++i)
        chosen << QStringLiteral("+4900%1").arg(i);
    chosen << kA;
    const auto some = sms->getLastSmsInfoOfNumbers(chosen);
    EXPECT_EQ(some.size(), 3);
    for (const QString &number : {QStringLiteral("777"), QStringLiteral("O'Brien"), QString(kA)})
        EXPECT_EQ(some.value(number), all.value(number)) << number.toStdString();
}

// The deletes build on each other, so their order matters: each list of IDs shows what all steps
// up to that point have left.
TEST_F(SmsQueryTest, Deletes)
{
    EXPECT_TRUE(sms->deleteChatSessionDraftByNumber(kA, NUMBER_MATCH_WHOLE));
    EXPECT_EQ(sms->getPcDraftSmsCount(), 1);
    EXPECT_TRUE(sms->deleteChatSessionByNumber(kA, NUMBER_MATCH_TAIL));
    // Both deletes together took rows 1 to 6 and 13, with row 3 found by its tail. SIM row 7 and
    // group send 8 have the same number but are no part of its session.
    EXPECT_EQ(idsOf(sms->LoadAllItem()), QList<int>({7, 8, 9, 10, 11, 12, 14, 15, 16}));
    EXPECT_TRUE(sms->deleteChatSessionDraftByGroupId(7));
    EXPECT_EQ(idsOf(sms->getDraftForChatSessionByGroupId(7)), QList<int>());
    EXPECT_TRUE(sms->deleteChatSessionByGroupId(7));
    // A delete that matches no row still succeeds.
    EXPECT_TRUE(sms->deleteChatSessionByNumber("nobody", NUMBER_MATCH_WHOLE));
    EXPECT_TRUE(sms->deleteSmsItemFromBox(SMS_EXTEND_STATUS_REPORT));
    EXPECT_TRUE(sms->deleteAllItemInLocation(LOCATION_SIM));
    // Row 15 is a group send too, but of group 10, so deleting group 7 leaves it.
    EXPECT_EQ(idsOf(sms->LoadAllItem()), QList<int>({14, 15, 16}));
}

// Finding nothing is an ordinary answer: an empty list, 0, false or a null pointer, with no line
// in the log.
TEST_F(SmsTest, EmptyStoreAnswersEmptyWithoutLogging)
{
    EXPECT_TRUE(sms->loadAllChatSms().isEmpty());
    EXPECT_TRUE(sms->LoadChatSessionByNumber("1", NUMBER_MATCH_WHOLE).isEmpty());
    EXPECT_EQ(sms->getUnreadSmsCount(), 0);
    EXPECT_FALSE(sms->isExistUnreadSms());
    EXPECT_FALSE(sms->getDraftForChatSessionByNumber("1", NUMBER_MATCH_WHOLE));
    EXPECT_TRUE(sms->getLastSmsInfoByNumber("1").isEmpty());
    EXPECT_TRUE(dbLog().isEmpty());
}

// Asks SQLite how it would run three look-ups and reads the answer as text. The statements are
// written out here, so the test checks the indexes against these forms. The plus sign before
// SmsGroupSmsIdentification keeps SQLite from using an index for that term, and an index on an
// expression serves just a query that spells the same expression.
TEST_F(SmsTest, NumberLookUpsSearchAnIndex)
{
    QString plan;
    // The chat session of a number: the group-send index must not win over the number's.
    for (const char *sql : {"explain query plan select * from Sms where SmsNumber='1' order by SmsTime DESC limit 1",
                            "explain query plan select * from Sms where ExtendBoxType not in ('4','64') and "
                            "Location<>'0' and +SmsGroupSmsIdentification='0' and (SmsNumber='1')",
                            "explain query plan select * from Sms where (substr(SmsNumber,-8)='12345678' and "
                            "substr(SmsNumber,-9)='912345678')"})
        for (const QStringList &row : raw(sql))
            plan += row.join(' ') + '\n';
    // The space at the end matters: without it the name would also match IndexSmsSmsNumberTail,
    // which begins with the same letters.
    EXPECT_TRUE(plan.contains("USING INDEX IndexSmsSmsNumber ")) << plan.toStdString();
    EXPECT_TRUE(plan.contains("USING INDEX IndexSmsSmsNumberTail")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("SCAN Sms")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("IndexSmsGroupSend")) << plan.toStdString();
}

} // namespace
