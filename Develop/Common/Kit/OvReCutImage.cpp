#include "OvReCutImage.h"

#include <algorithm>

OvReCutImage::OvReCutImage(int left, int right, int top, int bottom, int minimumSide)
    : m_LeftUp(left, top)
    , m_RightDown(left, top)
    , m_Start(left, top)
    , m_End(left, top)
    , m_LeftBound(left)
    , m_RightBound(right)
    , m_TopBound(top)
    , m_BottomBound(bottom)
    , m_MinimumSide(minimumSide)
{
}

bool OvReCutImage::IsInArea(QPoint p) const
{
    return m_LeftUp.x() < p.x() && p.x() < m_RightDown.x() && m_LeftUp.y() < p.y() && p.y() < m_RightDown.y();
}

void OvReCutImage::Move(QPoint offset)
{
    int left = m_LeftUp.x() + offset.x();
    int top = m_LeftUp.y() + offset.y();
    int bottom = m_RightDown.y() + offset.y();
    int right = 0;

    if (left < m_LeftBound) {
        left = m_LeftBound;
        right = m_LeftBound + (bottom - top);
    } else {
        right = m_RightDown.x() + offset.x();
    }
    if (top < m_TopBound) {
        top = m_TopBound;
        bottom = m_TopBound + (right - left);
    }
    if (right > m_RightBound) {
        right = m_RightBound;
        left = m_RightBound - (bottom - top);
    }
    if (bottom > m_BottomBound) {
        bottom = m_BottomBound;
        top = m_BottomBound - (right - left);
    }

    m_LeftUp = QPoint(left, top);
    m_RightDown = QPoint(right, bottom);
    m_Start = m_LeftUp;
    m_End = m_RightDown;
}

void OvReCutImage::SetEnd(QPoint p)
{
    switch (m_PullType) {
    case PULL_BOTTOM_LEFT: ReSetEndPosBL(p); break;
    case PULL_BOTTOM_RIGHT: ReSetEndPosBR(p); break;
    case PULL_TOP_LEFT: ReSetEndPosUL(p); break;
    case PULL_TOP_RIGHT: ReSetEndPosUR(p); break;
    }
    m_End = p;
    m_LeftUp = QPoint(std::min(m_Start.x(), p.x()), std::min(m_Start.y(), p.y()));
    m_RightDown = QPoint(std::max(m_Start.x(), p.x()), std::max(m_Start.y(), p.y()));
}

void OvReCutImage::CmpPoint(QPoint &a, QPoint &b)
{
    if (a.x() > b.x()) {
        const int x = a.x();
        a.setX(b.x());
        b.setX(x);
    }
    if (a.y() > b.y()) {
        const int y = a.y();
        a.setY(b.y());
        b.setY(y);
    }
}

// Each adjustment squares the pointer against the fixed start corner, stops it at the first
// bound it would cross (only that one bound is applied), then enforces the minimum side.

void OvReCutImage::ReSetEndPosBL(QPoint &p) const
{
    const int ax = m_Start.x(), ay = m_Start.y(), m = m_MinimumSide;
    if (p.x() < ax && p.y() > ay) {
        const int d = std::min(ax - p.x(), p.y() - ay);
        if (ax - d <= m_LeftBound)
            p = QPoint(m_LeftBound, ay + ax - m_LeftBound);
        else if (ay + d >= m_BottomBound)
            p = QPoint(ax + ay - m_BottomBound, m_BottomBound);
        else
            p = QPoint(ax - d, ay + d);
    }
    if (p.x() > ax - m || p.y() < ay + m)
        p = QPoint(ax - m, ay + m);
}

void OvReCutImage::ReSetEndPosBR(QPoint &p) const
{
    const int ax = m_Start.x(), ay = m_Start.y(), m = m_MinimumSide;
    if (p.x() > ax && p.y() > ay) {
        const int d = std::min(p.x() - ax, p.y() - ay);
        if (ax + d >= m_RightBound)
            p = QPoint(m_RightBound, ay + m_RightBound - ax);
        else if (ay + d >= m_BottomBound)
            p = QPoint(ax + m_BottomBound - ay, m_BottomBound);
        else
            p = QPoint(ax + d, ay + d);
    }
    if (p.x() < ax + m || p.y() < ay + m)
        p = QPoint(ax + m, ay + m);
}

void OvReCutImage::ReSetEndPosUL(QPoint &p) const
{
    const int ax = m_Start.x(), ay = m_Start.y(), m = m_MinimumSide;
    if (p.x() < ax && p.y() < ay) {
        const int d = std::min(ax - p.x(), ay - p.y());
        if (ax - d <= m_LeftBound)
            p = QPoint(m_LeftBound, ay + m_LeftBound - ax);
        else if (ay - d <= m_TopBound)
            p = QPoint(ax + m_TopBound - ay, m_TopBound);
        else
            p = QPoint(ax - d, ay - d);
    }
    if (p.x() > ax - m || p.y() > ay - m)
        p = QPoint(ax - m, ay - m);
}

void OvReCutImage::ReSetEndPosUR(QPoint &p) const
{
    const int ax = m_Start.x(), ay = m_Start.y(), m = m_MinimumSide;
    if (p.x() > ax && p.y() < ay) {
        const int d = std::min(p.x() - ax, ay - p.y());
        if (ax + d >= m_RightBound)
            p = QPoint(m_RightBound, ay + ax - m_RightBound);
        else if (ay - d <= m_TopBound)
            p = QPoint(ax + ay - m_TopBound, m_TopBound);
        else
            p = QPoint(ax + d, ay - d);
    }
    if (p.x() < ax + m || p.y() > ay - m)
        p = QPoint(ax + m, ay - m);
}
