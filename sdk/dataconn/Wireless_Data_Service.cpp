// The data service: initialisation, profiles, sessions and the state thread.
#include "dataconn/Wireless_Data_Service.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "Public/Guarded.h"
#include "Public/PemVariant.h"
#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/TextCopy.h"
#include "Public/CommonConfig.h"
#include "Public/SdkConfig.h"
#include "dataconn/ConnectInterface.h"
#include "dataconn/DataCounters.h"
#include "dataconn/SessionStates.h"
#include "dataconn/WdsProfile.h"
#include "services/Network_Access_Service.h"

using pem::dataconn::IpFamily;
using pem::dataconn::sessionStates;
using pem::log::secret;
using pem::log::Trace;

namespace pem::dataconn {
namespace {

constexpr u32 kConnectTypeMax = pem::variant::kMaxConnectTypes;
constexpr u32 kProfileTypeMax = 4;

Guarded<DataServiceTiming> g_timing;

// The state thread: polls the connection states once per tick, refreshes the
// counters while connected and re-dials IPv4 when auto-connect is on and the
// device is online. While no session is up or starting and auto-connect is
// off there is nothing to poll: it sleeps until a dial, a state report or
// auto-connect wakes it. It is stopped only from other threads (see teardown).
class StateThread {
public:
    bool start()
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
        woken_ = false;
        timing_ = dataServiceTiming();
        try {
            thread_ = std::thread(&StateThread::run, this);
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

    // A session may be starting or changing: poll at once and tick again.
    void wake()
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
        wake_.notify_all();
    }

private:
    void run();
    // Until the next cycle: a tick while there is something to follow, else
    // until woken. False once stopping.
    bool pause(bool follow);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool woken_ = false;
    DataServiceTiming timing_;
    std::thread thread_;
};

// Init and uninit, one at a time. The objects are torn down outside this
// lock (their monitors may be delivering a callback that calls into the
// service); teardownPending_ holds a new init back until that is done.
std::mutex g_lifecycle;
std::condition_variable g_teardownDone;
bool g_teardownPending = false; // under g_lifecycle
u32 g_initType = 1;
std::atomic<bool> g_autoConnect{false};
// The profiles as last set. Every API thread may set or read them (the
// program's worker sets, its statistics poller reads): each is copied whole
// under g_profileLock, so a reader never sees half of two profiles.
std::mutex g_profileLock;
WdsProfile g_profile;  // under g_profileLock
WdsProfile g_profile2; // under g_profileLock
StateThread g_stateThread;

void _WDS_ConnectionStateCallback(u32 connectionState)
{
    sessionStates().onConnectionState(IpFamily::V4, connectionState);
    g_stateThread.wake();
}

void _WDS_ConnectionStateCallbackIpv6(u32 connectionState)
{
    sessionStates().onConnectionState(IpFamily::V6, connectionState);
    g_stateThread.wake();
}

bool StateThread::pause(bool follow)
{
    std::unique_lock lock(mutex_);
    const auto ready = [this] { return stopping_ || woken_; };
    if (follow) wake_.wait_for(lock, timing_.tick, ready);
    else wake_.wait(lock, ready);
    woken_ = false;
    return !stopping_;
}

void StateThread::run()
{
    markServiceThread();
    for (unsigned long cycle = 0;; ++cycle) {
        const u32 ipv4 = sessionStates().poll(IpFamily::V4, Con_GetConnectionState);
        // An object without an IPv6 state (dial-up) gives IPv4's.
        if (SDKCFG_SupportIpv6()) sessionStates().poll(IpFamily::V6, Con_GetConnectionStateIpv6, ipv4);
        const bool connected = sessionStates().anyConnected();
        // Counters are read by the queries that ask for them; only a report
        // with thresholds needs them followed.
        const bool reporting = connected && dataCounters().reporting();
        if (reporting) dataCounters().refresh();
        const unsigned every = timing_.autoConnectEvery == 0 ? 1 : timing_.autoConnectEvery;
        if (cycle % every == 0 && g_autoConnect && KVS_IsDeviceOnline() &&
            sessionStates().state(IpFamily::V4) == KV_SESSION_DISCONNECTED)
            Con_Connect();

        // A settled session (connected or disconnected) changes by the state
        // callbacks, which wake this thread; only the steps between are polled.
        const auto settled = [](IpFamily family) {
            const u32 state = sessionStates().state(family);
            return state == KV_SESSION_DISCONNECTED || state == KV_SESSION_CONNECTED;
        };
        const bool follow = !settled(IpFamily::V4) || !settled(IpFamily::V6) || reporting;
        if (!pause(follow || g_autoConnect)) return;
    }
}

void traceProfile(const Trace& t, u32 profileType, const u32* pdp, const u32* ip, const u32* dns1, const u32* dns2,
                  const u32* auth, const char* name, const char* apn, const char* dial, const char* user,
                  const char* password)
{
    t.in("profileType", profileType);
    if (pdp) t.in("pPDPType", *pdp);
    if (ip) t.in("pIPAddress", *ip);
    if (dns1) t.in("pPrimaryDNS", *dns1);
    if (dns2) t.in("pSecondaryDNS", *dns2);
    if (auth) t.in("pAuthentication", *auth);
    t.in("pName", name);
    t.in("pAPNName", apn);
    t.in("pDialNum", dial);
    t.in("pUsername", user);
    t.in("pPassword", secret(password));
}

s32 startSession(const char* function, u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                 u32* pSecondaryNBNS, char* pAPNName, char* pDialNum, u32* pIPAddress, u32* pAuthentication,
                 u32* pPDPType, char* pUsername, char* pPassword, u32* pFailureReason, s32 (*connect)())
{
    Trace t(function);
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    for (auto [name, value] : {std::pair{"pConnectType", pConnectType}, {"pPrimaryDNS", pPrimaryDNS},
                               {"pSecondaryDNS", pSecondaryDNS}, {"pPrimaryNBNS", pPrimaryNBNS},
                               {"pSecondaryNBNS", pSecondaryNBNS}, {"pIPAddress", pIPAddress},
                               {"pAuthentication", pAuthentication}, {"pPDPType", pPDPType}})
        if (value) t.in(name, *value);
    t.in("pAPNName", pAPNName);
    t.in("pDialNum", pDialNum);
    t.in("pUsername", pUsername);
    t.in("pPassword", secret(pPassword));
    if (pFailureReason == nullptr || pConnectType == nullptr) return t.result(PEM_ERROR_INVALID_PARAMETER);
    Con_SetCurrentConnectType(*pConnectType);
    const s32 r = connect();
    g_stateThread.wake(); // follow the session from its first state on
    *pFailureReason = static_cast<u32>(r);
    t.out("pFailureReason", *pFailureReason);
    return t.result(r);
}

s32 setProfile(const char* function, WdsProfile& stored, bool selectObject,
               s32 (*apply)(const ConnectProfile*), const WdsProfileArgs& a)
{
    Trace t(function);
    traceProfile(t, a.profileType, a.pdpType, a.ipAddress, a.primaryDns, a.secondaryDns, a.authentication, a.name,
                 a.apn, a.dialNumber, a.user, a.password);
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    if (a.profileType < 1 || a.profileType > kProfileTypeMax) return t.result(PEM_ERROR_INVALID_PARAMETER);
    const WdsProfile made = makeWdsProfile(a);
    {
        const std::lock_guard lock(g_profileLock);
        stored = made;
    }
    if (selectObject && Con_SetCurrentConnectType(a.profileType) != PEM_ERROR_SUCCESS) return t.result(PEM_ERROR_FALSE);
    const ConnectProfile converted = toConnectProfile(made);
    const s32 applied = apply(&converted);
    if (applied != PEM_ERROR_SUCCESS) return t.result(applied);
    // An LTE modem may need its radio restarted for a new APN to take effect.
    if (SDKCFG_IsLteModem() && KVCFG_ReadInt("FEATURE", "FEATURE_NOTSUPPORT_SETCFUN_AFTER_SETAPN", 0, "config.ini") == 0)
        return t.result(DoCfunSet());
    return t.result(PEM_ERROR_SUCCESS);
}

} // namespace

void setDataServiceTiming(const DataServiceTiming& timing)
{
    g_timing.set(timing);
}

DataServiceTiming dataServiceTiming()
{
    return g_timing.get();
}

} // namespace pem::dataconn

