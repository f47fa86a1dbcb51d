/*
 * Drives the animation tool through its effects and checks what is prepared, where the widgets end
 * up and whether a finished event is posted. An effect call sets up a property animation or a
 * group; playAnimation starts it, and the fixture usually jumps the clock to the end instead of
 * waiting. Finished events are posted, so they reach the receiver only once posted events are
 * delivered. The last tests check the rectangle arithmetic, the turning image widget and the
 * animation along a curved path without playing an effect.
 */
#include "KitFixture.h"

#include "OvAnimationFinishedEvent.h"
#include "OvAnimationTool.h"
#include "OvImageWidget.h"
#include "OvPropertyAnimation.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using kittest::KitTest;

// Records the finished events posted to it.
class Receiver : public QObject {
public:
    // Types of the custom events received, in order, so an unexpected event shows up even when it
    // is not a finished event.
    QList<int> types;
    QList<AnimationType> kinds;

protected:
    // Qt calls this for event types from QEvent::User (1000) upwards, which covers the 1971
    // expected of the finished event.
    void customEvent(QEvent *event) override
    {
        types << int(event->type());
        if (auto *finished = dynamic_cast<OvAnimationFinishedEvent *>(event))
            kinds << finished->getAnimationType();
    }
};

class AnimationToolTest : public KitTest {
protected:
    // Plays the prepared effect, jumps it to its end and delivers the posted events.
    void playToEnd()
    {
        tool.playAnimation();
        QAbstractAnimation *running = tool.getAnimationGroup()
                                          ? static_cast<QAbstractAnimation *>(tool.getAnimationGroup())
                                          : tool.getPropertyAnimation();
        ASSERT_NE(running, nullptr);
        ASSERT_EQ(running->state(), QAbstractAnimation::Running);
        // Setting the time to the total duration ends the animation inside this call, so the state
        // is already Stopped on the next line without an event loop.
        running->setCurrentTime(running->totalDuration());
        EXPECT_EQ(running->state(), QAbstractAnimation::Stopped);
        // Delivers the finished event at once; otherwise it would still be queued when a test
        // looks at kinds.
        QCoreApplication::sendPostedEvents(&receiver);
    }
    bool nothingPrepared() const { return !tool.getAnimationGroup() && !tool.getPropertyAnimation(); }

    // Declared before the tool, which is given its address, so it is built earlier and destroyed
    // later.
    Receiver receiver;
    OvAnimationTool tool{&receiver};
    QWidget widget;
};

TEST_F(AnimationToolTest, KindIsNoneAfterConstructionAndDeletion)
{
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_NONE);
    tool.moveAnimation(&widget, {5, 5});
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_MOVE);
    tool.deleteAnimation();
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_NONE);
    EXPECT_TRUE(nothingPrepared());
    tool.playAnimation();  // nothing to play
}

TEST_F(AnimationToolTest, FadeOutRunsAndPostsTheFinishedEvent)
{
    // Without a widget the kind stays at none. The shake, shutter and minimise calls further down
    // differ: they set their kind even when they prepare nothing.
    tool.fadeAnimation(nullptr, false, 10);
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_NONE);
    EXPECT_TRUE(nothingPrepared());

    tool.fadeAnimation(&widget, false, 10);
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_FADE_OUT);
    QPropertyAnimation *fade = tool.getPropertyAnimation();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->propertyName(), "windowOpacity");
    EXPECT_EQ(fade->startValue().toDouble(), 1.0);
    EXPECT_EQ(fade->endValue().toDouble(), 0.0);
    EXPECT_EQ(fade->duration(), 10);

    // Let this one run on its own through the event loop.
    QEventLoop loop;
    // Queued, so that quit runs only after the code connected directly to finished has returned.
    QObject::connect(fade, &QAbstractAnimation::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // only a guard against a hang
    tool.playAnimation();
    loop.exec();
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.types, QList<int>{1971});
    EXPECT_EQ(receiver.kinds, QList<AnimationType>{ANIMATION_FADE_OUT});
    EXPECT_DOUBLE_EQ(widget.windowOpacity(), 0.0);
}

