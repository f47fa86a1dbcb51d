/*
 * Keeps call-log rows as ready-made record maps with a check flag. The list model folds calls
 * whose numbers share a match key into one row and remembers the IDs behind it; the view model
 * makes one row per call. Both rebuild from scratch inside a model reset, so check flags do not
 * survive a load.
 */
#include "OvVoiceRecordNumberModel.h"

#include "OvConfigKeys.h"

int OvVoiceRecordMapModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Items.size());
}

int OvVoiceRecordMapModel::columnCount(const QModelIndex &parent) const
{
    // One column is enough, since the display role hands over the whole map.
    return parent.isValid() ? 0 : 1;
}

QVariant OvVoiceRecordMapModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Items.size())
        return {};
    const OvVoiceRecordNumberItem &item = m_Items.at(index.row());
    if (role == Qt::DisplayRole)
        return item.m_Map;
    if (role == Qt::CheckStateRole)
        return item.m_Checked;
    return {};
}

// With another role or a row out of range nothing is stored, yet a valid index is still announced.
bool OvVoiceRecordMapModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::CheckStateRole && index.isValid() && index.row() >= 0 && index.row() < m_Items.size())
        m_Items[index.row()].m_Checked = value.toBool();
    if (index.isValid())
        emit dataChanged(index, index);
    return true;
}

QVariant OvVoiceRecordMapModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

QVariant OvVoiceRecordMapModel::valueAt(int row, const QString &key) const
{
    if (row < 0 || row >= m_Items.size())
        return {};
    return m_Items.at(row).m_Map.value(key);
}

// The width is read once here; a later change of the setting does not reach this model.
OvVoiceRecordNumberListModel::OvVoiceRecordNumberListModel(QObject *parent)
    : OvVoiceRecordMapModel(parent), m_MatchWidth(int(OvConfig::number(OvConfigKey::PhoneNumMatchBit, 8)))
{
}

// With a width of 8, "0012345678" gives "12345678", the same key as "12345678" itself, so both
// fall into one group.
QString OvVoiceRecordNumberListModel::getNumberMatch(const QString &number) const
{
    // A width of 0 keys every number on nothing; a negative one on the whole number.
    if (m_MatchWidth < 0 || number.size() <= m_MatchWidth)
        return number;
    return number.right(m_MatchWidth);
}

// The first call of a key creates the row and supplies all it shows; later ones add only their ID.
// That is why the list has to arrive newest first.
void OvVoiceRecordNumberListModel::addItemToRecordNumberList(const OvVoiceEntity &entity, const QString &key)
{
    auto found = m_Groups.find(key);
    if (found != m_Groups.end()) {
        found->m_RecordIds.append(entity.getID());
        return;
    }
    OneNumberRecords group;
    // Taken before the append below, so it is the index the new row will get.
    group.m_Row = int(m_Items.size());
    group.m_RecordIds.append(entity.getID());
    group.m_Name = entity.getName();
    m_Groups.insert(key, group);
    m_Items.append(OvVoiceRecordNumberItem{entity.toVoiceCallInfoMap(), false});
}

// Runs after the grouping because the sizes are final only then; it replaces the count of 1 each
// map started with. Hash order does not matter, as each group knows its row.
void OvVoiceRecordNumberListModel::setOneNumberItemCount()
{
    for (const OneNumberRecords &group : std::as_const(m_Groups))
        if (group.m_Row >= 0 && group.m_Row < m_Items.size())
            m_Items[group.m_Row].m_Map.insert(OvVoiceKey::Count, int(group.m_RecordIds.size()));
}

void OvVoiceRecordNumberListModel::setVoiceRecordNumberListData(const QList<OvVoiceEntity> &list)
{
    beginResetModel();
    m_Items.clear();
    m_Groups.clear();
    for (const OvVoiceEntity &entity : list) {
        const QString key = getNumberMatch(entity.getCallNumber());
        // Calls with an empty number get no row, and with a width of 0 no call does.
        if (!key.isEmpty())
            addItemToRecordNumberList(entity, key);
    }
    setOneNumberItemCount();
    endResetModel();
}

// Searches the groups one by one, as they are keyed by number and not by row; an unknown row gives
// an empty list.
QVariantList OvVoiceRecordNumberListModel::recordIdsOfRow(int row) const
{
    for (const OneNumberRecords &group : m_Groups)
        if (group.m_Row == row)
            return group.m_RecordIds;
    return {};
}

void OvVoiceRecordNumberViewModel::setVoiceRecordNumberViewData(const QList<OvVoiceEntity> &list)
{
    beginResetModel();
    m_Items.clear();
    for (const OvVoiceEntity &entity : list)
        m_Items.append(OvVoiceRecordNumberItem{entity.toVoiceCallInfoMap(), false});
    endResetModel();
}
