/*
 * Maps a signal type to the bean's Qt signal and resets the connection fields, which also gives a
 * new bean its first state. The reset emits nothing, so forms learn of it only through a separate
 * signal.
 */
#include "OvServiceWifiConnectBeanForUiRead.h"

void OvServiceWifiConnectBeanForUiRead::emitWifiSignal(WIFI_SIGNAL_TYPE type)
{
    switch (type) {
    case WIFI_SIGNAL_AP_SCAN_RESULT_CHANGED: emit signalApScanResultChanged(); break;
    case WIFI_SIGNAL_PROFILES_CHANGED: emit signalProfilesChanged(); break;
    case WIFI_SIGNAL_STATISTICS_CHANGED: emit signalStatisticsChanged(); break;
    }
}

void OvServiceWifiConnectBeanForUiRead::clearStatus()
{
    m_ConnectState = CONNECT_STATE_DISCONNECTED;
    m_ApCount = 0;
    m_ApList.clear();
    m_MaxSignal = m_CurrentSignal = 0;
    m_CurApSettings = WifiAPSettings();
    m_CurrentSsid.clear();
}