TEST_F(AnimationToolTest, PageSwitchNeedsBothPages)
{
    QWidget in;
    tool.formSwitchAnimation(&widget, nullptr, 300, true);
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_NONE);
    EXPECT_TRUE(nothingPrepared());

    // False selects the backward switch: the old page leaves to the right and ends at x = 300, the
    // width passed in, while the new page ends at the origin.
    tool.formSwitchAnimation(&widget, &in, 300, false);
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_FORM_SWITCH_BACKWARD);
    ASSERT_NE(tool.getAnimationGroup(), nullptr);
    ASSERT_EQ(tool.getAnimationGroup()->animationCount(), 2);
    auto *out = static_cast<QPropertyAnimation *>(tool.getAnimationGroup()->animationAt(0));
    EXPECT_EQ(out->endValue().toPoint(), QPoint(300, 0));
    playToEnd();
    EXPECT_EQ(in.pos(), QPoint(0, 0));
    EXPECT_EQ(widget.pos(), QPoint(300, 0));
    EXPECT_EQ(receiver.kinds, QList<AnimationType>{ANIMATION_FORM_SWITCH_BACKWARD});
}

TEST_F(AnimationToolTest, EffectsWithoutFinishedEvent)
{
    tool.shakeAnimation(&widget, {0, 0});
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_SHAKE);
    EXPECT_TRUE(nothingPrepared());

    tool.shakeAnimation(&widget, {50, 60});
    QPropertyAnimation *shake = tool.getPropertyAnimation();
    ASSERT_NE(shake, nullptr);
    // The shake swings 10 pixels to either side of the rest position: from x = 50 to 40 at a fifth
    // of the time and to 60 at two fifths, with y staying at 60.
    EXPECT_EQ(shake->keyValueAt(0.2).toPoint(), QPoint(40, 60));
    EXPECT_EQ(shake->keyValueAt(0.4).toPoint(), QPoint(60, 60));
    playToEnd();
    EXPECT_EQ(widget.pos(), QPoint(50, 60));

    tool.topLeftZoomAnimation(&widget, {10, 10}, {80, 40});
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_TOP_LEFT_ZOOM);
    playToEnd();
    EXPECT_EQ(widget.size(), QSize(80, 40));
    EXPECT_TRUE(receiver.types.isEmpty());
}

TEST_F(AnimationToolTest, ShutterDropsWidgetsAfterTheSplit)
{
    // A split of 1.5 lies beyond a progress of 1, and nothing is prepared for it.
    tool.shutterAnimation({&widget}, 1.5);
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_SHUTTER);
    EXPECT_TRUE(nothingPrepared());

    QWidget other;
    widget.move(30, 40);
    other.move(70, 90);
    // The null entry is skipped, so three entries give two animations.
    tool.shutterAnimation({&widget, nullptr, &other}, 0.5);
    QParallelAnimationGroup *group = tool.getAnimationGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->animationCount(), 2);
    tool.playAnimation();
    group->setCurrentTime(100);  // eased progress still below one half
    // Until the split each widget waits at the top edge, y = 0, in its own column. Afterwards it
    // drops to where it stood when the effect was prepared, here y = 40 and y = 90.
    EXPECT_EQ(widget.pos(), QPoint(30, 0));
    EXPECT_EQ(other.pos(), QPoint(70, 0));
    group->setCurrentTime(group->totalDuration());
    EXPECT_EQ(widget.pos(), QPoint(30, 40));
    EXPECT_EQ(other.pos(), QPoint(70, 90));
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_TRUE(receiver.types.isEmpty());
}

