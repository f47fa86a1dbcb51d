// The SMS kind, box and status mappings and the adapter's time stamps: every row of
// the mapping tables, with the unknown inputs that must leave a not-implemented record.
#include "OvCoreTestSupport.h"
#include "OvSmsTool.h"

#include <pem/PemCodec.h>

#include <gtest/gtest.h>

namespace {

// Runs tables of raw numbers through OvSmsTool's static conversions and compares each result with
// the value written beside it. Input that a mapping does not know still gives a fallback result,
// so the tables check both that result and the number of lines added to NotImplement.log. The log
// is started after the base fixture's set-up, and tests read the count either as a difference
// around a few calls or as the total since the test began. Numbers are cast to the enum types,
// which lets a row hold a value no mapping knows.
class SmsToolTest : public ovtest::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        startLog();
    }
    // Lines pile up during a test, so a check inside a loop has to subtract the count taken before
    // it. Tests that compare the total itself rely on starting with no such lines.
    int notImplemented() const { return int(logLines(QStringLiteral("NotImplement.log")).size()); }
};

// The trailing fields can decide the result: 1971-01-01 00:00:00 is read as null with both at 0,
// but as a real time with zone 8.
KIV_RAX_DATE_TIME stamp(int y, int mo, int d, int h, int mi, int s, int spare = 0, int zone = 0)
{
    KIV_RAX_DATE_TIME t;
    t.year = uint16_t(y), t.month = uint16_t(mo), t.day = uint16_t(d);
    t.hour = uint16_t(h), t.minute = uint16_t(mi), t.second = uint16_t(s);
    t.spare = uint16_t(spare), t.timeZone = zone;
    return t;
}

TEST_F(SmsToolTest, AdapterTimeStampsBecomeLocalTimesOrNull)
{
    struct Case {
        KIV_RAX_DATE_TIME in;
        QString expected; // "" for a null date-time
    } cases[] = {
        {stamp(1971, 1, 1, 0, 0, 0), ""},                          // the empty record
        {stamp(1971, 1, 1, 0, 0, 0, 0, 8), "1971-01-01 00:00:00"}, // a trailing field set: a real time
        {stamp(2012, 2, 30, 10, 0, 0), ""},                        // passes the ranges, no such day
        {stamp(2011, 5, 6, 7, 8, 9, 32), "2011-05-06 07:08:09"},
        {stamp(1899, 5, 6, 7, 8, 9), ""},
        {stamp(2011, 13, 6, 7, 8, 9), ""},
        {stamp(2011, 5, 0, 7, 8, 9), ""},
        {stamp(2011, 5, 6, 24, 8, 9), ""},
        {stamp(2011, 5, 6, 7, 60, 9), ""},
        {stamp(2011, 5, 6, 7, 8, 60), ""},
        {stamp(10000, 5, 6, 7, 8, 9), ""},
        {stamp(2024, 2, 29, 23, 59, 59), "2024-02-29 23:59:59"},
    };
    for (const Case &c : cases) {
        const QDateTime t = OvSmsTool::kivRaxDateTimeToQDateTime(c.in);
        // An invalid time is turned into a null QString, which compares equal to the empty text in
        // the table.
        EXPECT_EQ(t.isValid() ? t.toString(SmsDateTimeFormat) : QString(), c.expected) << c.expected.toStdString();
        // Holds for the null results too, not just for the valid times.
        EXPECT_EQ(t.timeSpec(), Qt::LocalTime);
    }
    _KV_RAX_DATE_TIME sdk{};
    // Day 31 is within the range of a day but April has 30, so the date is refused. Changing the
    // day to 30 below makes the same record valid.
    sdk.year = 2010, sdk.month = 4, sdk.day = 31, sdk.hour = 1;
    EXPECT_FALSE(OvSmsTool::kvRaxDateTimeToQDateTime(sdk).isValid());
    sdk.day = 30, sdk.reserved = 77, sdk.timeZone = -60;
    // The zone of -60 shifts nothing: hour 1 stays 01:00 local time, and the reserved 77 has no
    // effect.
    EXPECT_EQ(OvSmsTool::kvRaxDateTimeToQDateTime(sdk), QDateTime(QDate(2010, 4, 30), QTime(1, 0)));
}

