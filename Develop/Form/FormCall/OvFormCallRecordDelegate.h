#pragma once
// Row painters of the call-log pages. Each row is a record map (OvVoiceKey) with a
// check flag under the check-state role: a checked row gets a highlight band on its
// left and a ticked box in its bottom-right corner; texts sit in the upper half of
// the row. Rows are as tall as their measuring text laid out at the row's width.
#include <QItemDelegate>
#include <QVariantMap>

// Shared steps of both painters; no state.
class OvCallRecordRowPainter : public QItemDelegate {
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;

    // The row's measuring text laid out at the option's width, plus 10 × 18 pixels.
    static QSize measuredSize(const QStyleOptionViewItem &option, const QString &text);
    // A skin picture or portrait by path, kept once loaded; null when unreadable.
    static QPixmap picture(const QString &path);
    // The short date and time of the system locale; empty for a missing value.
    static QString shortDateTime(const QVariant &value);

protected:
    // Background, the band behind a checked row (bandWidth pixels from its left edge)
    // and the check box picture.
    void paintFrame(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                    int bandWidth) const;
    // A text at (x, y, w, h); a name or number stops before the next item of the row
    // (nextX; 0 for the short texts, which fit their places).
    void drawText(QPainter *painter, const QStyleOptionViewItem &option, QRect rect, int nextX,
                  const QString &text) const;
};

// One row of the call history: portrait, type icon, name, number, date, count.
class OvFormCallRecordDelegate : public OvCallRecordRowPainter {
    Q_OBJECT
public:
    explicit OvFormCallRecordDelegate(QObject *parent = nullptr) : OvCallRecordRowPainter(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // "<name><number><alert time> (<count>)": measures the row, never drawn.
    QString getCallRecordContent(const QVariantMap &map) const;
};

// One call of the detail page: type icon, type, alert time, duration.
class OvFormCallRecordViewDelegate : public OvCallRecordRowPainter {
    Q_OBJECT
public:
    explicit OvFormCallRecordViewDelegate(QObject *parent = nullptr) : OvCallRecordRowPainter(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // "Missed", "Received", "Dialed", or "UnKnown" for any other type.
    QString getCallTypeWording(const QVariantMap &map) const;
    // "<type><alert time><duration>": measures the row, never drawn.
    QString getCallRecordViewContent(const QVariantMap &map) const;
};
