/*
 * Serves groups and their contacts to Qt views as a tree in which each index carries a raw pointer
 * to its node. treeOf() builds a whole tree without touching the model, and setTree() swaps it in
 * under a model reset, which voids earlier indexes. Node values sit in maps under number-like text
 * keys, written by getGroupMapInfo() and getContactpMapInfo() and read back by data(), the name
 * check and the drag code. A typed name leaves as a signal and reaches the node only through
 * CommitNameRole.
 */
#include "OvContactGroupListModel.h"

#include "OvContactPortrait.h"
#include "OvInfoMapText.h"
#include "OvLanguageTool.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <utility>

const QString OvContactGroupListModel::MimeType = QStringLiteral("application/vnd.text.list");

namespace {

// The group that sortGroupList moves last (the fourth default group while it exists).
constexpr int kMovedGroupRow = 3;

} // namespace

OvContactGroupListModel::OvContactGroupListModel(QObject *parent)
    : QAbstractItemModel(parent), m_RootItem(new OvContactGroupListItem)
{
    // Queued connections to dropItemFinished carry the list under this name.
    qRegisterMetaType<IDVector>("IDVector");
}

OvContactGroupListModel::~OvContactGroupListModel()
{
    delete m_RootItem;
}

QString OvContactGroupListModel::getWording(const QString &id) const
{
    return OvLanguageTool::GetInstance()->GetWording(id);
}

// An invalid index, or one from another model, stands for the hidden root. This lets calls with an
// empty parent reach the groups without a special case, but code meant for real rows has to check
// validity first.
OvContactGroupListItem *OvContactGroupListModel::itemOf(const QModelIndex &index) const
{
    if (index.isValid() && index.model() == this)
        return static_cast<OvContactGroupListItem *>(index.internalPointer());
    return m_RootItem;
}

QModelIndex OvContactGroupListModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() tests the row and column against rowCount() and columnCount(), so child() below
    // gets a valid position.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column, itemOf(parent)->child(row));
}

QModelIndex OvContactGroupListModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    OvContactGroupListItem *up = itemOf(index)->parent();
    // The hidden root never gets an index of its own: the parent of a group is reported as
    // invalid.
    if (!up || up == m_RootItem)
        return QModelIndex();
    return createIndex(up->row(), 0, up);
}

int OvContactGroupListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() > 0)
        return 0;
    return itemOf(parent)->childCount();
}

int OvContactGroupListModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant OvContactGroupListModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

QVariant OvContactGroupListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const OvContactGroupListItem *item = itemOf(index);
    switch (role) {
    case Qt::DisplayRole: return OvInfoMapVariant(item->info());
    case IdRole: return item->info().value(QStringLiteral("0"));
    case TickRole: return item->isChecked();
    case NewGroupNameRole: return getNewGroupName();
    // The child roles look one level down, so a contact from treeOf(), which has no children,
    // yields an empty list.
    case TickedChildNumbersRole: return item->getCheckdChildValue(QStringLiteral("3"));
    case TickedChildIdsRole: return item->getCheckdChildValue(QStringLiteral("0"));
    case AllChildNumbersRole: return item->getChildValue(QStringLiteral("3"));
    default: return QVariant();
    }
}

bool OvContactGroupListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    OvContactGroupListItem *item = itemOf(index);
    switch (role) {
    // An in-place edit is only reported: true is returned although the node still has its old
    // name.
    case Qt::EditRole: emit dataShouldChange(index, value); return true;
    case CommitNameRole: {
        // The check covers every group, including the one being renamed, so committing its present
        // name again returns false.
        if (isExistGroupName(value.toString()))
            return false;
        QMap<QString, QVariant> info = item->info();
        info.insert(QStringLiteral("1"), value);
        item->setData(info);
        emit dataChanged(index, index);
        return true;
    }
    // Ticking a group of three contacts ticks all four nodes; unticking one contact then clears
    // the group's tick while the other two contacts keep theirs.
    case TickRole: {
        const bool ticked = value.toBool();
        item->setChecked(ticked);
        const QModelIndex group = index.parent();
        if (!group.isValid()) {
            for (int i = 0; i < item->childCount(); ++i)
                item->child(i)->setChecked(ticked);
            // An empty group has no first or last child row to report.
            if (item->childCount() > 0)
                emit dataChanged(this->index(0, 0, index), this->index(item->childCount() - 1, 0, index));
        } else if (!ticked) {
            // Unticking a contact unticks its group; ticking never ticks the group.
            itemOf(group)->setChecked(false);
            emit dataChanged(group, group);
        }
        emit dataChanged(index, index);
        return true;
    }
    default: return true;
    }
}

