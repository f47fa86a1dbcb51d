#pragma once
// The capacity gauge of the SMS and phonebook capacity pages: a background with a head,
// one column of bar per share of the store in use, and a tail, from the skin's four
// "progress_" pictures.

#include <QImage>

class OvCapacityBar
{
public:
    // The four pictures of the skin in use.
    static OvCapacityBar fromSkin();

    // Columns of bar between head and tail for this share of the store in use.
    static int columns(int backgroundWidth, int headWidth, int tailWidth, double ratio);
    int columns(double ratio) const;

    // Draws the gauge onto a cleared canvas; an empty store shows the background alone.
    void draw(QImage &canvas, int count, double ratio) const;

private:
    QImage m_Head;
    QImage m_Tail;
    QImage m_Background;
    QImage m_Bar;
};
