// The rules of the edition SMS forms: the recipient list, the toolbar's place, the
// lines and mark rectangles of a picker row, and the operator's web link with its
// sender check.
#include "OvPhoneNumberMatch.h"
#include "OvR19KSmsRules.h"

#include <gtest/gtest.h>

namespace {

using namespace OvR19KSmsRules;

TEST(EditionSmsRules, RecipientsAreOneListWithEachNumberOnce)
{
    const struct {
        const char *typed;
        QStringList picked;
        const char *merged;
    } cases[] = {
        {"111;222", {"222", "333"}, "111;222;333;"}, // typed first, repeats vanish
        {"111;222;", {}, "111;222;"},
        {"", {"333", "333"}, "333;"},
        {";;111;;111;", {}, "111;"},                  // empty parts dropped
        {"+4917", {"+4917", "4917"}, "+4917;4917;"},  // exact comparison
        {"", {}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mergePicked(QString::fromUtf8(c.typed), c.picked), QString::fromUtf8(c.merged)) << c.typed;
    EXPECT_EQ(recipientsOf(QStringLiteral("222;111;222;;")), (QStringList{"222", "111"}));
    EXPECT_EQ(noRepeatNumbers({"b", "a", "b", "A"}), (QStringList{"b", "a", "A"}));
}

TEST(EditionSmsRules, PickerLinesFollowThePresentNumbers)
{
    const auto row = [](const char *mobile, const char *office, const char *home) {
        return QVariantMap{{"3", mobile}, {"5", office}, {"4", home}};
    };
    const struct {
        QVariantMap row;
        QList<int> tops;
        int height;
    } cases[] = {
        {row("1", "", ""), {24}, 48},
        {row("1", "2", "3"), {24, 48, 72}, 96},
        {row("", "", ""), {}, 24},
        {row("", "2", "3"), {24, 48}, 72}, // no mobile: the lines move up as painted
        {row("1", "", "3"), {24, 48}, 72},
    };
    for (const auto &c : cases) {
        QList<int> tops;
        for (const PickerLine &line : pickerLines(c.row))
            tops << line.top;
        EXPECT_EQ(tops, c.tops);
        EXPECT_EQ(pickerRowHeight(c.row), c.height);
    }
    const QList<PickerLine> lines = pickerLines(row("1", "2", "3"));
    EXPECT_EQ(lines[0].line, NumberLine::Mobile);
    EXPECT_EQ(lines[1].line, NumberLine::Office);
    EXPECT_EQ(lines[2].line, NumberLine::Home);
    EXPECT_EQ(lines[2].number, QStringLiteral("3"));
}

TEST(EditionSmsRules, MarkRectanglesIncludeTheirEnds)
{
    const QRect cell(100, 200, 300, 96); // L 100, T 200, W 300
    const struct {
        QPoint at;
        int lineTop;
        bool sms, call;
    } cases[] = {
        {{376, 224}, 24, true, true},   // the mark's top left
        {{396, 244}, 24, true, true},   // its bottom right
        {{375, 230}, 24, false, true},  // left of the mark: the call picker's line
        {{397, 230}, 24, false, true},
        {{396, 245}, 24, false, false}, // below the first line
        {{100, 200}, 24, false, true},  // the name line picks the first number in the call picker
        {{399, 268}, 48, false, true},  // last pixel of the cell width
        {{400, 268}, 48, false, false},
        {{380, 250}, 48, true, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(checkBoxRect(cell, c.lineTop).contains(c.at), c.sms) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(callLineRect(cell, c.lineTop).contains(c.at), c.call) << c.at.x() << "," << c.at.y();
    }
}

TEST(EditionSmsRules, WebLinkRunsFromTheMarkToTheFirstBlank)
{
    const struct {
        const char *text;
        const char *link;
    } cases[] = {
        {"Usage: //https://op.example/u?a=1 more words", "https://op.example/u?a=1"},
        {"see //https://op.example/end", "https://op.example/end"},
        {"https://op.example/plain", ""},          // no slashes in front: nothing
        {"//http://a //https://b", "http://a"},    // only the first mark
        {"//HTTPS://a", ""},                        // case-sensitive
        {"//http", "http"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(webLinkOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.link)) << c.text;
}

TEST(EditionSmsRules, OnlyListedSendersCount)
{
    OvPhoneNumberMatch::setHomeFromImsi(QStringLiteral("262011234567890")); // a German SIM
    const struct {
        const char *sender;
        const char *listed;
        int digits;
        bool ok;
    } cases[] = {
        {"121", "121", 8, true},
        {"121", "1210;9121", 8, false},             // short numbers compare whole
        {"+4917012345678", "017012345678", 8, true}, // long ones as phone numbers
        {"+4917012345678", "017012345679", 8, false},
        {"+4917012345678", "017012345678", 0, false},
        {"121", " 999 ; 121 ", 8, true},
        {"121", "", 8, false},
        {"", "121", 8, false},
        {"", ";;", 8, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isListedSender(QString::fromUtf8(c.sender), QString::fromUtf8(c.listed), c.digits), c.ok)
            << c.sender << " in " << c.listed;
}

// The SMS web window (420 x 540 by its page) stays whole on the screen; a window small
// enough for the gaps sits at (width - 200, height - 260).
TEST(EditionSmsRules, WebWindowStaysOnTheScreen)
{
    const struct {
        QRect screen;
        QSize window;
        QPoint place;
    } cases[] = {
        {{0, 0, 1280, 800}, {200, 200}, {1080, 540}},
        {{0, 0, 1280, 800}, {420, 540}, {860, 260}},
        {{0, 0, 1920, 1080}, {420, 540}, {1500, 540}},
        // A window larger than the screen keeps its top-left corner on it.
        {{0, 0, 400, 300}, {420, 540}, {0, 0}},
        // A screen placed right of another: its own corner.
        {{1280, 0, 1024, 768}, {420, 540}, {1280 + 604, 228}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(webWindowPlace(c.screen, c.window), c.place) << c.screen.x() << " " << c.window.width();
}

} // namespace