Qt::ItemFlags OvContactGroupListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Contacts can be dragged but not edited, groups the reverse. Both accept drops, because
    // dropMimeData() takes a drop on a contact as one on its group.
    if (index.parent().isValid())
        return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
    return Qt::ItemIsEditable | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
}

QStringList OvContactGroupListModel::mimeTypes() const
{
    return {MimeType};
}

QMimeData *OvContactGroupListModel::mimeData(const QModelIndexList &indexes) const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Each valid index adds four bytes, so dragging the contacts with IDs 5 and 12 gives a payload
    // of eight bytes.
    for (const QModelIndex &index : indexes) {
        if (index.isValid())
            stream << qint32(data(index, Qt::DisplayRole).toMap().value(QStringLiteral("0")).toInt());
    }
    auto *mime = new QMimeData;
    mime->setData(MimeType, bytes);
    return mime;
}

// Decodes the payload and reports it without moving any node. The drop row is ignored, so a
// position inside the group has no effect. An ignored or non-move action returns true but emits
// nothing.
bool OvContactGroupListModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int, int column,
                                           const QModelIndex &parent)
{
    if (action == Qt::IgnoreAction)
        return true;
    if (!data || !data->hasFormat(MimeType) || column > 0)
        return false;
    if (action != Qt::MoveAction)
        return true;
    // A payload of 10 bytes, for example, gives two IDs and leaves the last two bytes unread.
    IDVector ids;
    const QByteArray bytes = data->data(MimeType);
    QDataStream stream(bytes);
    // Whole integers only: a trailing partial one is not an ID.
    while (stream.device()->bytesAvailable() >= qint64(sizeof(qint32))) {
        qint32 id = 0;
        stream >> id;
        ids.append(id);
    }
    // A drop on a contact means its group.
    const QModelIndex target = parent.parent().isValid() ? parent.parent() : parent;
    emit dropItemFinished(ids, target);
    return true;
}

Qt::DropActions OvContactGroupListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool OvContactGroupListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    OvContactGroupListItem *node = itemOf(parent);
    if (row < 0 || row > node->childCount())
        return false;
    // beginInsertRows() needs a last row not before the first; a count of 0 at row 2 would
    // announce rows 2 to 1.
    if (count <= 0)
        return node->insertChild(row, count);
    beginInsertRows(parent, row, row + count - 1);
    const bool done = node->insertChild(row, count);
    endInsertRows();
    return done;
}

// Qt views ask for the dragged rows to be removed after a move. Refusing keeps the contacts in the
// tree until it is rebuilt from new data.
bool OvContactGroupListModel::removeRows(int, int, const QModelIndex &)
{
    return false;
}

void OvContactGroupListModel::setupModelData(const QMap<int, OvGroupRecord> &groups,
                                             const QMap<int, OvContactRecord> &contacts)
{
    // The replaced tree comes back as a temporary and is freed at the end of this statement.
    setTree(treeOf(groups, contacts, OvContactPortrait::StockPictures::current()));
}

