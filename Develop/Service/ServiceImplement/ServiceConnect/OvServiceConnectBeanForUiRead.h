#pragma once
// What forms may read of the connection service: the connection state, the running
// and the last connection's statistics, the period totals and the data limit, the
// APN profiles with the current one, the connection-log model. Written only by the
// service on the GUI thread, which then emits one of the signals.
#include "OvApnRecord.h"
#include "OvConnectionTypes.h"
#include "OvServiceBeanBase.h"

#include <QDateTime>
#include <QMap>
#include <QString>

class OvConnectLogModel;

enum CONNECT_SIGNAL_TYPE {
    CONNECT_SIGNAL_STATISTICS_CHANGED = 0,
    CONNECT_SIGNAL_APN_LIST_CHANGED = 1,
    CONNECT_SIGNAL_TIME_CHANGED = 2,
    CONNECT_SIGNAL_CONNECT_TO_DISCONNECT = 3,
    CONNECT_SIGNAL_CONNECT_FAILED = 4,
    CONNECT_SIGNAL_GATEWAY_CONFLICT = 5,
    CONNECT_SIGNAL_CONNECTION_LOST = 6,
};

class OvServiceConnectBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    OvServiceConnectBeanForUiRead();
    ~OvServiceConnectBeanForUiRead() override;

    void EmitSignalConnectStatusChanged(DATA_CONNECT_STATE state);
    void EmitAutoConnectSignal();
    void emitSavedConnectLogSuccessSignal();
    void EmitConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6 state);
    void EmitConnectSignal(CONNECT_SIGNAL_TYPE type);

    // Resets what a removed modem leaves behind; emits nothing.
    void ClearStatus();

    bool isConnectingOrDisConnecting() const;
    bool isInDisConnectedStautus() const;

    QDateTime m_ConnectStartTime;
    DATA_CONNECT_STATE m_ConnectState = CONNECT_STATE_DISCONNECTED;
    DATA_CONNECT_STATE m_PreConnectState = CONNECT_STATE_DISCONNECTED;
    ConnectionDataItem m_ConnectionInfo;
    ConnectionDataItem m_BackupConnectionInfo;
    quint64 m_TodayTxBytes = 0;
    quint64 m_TodayRxBytes = 0;
    quint64 m_MonthTxBytes = 0;
    quint64 m_MonthRxBytes = 0;
    quint64 m_YearTxBytes = 0;
    quint64 m_YearRxBytes = 0;
    quint64 m_TodayDuration = 0;
    quint64 m_MonthDuration = 0;
    quint64 m_YearDuration = 0;
    ConnectDataLimitControl m_DataLimitControl;
    // The loaded profiles by ID; the bean owns the records.
    QMap<int, OvApnRecord *> m_ApnMap;
    // The default profile; ID -1 when there is none.
    OvApnRecord m_CurrentApn;
    OvConnectLogModel *m_ConnectLogModel = nullptr;
    quint64 m_RecordsTotalData = 0;
    quint64 m_RecordsTotalTime = 0;
    // The limit, what the logged connections of the period used and what the running
    // connection used: bytes for a volume limit, milliseconds for a time limit.
    quint64 m_LimitAmount = 0;
    quint64 m_UsedAmount = 0;
    quint64 m_SessionAmount = 0;
    int m_ConnectErrorCode = 0;
    int m_LastAddedApnId = -1;
    // The last profile change asked for (add, edit, delete): its number, which
    // signalApnWritten names when the change is written or refused.
    int m_ApnWriteTicket = 0;
    int m_AutoConnectTimes = 5;
    bool m_IsUserManualDisconnect = false;
    int m_DataConnectType = 1;
    QString m_LastResetTime;
    QString m_NewApnName;
    int m_LatestRecordId = -1;
    DATA_CONNECT_STATE m_Ipv4DeviceState = CONNECT_STATE_DISCONNECTED;
    DATA_CONNECT_STATE m_Ipv6DeviceState = CONNECT_STATE_DISCONNECTED;

signals:
    void signalConnectStatusChanged(DATA_CONNECT_STATE state);
    void signalConnectStatisticsChanged();
    void signalApnListChanged();
    void signalConnectTimeChanged();
    void signalConnectToDisconnect();
    void signalConnectFailed();
    void signalAutoConnect();
    void signalConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6 v4v6State);
    void signalSavedConnectLogSuccess();
    void signalGatewayConflict();
    // A connection that was up ended without the user: the modem was taken away.
    void signalConnectionLost();
    // The modem's answer to a new default profile (m_CurrentApn is the default now).
    void signalDefaultApnSet(bool succeeded);
    // The modem's answer to a profile written into it (processSetApnToFirmware).
    void signalApnWrittenToModem(bool succeeded);
    // A profile change (m_ApnWriteTicket when it was asked for) was written to the
    // database (m_ApnMap shows it) or refused (nothing of it was written).
    void signalApnWritten(int ticket, bool written);
};