TEST_F(AnimationToolTest, GeometryEffects)
{
    tool.centerZoomAnimation(&widget, {0, 0}, {100, 50}, {200, 100});
    EXPECT_EQ(tool.getPropertyAnimation()->startValue().toRect(), QRect(200, 100, 0, 0));
    // The end rectangle is centred on the given point: x = 200 - 100 / 2 = 150 and y = 100 - 50 /
    // 2 = 75.
    EXPECT_EQ(tool.getPropertyAnimation()->endValue().toRect(), QRect(150, 75, 100, 50));
    playToEnd();
    EXPECT_EQ(receiver.kinds, QList<AnimationType>{ANIMATION_CENTER_ZOOM});

    // Clears the effect just played, so that an empty tool after the next call speaks for that
    // call alone.
    tool.deleteAnimation();
    tool.centerZoomAnimation(&widget, {0, 0}, {100, 50}, {0, 0});
    EXPECT_TRUE(nothingPrepared());

    // The corners are reversed in x: the width is 5 - 10 + 1 = -4, which makes the rectangle
    // invalid.
    tool.mainFormGeometryAnimation(&widget, QRect(QPoint(10, 10), QPoint(5, 20)));
    EXPECT_TRUE(nothingPrepared());
    tool.mainFormGeometryAnimation(&widget, QRect(0, 0, 400, 300));
    EXPECT_EQ(tool.getPropertyAnimation()->duration(), 300);
    EXPECT_EQ(tool.getPropertyAnimation()->easingCurve().type(), QEasingCurve::Linear);
    // The same tool picks up the switch on its next call, so the setting must not be read just
    // once at construction.
    setConfig("AnimationConfig", "NeedBounce", "1");
    tool.mainFormGeometryAnimation(&widget, QRect(0, 0, 400, 300));
    EXPECT_EQ(tool.getPropertyAnimation()->duration(), 800);
    EXPECT_EQ(tool.getPropertyAnimation()->easingCurve().type(), QEasingCurve::OutBounce);

    QMenu menu;
    menu.resize(120, 80);
    tool.menuZoomAnimation(&menu, true);
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_MENU_ZOOM);
    EXPECT_EQ(tool.getPropertyAnimation()->startValue().toSize(), QSize(0, 0));
    EXPECT_EQ(tool.getPropertyAnimation()->endValue().toSize(), QSize(120, 80));
    EXPECT_EQ(tool.getPropertyAnimation()->easingCurve().type(), QEasingCurve::OutBack);
}

TEST_F(AnimationToolTest, MinimiseAndRestoreFlyASnapshot)
{
    widget.setGeometry(100, 80, 200, 100);
    tool.minimizeAnimationFadeTrayIcon(nullptr, 50);
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_MINIMIZE);
    EXPECT_TRUE(nothingPrepared());

    tool.minimizeAnimationFadeTrayIcon(&widget, 50);
    // A QPointer turns null when its widget is deleted, so later checks can tell a kept helper
    // widget from a deleted one.
    QPointer<QWidget> snapshot = tool.getFadeWidget();
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->geometry(), QRect(widget.pos(), widget.size()));
    ASSERT_EQ(tool.getAnimationGroup()->animationCount(), 4);
    auto *flight = static_cast<QPropertyAnimation *>(tool.getAnimationGroup()->animationAt(0));
    EXPECT_EQ(flight->endValue().toPoint(), OvAnimationTool::trayCorner(OvAnimationTool::getScreenInfo()));
    playToEnd();
    EXPECT_EQ(receiver.kinds, QList<AnimationType>{ANIMATION_MINIMIZE});
    EXPECT_TRUE(snapshot);  // kept until the tool goes

    tool.maximizeAnimationRotate(&widget, 50);
    EXPECT_EQ(tool.getAnimationType(), ANIMATION_MAXIMIZE);
    QPointer<QWidget> spinner = tool.getRotateWidget();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(widget.isVisible());
    playToEnd();
    EXPECT_DOUBLE_EQ(widget.windowOpacity(), 1.0);
    EXPECT_EQ(spinner->pos(), widget.pos());

    tool.deleteAnimation();  // the kind is no longer a minimise or restore one
    {
        OvAnimationTool other(&receiver);
        other.minimizeAnimationRotate(&widget, 50);
        spinner = other.getRotateWidget();
        ASSERT_TRUE(spinner);
    }
    // No events are processed between the end of the scope and this check, so the tool's
    // destructor has to delete the spinner directly; after deleteLater it would still exist here.
    EXPECT_FALSE(spinner);
}

