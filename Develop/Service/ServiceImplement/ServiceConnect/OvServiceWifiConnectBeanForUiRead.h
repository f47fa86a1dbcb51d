#pragma once
// What forms may read of the Wi-Fi connection service: the connection state, the
// access points by signal, the chosen one's settings, the saved profile fetched
// last and the live counters.
#include "OvConnectionTypes.h"
#include "OvServiceBeanBase.h"
#include "OvWifiRecord.h"
#include "OvWifiTypes.h"

#include <QVector>

class OvServiceWifiConnectBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    OvServiceWifiConnectBeanForUiRead() { clearStatus(); }

    bool isConnectingOrDisConnecting() const
    {
        return m_ConnectState == CONNECT_STATE_CONNECTING || m_ConnectState == CONNECT_STATE_DISCONNECTING;
    }
    bool isInDisConnectedStatus() const { return m_ConnectState == CONNECT_STATE_DISCONNECTED; }
    void emitSignalConnectStatusChanged(DATA_CONNECT_STATE state) { emit signalConnectStatusChanged(state); }
    void emitsignalProfilesChanged() { emit signalProfilesChanged(); }
    void emitWifiSignal(WIFI_SIGNAL_TYPE type);
    // Everything but the saved profile and the counters.
    void clearStatus();

    DATA_CONNECT_STATE m_ConnectState = CONNECT_STATE_DISCONNECTED;
    quint8 m_ApCount = 0;
    QVector<WifiAPInfo> m_ApList;
    qint32 m_MaxSignal = 0;
    qint32 m_CurrentSignal = 0;
    WifiAPSettings m_CurApSettings;
    QString m_CurrentSsid;
    OvWifiRecord m_WifiRecord;
    WifiConnectionDataItem m_DataItem;
    // The ticket of the last change of saved profiles asked for (signalProfilesWritten
    // names it when written or refused).
    int m_ProfileWriteTicket = 0;
    // The last change answered (written or refused).
    int m_ProfileWrittenTicket = 0;

signals:
    void signalConnectStatusChanged(DATA_CONNECT_STATE state);
    void signalApScanResultChanged();
    void signalProfilesChanged();
    // A change of saved profiles written to the database, or refused (nothing of it kept).
    void signalProfilesWritten(int ticket, bool written);
    void signalStatisticsChanged();
};
