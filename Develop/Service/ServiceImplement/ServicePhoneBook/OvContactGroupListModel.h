#pragma once
// The group page's tree: one top-level row per contact group, under it the group's PC
// contacts. Groups and contacts can be ticked (a group SMS), a group renamed in place
// and contacts dragged onto another group. The model stores nothing itself: a typed
// name and a drop are reported by signals and the service refills the tree.
#include "OvContactGroupListItem.h"
#include "OvContactPortrait.h"
#include "OvContactRecord.h"
#include "OvGroupRecord.h"

#include <QAbstractItemModel>
#include <QMap>
#include <QVector>

#include <memory>

using IDVector = QVector<int>;

class OvContactGroupListModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = 89,                   // info key "0"
        CommitNameRole = 90,           // setData: store a group's new name
        TickRole = 91,                 // the tick
        NewGroupNameRole = 92,         // the next free new-group name
        TickedChildNumbersRole = 93,   // mobile numbers of the ticked children
        TickedChildIdsRole = 94,       // IDs of the ticked children
        AllChildNumbersRole = 95,      // mobile numbers of all children
    };
    // The drag payload: 32-bit big-endian IDs, one after another.
    static const QString MimeType;

    explicit OvContactGroupListModel(QObject *parent = nullptr);
    ~OvContactGroupListModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Rebuilds the tree: groups in key order, each with its contacts in key order.
    void setupModelData(const QMap<int, OvGroupRecord> &groups, const QMap<int, OvContactRecord> &contacts);
    // The same tree built apart, on any thread (it reads no configuration: the stock
    // pictures are given), and shown by setTree on the model's thread, which returns the
    // tree it replaced, for the caller to free where it likes.
    using Tree = std::unique_ptr<OvContactGroupListItem>;
    static Tree treeOf(const QMap<int, OvGroupRecord> &groups, const QMap<int, OvContactRecord> &contacts,
                       const OvContactPortrait::StockPictures &stock);
    Tree setTree(Tree tree);
    bool isExistGroupName(const QString &name) const;
    QString getNewGroupName() const;
    static QMap<QString, QVariant> getGroupMapInfo(const OvGroupRecord &group);
    static QMap<QString, QVariant> getContactpMapInfo(const OvContactRecord &contact);
    static QMap<QString, QVariant> getContactpMapInfo(const OvContactRecord &contact,
                                                      const OvContactPortrait::StockPictures &stock);
    static QString getPortrait(const OvContactRecord &contact);
    QString getWording(const QString &id) const;

signals:
    // A name was typed in place; nothing is stored yet.
    void dataShouldChange(const QModelIndex &index, const QVariant &value);
    // Contacts were dropped onto a group (target: the group's row, or invalid outside).
    void dropItemFinished(const IDVector &idList, const QModelIndex &parent);

private:
    OvContactGroupListItem *itemOf(const QModelIndex &index) const;

    OvContactGroupListItem *m_RootItem;
};
