/*
 * Paints a usage gauge from four pictures read from the skin by fromSkin(). draw() clears the
 * canvas, paints the background, then head, repeated bar and tail from left to right, with
 * columns() turning the ratio into a number of bars.
 */
#include "OvCapacityBar.h"

#include "OvGlobalEnv.h"

#include <QDir>
#include <QPainter>
#include <cmath>

namespace {
QImage capacityBarSkinPicture(const char *name)
{
    return QImage(OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + QLatin1String(name));
}
} // namespace

OvCapacityBar OvCapacityBar::fromSkin()
{
    OvCapacityBar bar;
    bar.m_Head = capacityBarSkinPicture("progress_head.png");
    bar.m_Tail = capacityBarSkinPicture("progress_tail.png");
    bar.m_Background = capacityBarSkinPicture("progress_background.png");
    bar.m_Bar = capacityBarSkinPicture("progress_bar.png");
    return bar;
}

int OvCapacityBar::columns(int backgroundWidth, int headWidth, int tailWidth, double ratio)
{
    // Rounded up, so a barely used store still shows a bar: widths 100, 5 and 5 leave 90 columns,
    // and a ratio of 0.01 gives 0.9, drawn as 1.
    return int(std::ceil((backgroundWidth - headWidth - tailWidth) * ratio));
}

int OvCapacityBar::columns(double ratio) const
{
    return columns(m_Background.width(), m_Head.width(), m_Tail.width(), ratio);
}

void OvCapacityBar::draw(QImage &canvas, int count, double ratio) const
{
    if (canvas.isNull())
        return;
    QPainter painter(&canvas);
    // Source mode overwrites the old pixels; blending a transparent fill over them would leave the
    // former gauge visible.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(canvas.rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, m_Background);
    if (count <= 0)
        return;
    painter.drawImage(0, 0, m_Head);
    const int bars = columns(ratio);
    for (int i = 0; i < bars; ++i)
        painter.drawImage(m_Head.width() + i, 0, m_Bar);
    painter.drawImage(m_Head.width() + bars, 0, m_Tail);
}
