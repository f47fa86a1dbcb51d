/*
 * Prepares window effects as Qt property animations and reports their end to a receiver. An effect
 * method records its kind and stores either one animation or a parallel group; playAnimation then
 * starts what is stored. The minimize and maximize effects also create a snapshot window that
 * moves in place of the form while the two cross-fade. Start and end values are read when an
 * effect is prepared, so widgets should not move or change size between that and playAnimation.
 * Call deleteAnimation between effects, because a stored group is played in preference to a single
 * animation.
 */
#include "OvAnimationTool.h"

#include "OvAnimationFinishedEvent.h"
#include "OvEvent.h"
#include "OvConfigValue.h"
#include "OvImageWidget.h"
#include "OvPropertyAnimation.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QParallelAnimationGroup>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kSwitchMs = 200;
constexpr int kShortMs = 200;
constexpr int kBounceMs = 800;
constexpr int kGeometryMs = 300;
constexpr int kShutterMs = 1200;
constexpr int kShakeStep = 10;

// Uses pos(), the same property that the effects animate, so a snapshot starts at the coordinates
// the form itself reports.
QRect formRect(const QWidget *form)
{
    return QRect(form->pos(), form->size());
}

QPoint centreOf(const QWidget *widget)
{
    return widget->pos() + QPoint(widget->width() / 2, widget->height() / 2);
}

bool needBounce()
{
    return OvConfig::isOn({OvConfigSection::Animation, QStringLiteral("NeedBounce")});
}

} // namespace

// The const is cast away because postEvent needs a mutable object. The pointer is a QPointer, so
// it turns null when the receiver is destroyed first.
OvAnimationTool::OvAnimationTool(const QObject *receiver)
    : QObject(nullptr)
    , m_Receiver(const_cast<QObject *>(receiver))
{
}

OvAnimationTool::~OvAnimationTool()
{
    // The snapshot windows belong to the tool whatever effect came last.
    m_RotateWidget.reset();
    m_FadeWidget.reset();
    deleteAnimation();
}

// KeepWhenStopped leaves ownership with the unique_ptr members. With DeleteWhenStopped the
// animation would delete itself and the member would delete it a second time. Nothing happens if
// no effect is stored.
void OvAnimationTool::playAnimation()
{
    if (m_Group)
        m_Group->start(QAbstractAnimation::KeepWhenStopped);
    else if (m_Animation)
        m_Animation->start(QAbstractAnimation::KeepWhenStopped);
}

// The snapshot windows are not touched here; they last until the next snapshot of the same sort or
// the tool's end.
void OvAnimationTool::deleteAnimation()
{
    m_Group.reset(); // the group deletes the animations in it
    m_Animation.reset();
    m_AnimationType = ANIMATION_NONE;
}

// The event is posted, not sent, so the receiver handles it after the finished signal has returned
// and can then delete the animation. The event carries its own copy of the kind, which a later
// deleteAnimation does not change. postEvent takes ownership, so the event must come from the
// heap.
void OvAnimationTool::slotAnimationFinished()
{
    if (m_Receiver) {
        QCoreApplication::postEvent(m_Receiver,
                                    new OvAnimationFinishedEvent(QEvent::Type(OvEventType::AnimationFinished),
                                                                 m_AnimationType));
    }
}

