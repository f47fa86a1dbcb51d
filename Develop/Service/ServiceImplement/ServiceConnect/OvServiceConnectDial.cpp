// Dialling: the connect type, the dial request from the current profile, IPv4, IPv6
// or both, the hang-up, the device state for a PDP type and the dual-stack outcome.
#include "Interface/IAbstractDevice.h"
#include "Interface/FunctorOf.h"
#include "Interface/IConnectors.h"
#include "OvConnectRules.h"
#include "OvConfigKeys.h"
#include "OvServiceConnect.h"

// Turns the current profile and the configured connect type into dial requests, and reads back
// what the modem reports for each address family. A dial is planned on the calling side, sent to
// the worker by sendDial and answered in dialFinished, which either leaves the attempt to the
// modem's state reports or closes it through endDialAttempt. The members m_ApnWritesInFlight,
// m_DialAfterApnWrite and m_DialCancel tie profile writes, a postponed dial and a hang-up
// together. Direct queries go through the held connector, which can be empty and is tested before
// each use.
HeldFunctor<IRasConnector> OvServiceConnect::connector()
{
    return HoldFunctor(GetPreferedDevice(), &IFunctorManager::GetRasConnector);
}

void OvServiceConnect::initDataService()
{
    // The data service starts on the worker, ahead of every dial and profile write
    // sent after it.
    if (m_IsDataServiceInited || !connector())
        return;
    // Set when the request is accepted, not when Init has succeeded, so calls made while it is
    // pending send no second one. A refused send leaves the flag false and a failure answer clears
    // it, so the next dial tries again.
    m_IsDataServiceInited = SendRequest(
        "InitDataService",
        [](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetRasConnector, [](IRasConnector &ras) { return ras.Init(); });
        },
        [this](int result) {
            if (result == KIV_RAX_ERROR_SUCCESS) {
                // The port is ready now; the network polls reach this service only
                // when the network changes. A page that looked at the port before
                // (the network may be announced first) looks again.
                slotOnNetworkInfoChanged();
                m_Bean.EmitSignalStatusChanged();
                return;
            }
            m_IsDataServiceInited = false;
            WriteLog(QStringLiteral("OvServiceConnect::initDataService   failed, code=%1").arg(result), Ov_LOG_WARNING);
        });
}

// A non-empty ConnectType_Linux entry wins over ConnectType; the fallback "1" is offered for
// ConnectType alone.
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

// Stores the type before handing the default profile's id, or -1 when none is stored, to
// processSetApnToFirmware. Returns true whatever either step did.
bool OvServiceConnect::setDataConnectType(int type)
{
    OV_SERVICE_TRACE;
    OvConfig::write({OvConfigSection::Public, QStringLiteral("ConnectType")}, QString::number(type));
    processSetApnToFirmware(
        int(OvConfig::number(OvConfigKey::DefaultApnId, -1)));
    return true;
}

// Copies the profile's values out of the bean, so a request already sent does not change with the
// bean. The PDP type comes from the argument and not from the profile, which lets dialPlan build
// one parameter set per family from a dual-stack profile.
RasConnectParameter OvServiceConnect::rasParameter(PDP_Type pdp) const
{
    const OvApnRecord &apn = m_Bean.m_CurrentApn;
    RasConnectParameter p;
    p.dwConnectType = quint32(getConnectType());
    p.strApn = apn.getApnAddress().toStdWString();
    p.strDialNumber = apn.getDialNumber().toStdWString();
    p.strProfileName = apn.getConfigName().toStdWString();
    p.dwAuthentication = OvConnectRules::DialAuthentication(apn.getAuticationMode());
    // A negative code means there is no dial code for this type; dwPdpType then stays as the
    // structure was constructed.
    const int code = OvConnectRules::DialPdpCode(pdp);
    if (code >= 0)
        p.dwPdpType = quint32(code);
    // The profile's credentials reach the modem with the APN settings, not the dial.
    return p;
}

// A type outside the listed cases gives a plan with neither family, which sendDial refuses.
OvServiceConnect::DialPlan OvServiceConnect::dialPlan(PDP_Type pdp) const
{
    DialPlan plan;
    switch (pdp) {
    case PDP_Type_IP:
    case PDP_Type_PPP: plan.ipv4 = rasParameter(pdp); break;
    case PDP_Type_IPV6: plan.ipv6 = rasParameter(PDP_Type_IPV6); break;
    case PDP_Type_IPV4V6:
        // Dual stack is two single-family dials, not one dial with the combined type. With
        // OnlyDailV6WhenV4v6 off both parts are filled; with it on only ipv6 is, and no IPv4 dial
        // is sent.
        plan.ipv6 = rasParameter(PDP_Type_IPV6);
        if (!onlyDialV6WhenV4V6())
            plan.ipv4 = rasParameter(PDP_Type_IP);
        break;
    default: break;
    }
    return plan;
}

