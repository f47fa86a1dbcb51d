// The connection log: cycle arithmetic across month ends and a leap day, totals
// by date, by previous days and by cycle over one hand-counted log, date ranges
// and the day view.
#include "DbFixture.h"
#include "OvConnectCycle.h"
#include "OvConnectRecord.h"
#include "OvConnectRecordDbAccessor.h"

namespace {

using ovtest::At;
using ovtest::DbTest;

// Counts the days since the marked weekday last came round, with Monday as 1 and Sunday as 7. The
// result is 0 on the day itself and at most 6: on a Saturday, mark 7 gives (6 - 7 + 7) % 7 = 6.
TEST(ConnectCycle, WeekInterDays)
{
    // 2024-03-02 is a Saturday (6), 2024-03-03 a Sunday (7).
    const struct {
        const char *today;
        unsigned mark;
        int days;
    } cases[] = {{"2024-03-02", 6, 0}, {"2024-03-02", 5, 1}, {"2024-03-02", 7, 6}, {"2024-03-03", 1, 6},
                 {"2024-03-03", 7, 0}, {"2024-03-04", 1, 0}, {"2024-03-04", 2, 6}};
    for (const auto &c : cases)
        EXPECT_EQ(OvConnectCycle::WeekInterDays(QDate::fromString(c.today, Qt::ISODate), c.mark), c.days)
            << c.today << " mark " << c.mark;
}

// If today's day has reached the mark, the answer is the difference, as in 20 - 1 = 19. Otherwise
// the cycle began last month, on the mark or on that month's last day if it is shorter: 10 January
// with mark 15 gives 10 + 31 - 15 = 26. Only the previous month is shortened this way, so on 30
// April mark 31 still counts from 31 March.
TEST(ConnectCycle, MonthInterDays)
{
    const struct {
        const char *today;
        unsigned mark;
        int days;
    } cases[] = {
        {"2026-05-01", 31, 1},  // April has no 31st: the cycle began on 30 April
        {"2026-04-30", 31, 30}, // began on 31 March
        {"2026-01-10", 15, 26}, // began on 15 December of the year before
        {"2026-05-20", 20, 0},  {"2026-05-20", 1, 19},
        {"2024-03-01", 30, 1},  // leap February has 29 days: began on 29 February
        {"2024-03-10", 29, 10}, // began on the leap day itself
        {"2024-03-10", 28, 11}, // 28 February to 10 March across the leap day
        {"2023-03-10", 29, 10}, // common February: began on 28 February
        {"2023-03-10", 28, 10}, {"2023-03-10", 27, 11},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvConnectCycle::MonthInterDays(QDate::fromString(c.today, Qt::ISODate), c.mark), c.days)
            << c.today << " mark " << c.mark;
}

class ConnectLogTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        table = std::make_unique<OvConnectRecordDbAccessor>(dbName());
    }
    // Takes received bytes before sent bytes, then the duration in milliseconds. The -1 stands for
    // a row not stored yet; InsertItem replaces it, and the new ID is returned.
    int add(const char *time, quint64 rx, quint64 tx, quint64 ms)
    {
        OvConnectRecord row(-1, "Profile", "apn", "*99#", "user", rx, tx, At(time), "10.0.0.9", ms);
        EXPECT_TRUE(table->InsertItem(row));
        return row.getID();
    }
    // Five connections around the leap day; "today" is Saturday 2024-03-02.
    void addLeapWeek()
    {
        // Each amount is double the one before, so any sum tells which rows went into it: a time
        // of 24000 can only be 8000 + 16000, the two newest rows.
        add("2024-02-20 10:00:00", 100, 10, 1000);
        add("2024-02-28 23:59:59", 200, 20, 2000);
        add("2024-02-29 12:00:00", 400, 40, 4000);
        add("2024-03-01 00:00:00", 800, 80, 8000);
        add("2024-03-02 08:30:00", 1600, 160, 16000);
    }
    // Handed to the totals as an argument, which keeps the results independent of the clock.
    const QDate today{2024, 3, 2};
    std::unique_ptr<OvConnectRecordDbAccessor> table;
};

TEST_F(ConnectLogTest, EmptyTableGivesZeros)
{
    EXPECT_EQ(table->GetTotalData(), 0u);
    EXPECT_EQ(table->GetTotalTime(), 0u);
    EXPECT_EQ(table->GetTotalDataFromDate(QDate()), 0u);
    EXPECT_EQ(table->GetTotalTimeInPreDays(30, today), 0u);
    // 0 means there is no latest record, as real IDs start at 1.
    EXPECT_EQ(table->getLatestRecord(), 0);
    EXPECT_TRUE(table->LoadItemFromDateToDate(At("2000-01-01 00:00:00"), At("2100-01-01 00:00:00")).isEmpty());
    EXPECT_TRUE(dbLog().isEmpty());
}

