#pragma once
// Geometry of a square selection inside a bounded area: moved by drags, resized by
// dragging one of its corners while the opposite corner stays fixed. Draws nothing.
#include <QPoint>

class OvReCutImage
{
public:
    enum STATUS { STATUS_IDLE = 0, STATUS_PULLING = 1 };
    enum PULLTYPE { PULL_BOTTOM_LEFT = 0, PULL_BOTTOM_RIGHT = 1, PULL_TOP_LEFT = 2, PULL_TOP_RIGHT = 3 };

    OvReCutImage(int left, int right, int top, int bottom, int minimumSide);

    int Width() const { return m_RightBound; }
    int Height() const { return m_BottomBound; }

    STATUS GetStatus() const { return m_Status; }
    void SetStatus(STATUS status) { m_Status = status; }
    PULLTYPE getPullType() const { return m_PullType; }
    void SetPullType(PULLTYPE type) { m_PullType = type; }

    void SetStart(QPoint start) { m_Start = start; }
    QPoint GetStart() const { return m_Start; }
    QPoint GetEnd() const { return m_End; }

    QPoint GetLeftUp() const { return m_LeftUp; }
    QPoint GetRightDown() const { return m_RightDown; }
    QPoint GetRightUp() const { return {m_RightDown.x(), m_LeftUp.y()}; }
    QPoint GetLeftDown() const { return {m_LeftUp.x(), m_RightDown.y()}; }

    // Strictly inside the square: a point on an edge is outside.
    bool IsInArea(QPoint p) const;
    // Moves the square by offset, kept inside the bounds.
    void Move(QPoint offset);
    // Drags the corner of the pull type towards p; the start point stays fixed.
    void SetEnd(QPoint p);
    // Orders two points in place: a gets the smaller x and y, b the larger ones.
    static void CmpPoint(QPoint &a, QPoint &b);

private:
    void ReSetEndPosBL(QPoint &p) const;
    void ReSetEndPosBR(QPoint &p) const;
    void ReSetEndPosUL(QPoint &p) const;
    void ReSetEndPosUR(QPoint &p) const;

    QPoint m_LeftUp;
    QPoint m_RightDown;
    QPoint m_Start;
    QPoint m_End;
    int m_LeftBound;
    int m_RightBound;
    int m_TopBound;
    int m_BottomBound;
    int m_MinimumSide;
    STATUS m_Status = STATUS_IDLE;
    PULLTYPE m_PullType = PULL_BOTTOM_RIGHT;
};
