/*
 * Serves a tree whose first top-level node holds the PC contact groups and whose second, when
 * present, is the SIM node. The constructor creates the PC node, SetGroupItemData() refills the
 * groups under it, and two further methods add or remove the SIM node. These later changes run
 * inside a model reset, so indexes taken before them must not be used again. Each node carries a
 * name and an ID, and the ID decides whether the name is translated and whether it can be edited.
 */
#include "OvContactGroupModel.h"

#include "OvLanguageTool.h"

namespace {

constexpr int kRootId = -1;
constexpr int kPcNodeId = 1;
constexpr int kSimNodeId = 0;
constexpr int kSimNodeRow = 1;

} // namespace

OvContactGroupModel::OvContactGroupModel(QObject *parent)
    : QAbstractItemModel(parent), m_HeaderData{QStringLiteral("GroupName"), QStringLiteral("ID")},
      m_RootItem(new OvContactGroupTreeItem(PBGroupItem{QStringLiteral("PhoneBook"), kRootId}, nullptr))
{
    setupModelData();
}

OvContactGroupModel::~OvContactGroupModel()
{
    delete m_RootItem;
}

QString OvContactGroupModel::getWording(const QString &id) const
{
    return OvLanguageTool::GetInstance()->GetWording(id);
}

void OvContactGroupModel::setupModelData()
{
    m_RootItem->setData(QStringLiteral("PhoneBook"), kRootId);
    m_RootItem->ClearChildren();
    AddPcGroupToTree();
}

void OvContactGroupModel::AddPcGroupToTree()
{
    m_RootItem->insertChildren(0, 1, 1);
    m_RootItem->child(0)->setData(getWording(QStringLiteral("PhonebookForm_PcGroupToTree_str")), kPcNodeId);
}

void OvContactGroupModel::AddSimGroupToTree()
{
    // Every SIM read ends here; one SIM node is enough.
    const OvContactGroupTreeItem *present = m_RootItem->child(kSimNodeRow);
    // The ID is tested as well as the presence of a node, so another node in this row is not taken
    // for the SIM node.
    if (present && present->GetID() == kSimNodeId)
        return;
    beginResetModel();
    if (m_RootItem->insertChildren(kSimNodeRow, 1, 1))
        m_RootItem->child(kSimNodeRow)->setData(getWording(QStringLiteral("PhonebookForm_SimGroupToTree_str")),
                                                kSimNodeId);
    endResetModel();
}

void OvContactGroupModel::DeleteSimGroupToTree()
{
    beginResetModel();
    // With one child there is only the PC node and nothing to remove, though the reset is still
    // signalled.
    if (m_RootItem->childCount() >= 2)
        m_RootItem->removeChildren(kSimNodeRow, 1);
    endResetModel();
}

// Replaces the groups under the PC node and leaves the SIM node alone. Without a PC node it
// returns before the reset begins.
void OvContactGroupModel::SetGroupItemData(const QVector<OvGroupRecord> &groups)
{
    OvContactGroupTreeItem *pc = m_RootItem->child(0);
    if (!pc)
        return;
    beginResetModel();
    pc->ClearChildren();
    for (const OvGroupRecord &group : groups) {
        // Inserting at the current count appends, so the rows keep the order of the vector.
        const int at = pc->childCount();
        pc->insertChildren(at, 1, 1);
        pc->child(at)->setData(group.getGroupName(), group.getID());
    }
    endResetModel();
}

int OvContactGroupModel::GetNodeId(const QModelIndex &index) const
{
    // An invalid index answers -1, the hidden root's ID.
    return index.isValid() ? getItem(index)->GetID() : kRootId;
}

OvContactGroupTreeItem *OvContactGroupModel::getItem(const QModelIndex &index) const
{
    if (index.isValid() && index.model() == this) {
        if (auto *item = static_cast<OvContactGroupTreeItem *>(index.internalPointer()))
            return item;
    }
    return m_RootItem;
}

QModelIndex OvContactGroupModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return QModelIndex();
    if (column < 0 || column >= columnCount(parent))
        return QModelIndex();
    // Nothing checks the row beforehand; a null child is what turns into an invalid index.
    OvContactGroupTreeItem *child = getItem(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex OvContactGroupModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    OvContactGroupTreeItem *up = getItem(index)->parent();
    // Top-level nodes report no parent, which keeps the hidden root out of the views.
    if (!up || up == m_RootItem)
        return QModelIndex();
    return createIndex(up->childNumber(), 0, up);
}

int OvContactGroupModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() > 0)
        return 0;
    return getItem(parent)->childCount();
}

int OvContactGroupModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// Translates a name only if the ID is at most kLastDefaultGroupId and the node lies below the top
// level. The ID alone is not enough: the PC and SIM nodes use 1 and 0 and already hold translated
// text. Names of groups with higher IDs are returned as stored.
QVariant OvContactGroupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const OvContactGroupTreeItem *item = getItem(index);
    // The PC and SIM nodes carry translated names; default groups keep wording ids.
    if (item->GetID() <= kLastDefaultGroupId && item->parent() != m_RootItem)
        return getWording(item->data(index.column()).toString());
    return item->data(index.column());
}

bool OvContactGroupModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Other roles, including the Qt::EditRole an in-place editor commits with, report success but
    // store nothing. RenameRole writes the name and keeps the ID.
    if (role != RenameRole)
        return true;
    OvContactGroupTreeItem *item = getItem(index);
    item->setData(value.toString(), item->GetID());
    if (index.isValid() && index.model() == this)
        emit dataChanged(index, index);
    return true;
}

QVariant OvContactGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_HeaderData.size())
        return QVariant();
    return m_HeaderData.at(section);
}

Qt::ItemFlags OvContactGroupModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Only the groups the user made can be renamed in place.
    if (getItem(index)->GetID() > kLastDefaultGroupId)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool OvContactGroupModel::insertRows(int row, int count, const QModelIndex &parent)
{
    OvContactGroupTreeItem *node = getItem(parent);
    if (row < 0 || row > node->childCount())
        return false;
    // An empty range must not reach beginInsertRows(), which expects the last row not to precede
    // the first.
    if (count <= 0)
        return node->insertChildren(row, count, 1);
    beginInsertRows(parent, row, row + count - 1);
    const bool done = node->insertChildren(row, count, 1);
    endInsertRows();
    return done;
}

bool OvContactGroupModel::removeRows(int row, int count, const QModelIndex &parent)
{
    OvContactGroupTreeItem *node = getItem(parent);
    // With 5 children, row 3 and count 2 pass because 3 + 2 = 5, while count 3 is refused before
    // any signal is sent.
    if (row < 0 || count < 0 || row + count > node->childCount())
        return false;
    if (count == 0)
        return true;
    beginRemoveRows(parent, row, row + count - 1);
    const bool done = node->removeChildren(row, count);
    endRemoveRows();
    return done;
}
