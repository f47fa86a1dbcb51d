#include "OvConnectLogModel.h"

OvConnectLogModel::OvConnectLogModel(QObject *parent) : QAbstractTableModel(parent) {}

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
    beginResetModel();
    clearRows();
    for (OvDbItemBase *item : std::as_const(rows)) {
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
    return parent.isValid() ? 0 : int(m_Rows.size());
}

int OvConnectLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OvConnectLogModel::data(const QModelIndex &index, int role) const
{
    const OvConnectRecord *r = index.isValid() ? record(index.row()) : nullptr;
    if (!r || role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case ColumnProfile: return r->getProfileName();
    case ColumnConnectTime: return r->getConnetTime();
    case ColumnDuration: return r->getDurationTimeInMS();
    case ColumnReceived: return r->getRxInByte();
    case ColumnSent: return r->getTxInByte();
    default: return QVariant();
    }
}
