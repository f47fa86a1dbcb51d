/*
 * Presents connection records to Qt views as a flat, read-only table. New rows arrive as a whole
 * through SetConnectRecordData, inside a model reset, and data() reaches them through the range
 * check in record(). A pointer from record() is valid only until the next SetConnectRecordData or
 * the model's end.
 */
#include "OvConnectLogModel.h"

// The titles follow the order of the Column enum, and their number is also the column count that
// views see.
OvConnectLogModel::OvConnectLogModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_HeaderList{QStringLiteral("Profile name"), QStringLiteral("Connect time"), QStringLiteral("Disconnect time"),
                   QStringLiteral("Duration"), QStringLiteral("Data received"), QStringLiteral("Data transported"),
                   QStringLiteral("ID")}
{
}

OvConnectLogModel::~OvConnectLogModel()
{
    clearRows();
}

void OvConnectLogModel::clearRows()
{
    qDeleteAll(m_Rows);
    m_Rows.clear();
}

void OvConnectLogModel::SetConnectRecordData(QMap<int, OvDbItemBase *> rows)
{
    // Announced before the old records are deleted, so that views let go of their indexes first.
    beginResetModel();
    clearRows();
    // QMap iterates by ascending key, which sets the row order.
    for (OvDbItemBase *item : std::as_const(rows)) {
        // Ownership of all items has passed to the model, so one of another type is deleted, not
        // just left out.
        if (auto *record = dynamic_cast<OvConnectRecord *>(item))
            m_Rows.append(record);
        else
            delete item;
    }
    endResetModel();
}

const OvConnectRecord *OvConnectLogModel::record(int row) const
{
    return row >= 0 && row < m_Rows.size() ? m_Rows.at(row) : nullptr;
}

int OvConnectLogModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(m_Rows.size());
}

int OvConnectLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_HeaderList.size());
}

QVariant OvConnectLogModel::data(const QModelIndex &index, int role) const
{
    // Column 7 lies beyond the column count, so the index is built here, not checked.
    const OvConnectRecord *r = index.model() == this ? record(index.row()) : nullptr;
    if (!r || role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case ColumnProfile: return r->getProfileName();
    case ColumnConnectTime: return r->getConnetTime();
    case ColumnDisconnectTime: return r->getDisconnectTime();
    case ColumnDuration: return r->getDurationTimeInMS();
    case ColumnReceived: return r->getRxInByte();
    case ColumnSent: return r->getTxInByte();
    case ColumnId: return r->getID();
    case ColumnTotal: return r->getRxInByte() + r->getTxInByte();
    default: return QVariant();
    }
}

QVariant OvConnectLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_HeaderList.size())
        return QVariant();
    return m_HeaderList.at(section);
}
