/*
 * Checks how durations and data amounts are turned into text and how the way of comparing a phone
 * number is chosen. The duration tests need no fixture; the unit texts come from a language file,
 * so their fixture writes one before each test. Both time functions take milliseconds.
 */
#include "KitFixture.h"

#include "OvDataTransformTool.h"

#include <gtest/gtest.h>

namespace {

using kittest::KitTest;
constexpr quint64 kSecond = 1000;
constexpr quint64 kMinute = 60 * kSecond;
constexpr quint64 kHour = 60 * kMinute;

TEST(DurationTextTest, HoursMinutesSeconds)
{
    const quint64 oneTwoFive = kHour + 2 * kMinute + 5 * kSecond;
    // Width and fill character apply to the hours alone; minutes and seconds keep two digits. The
    // width is a minimum, so 100 hours with width 2 still print three digits. Parts of a second
    // are cut off: 999 ms gives zero seconds.
    EXPECT_EQ(OvDataTransformTool::getDurationText(oneTwoFive, 2, '0'), "01:02:05");
    EXPECT_EQ(OvDataTransformTool::getDurationText(oneTwoFive, 0, '0'), "1:02:05");
    EXPECT_EQ(OvDataTransformTool::getDurationText(oneTwoFive, 3, ' '), "  1:02:05");
    EXPECT_EQ(OvDataTransformTool::getDurationText(100 * kHour, 2, '0'), "100:00:00");
    EXPECT_EQ(OvDataTransformTool::getDurationText(999, 2, '0'), "00:00:00");
}

// A started quarter counts as whole, and a full quarter already starts the next: 0 ms gives 15
// minutes, and 15 minutes give 30. For 2:50, 170 / 15 holds 11 whole quarters, and one more makes
// 12, or 3 hours.
TEST(DurationTextTest, ConnectionLogRoundsUpToQuarterHours)
{
    const struct {
        quint64 ms;
        const char *text;
    } cases[] = {
        {0, "00:15:00"},
        {14 * kMinute + 59 * kSecond, "00:15:00"},
        {15 * kMinute, "00:30:00"},
        {44 * kMinute + 59 * kSecond, "00:45:00"},
        {45 * kMinute, "01:00:00"},
        {59 * kMinute + 59 * kSecond, "01:00:00"},
        {kHour, "01:15:00"},
        {2 * kHour + 50 * kMinute, "03:00:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvDataTransformTool::translateSecondDataToMinData(c.ms), QLatin1String(c.text)) << c.ms;
}

class DataUnitTextTest : public KitTest {
protected:
    void SetUp() override
    {
        // The list alternates between a text key and its text.
        writeLanguage("English.xml", {"Internet_UnitKbps_Str", "KB/s", "Internet_UnitMbps_Str", "MB/s",
                                      "Internet_UnitGbps_Str", "GB/s", "Internet_UnitKbyte_Str", "KB",
                                      "Internet_UnitMbyte_Str", "MB", "Internet_UnitGbyte_Str", "GB"});
    }
};

// KB is the smallest unit, so 0 shows as 0.00 KB, and GB the largest, so 4096 GB stays in GB.
// 1048575 / 1024 is just under 1024 and rounds to 1024.00 without moving up to MB.
TEST_F(DataUnitTextTest, RatesAndAmountsScaleBy1024)
{
    const struct {
        quint64 value;
        int decimals;
        const char *rate;
        const char *amount;
    } cases[] = {
        {0, 2, "0.00 KB/s", "0.00 KB"},
        {1536, 2, "1.50 KB/s", "1.50 KB"},
        {1048575, 2, "1024.00 KB/s", "1024.00 KB"},  // the unit follows the unrounded value
        {1048576, 2, "1.00 MB/s", "1.00 MB"},
        {1073741824, 2, "1.00 GB/s", "1.00 GB"},
        {1073741824ull * 4096, 3, "4096.000 GB/s", "4096.000 GB"},
        {1536, 0, "2 KB/s", "2 KB"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OvDataTransformTool::getDataRateText(c.value, c.decimals), QLatin1String(c.rate)) << c.value;
        EXPECT_EQ(OvDataTransformTool::getTotalDataText(c.value, c.decimals), QLatin1String(c.amount)) << c.value;
    }
}

// Longer numbers are compared as phone numbers, whole: the match text is the number.
TEST(NumberMatchTest, LongNumbersAreComparedAsPhoneNumbers)
{
    QString match;
    // Thirteen characters exceed the count of 8, so the tail decides, yet match receives the full
    // number.
    EXPECT_EQ(OvDataTransformTool::getNumberMatchType("+491701234567", match, 8), NUMBER_MATCH_TAIL);
    EXPECT_EQ(match, "+491701234567");
    EXPECT_EQ(OvDataTransformTool::getNumberMatchType("12345", match, 8), NUMBER_MATCH_WHOLE);
    EXPECT_EQ(match, "12345");
    // Exactly 8 digits are still compared whole; the tail is for numbers longer than the count.
    EXPECT_EQ(OvDataTransformTool::getNumberMatchType("12345678", match, 8), NUMBER_MATCH_WHOLE);
    EXPECT_EQ(OvDataTransformTool::getNumberMatchType("", match, 8), NUMBER_MATCH_WHOLE);
    EXPECT_EQ(match, "");
    // A count of zero would match every number by its empty tail.
    EXPECT_EQ(OvDataTransformTool::getNumberMatchType("12345", match, 0), NUMBER_MATCH_WHOLE);
    EXPECT_EQ(match, "12345");
}

} // namespace
