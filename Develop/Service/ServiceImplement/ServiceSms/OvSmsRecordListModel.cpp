/*
 * Serves a flat list of messages to a view, handing over one field map per row instead of separate
 * columns. Both setters copy the entities into m_Rows between the begin and end of a reset.
 */
#include "OvSmsRecordListModel.h"

int OvSmsRecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_Rows.size());
}

int OvSmsRecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant OvSmsRecordListModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

QVariant OvSmsRecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rows.size())
        return {};
    if (role == Qt::DisplayRole)
        return getSmsRecordListInfoMap(m_Rows.at(index.row()));
    // An empty string, unlike the invalid value other roles get.
    if (role == Qt::UserRole)
        return QString();
    return {};
}

void OvSmsRecordListModel::setSmsEntityData(QList<OvSmsEntity> &entities)
{
    beginResetModel();
    m_Rows = QVector<OvSmsEntity>(entities.begin(), entities.end());
    endResetModel();
}

void OvSmsRecordListModel::setSmsEntityData(const QMap<int, OvSmsEntity> &entities)
{
    beginResetModel();
    m_Rows.clear();
    m_Rows.reserve(entities.size());
    // A QMap iterates by ascending key, so the keys decide the row order.
    for (const OvSmsEntity &e : entities)
        m_Rows.append(e);
    endResetModel();
}
