// The data connector over the SDK's data service. Texts go to the SDK in
// zero-filled 200-byte fields; the password's field is wiped after the call.
#include "Functor/RasConnector.h"

#include "Core/RaxCallBack.h"
#include "Core/RaxCallBackManager.h"
#include "Core/SdkController.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonTools.h"
#include "SdkTools/SecretField.h"

#include <cstdio>

namespace {

// The bound given to CharToWstring is the field's size, capped at 128: 16 for a dotted address,
// 127 for a DNS field.
std::wstring text(const char* buffer, std::size_t size) { return CharToWstring(buffer, std::min<std::size_t>(size, 128)); }

} // namespace

// The SDK's data service is the modem session's: the controller ends it, so
// an idle device going leaves another's connection alone.
CRasConnector::~CRasConnector() = default;

// The controller is the one registrant of the SDK's session-state callbacks:
// it raises the events and keeps the reasons.
int CRasConnector::GetConnectionErrorCode() { return CSdkController::GetSdkControllerInstance()->SessionReason(false); }

int CRasConnector::GetConnectionErrorCodeIpv6() { return CSdkController::GetSdkControllerInstance()->SessionReason(true); }

u32 CRasConnector::AuthenticationCode(uint32_t kind) { return kind <= 2 ? kind + 1 : 0; }

std::wstring CRasConnector::DottedIpv4(uint32_t a)
{
    char dotted[16] = {};
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
    return text(dotted, sizeof dotted);
}

// The data service is the modem session's: the controller ends it
// (releaseSdkServices), never one connector.
int CRasConnector::Init()
{
    // Both services are optional and their results are not looked at, so Init reports success even
    // when the SDK offers neither entry.
    if (qSdkApi.KV_InitDataService != nullptr) qSdkApi.KV_InitDataService(7);
    if (qSdkApi.KV_InitNetWorkService) qSdkApi.KV_InitNetWorkService();
    return KIV_RAX_ERROR_SUCCESS;
}

// Asks the SDK and leaves the caches alone. A missing entry or a failed query comes back as the
// negated disconnected code, which lets connect tell "unknown" from a state the modem reported.
int CRasConnector::queryState(bool ipv6)
{
    u32 state = DATA_CONNECT_DISCONNECTED;
    const auto query = ipv6 ? qSdkApi.KV_GetSessionStateIpv6 : qSdkApi.KV_GetSessionState;
    if (query == nullptr || query(&state) != PEM_ERROR_SUCCESS) return -static_cast<int>(DATA_CONNECT_DISCONNECTED);
    return static_cast<int>(state);
}

// Besides answering, this refreshes m_State, which GetPortState and IsRunningLongTimeOperation
// read without asking the SDK. The sign is dropped before storing, so a failed query is cached as
// disconnected.
int CRasConnector::GetConnectionState()
{
    const int state = queryState(false);
    m_State.store(state < 0 ? -state : state);
    return m_State.load();
}

int CRasConnector::GetConnectionStateIpv6()
{
    const int state = queryState(true);
    m_StateIpv6.store(state < 0 ? -state : state);
    return m_StateIpv6.load();
}

// The SDK takes its parameters by address, so they are copied to locals first and whatever it
// writes there never reaches the caller's structure. A text its field refuses ends the attempt
// before the SDK is called.
bool CRasConnector::doConnect(const RasConnectParameter& p, bool ipv6)
{
    const auto start = ipv6 ? qSdkApi.KV_StartDataSessionIpv6 : qSdkApi.KV_StartDataSession;
    if (start == nullptr) return false;
    u32 type = p.dwConnectType, dns1 = p.dwPrimaryDns, dns2 = p.dwSecondaryDns, nbns1 = p.dwPrimaryNbns,
        nbns2 = p.dwSecondaryNbns, ip = p.dwIpAddress, auth = AuthenticationCode(p.dwAuthentication), pdp = p.dwPdpType,
        reason = p.dwFailureReason;
    SecretField<200> apn, user, password;
    if (!apn.Set(p.strApn) || !user.Set(p.strUserName) || !password.Set(p.strPassword)) return false;
    const s32 result = start(&type, &dns1, &dns2, &nbns1, &nbns2, apn.Get(), nullptr, &ip, &auth, &pdp, user.Get(),
                             password.Get(), &reason);
    // Noted whatever the result, since GetConnectionErrorCode and its IPv6 twin answer from the
    // controller's record. The value starts as the parameter's dwFailureReason and stays so if the
    // SDK writes none.
    CSdkController::GetSdkControllerInstance()->NoteSessionReason(ipv6, static_cast<int>(reason));
    return result == PEM_ERROR_SUCCESS;
}

