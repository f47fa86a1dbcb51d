#pragma once
// Painters of the SMS box table: OvSmsDelegate draws the cells (portrait picture,
// time in the system's short date-time form, the other columns as text); OvSmsHeaderDelegate
// draws a row of column titles from the current language's wordings.
#include <QItemDelegate>

class OvSmsDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit OvSmsDelegate(QObject *parent = nullptr) : QItemDelegate(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The time cell's text: the system locale's short date-time form.
    virtual QString GetSmsRecordTime(const QModelIndex &index) const;

protected:
    QString GetSmsRecordIntInfo(const QModelIndex &index) const;
    QString GetSmsRecordQStringInfo(const QModelIndex &index) const;
};

class OvSmsHeaderDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit OvSmsHeaderDelegate(QObject *parent = nullptr) : QItemDelegate(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

namespace OvSmsPainting {

// A picture file, loaded once and kept in the pixmap cache (a null pixmap when the
// file cannot be read).
QPixmap cachedPicture(const QString &file);

} // namespace OvSmsPainting
