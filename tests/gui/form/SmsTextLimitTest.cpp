// The compose form's text cut: whole code points only, and the longest beginning that
// fits found by halving gives exactly what dropping one character at a time gives.
#include "FormSms/OvSmsTextLimit.h"

#include <gtest/gtest.h>

namespace {

using namespace OvSmsTextLimit;

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units

// The rule the form has always followed, mended to whole code points: drop the last
// character while the text does not fit.
QString oneAtATime(QString text, const std::function<bool(const QString &)> &fits)
{
    while (!text.isEmpty() && !fits(text))
        text = withoutLastCodePoint(text);
    return text;
}

TEST(SmsTextLimit, CodePointsAreNeverSplit)
{
    struct Case {
        QString text;
        int n;
        QString first;
        QString withoutLast;
        int count;
    } cases[] = {
        {"abc", 2, "ab", "ab", 3},
        {"ab" + kSmile, 3, "ab" + kSmile, "ab", 3},
        {kSmile + kSmile, 1, kSmile, kSmile, 2},
        {"", 5, "", "", 0},
        {"abc", -1, "", "ab", 3},
        // a lone high surrogate at the end is one code point of its own
        {QString("a") + QChar(0xD83D), 1, "a", "a", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(firstCodePoints(c.text, c.n), c.first);
        EXPECT_EQ(withoutLastCodePoint(c.text), c.withoutLast);
        EXPECT_EQ(codePointCount(c.text), c.count);
    }
}

TEST(SmsTextLimit, HalvingGivesWhatOneCharacterAtATimeGivesWithFarFewerMeasurements)
{
    // Parts as a 7-bit coder counts them: 160 alone, 153 per part when concatenated;
    // a character outside the basic plane counts as two.
    auto parts = [](const QString &text) {
        const int units = int(text.size());
        return units <= 160 ? 1 : (units + 152) / 153;
    };
    struct Case {
        QString text;
        int maxParts;
    } cases[] = {
        {QString(3600, 'a'), 15},
        {QString(3600, 'a'), 1},
        {QString(100, 'a'), 15},
        {QString(459, 'a') + kSmile.repeated(10), 3},
        {kSmile.repeated(400), 2},
        {QString(), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.size());
        int calls = 0;
        QString last;
        auto fits = [&](const QString &t) {
            ++calls;
            last = t;
            return parts(t) <= c.maxParts;
        };
        const QString expected = oneAtATime(c.text, [&](const QString &t) { return parts(t) <= c.maxParts; });
        const QString got = longestFittingPrefix(c.text, fits);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(last, got) << "the last measurement describes the result";
        EXPECT_LE(calls, 16);
    }
}

} // namespace