// Shared by both address families: `ipv6` picks the cache, the state query and the start entry, so
// an IPv4 session does not make an IPv6 connect busy.
int CRasConnector::connect(const RasConnectParameter& param, bool ipv6)
{
    std::atomic<int>& cache = ipv6 ? m_StateIpv6 : m_State;
    const int state = queryState(ipv6);
    // A reported state other than disconnected refuses the request, also while a session is still
    // being ended. A failed query is negative and does not block the attempt.
    if (state > 0 && state != DATA_CONNECT_DISCONNECTED) {
        cache.store(state);
        return KIV_RAX_ERROR_BUSY;
    }
    // The outcome is not part of the return value: it shows in the state read next, and the SDK's
    // reason is kept by the controller.
    doConnect(param, ipv6);
    const int after = queryState(ipv6);
    cache.store(after < 0 ? -after : after);
    return KIV_RAX_ERROR_SUCCESS;
}

int CRasConnector::Connect(const RasConnectParameter& param) { return connect(param, false); }
int CRasConnector::ConnectIpv6(const RasConnectParameter& param) { return connect(param, true); }

// Ends both families with one stop call. It needs fresh states first, because either session may
// have changed since the caches were last written; with neither connected nor connecting there is
// nothing to stop and the SDK is not called.
int CRasConnector::Disconnect()
{
    GetConnectionState();
    GetConnectionStateIpv6();
    const auto active = [](int s) { return s == DATA_CONNECT_CONNECTED || s == DATA_CONNECT_CONNECTING; };
    if (!active(m_State.load()) && !active(m_StateIpv6.load())) return KIV_RAX_ERROR_EMPTY_INPUT;
    if (qSdkApi.KV_StopDataSession == nullptr || qSdkApi.KV_StopDataSession() != PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_EMPTY_INPUT;
    {
        // The old session's addresses and counters must not show up in the next one: clearing the
        // flag as well makes the next GetDataServiceInfo read everything again.
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Info = DataServiceInfo{};
        m_SessionInfoRead = false;
    }
    // The caches still hold the states from before the stop; IsRunningLongTimeOperation would go
    // on reporting those without this second reading.
    GetConnectionState();
    GetConnectionStateIpv6();
    return KIV_RAX_ERROR_SUCCESS;
}

// Each SDK entry may be missing, and a failed profile or speed query leaves the fields as they
// were. The IPv6 addresses and the DNS servers are asked only after the IPv4 address query
// succeeded.
void CRasConnector::readSessionInfo(DataServiceInfo& info)
{
    if (qSdkApi.KV_GetDefaultProfile != nullptr) {
        u32 type = 0, pdp = 0, ip = 0, dns1 = 0, dns2 = 0, auth = 0;
        char name[128] = {}, apn[128] = {}, user[128] = {};
        if (qSdkApi.KV_GetDefaultProfile(&type, &pdp, &ip, &dns1, &dns2, &auth, sizeof name, name, sizeof apn, apn,
                                         sizeof user, user) == PEM_ERROR_SUCCESS) {
            info.strDialNumber = L"*99#";
            info.strProfileName = text(name, sizeof name);
            info.strApn = text(apn, sizeof apn);
            info.strUserName = text(user, sizeof user);
        }
    }
    if (qSdkApi.KV_GetIPAddress != nullptr) {
        char mac[48] = {};
        u32 address = 0, mask = 0, dhcp = 0, server = 0, gateway = 0;
        if (qSdkApi.KV_GetIPAddress(sizeof mac, mac, &address, &mask, &dhcp, &server, &gateway) != PEM_ERROR_SUCCESS) {
            // An empty address is the sign GetDataServiceInfo looks for: it keeps
            // m_SessionInfoRead false, so the next refresh tries again.
            info.strIpv4Address.clear();
            info.strIpv4Gateway.clear();
        } else {
            info.strIpv4Address = DottedIpv4(address);
            info.strIpv4Gateway = DottedIpv4(gateway);
            if (qSdkApi.KV_GetIPAddressIPv6 != nullptr) {
                char a[64] = {}, g[64] = {};
                // One byte less than the field is offered (63 of 64), so the last zero stays in
                // place as terminator. The DNS fields below do the same with 127 of 128.
                qSdkApi.KV_GetIPAddressIPv6(sizeof a - 1, a, sizeof g - 1, g);
                info.strIpv6Address = text(a, sizeof a - 1);
                info.strIpv6Gateway = text(g, sizeof g - 1);
            }
            if (qSdkApi.KV_GetDnsAddress != nullptr) {
                char a[128] = {}, b[128] = {};
                qSdkApi.KV_GetDnsAddress(127, a, 127, b);
                info.strPrimaryDns = text(a, 127);
                info.strSecondaryDns = text(b, 127);
            }
            if (qSdkApi.KV_GetDnsAddressIPV6 != nullptr) {
                char a[128] = {}, b[128] = {};
                qSdkApi.KV_GetDnsAddressIPV6(127, a, 127, b);
                info.strPrimaryDnsIpv6 = text(a, 127);
                info.strSecondaryDnsIpv6 = text(b, 127);
            }
        }
    }
    u32 speed = 0;
    if (qSdkApi.KV_GetConnectionMaxSpeedInTheory && qSdkApi.KV_GetConnectionMaxSpeedInTheory(&speed) == PEM_ERROR_SUCCESS)
        info.dwMaxSpeed = speed;
}

// The lock is held across the SDK calls, so a reset by Disconnect cannot fall into the middle of a
// refresh. The caller receives a copy of m_Info.
DataServiceInfo CRasConnector::GetDataServiceInfo()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    DataServiceInfo& info = m_Info;
    // What does not change while a session lasts is read once it is up (again while
    // its address is missing); each refresh then asks for the counters alone, which
    // costs the modem and the system nothing per second.
    const bool up = queryState(false) == DATA_CONNECT_CONNECTED || queryState(true) == DATA_CONNECT_CONNECTED;
    if (!m_SessionInfoRead || !up)
        readSessionInfo(info);
    // Connected with an address sets the flag and the next refresh skips the constants; connected
    // without one, or not connected, leaves it false and they are read again.
    m_SessionInfoRead = up && !info.strIpv4Address.empty();
    u32 tx = 0, rx = 0;
    // A failed counter query keeps the figures of the previous refresh instead of showing zero;
    // the totals and the duration below behave alike.
    if (qSdkApi.KV_GetConnectionRate && qSdkApi.KV_GetConnectionRate(&tx, &rx) == PEM_ERROR_SUCCESS) {
        info.dwTxRate = tx;
        info.dwRxRate = rx;
    }
    uint64_t sent = 0, received = 0;
    if (qSdkApi.KV_GetByteTotals && qSdkApi.KV_GetByteTotals(&sent, &received) == PEM_ERROR_SUCCESS) {
        info.ullTxTotalBytes = sent;
        info.ullRxTotalBytes = received;
    }
    uint64_t duration = 0;
    if (qSdkApi.KV_GetSessionDuration && qSdkApi.KV_GetSessionDuration(&duration) == PEM_ERROR_SUCCESS)
        info.ullDurationMs = duration;
    return info;
}

