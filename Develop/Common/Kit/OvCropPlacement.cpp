/*
 * Works out in whole pixels where a picture sits in the cropping area, and turns that placement
 * into a first selection.
 */
#include "OvCropPlacement.h"

#include <QtMath>
#include <algorithm>

// A 400 x 300 picture in a 200 x 100 area becomes 200 x 150, then 133 x 100. Smaller pictures are
// not enlarged.
QSize OvCropPlacement::scaledToFit(QSize picture, QSize area)
{
    QSize size = picture;
    if (size.width() > area.width() && size.width() > 0) {
        size = QSize(area.width(), qRound(qreal(size.height()) * area.width() / size.width()));
    }
    if (size.height() > area.height() && size.height() > 0) {
        size = QSize(qRound(qreal(size.width()) * area.height() / size.height()), area.height());
    }
    return size;
}

OvCropPlacement OvCropPlacement::place(QSize picture, QSize area)
{
    OvCropPlacement placement;
    placement.displaySize = scaledToFit(picture.isValid() ? picture : QSize(0, 0), area);
    const int w = placement.displaySize.width();
    const int h = placement.displaySize.height();
    placement.offset = QPoint((area.width() - w) / 2, (area.height() - h) / 2);
    // Multiplying before dividing keeps precision: a shorter side of 100 gives 60, and a minimum
    // of 15.
    placement.side = 3 * std::min(w, h) / 5;
    placement.minimumSide = placement.side / 4;
    return placement;
}

OvReCutImage OvCropPlacement::makeSelection() const
{
    const int w = displaySize.width();
    const int h = displaySize.height();
    OvReCutImage selection(offset.x(), offset.x() + w, offset.y(), offset.y() + h, minimumSide);
    const QPoint start(offset.x() + (w - side) / 2, offset.y() + (h - side) / 2);
    selection.SetStart(start);
    // The end is the last pixel inside the square: a side of 60 from 20 ends at 79.
    selection.SetEnd(start + QPoint(side - 1, side - 1));
    return selection;
}
