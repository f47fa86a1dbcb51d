#pragma once
// Painters of the contact table: the row painter (check box, portrait scaled into a
// 29-pixel square, record ID) and the painter of the translated column titles.
#include <QItemDelegate>

class OvPhoneBookDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit OvPhoneBookDelegate(QObject *parent = nullptr);
    ~OvPhoneBookDelegate() override;

    // A row height below 1 leaves the size to the base painter.
    void setRowHeight(int height) { m_RowHeight = height; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void drawSelectCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void drawHeadPortrait(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void GetContactID(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    int m_RowHeight = 0;
};

class OvPhoneBookHeaderDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit OvPhoneBookHeaderDelegate(QObject *parent = nullptr);
    ~OvPhoneBookHeaderDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
