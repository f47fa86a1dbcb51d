// Dialling: the connect type, the dial request from the current profile, IPv4, IPv6
// or both, the hang-up, the device state for a PDP type and the dual-stack outcome.
#include "Interface/IAbstractDevice.h"
#include "Interface/FunctorOf.h"
#include "OvConnectRules.h"
#include "OvConfigKeys.h"
#include "OvServiceConnect.h"

IRasConnector *OvServiceConnect::connector()
{
    return FunctorOf(GetPreferedDevice().get(), &IFunctorManager::GetRasConnector);
}

void OvServiceConnect::initDataService()
{
    IRasConnector *ras = connector();
    if (ras && !m_IsDataServiceInited && ras->Init() == 0)
        m_IsDataServiceInited = true;
}

int OvServiceConnect::getConnectType() const
{
    QString type = OvConfig::text({OvConfigSection::Public, QStringLiteral("ConnectType_Linux")});
    if (type.isEmpty())
        type = OvConfig::text({OvConfigSection::Public, QStringLiteral("ConnectType")}, QStringLiteral("1"));
    return int(OvConfig::numberFromText(type));
}

bool OvServiceConnect::getDataConnectType()
{
    m_Bean.m_DataConnectType = getConnectType();
    return true;
}

bool OvServiceConnect::setDataConnectType(int type)
{
    OV_SERVICE_TRACE;
    OvConfig::write({OvConfigSection::Public, QStringLiteral("ConnectType")}, QString::number(type));
    processSetApnToFirmware(
        int(OvConfig::number(OvConfigKey::DefaultApnId, -1)));
    return true;
}

RasConnectParameter OvServiceConnect::rasParameter(PDP_Type pdp) const
{
    const OvApnRecord &apn = m_Bean.m_CurrentApn;
    RasConnectParameter p;
    p.dwConnectType = quint32(getConnectType());
    p.strApn = apn.getApnAddress().toStdWString();
    p.strDialNumber = apn.getDialNumber().toStdWString();
    p.strProfileName = apn.getConfigName().toStdWString();
    p.dwAuthentication = OvConnectRules::DialAuthentication(apn.getAuticationMode());
    const int code = OvConnectRules::DialPdpCode(pdp);
    if (code >= 0)
        p.dwPdpType = quint32(code);
    // The profile's credentials reach the modem with the APN settings, not the dial.
    return p;
}

bool OvServiceConnect::doRasConnectForV4(PDP_Type pdp, IRasConnector &ras)
{
    return ras.Connect(rasParameter(pdp)) == 0;
}

bool OvServiceConnect::doRasConnectForV6(IRasConnector &ras)
{
    return ras.ConnectIpv6(rasParameter(PDP_Type_IPV6)) == 0;
}

bool OvServiceConnect::rasConnect()
{
    if (!GetPreferedDevice())
        return false;
    if (m_ApnWritesInFlight > 0) {
        // A profile is on its way to the modem: the dial goes out once the worker has
        // answered it, so it never races the write nor waits for it here.
        m_DialAfterApnWrite = true;
        return true;
    }
    return dialNow();
}

void OvServiceConnect::dialAfterApnWrite()
{
    m_DialAfterApnWrite = false;
    const bool cancelled = m_IsUserCancelConnecting;
    if (!cancelled && dialNow())
        return;
    // Cancelled before it went out, or refused: the attempt ends here as the modem's
    // report of it would end it.
    m_IsUserCancelConnecting = false;
    if (m_Bean.m_ConnectState != CONNECT_STATE_CONNECTING)
        return;
    m_Bean.m_PreConnectState = m_Bean.m_ConnectState;
    m_Bean.m_ConnectState = CONNECT_STATE_DISCONNECTED;
    if (!cancelled)
        m_Bean.EmitConnectSignal(CONNECT_SIGNAL_CONNECT_FAILED);
    m_Bean.EmitSignalConnectStatusChanged(CONNECT_STATE_DISCONNECTED);
    enterState(CONNECT_STATE_DISCONNECTED);
}

bool OvServiceConnect::dialNow()
{
    if (!GetPreferedDevice())
        return false;
    initDataService();
    IRasConnector *ras = connector();
    if (!ras)
        return false;
    bool ok = false;
    switch (m_Bean.m_CurrentApn.getPdpType()) {
    case PDP_Type_IP:
    case PDP_Type_PPP: ok = doRasConnectForV4(m_Bean.m_CurrentApn.getPdpType(), *ras); break;
    case PDP_Type_IPV6: ok = doRasConnectForV6(*ras); break;
    case PDP_Type_IPV4V6:
        if (onlyDailV6WhenV4V6())
            ok = doRasConnectForV6(*ras);
        else
            ok = doRasConnectForV6(*ras) && doRasConnectForV4(PDP_Type_IP, *ras);
        break;
    default: ok = false; break;
    }
    if (ok)
        m_Bean.m_ConnectionInfo.m_DialStarted = true;
    return ok;
}

