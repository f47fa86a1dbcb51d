#include "OvContactsModel.h"

#include "OvConfigValue.h"
#include "OvContactGroupModel.h"
#include "OvLanguageTool.h"
#include "OvSortedRows.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

enum Column {
    ColumnCheck, ColumnPortrait, ColumnName, ColumnMobile, ColumnHome, ColumnOffice, ColumnEmail, ColumnGroup,
    ColumnSound, ColumnSecondName, ColumnId
};

// What an inline row for a new contact shows until the user types over it.
const QString kNewRowName = QStringLiteral("Inserire Nuovo Contatto");
const QString kNewRowNumber = QStringLiteral("Inserire Numero");

// The rows as a sequence of record IDs (inline rows are all -1), to tell whether a
// sort changed what the view shows.
QVector<int> IdsOf(const QVector<OvContactRecord> &records)
{
    QVector<int> ids;
    ids.reserve(records.size());
    for (const OvContactRecord &record : records)
        ids.append(record.getID());
    return ids;
}

// Positions of the keys in a stable order: equal keys keep their order both ways.
QVector<qsizetype> StableOrder(const QVector<QString> &keys, bool ascending)
{
    QVector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = QString::compare(keys.at(a), keys.at(b), Qt::CaseSensitive);
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

} // namespace

OvContactsModel::OvContactsModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_HeaderData{QString(), QString(), QStringLiteral("Name"), QStringLiteral("MobilePhone"),
                   QStringLiteral("HomePhone"), QStringLiteral("OfficePhone"), QStringLiteral("Email"),
                   QStringLiteral("Groups"), QStringLiteral("Sound"), QStringLiteral("NickName"), QStringLiteral("ID")}
{
    m_PhoneBookEdited = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("VoskPhoneBookEdited")});
}

OvContactsModel::~OvContactsModel() = default;

bool OvContactsModel::isOwnRow(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() < m_Records.size() &&
           index.column() < m_HeaderData.size();
}

int OvContactsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Records.size());
}

int OvContactsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_HeaderData.size());
}

QString OvContactsModel::getWording(const QString &id) const
{
    return OvLanguageTool::GetInstance()->GetWording(id);
}

QString OvContactsModel::groupName(const OvContactRecord &record, bool translated) const
{
    for (const OvGroupRecord &group : m_GroupItems) {
        if (group.getID() != record.getGroupId())
            continue;
        if (translated && record.getGroupId() <= OvContactGroupModel::LastDefaultGroupId)
            return getWording(group.getGroupName());
        return group.getGroupName();
    }
    return QString();
}

QVariant OvContactsModel::shownValue(int row, int column) const
{
    const OvContactRecord &record = m_Records.at(row);
    switch (column) {
    case ColumnCheck: return bool(m_CheckStates.at(row));
    case ColumnPortrait: return record.getHeadPortraitPath();
    case ColumnName: {
        const QString saved = m_SavedNames.value(row);
        return saved.isEmpty() ? record.getContactName() : saved;
    }
    case ColumnMobile: return record.getPhoneNumber();
    case ColumnHome: return record.getHomeNumber();
    case ColumnOffice: return record.getOfficeNumber();
    case ColumnEmail: return record.getEmail();
    case ColumnGroup: return groupName(record, true);
    case ColumnSound: return record.getSoundFilePath();
    case ColumnSecondName: return record.getSecondName();
    case ColumnId: return record.getID();
    default: return QVariant();
    }
}

QVariant OvContactsModel::data(const QModelIndex &index, int role) const
{
    if (!isOwnRow(index))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return shownValue(index.row(), index.column());
    case NewContactNameRole: return getNewContactName();
    case SavedNameRole: return m_SavedNames.value(index.row());
    case CheckMarkRole: return bool(m_CheckStates.at(index.row()));
    default: return QVariant();
    }
}

