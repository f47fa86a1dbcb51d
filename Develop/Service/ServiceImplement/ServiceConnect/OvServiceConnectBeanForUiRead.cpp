#include "OvServiceConnectBeanForUiRead.h"

#include "OvConnectLogModel.h"
#include "OvConfigKeys.h"

OvServiceConnectBeanForUiRead::OvServiceConnectBeanForUiRead() : m_ConnectLogModel(new OvConnectLogModel)
{
    m_CurrentApn.Clear();
    ClearStatus();
}

OvServiceConnectBeanForUiRead::~OvServiceConnectBeanForUiRead()
{
    qDeleteAll(m_ApnMap);
    delete m_ConnectLogModel;
}

void OvServiceConnectBeanForUiRead::EmitSignalConnectStatusChanged(DATA_CONNECT_STATE state)
{
    emit signalConnectStatusChanged(state);
}

void OvServiceConnectBeanForUiRead::EmitAutoConnectSignal()
{
    emit signalAutoConnect();
}

void OvServiceConnectBeanForUiRead::emitSavedConnectLogSuccessSignal()
{
    emit signalSavedConnectLogSuccess();
}

void OvServiceConnectBeanForUiRead::EmitConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6 state)
{
    emit signalConnectedSuccessWhenV4orV6Failed(state);
}

void OvServiceConnectBeanForUiRead::EmitConnectSignal(CONNECT_SIGNAL_TYPE type)
{
    switch (type) {
    case CONNECT_SIGNAL_STATISTICS_CHANGED: emit signalConnectStatisticsChanged(); break;
    case CONNECT_SIGNAL_APN_LIST_CHANGED: emit signalApnListChanged(); break;
    case CONNECT_SIGNAL_TIME_CHANGED: emit signalConnectTimeChanged(); break;
    case CONNECT_SIGNAL_CONNECT_TO_DISCONNECT: emit signalConnectToDisconnect(); break;
    case CONNECT_SIGNAL_CONNECT_FAILED: emit signalConnectFailed(); break;
    case CONNECT_SIGNAL_GATEWAY_CONFLICT: emit signalGatewayConflict(); break;
    case CONNECT_SIGNAL_CONNECTION_LOST: emit signalConnectionLost(); break;
    }
}

void OvServiceConnectBeanForUiRead::ClearStatus()
{
    m_ConnectionInfo = ConnectionDataItem();
    m_BackupConnectionInfo = ConnectionDataItem();
    m_ConnectState = m_PreConnectState = CONNECT_STATE_DISCONNECTED;
    m_Ipv4DeviceState = m_Ipv6DeviceState = CONNECT_STATE_DISCONNECTED;

    // Every setting but the mark date.
    ConnectDataLimitControl &c = m_DataLimitControl;
    c.m_ChooseLimitControl = c.m_WarnBeforeLimit = c.m_WarnReachOrExceedLimit = false;
    c.m_HasFirstWarned = c.m_HasSecondWarned = false;
    c.m_FirstWarnPercent = c.m_SecondWarnPercent = 0;
    c.m_ChooseComOrCycControl = false;
    c.m_CycleControl = c.m_MarkWeekDay = c.m_MarkMonthDay = 0;
    c.m_ChooseVolumeOrTimeControl = false;
    c.m_LimitVolume = c.m_LimitTime = 0;
    c.m_LimitVolUnit = OvConfig::text(OvConfigKey::LimitVolumeUnit, QStringLiteral("MB"));

    m_LastAddedApnId = -1;
    m_IsUserManualDisconnect = false;
    m_DataConnectType = 1;
    m_NewApnName = QStringLiteral("myconfig");
    m_RecordsTotalData = m_RecordsTotalTime = m_SessionAmount = 0;
    m_ConnectErrorCode = 0;
}

bool OvServiceConnectBeanForUiRead::isConnectingOrDisConnecting() const
{
    return m_Ipv4DeviceState == CONNECT_STATE_CONNECTING || m_Ipv4DeviceState == CONNECT_STATE_DISCONNECTING ||
           m_Ipv6DeviceState == CONNECT_STATE_DISCONNECTING;
}

bool OvServiceConnectBeanForUiRead::isInDisConnectedStautus() const
{
    return m_ConnectState == CONNECT_STATE_DISCONNECTED;
}
