#pragma once
// Where a picture lands in the portrait cropping area and its first square selection:
// a picture wider than the area is scaled to its width, then one taller than the area
// to its height (aspect kept), centred; the first square is three fifths of the shorter
// side, centred, with a quarter of that as its minimum side.
#include "OvReCutImage.h"

#include <QPoint>
#include <QSize>

struct OvCropPlacement {
    QSize displaySize;   // the picture's size in the area
    QPoint offset;       // its top-left corner in the area
    int side = 0;        // side of the first square selection
    int minimumSide = 0;

    static OvCropPlacement place(QSize picture, QSize area);
    static QSize scaledToFit(QSize picture, QSize area);

    // The selection, bounded by the displayed picture, with its first square placed.
    OvReCutImage makeSelection() const;
};