OvPropertyAnimation *OvAnimationTool::createPropertyAnimation(QObject *target, const QByteArray &property, int ms,
                                                              QEasingCurve::Type easing, const QVariant &from,
                                                              const QVariant &to)
{
    auto *animation = new OvPropertyAnimation(target, property);
    // Qt rejects a negative duration, and callers may subtract from theirs, so it is held at 0 or
    // more.
    animation->setDuration(std::max(ms, 0));
    animation->setEasingCurve(easing);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

OvPropertyAnimation *OvAnimationTool::createPropertyAnimation(QObject *target, const QByteArray &property, int ms,
                                                              QEasingCurve::Type easing,
                                                              const AnimationKeyValues &frames)
{
    auto *animation = new OvPropertyAnimation(target, property);
    animation->setDuration(std::max(ms, 0));
    animation->setEasingCurve(easing);
    // Steps run from 0 to 1. A frame given for a step that is already set replaces the earlier
    // value.
    for (const AnimationKeyValue &frame : frames)
        animation->setKeyValueAt(frame.step, frame.value);
    return animation;
}

// Storing the animation deletes the previous single one but leaves a stored group alone. Without
// notify the effect ends silently, and the receiver gets no event.
void OvAnimationTool::setSingleAnimation(QPropertyAnimation *animation, bool notify)
{
    m_Animation.reset(animation);
    if (notify)
        connect(animation, &QAbstractAnimation::finished, this, &OvAnimationTool::slotAnimationFinished);
}

void OvAnimationTool::setGroup(QParallelAnimationGroup *group)
{
    m_Group.reset(group);
}

// The group takes ownership of the animations, so callers must not keep or delete them on their
// own. It finishes when its longest member does, which gives one event for the whole effect.
void OvAnimationTool::buildParallelAnimationGroup(const QVector<QPropertyAnimation *> &animations)
{
    auto *group = new QParallelAnimationGroup;
    for (QPropertyAnimation *animation : animations)
        group->addAnimation(animation);
    setGroup(group);
    connect(group, &QAbstractAnimation::finished, this, &OvAnimationTool::slotAnimationFinished);
}

// Both pages slide by one width in the same direction. Forward with a width of 400, the old page
// goes from 0 to -400 while the new one comes from 400 to 0; backward mirrors this. If either page
// is null, the kind and the stored animation stay as they were.
void OvAnimationTool::formSwitchAnimation(QWidget *out, QWidget *in, int width, bool forward)
{
    if (!out || !in)
        return;
    m_AnimationType = forward ? ANIMATION_FORM_SWITCH_FORWARD : ANIMATION_FORM_SWITCH_BACKWARD;
    const int direction = forward ? 1 : -1;
    buildParallelAnimationGroup({
        createPropertyAnimation(out, "pos", kSwitchMs, QEasingCurve::Linear, QPoint(0, 0),
                                QPoint(-direction * width, 0)),
        createPropertyAnimation(in, "pos", kSwitchMs, QEasingCurve::Linear, QPoint(direction * width, 0),
                                QPoint(0, 0)),
    });
}

// windowOpacity works on top-level windows, so this is meant for a window and not for a child
// widget.
void OvAnimationTool::fadeAnimation(QWidget *widget, bool fadeIn, int ms)
{
    if (!widget)
        return;
    m_AnimationType = fadeIn ? ANIMATION_FADE_IN : ANIMATION_FADE_OUT;
    setSingleAnimation(createPropertyAnimation(widget, "windowOpacity", ms, QEasingCurve::Linear,
                                               fadeIn ? 0.0 : 1.0, fadeIn ? 1.0 : 0.0),
                       true);
}

// Swings the widget 10 pixels to each side in steps of 40 ms and brings it back to pos: for x =
// 100 it passes 90, 110, 90, 110 and 100. A pos of (0, 0) counts as not given, and no animation is
// prepared. The end posts no event.
void OvAnimationTool::shakeAnimation(QWidget *widget, QPoint pos)
{
    m_AnimationType = ANIMATION_SHAKE;
    if (!widget || pos.isNull())
        return;
    const int x = pos.x(), y = pos.y();
    const AnimationKeyValues frames = {
        {0.0, QPoint(x, y)},
        {0.2, QPoint(x - kShakeStep, y)},
        {0.4, QPoint(x + kShakeStep, y)},
        {0.6, QPoint(x - kShakeStep, y)},
        {0.8, QPoint(x + kShakeStep, y)},
        {1.0, QPoint(x, y)},
    };
    setSingleAnimation(createPropertyAnimation(widget, "pos", kShortMs, QEasingCurve::Linear, frames), false);
}

// Only the size changes, so the top-left corner stays where it is. The end posts no event.
void OvAnimationTool::topLeftZoomAnimation(QWidget *widget, QSize from, QSize to)
{
    m_AnimationType = ANIMATION_TOP_LEFT_ZOOM;
    if (!widget)
        return;
    setSingleAnimation(createPropertyAnimation(widget, "size", kShortMs, QEasingCurve::Linear, from, to), false);
}

// A width of 101 about x = 200 starts at 200 - 50 = 150 and reaches 250.
QRect OvAnimationTool::rectAbout(QSize size, QPoint centre)
{
    return QRect(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

// Animates geometry rather than size, so the position moves along and the centre holds still.
// Negative sizes, such as that of a default QSize, and a centre of (0, 0) are refused; a size of
// zero is allowed.
void OvAnimationTool::centerZoomAnimation(QWidget *widget, QSize from, QSize to, QPoint centre)
{
    m_AnimationType = ANIMATION_CENTER_ZOOM;
    if (!widget || from.width() < 0 || from.height() < 0 || to.width() < 0 || to.height() < 0 || centre.isNull())
        return;
    setSingleAnimation(createPropertyAnimation(widget, "geometry", kShortMs, QEasingCurve::Linear,
                                               rectAbout(from, centre), rectAbout(to, centre)),
                       true);
}

void OvAnimationTool::mainFormGeometryAnimation(QWidget *widget, QRect target)
{
    m_AnimationType = ANIMATION_MAIN_FORM_GEOMETRY;
    // QRect's right() is left + width - 1, so a target without width or height fails this test
    // too.
    if (!widget || target.right() < target.left() || target.bottom() < target.top())
        return;
    // The setting is read for each effect, so a change applies from the next one. The bouncing
    // version gets 800 ms instead of 300.
    const bool bounce = needBounce();
    setSingleAnimation(createPropertyAnimation(widget, "geometry", bounce ? kBounceMs : kGeometryMs,
                                               bounce ? QEasingCurve::OutBounce : QEasingCurve::Linear,
                                               widget->geometry(), target),
                       true);
}

// The menu's present size is the open end of the zoom, so the menu must have its full size before
// this is called. OutBack runs a little past the end value before settling on it.
void OvAnimationTool::menuZoomAnimation(QMenu *menu, bool open)
{
    m_AnimationType = ANIMATION_MENU_ZOOM;
    if (!menu)
        return;
    const QSize size = menu->size();
    setSingleAnimation(createPropertyAnimation(menu, "size", kShortMs, QEasingCurve::OutBack,
                                               open ? QSize(0, 0) : size, open ? size : QSize(0, 0)),
                       true);
}

// Holds the widgets at the top of their parent, then drops them to their own places. Qt applies
// the easing curve before it looks up the steps, so split is a share of the eased progress and not
// of the time: with OutBounce a split of 0.3 is passed after about 240 of the 1200 ms. Null
// widgets are skipped. The group is stored without a finished connection, so no event is posted.
void OvAnimationTool::shutterAnimation(QVector<QWidget *> widgets, qreal split)
{
    m_AnimationType = ANIMATION_SHUTTER;
    if (split < 0 || split > 1)
        return;
    auto *group = new QParallelAnimationGroup;
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget)
            continue;
        const QPoint place = widget->pos();
        const AnimationKeyValues frames = {
            {0.0, QPoint(place.x(), 0)},
            {split, QPoint(place.x(), 0)},
            {1.0, place},
        };
        group->addAnimation(createPropertyAnimation(widget, "pos", kShutterMs, QEasingCurve::OutBounce, frames));
    }
    setGroup(group);
}

void OvAnimationTool::moveAnimation(QWidget *widget, QPoint target)
{
    m_AnimationType = ANIMATION_MOVE;
    if (!widget)
        return;
    setSingleAnimation(createPropertyAnimation(widget, "pos", kShortMs, QEasingCurve::Linear, widget->pos(), target),
                       true);
}

// Describes the primary screen only, and gives an empty rectangle when there is none.
QRect OvAnimationTool::getScreenInfo()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// right() - left() is the width less 1, hence 79 and 39 for distances of 80 and 40: a 1920 x 1080
// screen gives (1840, 1040).
QPoint OvAnimationTool::trayCorner(const QRect &screen)
{
    return QPoint(screen.right() - screen.left() - 79, screen.bottom() - screen.top() - 39);
}

// Opacity of the form while minimizing: gone after the first fifth, then kept at 0 while the
// snapshot travels.
AnimationKeyValues OvAnimationTool::getMainFormAnimationKeyValue()
{
    return {{0.0, 1.0}, {0.2, 0.0}, {1.0, 0.0}};
}

// Opacity of the snapshot while minimizing: it appears as the form vanishes, then fades out over
// the rest of the run.
AnimationKeyValues OvAnimationTool::getFormAnimationKeyValue()
{
    return {{0.0, 0.0}, {0.2, 1.0}, {1.0, 0.0}};
}

// Opacity of the form while maximizing: hidden for four fifths of the run, then brought in as the
// snapshot leaves.
AnimationKeyValues OvAnimationTool::getMaxAnimationMainFormKeyValue()
{
    return {{0.0, 0.0}, {0.8, 0.0}, {1.0, 1.0}};
}

// Opacity of the snapshot while maximizing. It peaks at 0.65 and is still at about 0.57 when the
// form begins to show at 0.8, so the two overlap.
AnimationKeyValues OvAnimationTool::getMaxAnimationFormKeyValue()
{
    return {{0.0, 0.0}, {0.65, 1.0}, {1.0, 0.0}};
}

// Builds a frameless window that shows the saved snapshot picture. The picture is loaded here, so
// its file must be up to date before the effect is prepared. The window has no parent and is owned
// by m_FadeWidget; storing it deletes the one before.
void OvAnimationTool::createAnimationWidget(QRect rect)
{
    auto widget = std::make_unique<QWidget>(
        nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    widget->setAttribute(Qt::WA_TranslucentBackground);
    auto *label = new QLabel(widget.get());
    label->setPixmap(QPixmap(OvImageWidget::snapshotPath()));
    // Without this the layout would keep the window at least as large as the pixmap, and the size
    // animation could not shrink it.
    label->setMinimumSize(1, 1);
    auto *layout = new QGridLayout(widget.get());
    layout->addWidget(label, 0, 0);
    widget->setGeometry(rect);
    // Fully transparent at first, so show() does not flash the picture over the form before the
    // animation starts.
    widget->setWindowOpacity(0);
    m_FadeWidget = std::move(widget);
}

// Shrinks the snapshot towards the tray corner or its own centre while the form fades out beneath
// it. The snapshot's fade is 100 ms shorter than the rest: with ms = 500 it is invisible at 400,
// before the movement ends. The form is left shown with an opacity of 0; hiding it is up to
// whoever handles the event.
void OvAnimationTool::minimizeFade(QWidget *form, int ms, bool towardsTray)
{
    m_AnimationType = ANIMATION_MINIMIZE;
    if (!form)
        return;
    createAnimationWidget(formRect(form));
    QWidget *snapshot = m_FadeWidget.get();
    snapshot->show();
    const QPoint target = towardsTray ? trayCorner(getScreenInfo()) : centreOf(snapshot);
    buildParallelAnimationGroup({
        createPropertyAnimation(snapshot, "pos", ms, QEasingCurve::OutExpo, snapshot->pos(), target),
        createPropertyAnimation(snapshot, "size", ms, QEasingCurve::OutExpo, QSizeF(snapshot->size()),
                                QSizeF(0.1, 0.1)),
        createPropertyAnimation(snapshot, "windowOpacity", ms - 100, QEasingCurve::Linear,
                                getFormAnimationKeyValue()),
        createPropertyAnimation(form, "windowOpacity", ms, QEasingCurve::Linear, getMainFormAnimationKeyValue()),
    });
}

// Runs the way of minimizeFade backwards, from the tray corner or the centre to the form's place.
void OvAnimationTool::maximizeFade(QWidget *form, int ms, bool fromTray)
{
    m_AnimationType = ANIMATION_MAXIMIZE;
    if (!form)
        return;
    // The order matters: made transparent first, the form can be shown without being seen. It
    // stays invisible until the animation brings it in, so playAnimation has to follow.
    form->setWindowOpacity(0);
    form->show();
    createAnimationWidget(formRect(form));
    QWidget *snapshot = m_FadeWidget.get();
    snapshot->show();
    const QPoint from = fromTray ? trayCorner(getScreenInfo()) : centreOf(snapshot);
    buildParallelAnimationGroup({
        createPropertyAnimation(snapshot, "pos", ms, QEasingCurve::InCubic, from, snapshot->pos()),
        createPropertyAnimation(snapshot, "size", ms, QEasingCurve::InCubic, QSizeF(0.1, 0.1),
                                QSizeF(snapshot->size())),
        createPropertyAnimation(snapshot, "windowOpacity", ms, QEasingCurve::Linear, getMaxAnimationFormKeyValue()),
        createPropertyAnimation(form, "windowOpacity", ms, QEasingCurve::Linear, getMaxAnimationMainFormKeyValue()),
    });
}

void OvAnimationTool::minimizeAnimationFadeTrayIcon(QWidget *form, int ms)
{
    minimizeFade(form, ms, true);
}

void OvAnimationTool::minimizeAnimationFadeCenter(QWidget *form, int ms)
{
    minimizeFade(form, ms, false);
}

void OvAnimationTool::maximizeAnimationShowFromTrayIcon(QWidget *form, int ms)
{
    maximizeFade(form, ms, true);
}

void OvAnimationTool::maximizeAnimationShowFromCenter(QWidget *form, int ms)
{
    maximizeFade(form, ms, false);
}

// The snapshot makes 15 turns (5400 degrees) while it flies along a curve to the top right, ending
// just beyond the screen: x = 1920 on a screen 1920 wide. It shrinks to 0.4 of its size halfway
// and 0.1 at the end, fading all the while.
void OvAnimationTool::minimizeAnimationRotate(QWidget *form, int ms)
{
    m_AnimationType = ANIMATION_MINIMIZE;
    if (!form)
        return;
    QRect rect = formRect(form);
    m_RotateWidget = std::make_unique<OvImageWidget>(rect);
    OvImageWidget *snapshot = m_RotateWidget.get();
    snapshot->show();

    const QRect screen = getScreenInfo();
    const QSizeF size(snapshot->size());
    // Kept in a variable of the derived type because setPathType belongs to OvPropertyAnimation;
    // the group owns it afterwards.
    OvPropertyAnimation *flight = createPropertyAnimation(snapshot, "pos", ms, QEasingCurve::Linear, snapshot->pos(),
                                                          QPoint(screen.right() - screen.left() + 1, 0));
    flight->setPathType(OvPropertyAnimation::PATH_CURVE_OUT);
    buildParallelAnimationGroup({
        createPropertyAnimation(snapshot, "rotation", ms, QEasingCurve::Linear, 0.0, 5400.0),
        flight,
        createPropertyAnimation(snapshot, "size", ms, QEasingCurve::Linear,
                                AnimationKeyValues{{0.0, size}, {0.5, size * 0.4}, {1.0, size * 0.1}}),
        createPropertyAnimation(snapshot, "windowOpacity", ms, QEasingCurve::Linear, 1.0, 0.0),
        createPropertyAnimation(form, "windowOpacity", ms, QEasingCurve::Linear, getMainFormAnimationKeyValue()),
    });
}

// Brings the snapshot in from the fixed point (1400, 0), turning 15 times the other way. As in
// maximizeFade, the form is shown transparent first and needs playAnimation to become visible.
void OvAnimationTool::maximizeAnimationRotate(QWidget *form, int ms)
{
    m_AnimationType = ANIMATION_MAXIMIZE;
    if (!form)
        return;
    form->setWindowOpacity(0);
    form->show();
    // The snapshot is created at a tenth of the form's size, fractions dropped: 805 x 600 gives 80
    // x 60. The size animation below starts from that and grows to the full form.
    QRect rect(form->pos(), QSize(int(form->width() * 0.1), int(form->height() * 0.1)));
    m_RotateWidget = std::make_unique<OvImageWidget>(rect);
    OvImageWidget *snapshot = m_RotateWidget.get();
    snapshot->show();

    OvPropertyAnimation *flight = createPropertyAnimation(snapshot, "pos", ms, QEasingCurve::Linear,
                                                          QPointF(1400.0, 0.0), form->pos());
    flight->setPathType(OvPropertyAnimation::PATH_CURVE_IN);
    buildParallelAnimationGroup({
        createPropertyAnimation(snapshot, "rotation", ms, QEasingCurve::Linear, 0.0, -5400.0),
        createPropertyAnimation(snapshot, "windowOpacity", ms, QEasingCurve::Linear, getMaxAnimationFormKeyValue()),
        createPropertyAnimation(form, "windowOpacity", ms, QEasingCurve::Linear, getMaxAnimationMainFormKeyValue()),
        flight,
        createPropertyAnimation(snapshot, "size", ms, QEasingCurve::Linear, QSizeF(snapshot->size()),
                                QSizeF(form->size())),
    });
}