// True means the dial was sent or postponed, not that a connection exists. A dial that fails later
// is reported through endDialAttempt.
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

// The caller of rasConnect already got true for this dial, so a cancel or a failed send has to be
// wound up here. The flag is cleared first, so one postponed request leads to one dial.
void OvServiceConnect::dialAfterApnWrite()
{
    m_DialAfterApnWrite = false;
    const bool cancelled = m_IsUserCancelConnecting;
    if (!cancelled && dialNow())
        return;
    endDialAttempt(cancelled);
}

// Only an attempt still in CONNECTING is rolled back; if the state has moved on, just the cancel
// flag is cleared. A cancelled attempt raises no failure signal, but the status change is
// announced in both cases.
void OvServiceConnect::endDialAttempt(bool cancelled)
{
    m_IsUserCancelConnecting = false;
    if (m_Bean.m_ConnectState != CONNECT_STATE_CONNECTING)
        return;
    m_Bean.m_ConnectionInfo.m_DialStarted = false;
    // The old state has to be saved before the next line replaces it, and both are in place before
    // the signals below go out.
    m_Bean.m_PreConnectState = m_Bean.m_ConnectState;
    m_Bean.m_ConnectState = CONNECT_STATE_DISCONNECTED;
    if (!cancelled)
        m_Bean.EmitConnectSignal(CONNECT_SIGNAL_CONNECT_FAILED);
    m_Bean.EmitSignalConnectStatusChanged(CONNECT_STATE_DISCONNECTED);
    enterState(CONNECT_STATE_DISCONNECTED);
}

// Does not look at pending profile writes; rasConnect does that before coming here.
bool OvServiceConnect::dialNow()
{
    return sendDial(dialPlan(m_Bean.m_CurrentApn.getPdpType()));
}

namespace {

// On the worker: each family of the plan in turn, IPv6 first; a cancel that came
// before a family went out leaves it (and the rest) undialled.
int runDial(IRasConnector &ras, const std::optional<RasConnectParameter> &ipv6,
            const std::optional<RasConnectParameter> &ipv4, const std::atomic<bool> &cancelled, bool &dialled)
{
    int result = KIV_RAX_ERROR_SUCCESS;
    if (ipv6) {
        // Success with dialled still false is how dialFinished recognises an attempt that never
        // reached the modem.
        if (cancelled)
            return result;
        dialled = true;
        result = ras.ConnectIpv6(*ipv6);
        // A refused IPv6 dial ends the plan: IPv4 is not tried and the IPv6 code becomes the
        // answer.
        if (result != KIV_RAX_ERROR_SUCCESS)
            return result;
    }
    // If the cancel arrives after IPv6 went out, dialled stays true and the hang-up queued behind
    // this request ends the IPv6 part.
    if (ipv4 && !cancelled) {
        dialled = true;
        result = ras.Connect(*ipv4);
    }
    return result;
}

}  // namespace

bool OvServiceConnect::sendDial(const DialPlan &plan)
{
    if ((!plan.ipv4 && !plan.ipv6) || !connector())
        return false;
    initDataService();
    // Each dial has a flag of its own, shared by the worker's request, its answer and
    // m_DialCancel, so it outlives a reset of the member. It is atomic because rasDisconnect may
    // set it while the worker is reading it.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    const bool sent = SendRequestWithAnswer<bool>(
        "Dial",
        [plan, cancel](IAbstractDevice &device, bool &dialled) {
            return WithFunctor(device, &IFunctorManager::GetRasConnector, [&](IRasConnector &ras) {
                return runDial(ras, plan.ipv6, plan.ipv4, *cancel, dialled);
            });
        },
        [this, cancel](int result, const bool &dialled) { dialFinished(cancel, result, dialled); });
    if (!sent)
        return false;
    // Stored only after the send was accepted, so a refused dial does not displace the flag of one
    // still on the worker.
    m_DialCancel = cancel;
    m_Bean.m_ConnectionInfo.m_DialStarted = true;
    return true;
}

