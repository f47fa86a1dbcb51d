// The program's scroll bars as the eye reads them: the thumb is the darker part of the
// bar and stands where the list shows (top at the top, end at the bottom).
#include "OvGlobalEnv.h"
#include "OvStagedProgramTest.h"

#include <QListWidget>
#include <QScrollBar>
#include <QTest>

namespace {

class ScrollBarLookTest : public ovtest::StagedProgramTest {};

// The middle, as a share of the bar's length, of the rows darker than halfway between
// the bar's lightest and darkest rows (what a user takes for the thumb).
double darkMiddle(QScrollBar *bar)
{
    const QImage image = bar->grab().toImage();
    QVector<double> light(image.height());
    for (int y = 0; y < image.height(); ++y) {
        double sum = 0;
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
        light[y] = sum / image.width();
    }
    const auto [low, high] = std::minmax_element(light.begin(), light.end());
    const double half = (*low + *high) / 2;
    double rows = 0, at = 0;
    for (int y = 0; y < light.size(); ++y)
        if (light[y] < half) {
            rows += 1;
            at += y;
        }
    return rows > 0 ? at / rows / image.height() : -1;
}

// Regression: with the platform's look the thumb was the light part, and the track
// below it read as a thumb at the bottom while the list showed its top.
TEST_F(ScrollBarLookTest, TheThumbIsTheDarkPartWhereTheListIs)
{
    OvGlobalEnv::setAppStyleSheet(QStringLiteral("public.qss"));
    QListWidget list;
    for (int i = 0; i < 200; ++i)
        list.addItem(QStringLiteral("Contact %1").arg(i));
    list.resize(240, 320);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QScrollBar *bar = list.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    list.scrollToTop();
    EXPECT_LT(darkMiddle(bar), 0.2) << "the list at its top";
    list.scrollToBottom();
    EXPECT_GT(darkMiddle(bar), 0.8) << "the list at its end";
}

} // namespace