// The received count is the largest unsigned 64-bit value, beyond SQLite's signed integers, so it
// keeps all its digits only as text.
TEST_F(ConnectLogTest, RowRoundTripsAndIsNeverRewritten)
{
    OvConnectRecord row(-1, "Pro'file", "ap'n", "*99#", "us'er", 18446744073709551615ull, 7,
                        At("2024-02-29 23:59:59"), "10.0.0.9", 90001000);
    ASSERT_TRUE(table->InsertItem(row));
    EXPECT_EQ(row.getID(), 1);
    EXPECT_EQ(table->getLatestRecord(), 1);
    auto back = own<OvConnectRecord>(table->getRecord(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getProfileName(), "Pro'file");
    EXPECT_EQ(back->getApnAddress(), "ap'n");
    EXPECT_EQ(back->getUserName(), "us'er");
    EXPECT_EQ(back->getRxInByte(), 18446744073709551615ull);
    EXPECT_EQ(back->getTxInByte(), 7u);
    EXPECT_EQ(back->getConnetTime(), At("2024-02-29 23:59:59"));
    EXPECT_EQ(back->getLocalAddress(), "10.0.0.9");
    // The end is worked out from start and duration: 90001000 ms is 25 hours and 1 second, which
    // leads from 23:59:59 on the leap day to 01:00:00 on 2 March.
    EXPECT_EQ(back->getDisconnectTime(), At("2024-03-02 01:00:00"));
    EXPECT_EQ(raw("select ConnectTime, RxInByte from ConnectLog").value(0),
              QStringList({"2024-02-29 23:59:59", "18446744073709551615"}));
    // Log rows are written once, so an update is refused even for an existing ID and an unchanged
    // record.
    EXPECT_FALSE(table->UpdateItem(1, row));
    // Without a connect time there is nothing to add a duration to, so the end is null too.
    EXPECT_TRUE(OvConnectRecord().getDisconnectTime().isNull());
    EXPECT_EQ(OvConnectRecordDbAccessor::GetFieldName(10), "");
    EXPECT_EQ(OvConnectRecordDbAccessor::GetFieldName(-1), "");
    EXPECT_EQ(OvConnectRecordDbAccessor::GetFieldName(7), "ConnectTime");
}

// The start date counts from its first second: from 1 March, the row at 00:00:00 is included and
// 800 + 1600 gives 2400 down. A null date sets no lower limit. Up is the sent count and down the
// received one.
TEST_F(ConnectLogTest, TotalsSinceADate)
{
    addLeapWeek();
    const struct {
        QDate from;
        quint64 up, down, time;
    } cases[] = {
        {QDate(), 310, 3100, 31000},         {QDate(2024, 2, 20), 310, 3100, 31000},
        {QDate(2024, 2, 21), 300, 3000, 30000}, {QDate(2024, 2, 29), 280, 2800, 28000},
        {QDate(2024, 3, 1), 240, 2400, 24000},  {QDate(2024, 3, 3), 0, 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(table->GetTotalUpDataFromDate(c.from), c.up) << c.from.toString().toStdString();
        EXPECT_EQ(table->GetTotalDownDataFromDate(c.from), c.down);
        EXPECT_EQ(table->GetTotalDataFromDate(c.from), c.up + c.down);
        EXPECT_EQ(table->GetTotalTimeFromDate(c.from), c.time);
    }
    EXPECT_EQ(table->GetTotalData(), 3410u);
    EXPECT_EQ(table->GetTotalTime(), 31000u);
}

TEST_F(ConnectLogTest, TotalsOverPreviousDaysAndCycles)
{
    addLeapWeek();
    // Time (ms) and data (bytes) of the rows counted, newest first.
    const struct {
        // The number of days reaches back from today, which is itself counted, so 0 means today
        // alone. From 2 March, 10 days end at 21 February and miss the oldest row; 11 days include
        // it.
        unsigned days;
        quint64 time, data;
    } walks[] = {{0, 16000, 1760}, {1, 24000, 2640}, {2, 28000, 3080}, {3, 30000, 3300},
                 {10, 30000, 3300}, {11, 31000, 3410}, {400, 31000, 3410}};
    for (const auto &w : walks) {
        EXPECT_EQ(table->GetTotalTimeInPreDays(w.days, today), w.time) << w.days;
        EXPECT_EQ(table->GetTotalDataInPreDays(w.days, today), w.data) << w.days;
    }

    // Each mark becomes a number of days through the week arithmetic: mark 7 on a Saturday goes
    // back 6 days to 25 February and takes in four rows. Marks outside 1 to 7 give 0, not the
    // whole log.
    const struct {
        int mark;
        quint64 time, data;
    } weeks[] = {{6, 16000, 1760}, {5, 24000, 2640}, {4, 28000, 3080}, {7, 30000, 3300},
                 {0, 0, 0},        {8, 0, 0}};
    for (const auto &w : weeks) {
        EXPECT_EQ(table->GetTotalTimeFromWeekDay(w.mark, today), w.time) << "week mark " << w.mark;
        EXPECT_EQ(table->GetTotalDataFromWeekDay(w.mark, today), w.data) << "week mark " << w.mark;
    }

    // Marks 29 and 31 agree because February 2024 ends on the 29th, so both go back 2 days. Mark
    // 15 goes back 2 + 29 - 15 = 16 days and covers all rows. Marks 0 and 32 are no days of a
    // month and give 0.
    const struct {
        int mark;
        quint64 time, data;
    } months[] = {{2, 16000, 1760}, {1, 24000, 2640}, {29, 28000, 3080}, {31, 28000, 3080},
                  {28, 30000, 3300}, {15, 31000, 3410}, {0, 0, 0},       {32, 0, 0}};
    for (const auto &m : months) {
        EXPECT_EQ(table->GetTotalTimeFromMonthDay(m.mark, today), m.time) << "month mark " << m.mark;
        EXPECT_EQ(table->GetTotalDataFromMonthDay(m.mark, today), m.data) << "month mark " << m.mark;
    }
}

TEST_F(ConnectLogTest, FutureOrUndatedRowStopsTheWalk)
{
    addLeapWeek();
    const int future = add("2024-03-05 09:00:00", 1, 1, 5);
    // The walk starts at the newest row and ends at the first one it cannot place within the days
    // asked for. The row of 5 March comes first, so nothing is added; seen from 5 March it counts,
    // giving 31000 + 5.
    EXPECT_EQ(table->GetTotalTimeInPreDays(30, today), 0u);
    EXPECT_EQ(table->GetTotalTimeInPreDays(30, QDate(2024, 3, 5)), 31005u);
    // Removed again so that the undated case below is not stopped by this row first.
    table->DeleteItem(future);

    add("2024-03-02 09:00:00", 1, 1, 5);
    ASSERT_TRUE(table->ExecuteDML("update ConnectLog set ConnectTime='garbage' where ID=3"));
    // Rows are taken by falling ID, not by their time text, or "garbage" would sort ahead of the
    // dates and end the walk at once. It adds 5 + 16000 + 8000 and stops at row 3, leaving out the
    // valid older rows.
    EXPECT_EQ(table->GetTotalTimeInPreDays(30, today), 24005u);
    // Since a date, an undated row is skipped but does not stop the sum.
    EXPECT_EQ(table->GetTotalTimeFromDate(QDate(2024, 2, 1)), 27005u);
    // With no date to compare, even the undated row's 4000 is counted.
    EXPECT_EQ(table->GetTotalTimeFromDate(QDate()), 31005u);
}

TEST_F(ConnectLogTest, DateRangeBoundsAreExclusive)
{
    addLeapWeek();
    // A row exactly on either bound is left out: rows 2 and 4 lie on the bounds of the third case,
    // leaving row 3, and moving each bound out by one second brings them in. A start after the end
    // gives an empty list.
    const struct {
        const char *from, *to;
        QList<int> ids;
    } cases[] = {
        {"2024-02-01 00:00:00", "2024-03-31 00:00:00", {1, 2, 3, 4, 5}},
        {"2024-02-28 00:00:00", "2024-02-28 23:59:59", {}},
        {"2024-02-28 23:59:59", "2024-03-01 00:00:00", {3}},
        {"2024-02-28 23:59:58", "2024-03-01 00:00:01", {2, 3, 4}},
        {"2024-03-02 00:00:00", "2024-03-01 00:00:00", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(idsOf(table->LoadItemFromDateToDate(At(c.from), At(c.to))), c.ids) << c.from << " " << c.to;
}

// Traffic is summed per calendar day, but time, ID and duration stay those of the day's latest
// row. Latest goes by connect time, not by ID: row 3 was added after row 2 but is six hours older,
// so row 2 stands for 29 February.
TEST_F(ConnectLogTest, DayViewFoldsTrafficIntoTheDaysNewestRow)
{
    add("2024-02-29 08:00:00", 1, 2, 3);
    add("2024-02-29 18:00:00", 100, 200, 7);
    add("2024-02-29 12:00:00", 10, 20, 5);
    add("2024-03-01 01:00:00", 1000, 2000, 9);
    add("2024-02-28 23:00:00", 5, 6, 1);
    const auto days = table->LoadItemAccordingToDay(At("2024-02-01 00:00:00"), At("2024-03-31 00:00:00"));
    // The keys are the IDs of the rows kept, not dates.
    ASSERT_EQ(days.keys(), QList<int>({2, 4, 5}));
    const auto *leap = static_cast<OvConnectRecord *>(days.value(2));
    EXPECT_EQ(leap->getRxInByte(), 111u);
    EXPECT_EQ(leap->getTxInByte(), 222u);
    // Durations are not added up: the three connections last 15 ms together, yet the kept row
    // still says 7.
    EXPECT_EQ(leap->getDurationTimeInMS(), 7u);
    EXPECT_EQ(leap->getConnetTime(), At("2024-02-29 18:00:00"));
    EXPECT_EQ(static_cast<OvConnectRecord *>(days.value(4))->getRxInByte(), 1000u);
    // The map holds plain pointers that the caller has to delete.
    qDeleteAll(days);
}

} // namespace
