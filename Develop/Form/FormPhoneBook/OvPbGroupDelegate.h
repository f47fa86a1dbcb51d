#pragma once
// Painter and in-place name editor of the classic page's group tree. The store nodes
// show their counts in the list mode; a rename is checked for length, emptiness and
// uniqueness with the page's warnings before the phonebook service stores it.
#include <QItemDelegate>

class OvPbGroupDelegate : public QItemDelegate {
public:
    OvPbGroupDelegate() = default;
    ~OvPbGroupDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The text a store node (a top-level node, told by its id: the shown name is
    // translated) shows: "PC"/"SIM" with the counts when the list mode is configured,
    // its name otherwise; "" for any other node (painted the usual way).
    static QString storeNodeText(const QModelIndex &index);
};
