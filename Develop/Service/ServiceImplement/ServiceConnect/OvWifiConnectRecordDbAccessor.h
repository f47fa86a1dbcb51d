#pragma once
// The table "WifiConnectLog": one row per ended Wi-Fi connection. The connection
// log's totals, cycles, walks, range and day view, run on this table.
#include "OvConnectRecordDbAccessor.h"

enum FieldID_WifiConnectLog {
    WifiConnectLog_ID = 0,
    WifiConnectLog_Ssid,
    WifiConnectLog_RxInByte,
    WifiConnectLog_TxInByte,
    WifiConnectLog_ConnectTime,
    WifiConnectLog_LocalAddress,
    WifiConnectLog_Duration,
};

class OvWifiConnectRecordDbAccessor : public OvConnectRecordDbAccessor {
public:
    explicit OvWifiConnectRecordDbAccessor(const QString &databaseName);

    static QString getFieldName(int field);

    bool InsertItem(OvDbItemBase &row) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;
};
