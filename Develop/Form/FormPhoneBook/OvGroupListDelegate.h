#pragma once
// Painter and in-place name editor of the group page's tree: 26-pixel rows; a group
// row shows the group icon, its name in bold and a check box; a contact row its
// portrait, name, number and a check box; a ticked row is highlighted; every row ends
// in a dotted line. A changed name goes to the model, which asks the page to check it.
#include <QItemDelegate>

class OvGroupListDelegate : public QItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 26;

    explicit OvGroupListDelegate(QObject *parent = nullptr);
    ~OvGroupListDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // Where the parts of a row lie, for a row rectangle (edges included).
    struct Geometry {
        QRect checkBox;
        QRect portrait;     // contact rows
        QRect name;         // contact rows
        QRect number;       // contact rows
        QRect groupIcon;    // group rows
        QRect groupName;    // group rows
        QRect editor;
    };
    static Geometry geometry(const QRect &row);

protected:
    void drawItemCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void drawItemLine(QPainter *painter, const QStyleOptionViewItem &option) const;
    QString getWording(const QString &id) const;
    void drawContactInfo(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void drawGroupInfo(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
};
