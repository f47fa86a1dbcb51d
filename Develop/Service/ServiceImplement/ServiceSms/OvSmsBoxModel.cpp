/*
 * Presents a two-level box tree to Qt views under a hidden root: the PC node at row 0 and, once
 * added, the SIM node at row 1. The static layouts give default names and box numbers, and
 * building and renaming walk them in the same order. Each model index carries a raw pointer to its
 * tree item, so adding or removing the SIM node happens inside a model reset, which makes views
 * drop their old indexes.
 */
#include "OvSmsBoxModel.h"

#include "OvSmsTypes.h"

namespace {

// A node first, then its children in row order.
const QList<SmsBoxItem> &pcLayout()
{
    static const QList<SmsBoxItem> layout = {
        {QStringLiteral("PC"), SMS_BOX_PC},           {QStringLiteral("InBox"), SMS_BOX_PC_INBOX},
        {QStringLiteral("OutBox"), SMS_BOX_PC_OUTBOX}, {QStringLiteral("DraftBox"), SMS_BOX_PC_DRAFT},
        {QStringLiteral("ReportBox"), SMS_BOX_REPORT}, {QStringLiteral("DustbinBox"), SMS_BOX_DUSTBIN},
        {QStringLiteral("ImportantBox"), SMS_BOX_IMPORTANT}};
    return layout;
}

const QList<SmsBoxItem> &simLayout()
{
    static const QList<SmsBoxItem> layout = {
        {QStringLiteral("SIM"), SMS_BOX_SIM},
        {QStringLiteral("InBox"), SMS_BOX_SIM_INBOX},
        {QStringLiteral("OutBox"), SMS_BOX_SIM_OUTBOX},
        {QStringLiteral("DraftBox"), SMS_BOX_SIM_DRAFT}};
    return layout;
}

} // namespace

OvSmsBoxModel::OvSmsBoxModel(QObject *parent)
    : QAbstractItemModel(parent), m_Root(std::make_unique<OvSmsBoxTreeItem>(SmsBoxItem(QStringLiteral("SMS"), -1), nullptr))
{
    setupModelData();
}

OvSmsBoxModel::~OvSmsBoxModel() = default;

void OvSmsBoxModel::setupModelData()
{
    m_Root->setData(QStringLiteral("SMS"), -1);
    // Clearing first keeps a repeated call from adding a second PC node.
    m_Root->ClearChildren();
    AddPcBoxToTree();
}

// The row must not exceed the root's child count, or nothing is inserted there. Entry 0 of the
// layout is the node itself and entry i becomes child i - 1, so the four SIM entries give one node
// with three children.
void OvSmsBoxModel::addNode(int row, const QList<SmsBoxItem> &layout)
{
    m_Root->insertChildren(row, 1, 1);
    OvSmsBoxTreeItem *node = m_Root->child(row);
    node->setData(layout.first().first, layout.first().second);
    node->insertChildren(0, int(layout.size()) - 1, 1);
    for (int i = 1; i < layout.size(); ++i)
        node->child(i - 1)->setData(layout.at(i).first, layout.at(i).second);
}

void OvSmsBoxModel::AddPcBoxToTree()
{
    addNode(0, pcLayout());
}

void OvSmsBoxModel::AddSimBoxToTree()
{
    beginResetModel();
    // With only the PC node the count is 1, so the SIM node lands at row 1; a second call finds 2
    // and adds nothing.
    if (m_Root->childCount() < 2)
        addNode(m_Root->childCount(), simLayout());
    endResetModel();
}

void OvSmsBoxModel::RemoveSimBoxFromTree()
{
    beginResetModel();
    if (m_Root->childCount() > 1)
        m_Root->removeChildren(1, 1);
    endResetModel();
}

void OvSmsBoxModel::renameNode(OvSmsBoxTreeItem *node, const QList<SmsBoxItem> &layout, const QStringList &texts)
{
    // Null when the SIM node is not in the tree, as child() gives null for a missing row.
    if (!node)
        return;
    // Stops at the shorter list, so missing texts leave the later names as they were.
    for (int i = 0; i < layout.size() && i < texts.size(); ++i) {
        OvSmsBoxTreeItem *item = i == 0 ? node : node->child(i - 1);
        if (item)
            item->setData(texts.at(i), layout.at(i).second);
    }
}

void OvSmsBoxModel::AddPcBoxToTreeUpdateWording(QStringList texts)
{
    renameNode(m_Root->child(0), pcLayout(), texts);
}

void OvSmsBoxModel::AddSimBoxToTreeUpdateWording(QStringList texts)
{
    renameNode(m_Root->child(1), simLayout(), texts);
}

int OvSmsBoxModel::GetNodeId(const QModelIndex &index) const
{
    return index.isValid() ? getItem(index)->GetID() : -1;
}

// An invalid index stands for the hidden root, which is how rowCount and index reach the top
// nodes.
OvSmsBoxTreeItem *OvSmsBoxModel::getItem(const QModelIndex &index) const
{
    if (index.isValid())
        if (auto *item = static_cast<OvSmsBoxTreeItem *>(index.internalPointer()))
            return item;
    return m_Root.get();
}

QModelIndex OvSmsBoxModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return {};
    if (column != 0)
        return {};
    OvSmsBoxTreeItem *child = getItem(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex OvSmsBoxModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    OvSmsBoxTreeItem *parentItem = getItem(index)->parent();
    // The hidden root has no index of its own, so the top nodes report an invalid parent.
    if (!parentItem || parentItem == m_Root.get())
        return {};
    return createIndex(parentItem->childNumber(), 0, parentItem);
}

int OvSmsBoxModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return getItem(parent)->childCount();
}

int OvSmsBoxModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant OvSmsBoxModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return index.isValid() ? getItem(index)->data() : QVariant();
    if (role == BoxIdRole)
        return GetNodeId(index);
    return {};
}

QVariant OvSmsBoxModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

Qt::ItemFlags OvSmsBoxModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