bool OvContactsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const bool own = isOwnRow(index);
    const int row = index.row();
    if (own) {
        switch (role) {
        case Qt::EditRole:
            if (!m_PhoneBookEdited) {
                setContactSavedName(index, value.toString());
            } else if (index.column() == ColumnName) {
                m_Records[row].setContactName(value.toString());
            } else if (index.column() == ColumnMobile) {
                m_Records[row].setPhoneNumber(value.toString());
            }
            break;
        case Qt::CheckStateRole: m_CheckStates[row] = value.toBool(); break;
        case SavedNameRole:
            if (!m_SavedNames.value(row).isEmpty())
                m_SavedNames.clear();
            break;
        default: break;
        }
        // Announced for indexes of this model only: a view has nothing to redraw for others.
        emit dataChanged(index, index);
    }
    return true;
}

QVariant OvContactsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_HeaderData.size())
        return QVariant();
    return m_HeaderData.at(section);
}

Qt::ItemFlags OvContactsModel::flags(const QModelIndex &index) const
{
    if (!isOwnRow(index))
        return Qt::NoItemFlags;
    if (m_PhoneBookEdited && !m_EditedRows.contains(index.row()))
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

namespace {
// Room left at the end of the row lists for the rows single saves and adds put in: a
// list without it is moved whole to a larger block at the first of them (about 0.1 s
// with 100,000 contacts).
constexpr qsizetype kMergeRoom = 256;
// Rows leaving a merge that are erased one by one; more go in one walk of the list.
constexpr qsizetype kErasedOneByOne = 4;
} // namespace

OvContactsModel::Rows OvContactsModel::RowsOf(const QMap<int, OvContactRecord> &records)
{
    Rows rows{records, {}, {}, false};
    rows.all.reserve(records.size() + kMergeRoom);
    for (const OvContactRecord &record : records)
        rows.all.append(record);
    QVector<QString> names;
    names.reserve(rows.all.size());
    for (const OvContactRecord &record : std::as_const(rows.all))
        names.append(record.getContactName());
    const QVector<qsizetype> order = StableOrder(names, true);
    rows.byName.reserve(order.size() + kMergeRoom);
    for (qsizetype i = 0; i < order.size(); ++i) {
        rows.reordered = rows.reordered || order.at(i) != i;
        rows.byName.append(rows.all.at(order.at(i)));
    }
    return rows;
}

void OvContactsModel::MergeInto(Rows &rows, const QSet<int> &dropped, const QMap<int, OvContactRecord> &written)
{
    // `all` in key order; RowsOf's stable sort by name keeps equal names in key order.
    using Before = bool (*)(const OvContactRecord &, const OvContactRecord &);
    const Before byKey = [](const OvContactRecord &a, const OvContactRecord &b) { return a.getID() < b.getID(); };
    const Before byName = [](const OvContactRecord &a, const OvContactRecord &b) {
        const int c = QString::compare(a.getContactName(), b.getContactName(), Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.getID() < b.getID();
    };
    // A few rows leaving are found where their old values sort (a list of 100,000 is
    // not walked for a single save); one not found there is looked for in the whole list.
    // More leave in one walk of each list: each erase moves the rows behind it.
    QSet<int> leaving = dropped;
    for (auto it = written.keyBegin(); it != written.keyEnd(); ++it)
        leaving.insert(*it);
    if (leaving.size() > kErasedOneByOne) {
        for (QVector<OvContactRecord> *list : {&rows.all, &rows.byName})
            list->removeIf([&leaving](const OvContactRecord &r) { return leaving.contains(r.getID()); });
        leaving.clear();
    }
    for (int id : std::as_const(leaving)) {
        const auto old = rows.source.constFind(id);
        if (old == rows.source.cend())
            continue;
        for (const auto &[list, before] : {std::pair{&rows.all, byKey}, std::pair{&rows.byName, byName}}) {
            auto at = std::lower_bound(list->begin(), list->end(), *old, before);
            if (at == list->end() || at->getID() != id)
                at = std::find_if(list->begin(), list->end(), [id](const OvContactRecord &r) { return r.getID() == id; });
            if (at != list->end())
                list->erase(at);
        }
    }
    for (int id : dropped)
        rows.source.remove(id);
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        rows.source.insert(it.key(), it.value());
    for (QVector<OvContactRecord> *list : {&rows.all, &rows.byName}) {
        if (list->capacity() < list->size() + written.size())
            list->reserve(list->size() + written.size() + kMergeRoom);
    }
    QList<OvContactRecord> fresh(written.cbegin(), written.cend());
    for (const auto &[list, before] : {std::pair{&rows.all, byKey}, std::pair{&rows.byName, byName}}) {
        std::sort(fresh.begin(), fresh.end(), before);
        QList<qsizetype> places;
        places.reserve(fresh.size());
        for (const OvContactRecord &record : std::as_const(fresh))
            places.append(std::upper_bound(list->cbegin(), list->cend(), record, before) - list->cbegin());
        OvSortedRows::Insert(*list, places, QList<OvContactRecord>(fresh));
    }
    rows.reordered = false;
    for (qsizetype i = 0; i < rows.all.size() && !rows.reordered; ++i)
        rows.reordered = rows.all.at(i).getID() != rows.byName.at(i).getID();
}

void OvContactsModel::MergeShownRows(const QSet<int> &dropped, const QMap<int, OvContactRecord> &written)
{
    beginResetModel();
    // The shown rows let go of their shares first: the rows then change in place
    // instead of being copied whole.
    Rows rows = std::exchange(m_Shown, Rows());
    m_AllRecords = {};
    m_Records = {};
    MergeInto(rows, dropped, written);
    setRows(rows);
    endResetModel();
}

void OvContactsModel::SetContactRecordData(const QMap<int, OvContactRecord> &records)
{
    SetContactRecordData(records.isSharedWith(m_Shown.source) ? Rows(m_Shown) : RowsOf(records));
}

void OvContactsModel::SetContactRecordData(const Rows &rows)
{
    beginResetModel();
    setRows(rows);
    endResetModel();
}

void OvContactsModel::setRows(const Rows &rows)
{
    m_Shown = rows;
    m_AllRecords = rows.all;
    m_Records = rows.byName;
    m_CheckStates = QVector<bool>(m_Records.size(), false);
    m_SavedNames.clear();
    if (rows.reordered)
        m_OrderUnchanged = false;
}

void OvContactsModel::SetContactRecordData(const QVector<OvContactRecord> &records)
{
    beginResetModel();
    m_Records = records;
    m_CheckStates = QVector<bool>(records.size(), false);
    m_SavedNames.clear();
    endResetModel();
}

void OvContactsModel::clearModelData()
{
    beginResetModel();
    m_Shown = Rows();
    m_Records.clear();
    m_AllRecords.clear();
    m_CheckStates.clear();
    endResetModel();
}

void OvContactsModel::setSelectedContacts(const QMap<int, OvContactRecord> &records)
{
    m_CheckStates.fill(false);
    for (const OvContactRecord &record : records) {
        if (record.getID() == -1)
            continue;
        for (qsizetype row = 0; row < m_Records.size(); ++row) {
            if (m_Records.at(row).getID() == record.getID()) {
                m_CheckStates[row] = true;
                break;
            }
        }
    }
}

QString OvContactsModel::GetColumnString(const OvContactRecord &record, int column) const
{
    switch (column) {
    case ColumnPortrait: return record.getHeadPortraitPath();
    case ColumnName: return record.getContactName();
    case ColumnMobile: return record.getPhoneNumber();
    case ColumnHome: return record.getHomeNumber();
    case ColumnOffice: return record.getOfficeNumber();
    case ColumnEmail: return record.getEmail();
    case ColumnGroup: return groupName(record, false);
    case ColumnSound: return record.getSoundFilePath();
    case ColumnSecondName: return record.getSecondName();
    default: return QString();
    }
}

void OvContactsModel::sortAll(int column, bool ascending)
{
    // Keys once per record, then a stable sort of positions: equal keys keep their
    // order in m_AllRecords in both directions.
    QVector<QString> keys;
    keys.reserve(m_AllRecords.size());
    for (const OvContactRecord &record : std::as_const(m_AllRecords))
        keys.append(GetColumnString(record, column));
    const QVector<qsizetype> order = StableOrder(keys, ascending);
    m_Records.reserve(m_Records.size() + order.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order.at(i) != i)
            m_OrderUnchanged = false;
        m_Records.append(m_AllRecords.at(order.at(i)));
        m_CheckStates.append(false);
    }
}

void OvContactsModel::SortRecordByAscendingOrder(int column)
{
    sortAll(column, true);
}

void OvContactsModel::SortRecordByDescendingOrder(int column)
{
    sortAll(column, false);
}

void OvContactsModel::SortRecordByColumn(int column, Qt::SortOrder order)
{
    m_Records.clear();
    m_CheckStates.clear();
    if (order == Qt::AscendingOrder)
        SortRecordByAscendingOrder(column);
    else
        SortRecordByDescendingOrder(column);
}

void OvContactsModel::sort(int column, Qt::SortOrder order)
{
    // The rows are rebuilt from m_AllRecords even when their order stays, which drops
    // inline rows and check marks: the view is also reset whenever what it shows
    // changed, not only when the sort moved a record.
    QVector<OvContactRecord> oldRecords = m_Records;
    QVector<bool> oldMarks = m_CheckStates;
    SortRecordByColumn(column, order);
    const bool changed = !m_OrderUnchanged || IdsOf(oldRecords) != IdsOf(m_Records) || oldMarks.contains(true);
    m_OrderUnchanged = true;
    if (!changed)
        return;
    // Announce the reset with the old rows in place, then put the new ones in.
    QVector<OvContactRecord> newRecords = std::exchange(m_Records, std::move(oldRecords));
    QVector<bool> newMarks = std::exchange(m_CheckStates, std::move(oldMarks));
    beginResetModel();
    m_Records = std::move(newRecords);
    m_CheckStates = std::move(newMarks);
    endResetModel();
}

bool OvContactsModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // Only rows that will exist are announced.
    if (parent.isValid() || row < 0 || row > m_Records.size())
        return false;
    if (count <= 0)
        return true;
    beginInsertRows(parent, row, row + count - 1);
    const bool inserted = insertOneRow(row, count);
    endInsertRows();
    return inserted;
}