OvContactGroupListModel::Tree OvContactGroupListModel::treeOf(const QMap<int, OvGroupRecord> &groups,
                                                              const QMap<int, OvContactRecord> &contacts,
                                                              const OvContactPortrait::StockPictures &stock)
{
    Tree root = std::make_unique<OvContactGroupListItem>();
    // Contacts by group in key order: one pass, not one per group.
    QMap<int, QList<const OvContactRecord *>> byGroup;
    // The lists hold pointers into the caller's map, which stays unchanged during this call. A
    // contact whose group ID matches no record in groups gets no node.
    for (const OvContactRecord &contact : contacts)
        byGroup[contact.getGroupId()].append(&contact);
    for (const OvGroupRecord &group : groups) {
        auto *node = new OvContactGroupListItem(getGroupMapInfo(group), root.get());
        for (const OvContactRecord *contact : byGroup.value(group.getID()))
            node->appendChild(new OvContactGroupListItem(getContactpMapInfo(*contact, stock), node));
        root->appendChild(node);
    }
    // The fourth group moves to the end (nothing with fewer than four).
    if (root->childCount() > kMovedGroupRow) {
        // With groups A, B, C, D, E the result is A, B, C, E, D; with exactly four the order stays
        // the same. removeChild() does not delete the node, so the same pointer can be appended
        // again with its contacts.
        OvContactGroupListItem *moved = root->child(kMovedGroupRow);
        root->removeChild(kMovedGroupRow);
        root->appendChild(moved);
    }
    return root;
}

// The given tree must not be null, since itemOf() hands out the root and its callers use it
// unchecked. The old tree is held until after endResetModel(), so its nodes still exist while
// views let go of their indexes.
OvContactGroupListModel::Tree OvContactGroupListModel::setTree(Tree tree)
{
    beginResetModel();
    Tree replaced(std::exchange(m_RootItem, tree.release()));
    endResetModel();
    return replaced;
}

bool OvContactGroupListModel::isExistGroupName(const QString &name) const
{
    // Compares the exact text, case included, and looks at groups only, so a contact with the same
    // name does not count.
    for (int i = 0; i < m_RootItem->childCount(); ++i) {
        if (m_RootItem->child(i)->info().value(QStringLiteral("1")).toString() == name)
            return true;
    }
    return false;
}

QString OvContactGroupListModel::getNewGroupName() const
{
    const QString stem = getWording(QStringLiteral("PbGroup_NewGroupItem_Str"));
    // Takes the lowest free number: if the names ending in 1 and 3 exist, the result ends in 2.
    // The loop ends because the tree has a finite number of groups.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!isExistGroupName(name))
            return name;
    }
}

// Keys "0" and "1" mean ID and name for groups and contacts alike, which lets IdRole serve both
// levels.
QMap<QString, QVariant> OvContactGroupListModel::getGroupMapInfo(const OvGroupRecord &group)
{
    return {{QStringLiteral("0"), group.getID()}, {QStringLiteral("1"), group.getGroupName()}};
}

QMap<QString, QVariant> OvContactGroupListModel::getContactpMapInfo(const OvContactRecord &contact)
{
    return getContactpMapInfo(contact, OvContactPortrait::StockPictures::current());
}

// Taking the stock pictures as an argument lets treeOf() use one set for all contacts instead of
// fetching the current one for each. The keys must stay in step with data(), which reads "0" and
// "3" for the child roles.
QMap<QString, QVariant> OvContactGroupListModel::getContactpMapInfo(const OvContactRecord &contact,
                                                                    const OvContactPortrait::StockPictures &stock)
{
    return {{QStringLiteral("0"), contact.getID()},
            {QStringLiteral("1"), contact.getContactName()},
            {QStringLiteral("2"), OvContactPortrait::pathOf(contact, stock)},
            {QStringLiteral("3"), contact.getPhoneNumber()},
            {QStringLiteral("4"), contact.getHomeNumber()},
            {QStringLiteral("5"), contact.getOfficeNumber()},
            {QStringLiteral("6"), contact.getEmail()},
            {QStringLiteral("10"), contact.getLocation()}};
}

QString OvContactGroupListModel::getPortrait(const OvContactRecord &contact)
{
    return OvContactPortrait::pathOf(contact);
}

// Compiled here rather than with the other services' meta-objects, some of which see
// the adapter's own declaration of the store types.
#include "moc_OvContactGroupListModel.cpp"