TEST(AnimationGeometryTest, ScreenCornerAndCentredRects)
{
    // The corner lies 80 pixels left of and 40 above the bottom right of the screen: 1920 - 80 =
    // 1840 and 1080 - 40 = 1040.
    EXPECT_EQ(OvAnimationTool::trayCorner(QRect(0, 0, 1920, 1080)), QPoint(1840, 1040));
    EXPECT_EQ(OvAnimationTool::rectAbout({0, 0}, {200, 100}), QRect(200, 100, 0, 0));
    // Half of an odd size is rounded down: 101 / 2 = 50 gives x = 150 and 51 / 2 = 25 gives y =
    // 75, so the spare pixel falls to the right and the bottom.
    EXPECT_EQ(OvAnimationTool::rectAbout({101, 51}, {200, 100}), QRect(150, 75, 101, 51));
}

TEST(ImageWidgetTest, CoversThreeTimesTheRectangleAndTurnsByAFifth)
{
    QRect rect(300, 200, 100, 50);
    OvImageWidget spinner(rect);
    // One full width is added on each side and one full height above and below: x = 300 - 100, y =
    // 200 - 50.
    EXPECT_EQ(spinner.geometry(), QRect(200, 150, 300, 150));
    // The setter stores a fifth of its argument, 5400 / 5 = 1080, so reading the value back does
    // not return what was passed in.
    spinner.setRotation(5400);
    EXPECT_DOUBLE_EQ(spinner.getRotation(), 1080.0);
    EXPECT_DOUBLE_EQ(spinner.property("rotation").toDouble(), 1080.0);
}

TEST(PropertyAnimationTest, CurvedPathsRunFromStartToEnd)
{
    for (auto type : {OvPropertyAnimation::PATH_CURVE_OUT, OvPropertyAnimation::PATH_CURVE_IN}) {
        const QPainterPath path = OvPropertyAnimation::buildPath({10, 20}, {1000, 0}, type);
        EXPECT_EQ(path.pointAtPercent(0), QPointF(10, 20));
        EXPECT_EQ(path.pointAtPercent(1), QPointF(1000, 0));
    }
    const QEasingCurve linear(QEasingCurve::Linear);
    EXPECT_DOUBLE_EQ(OvPropertyAnimation::pathFraction(0, 100, linear), 0.0);
    EXPECT_DOUBLE_EQ(OvPropertyAnimation::pathFraction(50, 100, linear), 0.5);
    EXPECT_DOUBLE_EQ(OvPropertyAnimation::pathFraction(100, 100, linear), 1.0);
    // With a duration of 0 there is nothing to divide by, and the fraction is that of the path's
    // end.
    EXPECT_DOUBLE_EQ(OvPropertyAnimation::pathFraction(7, 0, linear), 1.0);

    QWidget widget;
    OvPropertyAnimation flight(&widget, "pos");
    flight.setPathType(OvPropertyAnimation::PATH_CURVE_OUT);
    flight.setDuration(100);
    flight.setStartValue(QPoint(0, 0));
    flight.setEndValue(QPoint(300, 300));
    flight.start();
    flight.setCurrentTime(50);
    // On the straight line x and y would be equal; a larger y means the path dips below it, since
    // y grows downwards.
    EXPECT_GT(widget.pos().y(), widget.pos().x());  // bends away from the straight line
    flight.setCurrentTime(100);
    EXPECT_EQ(widget.pos(), QPoint(300, 300));
}

} // namespace