void OvServiceConnect::dialFinished(const std::shared_ptr<std::atomic<bool>> &cancel, int result, bool dialled)
{
    // A newer dial may have put its own flag here; dropping that one would leave rasDisconnect
    // unable to cancel it.
    if (m_DialCancel == cancel)
        m_DialCancel.reset();
    if (result == KIV_RAX_ERROR_SUCCESS && dialled)
        return;  // on the modem: its state reports take the attempt from here
    if (result == KIV_RAX_ERROR_BUSY) {
        // The modem already has a session this window had not seen: follow it.
        onConnectStateChanged();
        return;
    }
    if (result != KIV_RAX_ERROR_SUCCESS)
        WriteLog(QStringLiteral("OvServiceConnect::dialFinished   refused, code=%1").arg(result), Ov_LOG_WARNING);
    // Reached by a refusal and by a success that dialled nothing. Either sign of a cancel keeps
    // the failure signal from being raised.
    endDialAttempt(cancel->load() || m_IsUserCancelConnecting);
}

// True means the hang-up was queued. The connect state is not changed here, and a hang-up the
// modem refuses is only logged.
bool OvServiceConnect::rasDisconnect()
{
    m_Bean.m_ConnectionInfo.m_DialStarted = false;
    m_Bean.EmitConnectSignal(CONNECT_SIGNAL_CONNECT_TO_DISCONNECT);
    // Holds back a family that has not gone out yet; a Connect call already running is not
    // interrupted by it.
    if (m_DialCancel)
        m_DialCancel->store(true);
    // Runs after a dial still on the worker, so it ends what that dial started.
    return SendRequest(
        "HangUp",
        [](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetRasConnector,
                               [](IRasConnector &ras) { return ras.Disconnect(); });
        },
        [this](int result) {
            if (result != KIV_RAX_ERROR_SUCCESS)
                WriteLog(QStringLiteral("OvServiceConnect::rasDisconnect   nothing ended, code=%1").arg(result),
                         Ov_LOG_DEBUG);
        });
}

// The key must stay spelt as it is here, or the stored setting is no longer found.
bool OvServiceConnect::onlyDialV6WhenV4V6() const
{
    return OvConfig::isOn({OvConfigSection::Public, QStringLiteral("OnlyDailV6WhenV4v6")});
}

// Asks the modem and also keeps the answer in the bean for the family asked. Without a connector,
// or for an unlisted type, it returns DISCONNECTED and leaves the kept states alone.
DATA_CONNECT_STATE OvServiceConnect::getCurDeviceConnectionState(PDP_Type pdp)
{
    WriteLog(QStringLiteral("***OvServiceConnect::getCurDeviceConnectionState Enter:***"), Ov_LOG_DEBUG);
    const auto ras = connector();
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

// Both families are asked and kept one by one before CombineDualStack reduces them to the single
// state returned, so the bean still tells which family is up.
DATA_CONNECT_STATE OvServiceConnect::getCurDeviceConnectionStateWhenIPV4V6()
{
    const auto ras = connector();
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

// Asks the modem afresh instead of using the states kept in the bean, and does not update those.
void OvServiceConnect::dealWithV4V6ConnectedInfo()
{
    const auto ras = connector();
    if (!ras)
        return;
    const int v4 = ras->GetConnectionState();
    const int v6 = ras->GetConnectionStateIpv6();
    m_Bean.EmitConnectedSuccessWhenV4orV6Failed(OvConnectRules::DualStackOutcome(v4, v6));
}

// Dials one family alone: IPv4 when the argument is true, IPv6 otherwise. It skips dialPlan, so
// the profile's PDP type does not bring the other family back in.
bool OvServiceConnect::processIPV4V6ConnectWithOneFailed(bool ipv4)
{
    OV_SERVICE_TRACE;
    DialPlan plan;
    if (ipv4)
        plan.ipv4 = rasParameter(PDP_Type_IP);
    else
        plan.ipv6 = rasParameter(PDP_Type_IPV6);
    return sendDial(plan);
}

// The device answers 0 for success, so a missing connector and a non-zero code both come out as
// false.
bool OvServiceConnect::setShowingConnectedDisplay(const bool &show)
{
    const auto ras = connector();
    return ras && ras->ShowingConnectedDisplay(show) == 0;
}

bool OvServiceConnect::getCurrentPortState()
{
    OV_SERVICE_TRACE;
    const auto ras = connector();
    if (!ras)
        return false;
    const int type = getConnectType();
    // Only these three types are cast to _PORT_TYPE; for another configured number the answer is
    // false without asking the device.
    if (type != PORT_TYPE_MODEM && type != PORT_TYPE_NDIS && type != PORT_TYPE_ECM)
        return false;
    const bool ready = ras->GetPortState(_PORT_TYPE(type)) == 0;
    if (type == PORT_TYPE_ECM)
        WriteLog(ready ? QStringLiteral("***getCurrentPortState::PORT_TYPE_ECM SUCC!***")
                       : QStringLiteral("***getCurrentPortState::PORT_TYPE_ECM Failed!***"),
                 Ov_LOG_DEBUG);
    return ready;
}