TEST_F(SmsToolTest, TimesGoBackToAdapterRecordsWithoutTrailingFields)
{
    // Flattens a record so that one comparison covers all eight fields, the trailing ones
    // included.
    const auto parts = [](const KIV_RAX_DATE_TIME &t) {
        return std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.spare, t.timeZone};
    };
    // The spare 32 and the zone 4 have no place in the QDateTime between the two calls, so both
    // come back as 0.
    const KIV_RAX_DATE_TIME round =
        OvSmsTool::qDateTimeToKivRaxDateTime(OvSmsTool::kivRaxDateTimeToQDateTime(stamp(2011, 5, 6, 7, 8, 9, 32, 4)));
    EXPECT_EQ(parts(round), (std::vector<int>{2011, 5, 6, 7, 8, 9, 0, 0}));
    // This is the record that the opposite conversion reads as null, so a null time survives a
    // round trip.
    EXPECT_EQ(parts(OvSmsTool::qDateTimeToKivRaxDateTime(QDateTime())), (std::vector<int>{1971, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(parts(OvSmsTool::qStringToKivRaxDateTime(QString())), (std::vector<int>{1971, 1, 1, 0, 0, 0, 0, 0}));
    // A short or broken text: the parts that are there, 0 for the rest.
    EXPECT_EQ(parts(OvSmsTool::qStringToKivRaxDateTime(QStringLiteral("2011-05"))), (std::vector<int>{2011, 5, 0, 0, 0, 0, 0, 0}));
    // Only the unreadable month becomes 0; the fields after it keep their places.
    EXPECT_EQ(parts(OvSmsTool::qStringToKivRaxDateTime(QStringLiteral("2011-xx-06 07:08:09"))),
              (std::vector<int>{2011, 0, 6, 7, 8, 9, 0, 0}));
}

TEST_F(SmsToolTest, EveryKindHasItsStatusAndBoxes)
{
    // The box depends on the store for kinds 1 to 5 (kind 1 gives 2, 6 or 15) but is the same in
    // every store for the flagged kinds. Kinds 21 and 22 both give box 12 three times, yet 22 has
    // no status of its own, so it falls back to 4 and costs one record.
    struct Case {
        int kind;
        int basic;     // extendType2BasicType
        int simBox;    // getBoxFromExtendType(kind, SIM)
        int pcBox;     // getBoxFromExtendType(kind, PC)
        int thirdBox;  // getBoxFromExtendType(kind, third store)
        int records;   // not-implemented records written by the four calls
    } cases[] = {
        {0, 4, 1, 1, 1, 3},
        {1, 1, 2, 6, 15, 0},     {2, 0, 2, 6, 15, 0},     {3, 3, 3, 7, 16, 0},
        {4, 2, 4, 8, 17, 0},     {5, 3, 5, 9, 18, 0},
        {6, 4, 10, 10, 10, 1},   {7, 4, 11, 11, 11, 1},   {8, 4, 0, 1, 0, 4},
        {17, 1, 12, 12, 12, 0},  {18, 0, 12, 12, 12, 0},  {19, 3, 12, 12, 12, 0},
        {20, 2, 12, 12, 12, 0},  {21, 3, 12, 12, 12, 0},  {22, 4, 12, 12, 12, 1},
        {33, 1, 13, 13, 13, 0},  {34, 0, 13, 13, 13, 0},  {37, 3, 13, 13, 13, 0},
        {38, 4, 13, 13, 13, 1},  {0x31, 1, 13, 13, 13, 0}, {52, 2, 13, 13, 13, 0},
        {64, 5, 14, 14, 14, 0},  {65, 4, 14, 14, 14, 1},
    };
    for (const Case &c : cases) {
        // Taken anew for each row, because the records of earlier rows stay in the log.
        const int before = notImplemented();
        const auto kind = SMS_EXTEND_TYPE(c.kind);
        EXPECT_EQ(OvSmsTool::extendType2BasicType(kind), c.basic) << c.kind;
        EXPECT_EQ(OvSmsTool::getBoxFromExtendType(kind, LOCATION_SIM), c.simBox) << c.kind;
        EXPECT_EQ(OvSmsTool::getBoxFromExtendType(kind, LOCATION_PC), c.pcBox) << c.kind;
        EXPECT_EQ(OvSmsTool::getBoxFromExtendType(kind, LOCATION_THIRD), c.thirdBox) << c.kind;
        EXPECT_EQ(notImplemented() - before, c.records) << c.kind;
    }
    // A store that is none of the three.
    const int before = notImplemented();
    // The kind is a known one, so the single record comes from the store, and the result falls
    // back to the PC box.
    EXPECT_EQ(OvSmsTool::getBoxFromExtendType(SMS_EXTEND_READ, LOCATION_NONE), SMS_BOX_PC);
    EXPECT_EQ(notImplemented() - before, 1);
}

TEST_F(SmsToolTest, StatusesBecomeKinds)
{
    // Not a full inverse of extendType2BasicType: kind 5 has status 3, but status 3 gives kind 3.
    // Status 4 gives kind 0 without a record, while 6 and -1 give the same 0 with one.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 1}, {2, 4}, {3, 3}, {4, 0}, {5, 64}, {6, 0}, {-1, 0}};
    for (auto [basic, kind] : cases)
        EXPECT_EQ(OvSmsTool::basicType2ExtendType(SMS_BASIC_TYPE(basic)), kind) << basic;
    EXPECT_EQ(notImplemented(), 2) << "6 and -1 are no status";
}

TEST_F(SmsToolTest, BoxesHaveTheirStoreAndKinds)
{
    const auto vec = [](std::initializer_list<int> values) {
        QVector<SMS_EXTEND_TYPE> out;
        for (int v : values)
            out << SMS_EXTEND_TYPE(v);
        return out;
    };
    // Box 1 spans the kinds of several other boxes but leaves out 64, which is listed for box 14
    // alone. Box 15 is what getBoxFromExtendType gives for kinds 1 and 2 in the third store, yet
    // here it is no valid box and falls back to store 1 with no kinds.
    struct Case {
        int box;
        bool valid;
        int store;
        QVector<SMS_EXTEND_TYPE> kinds;
    } cases[] = {
        {0, true, 0, vec({1, 2, 3, 4, 5})},
        {1, true, 1, vec({1, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20, 21, 22, 33, 34, 35, 36, 37, 38, 49, 50, 51, 52, 53, 54})},
        {2, true, 0, vec({1, 2})},  {3, true, 0, vec({3})},  {4, true, 0, vec({4})},  {5, true, 0, vec({5})},
        {6, true, 1, vec({1, 2})},  {7, true, 1, vec({3})},  {8, true, 1, vec({4})},  {9, true, 1, vec({5})},
        {10, true, 1, vec({6})},    {11, true, 1, vec({7})},
        {12, true, 1, vec({17, 18, 19, 20, 21, 22})},
        {13, true, 1, vec({33, 34, 35, 36, 37, 38, 49, 50, 51, 52, 53, 54})},
        {14, true, 1, vec({64})},
        {15, false, 1, {}},
        {-1, false, 1, {}},
    };
    for (const Case &c : cases) {
        const auto box = SMS_BOX_TYPE(c.box);
        EXPECT_EQ(OvSmsTool::isValidBoxType(box), c.valid) << c.box;
        EXPECT_EQ(OvSmsTool::getLocationOfBoxType(box), c.store) << c.box;
        EXPECT_EQ(OvSmsTool::getExtendTypeVecFromBoxType(box), c.kinds) << c.box;
    }
    // Two boxes times two logging calls; isValidBoxType answers false without a record.
    EXPECT_EQ(notImplemented(), 4) << "boxes 15 and -1: store and kinds";
}

TEST_F(SmsToolTest, MovesSetAndClearOneFlag)
{
    // Important is bit 0x10 and dustbin bit 0x20 on top of the base kind: 2 into important is 2 +
    // 16 = 18. Clearing a bit that is not set changes nothing (3 stays 3), and mode 4 clears both,
    // taking 0x31 to 1.
    const std::tuple<int, int, int> cases[] = {
        {0x31, MOVE_OUT_OF_DUSTBIN, 0x11}, {0x11, MOVE_INTO_DUSTBIN, 0x31}, {2, MOVE_INTO_IMPORTANT, 18},
        {18, MOVE_OUT_OF_IMPORTANT, 2},     {3, MOVE_OUT_OF_DUSTBIN, 3},      {0x31, 4, 1},
    };
    for (auto [kind, mode, expected] : cases)
        EXPECT_EQ(OvSmsTool::getDestExtendTypeForMoveSmsBetweenBox(SMS_EXTEND_TYPE(kind), MoveModeBetweenBox(mode)),
                  expected)
            << kind << " mode " << mode;
    // Because the important bit is kept while a message is in the dustbin, 0x31 moved out becomes
    // 0x11 and lands in the important box again.
    EXPECT_EQ(OvSmsTool::getBoxFromExtendType(SMS_EXTEND_TYPE(0x11), LOCATION_PC), SMS_BOX_IMPORTANT);
}

} // namespace
