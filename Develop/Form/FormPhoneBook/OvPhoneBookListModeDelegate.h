#pragma once
// Painter of one contact-list row: the portrait in a 48-pixel square at the left, then
// the contact's text (name, numbers, e-mail; the newest message on a second line).
// A first-letter header row shows its letter.
#include <QItemDelegate>
#include <QMap>
#include <QVariant>

class OvPhoneBookListModeDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit OvPhoneBookListModeDelegate(QObject *parent = nullptr);
    ~OvPhoneBookListModeDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row's two lines.
    static QString GetContactInfo(const QMap<QString, QVariant> &info);
    void GetContactID(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    void drawIndexHeader(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
