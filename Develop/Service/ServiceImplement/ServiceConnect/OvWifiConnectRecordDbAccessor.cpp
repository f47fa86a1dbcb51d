/*
 * Stores ended Wi-Fi connections by giving the shared connection-log accessor its own table name
 * and columns, and by converting rows both ways. Columns are matched by position, so the list, the
 * enum, the insert values and the parser must change together.
 */
#include "OvWifiConnectRecordDbAccessor.h"

#include "OvDbText.h"
#include "OvWifiConnectRecord.h"

namespace {

const QStringList kColumns = {"ID", "Ssid", "RxInByte", "TxInByte", "ConnectTime", "LocalAddress", "Duration"};

}  // namespace

OvWifiConnectRecordDbAccessor::OvWifiConnectRecordDbAccessor(const QString &databaseName)
    : OvConnectRecordDbAccessor(QStringLiteral("WifiConnectLog"), kColumns, databaseName)
{
}

QString OvWifiConnectRecordDbAccessor::getFieldName(int field)
{
    return FieldName(kColumns, field);
}

bool OvWifiConnectRecordDbAccessor::InsertItem(OvDbItemBase &row)
{
    // The cast is unchecked: callers must pass an OvWifiConnectRecord. Six values follow for seven
    // columns, in list order, because the ID comes from InsertWithNewID.
    auto &r = static_cast<OvWifiConnectRecord &>(row);
    return InsertWithNewID(row, InsertStatement(m_TableName, kColumns.size()),
                           {r.getSsid(), QString::number(r.getRxInByte()), QString::number(r.getTxInByte()),
                            OvDbText::DateTime(r.getConnetTime()), r.getLocalAddress(),
                            QString::number(r.getDurationTimeInMS())});
}

OvDbItemBase *OvWifiConnectRecordDbAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    // The row is allocated here and handed to the caller. Counters and duration go through ToU64
    // because they exceed what an int holds.
    auto *row = new OvWifiConnectRecord;
    row->setID(int(record.value(WifiConnectLog_ID).toUInt()));
    row->setSsid(record.value(WifiConnectLog_Ssid).toString());
    row->setRxInByte(OvDbText::ToU64(record.value(WifiConnectLog_RxInByte)));
    row->setTxInByte(OvDbText::ToU64(record.value(WifiConnectLog_TxInByte)));
    row->setConnectTime(OvDbText::ParseDateTime(record.value(WifiConnectLog_ConnectTime).toString()));
    row->setLocalAddress(record.value(WifiConnectLog_LocalAddress).toString());
    row->setDurationTimeInMS(OvDbText::ToU64(record.value(WifiConnectLog_Duration)));
    return row;
}