// Answers from the cached states where it can. m_NeedGet remembers that the last check found no
// port, and forces a real query next time even while a session is connected.
int CRasConnector::GetPortState(_PORT_TYPE kind)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (ISdkController::GetController()->GetPortStrVector().empty()) {
        m_NeedGet = true;
        return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    }
    const bool connected = m_State.load() == DATA_CONNECT_CONNECTED || m_StateIpv6.load() == DATA_CONNECT_CONNECTED;
    if (connected && !m_NeedGet) return KIV_RAX_ERROR_SUCCESS;
    if (qSdkApi.KV_GetPortState == nullptr) {
        m_NeedGet = true;
        return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    }
    // Starts at 0, so a call that fails without writing counts as an absent port.
    u32 present = 0;
    qSdkApi.KV_GetPortState(static_cast<u32>(kind), &present);
    m_NeedGet = present == 0;
    return present != 0 ? KIV_RAX_ERROR_SUCCESS : KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
}

int CRasConnector::ShowingConnectedDisplay(const bool& show)
{
    if (qSdkApi.KV_SetShowingConnectedDisplay == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetShowingConnectedDisplay(show ? 1 : 0) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

int CRasConnector::GetNetworkAdapterInfo(std::wstring& id, std::wstring& name)
{
    if (qSdkApi.KV_GetCurrentNetworkAdapter == nullptr) return KIV_RAX_ERROR_SDK_FAILURE;
    char idText[128] = {}, nameText[128] = {};
    qSdkApi.KV_GetCurrentNetworkAdapter(127, idText, 127, nameText);
    id = text(idText, 127);
    name = text(nameText, 127);
    return KIV_RAX_ERROR_SUCCESS;
}

// Reads the two cached states only, without lock or SDK call, so it is as current as the last
// state query or connect. An established connection is not a long operation; only the transitions
// are.
bool CRasConnector::IsRunningLongTimeOperation() const
{
    const auto busy = [](int s) { return s == DATA_CONNECT_CONNECTING || s == DATA_CONNECT_DISCONNECTING; };
    return busy(m_State.load()) || busy(m_StateIpv6.load());
}