bool OvServiceConnect::rasDisconnect()
{
    m_Bean.m_ConnectionInfo.m_DialStarted = false;
    m_Bean.EmitConnectSignal(CONNECT_SIGNAL_CONNECT_TO_DISCONNECT);
    IRasConnector *ras = connector();
    return ras && ras->Disconnect() == 0;
}

bool OvServiceConnect::onlyDailV6WhenV4V6() const
{
    return OvConfig::isOn({OvConfigSection::Public, QStringLiteral("OnlyDailV6WhenV4v6")});
}

DATA_CONNECT_STATE OvServiceConnect::getCurDeviceConnectionState(PDP_Type pdp)
{
    WriteLog(QStringLiteral("***OvServiceConnect::getCurDeviceConnectionState Enter:***"), Ov_LOG_DEBUG);
    IRasConnector *ras = connector();
    DATA_CONNECT_STATE state = CONNECT_STATE_DISCONNECTED;
    if (ras) {
        switch (pdp) {
        case PDP_Type_IPV6:
            state = DATA_CONNECT_STATE(ras->GetConnectionStateIpv6());
            m_Bean.m_Ipv6DeviceState = state;
            WriteLog(QStringLiteral("***OvServiceConnect::getCurDeviceConnectionState PDP_Type_IPV6:***"), Ov_LOG_DEBUG);
            break;
        case PDP_Type_IPV4V6:
            state = getCurDeviceConnectionStateWhenIPV4V6();
            WriteLog(QStringLiteral("***OvServiceConnect::getCurDeviceConnectionState PDP_Type_IPV4V6:***"), Ov_LOG_DEBUG);
            break;
        case PDP_Type_IP:
        case PDP_Type_PPP:
            state = DATA_CONNECT_STATE(ras->GetConnectionState());
            m_Bean.m_Ipv4DeviceState = state;
            WriteLog(QStringLiteral("***OvServiceConnect::getCurDeviceConnectionState PDP_Type_IP:***"), Ov_LOG_DEBUG);
            break;
        default: break;
        }
    }
    const QString name = OvConnectRules::StateName(state);
    if (!name.isEmpty())
        WriteLog(QStringLiteral("***OvServiceConnect::getCurDeviceConnectionState connectState==%1:***").arg(name), Ov_LOG_DEBUG);
    WriteLog(QStringLiteral("***OvServiceConnect::getCurDeviceConnectionState Leave:***"), Ov_LOG_DEBUG);
    return state;
}

DATA_CONNECT_STATE OvServiceConnect::getCurDeviceConnectionStateWhenIPV4V6()
{
    IRasConnector *ras = connector();
    if (!ras)
        return CONNECT_STATE_DISCONNECTED;
    const int v4 = ras->GetConnectionState();
    const int v6 = ras->GetConnectionStateIpv6();
    m_Bean.m_Ipv4DeviceState = DATA_CONNECT_STATE(v4);
    m_Bean.m_Ipv6DeviceState = DATA_CONNECT_STATE(v6);
    OvWriteLog(Ov_LOG_DEBUG, QStringLiteral("getCurDeviceConnectionStateWhenIPV4V6 v4 = %1, V6 = %2").arg(v4).arg(v6),
               QStringLiteral("v4v6Callback.log"));
    return OvConnectRules::CombineDualStack(v4, v6);
}

void OvServiceConnect::dealWithV4V6ConnectedInfo()
{
    IRasConnector *ras = connector();
    if (!ras)
        return;
    const int v4 = ras->GetConnectionState();
    const int v6 = ras->GetConnectionStateIpv6();
    m_Bean.EmitConnectedSuccessWhenV4orV6Failed(OvConnectRules::DualStackOutcome(v4, v6));
}

bool OvServiceConnect::processIPV4V6ConnectWithOneFailed(bool ipv4)
{
    OV_SERVICE_TRACE;
    IRasConnector *ras = connector();
    if (!ras)
        return false;
    return ipv4 ? doRasConnectForV4(PDP_Type_IP, *ras) : doRasConnectForV6(*ras);
}

bool OvServiceConnect::setShowingConnectedDisplay(const bool &show)
{
    IRasConnector *ras = connector();
    return ras && ras->ShowingConnectedDisplay(show) == 0;
}

bool OvServiceConnect::getCurrentPortState()
{
    OV_SERVICE_TRACE;
    IRasConnector *ras = connector();
    if (!ras)
        return false;
    const int type = getConnectType();
    if (type != PORT_TYPE_MODEM && type != PORT_TYPE_NDIS && type != PORT_TYPE_ECM)
        return false;
    const bool ready = ras->GetPortState(_PORT_TYPE(type)) == 0;
    if (type == PORT_TYPE_ECM)
        WriteLog(ready ? QStringLiteral("***getCurrentPortState::PORT_TYPE_ECM SUCC!***")
                       : QStringLiteral("***getCurrentPortState::PORT_TYPE_ECM Failed!***"),
                 Ov_LOG_DEBUG);
    return ready;
}
