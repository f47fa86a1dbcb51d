#pragma once
// A property animation that can also move a point-valued property along a curved path.
#include <QPainterPath>
#include <QPropertyAnimation>

class OvPropertyAnimation : public QPropertyAnimation
{
    Q_OBJECT

public:
    enum PathType {
        PATH_STRAIGHT = 0,  // the ordinary interpolation
        PATH_CURVE_OUT = 1, // a bend beyond the end point
        PATH_CURVE_IN = 2,  // a bend through the half-way point of the start
    };

    OvPropertyAnimation(QObject *target, const QByteArray &property, QObject *parent = nullptr);

    void setPathType(PathType type) { m_PathType = type; }
    PathType pathType() const { return m_PathType; }

    // Pure: the path from start to end for a curved path type.
    static QPainterPath buildPath(const QPointF &from, const QPointF &to, PathType type);
    // Pure: the fraction of the path reached at a time, after easing.
    static qreal pathFraction(int currentTime, int duration, const QEasingCurve &easing);

protected:
    void updateCurrentTime(int currentTime) override;

private:
    QPainterPath m_Path;
    PathType m_PathType = PATH_STRAIGHT;
};