bool OvContactsModel::insertOneRow(int row, int count)
{
    if (row < 0 || row > m_Records.size())
        return false;
    for (int i = 0; i < count; ++i) {
        OvContactRecord fresh;
        fresh.setContactName(kNewRowName);
        fresh.setPhoneNumber(kNewRowNumber);
        m_Records.insert(row + i, fresh);
        m_CheckStates.insert(row + i, false);
    }
    return true;
}

QString OvContactsModel::getContactName(const QModelIndex &index) const
{
    return index.row() >= 0 && index.row() < m_Records.size() ? shownValue(index.row(), ColumnName).toString()
                                                               : QString();
}

bool OvContactsModel::isExistContactName(const QString &name) const
{
    for (const OvContactRecord &record : m_Records) {
        if (record.getContactName() == name)
            return true;
    }
    return !m_SavedNames.isEmpty() && !m_Records.isEmpty() && m_SavedNames.first() == name;
}

QString OvContactsModel::getNewContactName() const
{
    const QString stem = getWording(QStringLiteral("PB_ContactItem_Str")) + QLatin1Char(' ');
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!isExistContactName(name))
            return name;
    }
}

void OvContactsModel::setContactSavedName(const QModelIndex &index, const QString &name)
{
    const int row = index.row();
    if (row < 0 || row >= m_Records.size())
        return;
    // At most one typed name is kept: a name for another row replaces it.
    m_SavedNames.clear();
    if (m_Records.at(row).getContactName() != name)
        m_SavedNames.insert(row, name);
}

void OvContactsModel::deleteEditedrow(int i)
{
    if (i >= 0 && i < m_EditedRows.size())
        m_EditedRows.remove(i);
}

// Compiled here rather than with the other services' meta-objects, some of which see
// the adapter's own declaration of the store types.
#include "moc_OvContactsModel.cpp"
