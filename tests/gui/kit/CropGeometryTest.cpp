/*
 * Checks the arithmetic behind cutting a square out of a picture, without any window. A selection
 * has a fixed corner given by SetStart; SetEnd then works out the opposite corner from the pointer
 * and the pull type, so both must be set before it. The placement fits a picture into an area and
 * can make a selection already centred on it.
 */
#include "OvCropPlacement.h"
#include "OvReCutImage.h"

#include <gtest/gtest.h>

namespace {

// One drag: start is the corner that stays put, pull names the corner being dragged, and leftUp
// and rightDown are the expected square.
struct ResizeCase {
    QPoint start;
    OvReCutImage::PULLTYPE pull;
    QPoint pointer;
    QPoint leftUp;
    QPoint rightDown;
};

// Bounds 0..100 on both axes, minimum side 10.
TEST(ReCutImageTest, ResizeKeepsASquareInsideTheBounds)
{
    const ResizeCase cases[] = {
        {{10, 10}, OvReCutImage::PULL_BOTTOM_RIGHT, {50, 80}, {10, 10}, {50, 50}},
        {{10, 10}, OvReCutImage::PULL_BOTTOM_RIGHT, {200, 150}, {10, 10}, {100, 100}},
        {{10, 10}, OvReCutImage::PULL_BOTTOM_RIGHT, {12, 15}, {10, 10}, {20, 20}},     // minimum side
        {{10, 10}, OvReCutImage::PULL_BOTTOM_RIGHT, {5, 50}, {10, 10}, {20, 20}},      // wrong direction
        {{10, 50}, OvReCutImage::PULL_BOTTOM_RIGHT, {150, 150}, {10, 50}, {100, 140}}, // right limit only
        {{10, 60}, OvReCutImage::PULL_BOTTOM_RIGHT, {80, 200}, {10, 60}, {50, 100}},   // bottom limit
        {{60, 60}, OvReCutImage::PULL_TOP_LEFT, {0, 30}, {30, 30}, {60, 60}},
        {{60, 60}, OvReCutImage::PULL_TOP_LEFT, {-50, -10}, {0, 0}, {60, 60}},         // left limit
        {{60, 60}, OvReCutImage::PULL_TOP_LEFT, {58, 59}, {50, 50}, {60, 60}},         // minimum side
        {{60, 40}, OvReCutImage::PULL_BOTTOM_LEFT, {30, 90}, {30, 40}, {60, 70}},
        {{60, 40}, OvReCutImage::PULL_BOTTOM_LEFT, {-20, 200}, {0, 40}, {60, 100}},    // left limit
        {{60, 40}, OvReCutImage::PULL_BOTTOM_LEFT, {70, 20}, {50, 40}, {60, 50}},      // minimum side
        {{40, 60}, OvReCutImage::PULL_TOP_RIGHT, {70, 20}, {40, 30}, {70, 60}},
        {{40, 60}, OvReCutImage::PULL_TOP_RIGHT, {150, -100}, {40, 0}, {100, 60}},     // right limit
        {{40, 60}, OvReCutImage::PULL_TOP_RIGHT, {45, 90}, {40, 50}, {50, 60}},        // minimum side
    };
    for (const auto &c : cases) {
        OvReCutImage cut(0, 100, 0, 100, 10);
        cut.SetStart(c.start);
        cut.SetPullType(c.pull);
        // The side is the smaller of the two pointer distances, measured in the pull direction.
        // From (10, 10) to (50, 80) that is min(40, 70) = 40, hence (50, 50). To (5, 50) it is
        // negative, so the minimum of 10 applies, hence (20, 20).
        cut.SetEnd(c.pointer);
        const std::string where = "pull " + std::to_string(c.pull) + " to " + std::to_string(c.pointer.x()) + ","
                                  + std::to_string(c.pointer.y());
        EXPECT_EQ(cut.GetLeftUp(), c.leftUp) << where;
        EXPECT_EQ(cut.GetRightDown(), c.rightDown) << where;
        EXPECT_EQ(cut.GetStart(), c.start) << where;
    }
}

TEST(ReCutImageTest, MoveStaysInsideWithItsSide)
{
    OvReCutImage cut(0, 100, 0, 100, 10);
    cut.SetStart({10, 10});
    cut.SetEnd({50, 50});

    // The argument is a displacement. The left edge would become -10 and stops at 0, while the
    // side stays 40, so the right edge is 40 and not 30.
    cut.Move({-20, 5});
    EXPECT_EQ(cut.GetLeftUp(), QPoint(0, 15));
    EXPECT_EQ(cut.GetRightDown(), QPoint(40, 55));
    EXPECT_EQ(cut.GetStart(), QPoint(0, 15));
    EXPECT_EQ(cut.GetEnd(), QPoint(40, 55));

    cut.Move({60, -100});
    EXPECT_EQ(cut.GetLeftUp(), QPoint(60, 0));
    EXPECT_EQ(cut.GetRightDown(), QPoint(100, 40));
}

TEST(ReCutImageTest, ConstructionCornersAndInsideTest)
{
    // The bounds come as left, right, top, bottom, followed by the minimum side. Before any drag
    // both corners sit at the top left of the bounds.
    OvReCutImage cut(5, 100, 7, 90, 10);
    EXPECT_EQ(cut.GetLeftUp(), QPoint(5, 7));
    EXPECT_EQ(cut.GetRightDown(), QPoint(5, 7));
    EXPECT_EQ(cut.GetStatus(), OvReCutImage::STATUS_IDLE);
    EXPECT_EQ(cut.getPullType(), OvReCutImage::PULL_BOTTOM_RIGHT);
    // These are the upper bounds, not the differences 95 and 83.
    EXPECT_EQ(cut.Width(), 100);
    EXPECT_EQ(cut.Height(), 90);

    cut.SetStart({60, 60});
    cut.SetPullType(OvReCutImage::PULL_BOTTOM_LEFT);
    cut.SetEnd({30, 90});
    EXPECT_EQ(cut.GetRightUp(), QPoint(60, 60));  // the right edge after dragging the left corner
    EXPECT_EQ(cut.GetLeftDown(), QPoint(30, 90));

    // The square runs from (30, 60) to (60, 90), and points on its edges count as outside.
    EXPECT_FALSE(cut.IsInArea({30, 70}));
    EXPECT_FALSE(cut.IsInArea({45, 60}));
    EXPECT_FALSE(cut.IsInArea({60, 75}));
    EXPECT_TRUE(cut.IsInArea({31, 61}));
    EXPECT_TRUE(cut.IsInArea({59, 89}));

    QPoint a(9, 2), b(3, 8);
    // Sorts each axis on its own, so a result can mix both points: x from b and y from a make (3,
    // 2).
    OvReCutImage::CmpPoint(a, b);
    EXPECT_EQ(a, QPoint(3, 2));
    EXPECT_EQ(b, QPoint(9, 8));
}

TEST(CropPlacementTest, PicturesAreFittedAndGetACentredSquare)
{
    const QSize area(288, 150);

    const OvCropPlacement wide = OvCropPlacement::place({1000, 500}, area);
    // The width is the limit: 288 / 1000 = 0.288 is less than 150 / 500 = 0.3, and 500 * 0.288 =
    // 144. The 6 rows left over are split, which gives the offset of 3.
    EXPECT_EQ(wide.displaySize, QSize(288, 144));
    EXPECT_EQ(wide.offset, QPoint(0, 3));
    EXPECT_EQ(wide.minimumSide, 21);
    const OvReCutImage selection = wide.makeSelection();
    // The selection is in coordinates of the area, offset included: the picture covers rows 3 to
    // 147, and a side of 85 leaves 29 rows above and 30 below.
    EXPECT_EQ(selection.GetLeftUp(), QPoint(101, 32));
    EXPECT_EQ(selection.GetRightDown(), QPoint(186, 117));

    const OvCropPlacement small = OvCropPlacement::place({100, 100}, area);
    EXPECT_EQ(small.displaySize, QSize(100, 100));  // never enlarged
    EXPECT_EQ(small.offset, QPoint(94, 25));

    EXPECT_EQ(OvCropPlacement::place({300, 600}, area).displaySize, QSize(75, 150));
    EXPECT_EQ(OvCropPlacement::place({0, 0}, area).side, 0);
}

} // namespace
