#pragma once
// The row painter of the R19K contact pickers: the portrait, a name line and one line
// per number the contact has (mobile, office, home), each with its own mark. The
// message picker draws check-box pictures; the call picker shows a mark only as the
// highlighted band of the line.
#include <QItemDelegate>

class OvSelectContactListDelegate_R19K : public QItemDelegate {
    Q_OBJECT
public:
    enum DelegateForWhat { ForSms = 0, ForCall = 1 };

    OvSelectContactListDelegate_R19K(QObject *parent, int delegateForWhat);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    int delegateForWhat() const { return m_DelegateForWhat; }

protected:
    virtual void drawPortrait(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    virtual void drawContactName(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    virtual void drawNumberAndState(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const;
    virtual void drawSelectCheckBox(QPainter *painter, const QStyleOptionViewItem &option, bool checked,
                                    int top) const;
    static QString getWording(const QString &id);

private:
    int m_DelegateForWhat;
};
