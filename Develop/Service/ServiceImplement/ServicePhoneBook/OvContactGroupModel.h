#pragma once
// The tree beside the contact table: the PC node (ID 1) with one child per contact
// group and, while a SIM phonebook is present, the SIM node (ID 0). The phonebook
// read-bean owns it; the service fills the groups and adds or removes the SIM node.
#include "OvContactGroupTreeItem.h"
#include "OvGroupRecord.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <QVector>

// Groups up to this ID are the default groups, whose stored names are wording ids.
inline constexpr int kLastDefaultGroupId = 4;

class OvContactGroupModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // setData with this role renames a node (the PC and SIM nodes after a language change).
    static constexpr int RenameRole = 85;

    explicit OvContactGroupModel(QObject *parent = nullptr);
    ~OvContactGroupModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setupModelData();
    void AddPcGroupToTree();
    // Adds the SIM node unless it is there already.
    void AddSimGroupToTree();
    void DeleteSimGroupToTree();
    // The PC node's children become these groups, in this order.
    void SetGroupItemData(const QVector<OvGroupRecord> &groups);
    int GetNodeId(const QModelIndex &index) const;
    // The index's node; the root for an invalid index.
    OvContactGroupTreeItem *getItem(const QModelIndex &index) const;
    QString getWording(const QString &id) const;

private:
    QStringList m_HeaderData;
    OvContactGroupTreeItem *m_RootItem;
};
