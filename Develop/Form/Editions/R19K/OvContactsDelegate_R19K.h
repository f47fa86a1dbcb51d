#pragma once
// The row painter of the R19K contact list: the portrait at the left, the name over the
// mobile number beside it and the row's check box at the bottom right; a marked row is
// filled with the highlight colour right of the portrait. A row is as high as its text
// laid out 370 px wide, and never lower than the portrait.
#include <QItemDelegate>
#include <QMap>
#include <QVariant>

class OvContactsDelegate_R19K : public QItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPortraitSide = 48;
    static constexpr int kTextLeft = 60;
    static constexpr int kTextWidth = 370;
    static constexpr int kRowWidth = 430;

    explicit OvContactsDelegate_R19K(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    virtual void drawHeadPortrait(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QMap<QString, QVariant> &row) const;
    virtual void drawCheckState(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    virtual void drawContactInfo(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QMap<QString, QVariant> &row) const;

    // The row's text as painted and measured.
    static QString contactText(const QMap<QString, QVariant> &row);
};
