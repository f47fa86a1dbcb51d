/*
 * Paints the saved form snapshot, turned by the current rotation, in the middle third of a
 * translucent window. The constructor loads the picture and sizes the window; after that each
 * setRotation call stores an angle and requests a repaint.
 */
#include "OvImageWidget.h"

#include "OvGlobalEnv.h"

#include <QDir>
#include <QPainter>

OvImageWidget::OvImageWidget(QRect &rect)
    : QWidget(nullptr, Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_Pixmap.load(snapshotPath()); // a missing file leaves an empty picture
    setGeometry(tripledAboutCentre(rect));
}

QString OvImageWidget::snapshotPath()
{
    return OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + QStringLiteral("currentWidget.png");
}

QRect OvImageWidget::tripledAboutCentre(const QRect &rect)
{
    const int x1 = rect.left(), y1 = rect.top(), x2 = rect.right(), y2 = rect.bottom();
    // Example: left 10 and right 19 (10 wide) become 0 and 29 (30 wide).
    return QRect(QPoint(2 * x1 - x2 - 1, 2 * y1 - y2 - 1), QPoint(2 * x2 - x1 + 1, 2 * y2 - y1 + 1));
}

void OvImageWidget::setRotation(const qreal &rotation)
{
    m_Rotation = rotation / 5;
    update();
}

void OvImageWidget::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    // The origin moves to the centre and back, because rotate() turns about the origin.
    painter.translate(w / 2.0, h / 2.0);
    painter.rotate(m_Rotation);
    painter.translate(-w / 2.0, -h / 2.0);
    painter.drawPixmap(QRect(w / 3, h / 3, w / 3, h / 3), m_Pixmap);
}