using namespace pem::dataconn;

namespace pem::dataconn {
namespace {

// Ends the sessions, stops the state thread and frees the objects. Never on
// the state thread or a monitor thread: it joins them.
void teardown(u32 initType)
{
    Con_Disconnect();
    g_stateThread.stop();
    Con_Uninit(initType);
    std::lock_guard lock(g_lifecycle);
    g_teardownPending = false;
    g_teardownDone.notify_all();
}

} // namespace
} // namespace pem::dataconn

s32 KVS_InitDataService(u32 connectType)
{
    Trace t("KVS_InitDataService");
    t.in("connectType", connectType);
    ReportDeferral defer;
    std::unique_lock lock(g_lifecycle);
    if (g_teardownPending) {
        // A service thread cannot wait for the teardown that joins it.
        if (onServiceThread()) return t.result(PEM_ERROR_FALSE);
        g_teardownDone.wait(lock, [] { return !g_teardownPending; });
    }
    if (!KVS_IsDeviceOnline()) return t.result(PEM_ERROR_DEVICE_NOT_ONLINE);
    if (connectType < 1 || connectType > kConnectTypeMax) return t.result(PEM_ERROR_INVALID_PARAMETER);
    if (KVS_IsDataInit())
        return t.result(connectType == g_initType ? PEM_ERROR_INITIALIZED : PEM_ERROR_OTHER_TYPE_INITIALIZED);
    {
        const std::lock_guard profileLock(g_profileLock);
        g_profile = WdsProfile{};
    }
    if (const s32 r = Con_Init(connectType)) return t.result(r);
    if (const s32 r = Con_RegConnectionStateCallback(_WDS_ConnectionStateCallback)) return t.result(r);
    if (const s32 r = Con_RegConnectionStateCallbackIpv6(_WDS_ConnectionStateCallbackIpv6)) return t.result(r);
    if (!g_stateThread.start()) {
        Con_Uninit(connectType);
        return t.result(PEM_ERROR_FALSE);
    }
    g_initType = connectType;
    KVS_SetDataInit(1);
    KVS_SetConnected(0);
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_UninitDataService(void)
{
    Trace t("KVS_UninitDataService");
    ReportDeferral defer;
    u32 initType = 0;
    {
        std::lock_guard lock(g_lifecycle);
        if (!KVS_IsDataInit()) return t.result(PEM_ERROR_NOT_INITIALIZED);
        KVS_SetDataInit(0); // every other entry is refused from here on
        g_teardownPending = true;
        initType = g_initType;
    }
    if (!onServiceThread()) {
        teardown(initType);
        return t.result(PEM_ERROR_SUCCESS);
    }
    // Called back on the state thread or a monitor: the teardown joins this
    // very thread, so another one does it once this callback has returned.
    try {
        std::thread(teardown, initType).detach();
    } catch (const std::system_error&) {
        std::lock_guard lock(g_lifecycle);
        KVS_SetDataInit(1);
        g_teardownPending = false;
        g_teardownDone.notify_all();
        return t.result(PEM_ERROR_PTHREAD_OPERATION);
    }
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_SetDefaultProfile(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS, u32* pSecondaryDNS,
                          u32* pAuthentication, char* pName, char* pAPNName, char* pDialNum, char* pUsername,
                          char* pPassword)
{
    return setProfile("KVS_SetDefaultProfile", g_profile, true, Con_SetConnectProfile,
                      {profileType, pPDPType, pIPAddress, pPrimaryDNS, pSecondaryDNS, pAuthentication, pName, pAPNName,
                       pDialNum, pUsername, pPassword});
}

s32 KVS_SetDefaultProfile2(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS, u32* pSecondaryDNS,
                           u32* pAuthentication, char* pName, char* pAPNName, char* pDialNum, char* pUsername,
                           char* pPassword)
{
    return setProfile("KVS_SetDefaultProfile2", g_profile2, false, Con_SetConnectProfile2,
                      {profileType, pPDPType, pIPAddress, pPrimaryDNS, pSecondaryDNS, pAuthentication, pName, pAPNName,
                       pDialNum, pUsername, pPassword});
}

s32 KVS_GetDefaultProfile(u32* pProfileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS, u32* pSecondaryDNS,
                          u32* pAuthentication, u8 nameSize, char* pName, u8 apnSize, char* pAPNName, u8 userSize,
                          char* pUsername)
{
    Trace t("KVS_GetDefaultProfile");
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    const WdsProfile p = [] {
        const std::lock_guard lock(g_profileLock);
        WdsProfile copy = g_profile;
        explicit_bzero(copy.password, sizeof copy.password); // no getter gives it
        return copy;
    }();
    for (auto [out, value] : {std::pair{pProfileType, p.profileType}, {pPDPType, p.pdpType}, {pIPAddress, p.ipAddress},
                              {pPrimaryDNS, p.primaryDns}, {pSecondaryDNS, p.secondaryDns},
                              {pAuthentication, p.authentication}})
        if (out) *out = value;
    // Each text with its terminator when it fits its buffer; a buffer too
    // small stays as it was.
    pem::copyWhole(p.name, pName, nameSize);
    pem::copyWhole(p.apn, pAPNName, apnSize);
    pem::copyWhole(p.user, pUsername, userSize);
    t.out("pName", std::string(p.name));
    t.out("pAPNName", std::string(p.apn));
    t.out("pUsername", std::string(p.user));
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_StartDataSession(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                         u32* pSecondaryNBNS, char* pAPNName, char* pDialNum, u32* pIPAddress, u32* pAuthentication,
                         u32* pPDPType, char* pUsername, char* pPassword, u32* pFailureReason)
{
    return startSession("KVS_StartDataSession", pConnectType, pPrimaryDNS, pSecondaryDNS, pPrimaryNBNS,
                        pSecondaryNBNS, pAPNName, pDialNum, pIPAddress, pAuthentication, pPDPType, pUsername,
                        pPassword, pFailureReason, Con_Connect);
}

s32 KVS_StartDataSessionIpv6(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                             u32* pSecondaryNBNS, char* pAPNName, char* pDialNum, u32* pIPAddress,
                             u32* pAuthentication, u32* pPDPType, char* pUsername, char* pPassword,
                             u32* pFailureReason)
{
    return startSession("KVS_StartDataSessionIpv6", pConnectType, pPrimaryDNS, pSecondaryDNS, pPrimaryNBNS,
                        pSecondaryNBNS, pAPNName, pDialNum, pIPAddress, pAuthentication, pPDPType, pUsername,
                        pPassword, pFailureReason, Con_ConnectIpv6);
}

s32 KVS_StopDataSession(void)
{
    Trace t("KVS_StopDataSession");
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    return t.result(Con_Disconnect());
}

s32 KVS_SetSessionStateCallback(KV_SessionStateCallback pCallback)
{
    Trace t("KVS_SetSessionStateCallback");
    t.inPointer("pCallback", reinterpret_cast<const void*>(pCallback));
    if (!KVS_IsSdkAttached()) return t.result(PEM_ERROR_NOT_ATTACHED);
    sessionStates().setCallback(IpFamily::V4, pCallback);
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_SetSessionStateCallbackIpv6(KV_SessionStateCallback pCallback)
{
    Trace t("KVS_SetSessionStateCallbackIpv6");
    t.inPointer("pCallback", reinterpret_cast<const void*>(pCallback));
    if (!KVS_IsSdkAttached()) return t.result(PEM_ERROR_NOT_ATTACHED);
    sessionStates().setCallback(IpFamily::V6, pCallback);
    return t.result(PEM_ERROR_SUCCESS);
}

static s32 getSessionState(const char* function, IpFamily family, u32* pState)
{
    Trace t(function);
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    if (pState == nullptr) return t.result(PEM_ERROR_INVALID_PARAMETER);
    *pState = sessionStates().state(family);
    t.out("pState", *pState);
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetSessionState(u32* pState) { return getSessionState("KVS_GetSessionState", IpFamily::V4, pState); }

s32 KVS_GetSessionStateIpv6(u32* pState)
{
    return getSessionState("KVS_GetSessionStateIpv6", IpFamily::V6, pState);
}

s32 KVS_SetAutoconnectState(u32 setting)
{
    Trace t("KVS_SetAutoconnectState");
    t.in("setting", setting);
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    g_autoConnect = setting != 0;
    if (g_autoConnect) g_stateThread.wake();
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_GetAutoconnectState(u32* pSetting)
{
    Trace t("KVS_GetAutoconnectState");
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    if (pSetting == nullptr) return t.result(PEM_ERROR_INVALID_PARAMETER);
    *pSetting = g_autoConnect ? 1 : 0;
    t.out("pSetting", *pSetting);
    return t.result(PEM_ERROR_SUCCESS);
}

s32 KVS_SetShowingConnectedDisplay(u8 flag)
{
    return KVLOG_RETURN(KVLOG_TYPE_INTERFACE, KVLOG_LEVEL_FUNCTION, "KVS_SetShowingConnectedDisplay",
                        Con_SetShowConnectedDisplay(flag));
}

s32 KVS_GetPortState(u32 type, u32* pbready)
{
    Trace t("KVS_GetPortState");
    t.in("type", type);
    if (const int guard = KVS_CheckDataInit()) return t.result(guard);
    if (pbready == nullptr || type < 1 || type > kProfileTypeMax) return t.result(PEM_ERROR_INVALID_PARAMETER);
    const s32 r = Con_GetPortState(type, pbready);
    t.out("pbready", *pbready);
    return t.result(r);
}
