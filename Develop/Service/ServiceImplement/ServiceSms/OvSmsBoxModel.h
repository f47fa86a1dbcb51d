#pragma once
// The tree of SMS boxes: the PC node with its six boxes always, the SIM node with
// its three while the SIM's messages are loaded. Role Qt::UserRole + 1 gives a
// node's SMS_BOX_TYPE. Changes are announced with a model reset.
#include "OvSmsBoxTreeItem.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <memory>

class OvSmsBoxModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int BoxIdRole = Qt::UserRole + 1;

    explicit OvSmsBoxModel(QObject *parent = nullptr);
    ~OvSmsBoxModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setupModelData();
    // The PC node at row 0; no reset (used while the model is built).
    void AddPcBoxToTree();
    // The SIM node at row 1 (kept when it is already there), then a reset.
    void AddSimBoxToTree();
    // Removes row 1 if there is one, then a reset.
    void RemoveSimBoxFromTree();
    // Texts of PC, InBox, OutBox, DraftBox, ReportBox, DustbinBox, ImportantBox.
    void AddPcBoxToTreeUpdateWording(QStringList texts);
    // Texts of SIM, InBox, OutBox, DraftBox; only while the SIM node is shown.
    void AddSimBoxToTreeUpdateWording(QStringList texts);

    int GetNodeId(const QModelIndex &index) const;
    OvSmsBoxTreeItem *getItem(const QModelIndex &index) const;

private:
    void addNode(int row, const QList<SmsBoxItem> &node);
    void renameNode(OvSmsBoxTreeItem *node, const QList<SmsBoxItem> &layout, const QStringList &texts);

    std::unique_ptr<OvSmsBoxTreeItem> m_Root;
};
