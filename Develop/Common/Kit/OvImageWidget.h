#pragma once
// A frameless window that paints the form snapshot rotated about its centre. It covers
// three times the given rectangle, so the turning picture is never clipped.
#include <QPixmap>
#include <QRect>
#include <QWidget>

class OvImageWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal rotation READ getRotation WRITE setRotation)

public:
    explicit OvImageWidget(QRect &rect);

    qreal getRotation() const { return m_Rotation; }
    // Stores a fifth of the value: 5400 turns the picture three times.
    void setRotation(const qreal &rotation);

    // Pure: three times the rectangle about the same centre.
    static QRect tripledAboutCentre(const QRect &rect);
    // The form snapshot that the minimise and restore effects show.
    static QString snapshotPath();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_Rotation = 0;
    QPixmap m_Pixmap;
};
