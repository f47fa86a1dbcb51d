// The rules of the R19K contact list and editor: the check box's hit rectangle, Shift
// ranges, the select-all box, the copy commands by location, the SMS number text, the
// row text and the rows a SIM offers.
#include "OvR19KContactRules.h"

#include <gtest/gtest.h>

namespace {

using namespace OvR19KContactRules;

// The rectangle ends 10 short of the cell's right edge (530) and reaches its bottom (200 + 48 =
// 248). The fixture's clickBox aims 20 left of the right edge and 10 above the bottom, here (510,
// 238), so moving this rectangle can make those clicks miss.
TEST(R19KContactRules, CheckBoxIsHitOnlyInTheCellsBottomRightCorner)
{
    // A cell at (100, 200), 430 x 48: x 500..520, y 228..248, ends included.
    const QRect box = checkBoxHitRect(100, 200, 430, 48);
    // Two opposite corners and an inner point hit; then one point lies a single pixel outside each
    // of the four sides.
    const struct {
        QPoint at;
        bool hit;
    } cases[] = {
        {{500, 228}, true}, {{520, 248}, true}, {{510, 240}, true},
        {{499, 240}, false}, {{521, 240}, false}, {{510, 227}, false}, {{510, 249}, false},
        {{150, 240}, false}, // the text
    };
    for (const auto &c : cases)
        EXPECT_EQ(box.contains(c.at), c.hit) << c.at.x() << "," << c.at.y();
}

TEST(R19KContactRules, ShiftRangeRunsFromTheAnchorEitherWay)
{
    const struct {
        int anchor, row, first, last;
    } cases[] = {{2, 5, 2, 5}, {5, 2, 2, 5}, {3, 3, 3, 3}, {0, 0, 0, 0}};
    for (const auto &c : cases) {
        const RowRange r = shiftRange(c.anchor, c.row);
        EXPECT_EQ(r.first, c.first) << c.anchor << "->" << c.row;
        EXPECT_EQ(r.last, c.last) << c.anchor << "->" << c.row;
    }
}

TEST(R19KContactRules, SelectAllBoxAndSelectionStatusFollowTheMarks)
{
    // The status stops counting at 2: two marks and three marks both give 2. A partly marked list
    // has a box value of its own, apart from the one for no marks.
    const struct {
        int marked, rows;
        SelectAllBox box;
        int status;
    } cases[] = {
        {3, 3, SelectAllBox::Checked, 2},
        {1, 1, SelectAllBox::Checked, 1},
        {2, 3, SelectAllBox::UncheckedKeepMarks, 2},
        {0, 3, SelectAllBox::Unchecked, 0},
        {0, 0, SelectAllBox::Unchecked, 0}, // an empty list is never all marked
    };
    for (const auto &c : cases) {
        EXPECT_EQ(selectAllBox(c.marked, c.rows), c.box) << c.marked << "/" << c.rows;
        EXPECT_EQ(selectionStatus(c.marked), c.status) << c.marked;
    }
}

TEST(R19KContactRules, CopyCommandsNeedOneSharedLocationAndAReadySim)
{
    // Mixed locations, an empty selection and a SIM that is not ready all give -1, the last even
    // when the locations agree.
    const struct {
        QList<int> locations;
        bool ready;
        int source;
    } sources[] = {
        {{0, 0}, true, 0}, {{1}, true, 1}, {{0, 1}, true, -1}, {{}, true, -1}, {{0}, false, -1}, {{1, 1}, false, -1},
    };
    for (const auto &c : sources)
        EXPECT_EQ(copySource(c.locations, c.ready), c.source);
    // Source -1 blocks both copies but still allows changes, as 3 does; 7 turns off all three.
    const struct {
        int source;
        bool toPc, toSim, changes;
    } commands[] = {{0, true, false, true}, {1, false, true, true}, {3, false, false, true}, {-1, false, false, true},
                    {7, false, false, false}};
    for (const auto &c : commands) {
        const CopyCommands got = copyCommands(c.source);
        EXPECT_EQ(got.toPc, c.toPc) << c.source;
        EXPECT_EQ(got.toSim, c.toSim) << c.source;
        EXPECT_EQ(got.changes, c.changes) << c.source;
    }
}

TEST(R19KContactRules, TextsOfRowsAndRecipients)
{
    // A semicolon follows each number, an empty one too, so three contacts give three semicolons.
    EXPECT_EQ(smsNumbers({"111", "", "333"}), QStringLiteral("111;;333;"));
    EXPECT_EQ(smsNumbers({}), QString());
    EXPECT_EQ(rowText("Ann", "111"), QStringLiteral("Ann\n111"));
    // The line break goes with the number and not with the name: without a number it is dropped,
    // without a name it stays and keeps the number on the second line.
    EXPECT_EQ(rowText("Ann", ""), QStringLiteral("Ann"));
    EXPECT_EQ(rowText("", "111"), QStringLiteral("\n111"));
}

TEST(R19KContactRules, SimOffersTheRowsItsBookHoldsAndNeverNotes)
{
    // The parentheses around the list keep the macro from splitting its arguments at the commas
    // within the braces.
    EXPECT_EQ(simOffers(0, 0, 0), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(simOffers(20, 0, 0), (QList<bool>{true, false, false, false}));
    EXPECT_EQ(simOffers(20, 20, 60), (QList<bool>{true, true, true, false}));
}

} // namespace
