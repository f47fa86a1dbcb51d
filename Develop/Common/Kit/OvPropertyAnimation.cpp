#include "OvPropertyAnimation.h"

OvPropertyAnimation::OvPropertyAnimation(QObject *target, const QByteArray &property, QObject *parent)
    : QPropertyAnimation(target, property, parent)
{
}

QPainterPath OvPropertyAnimation::buildPath(const QPointF &from, const QPointF &to, PathType type)
{
    const QPointF control = type == PATH_CURVE_OUT
                                ? QPointF(to.x() - (to.x() - from.x()) / 3, to.y() + (to.y() - from.y()) / 3)
                                : QPointF(from.x() / 2, from.y() / 2);
    QPainterPath path;
    path.moveTo(from);
    path.cubicTo(from, control, to);
    return path;
}

qreal OvPropertyAnimation::pathFraction(int currentTime, int duration, const QEasingCurve &easing)
{
    const qreal progress = duration == 0 ? 1.0 : qreal((currentTime - 1) % duration + 1) / duration;
    qreal eased = easing.valueForProgress(progress);
    if (eased > 1)
        eased -= 1;
    else if (eased < 0)
        eased += 1;
    return eased;
}

void OvPropertyAnimation::updateCurrentTime(int currentTime)
{
    if (m_PathType == PATH_STRAIGHT) {
        QPropertyAnimation::updateCurrentTime(currentTime);
        return;
    }
    if (m_Path.isEmpty()) // built once, for all later runs
        m_Path = buildPath(startValue().toPointF(), endValue().toPointF(), m_PathType);

    const qreal fraction = pathFraction(currentTime, duration(), easingCurve());
    const QPointF point = m_Path.pointAtPercent(m_Path.percentAtLength(fraction * m_Path.length()));
    updateCurrentValue(point);
    emit valueChanged(point);
}
