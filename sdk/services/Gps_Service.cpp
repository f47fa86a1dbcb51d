// The GPS service. Each entry checks the ladder and the service's own session
// and XTRA state before it sends one command; the forwarders run on the
// notice thread and call the caller's callbacks. Flags and callbacks are
// atomics, so a callback replaced during a notice is called old or new,
// never torn.
#include "services/Gps_Service.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "at/urc/AtNotifyStatus.h"
#include "at/vendor/GpsExecutors.h"
#include "pem/PemErrors.h"

namespace {

// Drives the modem's GPS through one command per setting and carries its notices back to the
// caller. Entry points test the GPS init flag, the XTRA flag and the session flag as each needs,
// then send the command and usually fold its result to 0 or 1. Starting a session or XTRA
// registers the forwarders, which look up the caller's callback in an atomic slot at each notice.
// The order of use is KVS_InitGpsService, then KVS_InitXTRAService if wanted, then a session;
// settings and XTRA changes are refused while a session runs.
constexpr std::size_t kServerTextSize = 252;

// Changes only when the modem accepts a ZGRUN_Set in the start or stop call. No forwarder touches
// it, so an error or event notice does not end the session here.
std::atomic<bool> g_busy{false};              // a session runs
// Zero exactly when no session has been started or the last one was stopped, because
// KVS_StartGpsSession refuses mode 0.
std::atomic<s32> g_trackingStatus{0};         // its location mode
std::atomic<bool> g_xtraInit{false};
// The last validity notice's week, offset and duration, kept as one value so a reader
// never sees one notice's week beside another's offset.
std::atomic<std::uint64_t> g_validity{0};
// A null slot means nobody listens; the forwarder then traces the notice and drops it. Slots can
// be filled before any forwarder is registered.
std::atomic<KV_GpsDataChangeCallback> g_dataChange{nullptr};
std::atomic<KV_GpsErrorCallback> g_error{nullptr};
std::atomic<KV_GpsEventCallback> g_event{nullptr};
std::atomic<KV_GpsMeasureCallback> g_measure{nullptr};
std::atomic<KV_FileInjectEventCallback> g_fileInject{nullptr};

int guard() { return KVS_CheckGpsInit(); }
// Despite its name this returns a result code, not a yes or no: success stays 0 and every other
// code becomes PEM_ERROR_FALSE.
int failed(int r) { return r == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE; }

// Forwarders ----------------------------------------------------------------

void forwardPosition(s32 lon, s32 lat, s32 latHem, s32 lonHem, s32 alt, s32 hUnc, s32 vUnc)
{
    pem::log::Trace trace("GpsDataChange");
    // The slot is loaded once and the copy is both tested and called. Loading it twice would let
    // another thread clear it between the test and the call. The trace notes that a fix came,
    // without its coordinates.
    if (auto fn = g_dataChange.load()) fn(lon, lat, latHem, lonHem, alt, hUnc, vUnc);
}

void forwardError(s32 code)
{
    pem::log::Trace trace("GpsError");
    trace.in("iErrorCode", code);
    if (auto fn = g_error.load()) fn(code);
}

void forwardEvent(s32 code)
{
    pem::log::Trace trace("GpsEvent");
    trace.in("iEventCode", code);
    if (auto fn = g_event.load()) fn(code);
}

void forwardMeasure(s32 eph, s32 alm, s32 count, s32* prn, s32* cno)
{
    pem::log::Trace trace("GpsMeasure");
    trace.in("Sv_num", count);
    // The two arrays are passed on as the pointers the notice came with; nothing is copied here
    // for use after the callback returns.
    if (auto fn = g_measure.load()) fn(eph, alm, count, prn, cno);
}

void forwardFileInject(char* text)
{
    pem::log::Trace trace("FileInjectEvent");
    trace.in("pResult", text);
    if (auto fn = g_fileInject.load()) fn(text);
}

// Has no slot to call, which matches KVS_SetTimeInjectEventCallback keeping nothing.
void forwardTimeInject() { pem::log::Trace trace("TimeInjectEvent"); }

void storeValidity(s32 week, s32 offset, s32 duration)
{
    // Week sits in bits 32 to 47, offset in 16 to 31, duration in 0 to 15. Week 2200, offset 3 and
    // duration 168 are stored as 2200 << 32 | 3 << 16 | 168. Narrowing to u16 before widening
    // matters: a negative duration of -1 would otherwise extend its sign over the other two
    // fields, while here it becomes 65535.
    g_validity = std::uint64_t{static_cast<u16>(week)} << 32 | std::uint64_t{static_cast<u16>(offset)} << 16 |
                 std::uint64_t{static_cast<u16>(duration)};
}

// The common shape of a setting change: guard, no session, one command.
template <typename Send>
int whileIdle(const pem::log::Trace& trace, Send send)
{
    // Takes the caller's trace so the result is logged under the entry point's name. The command
    // is only built and sent once both checks pass, and an uninitialized service is reported ahead
    // of a running session.
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (g_busy) return trace.result(PEM_ERROR_GPS_SESSION_BUSY);
    return trace.result(failed(send()));
}

// The shape of the XTRA operations: guard, XTRA on, no session, one command.
template <typename Send>
int withXtraIdle(const pem::log::Trace& trace, Send send)
{
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // Tested ahead of the session, so with XTRA off during a session the caller hears that XTRA is
    // not initialized.
    if (!g_xtraInit) return trace.result(PEM_ERROR_XTRA_NOT_INITIALIZED);
    if (g_busy) return trace.result(PEM_ERROR_GPS_SESSION_BUSY);
    return trace.result(failed(send()));
}

} // namespace

int KVS_InitGpsService(void)
{
    pem::log::Trace trace("KVS_InitGpsService");
    // Asks the ladder directly, because guard() refuses until this function has set the init flag.
    if (!KVS_IsDeviceOnline()) return trace.result(PEM_ERROR_DEVICE_NOT_ONLINE);
    if (KVS_IsGpsInit()) return trace.result(PEM_ERROR_INITIALIZED);
    // Its result is not looked at; ZGINIT_Exec alone decides whether the service counts as
    // initialized.
    ZGSWITCH_Set(2);
    if (ZGINIT_Exec() != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    KVS_SetGpsInit(1);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_UninitGpsService(void)
{
    pem::log::Trace trace("KVS_UninitGpsService");
    if (!KVS_IsGpsInit()) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    // A session must be stopped first: KVS_StopGpsSession itself asks guard(), so clearing the
    // init flag now would leave the session with no call able to stop it.
    if (g_busy) return trace.result(PEM_ERROR_GPS_SESSION_BUSY);
    KVS_SetGpsInit(0);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetGpsState(s32 enable)
{
    pem::log::Trace trace("KVS_SetGpsState");
    trace.in("enable", enable);
    // Needs an online device but no initialized service, so GPS can be switched on before
    // KVS_InitGpsService.
    if (!KVS_IsDeviceOnline()) return trace.result(PEM_ERROR_DEVICE_NOT_ONLINE);
    if (ZGSTATE_Set(enable) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    if (enable != 0) return trace.result(PEM_ERROR_SUCCESS);
    // Switching off also takes the service down, after the modem has accepted the command; the
    // result of that step becomes this call's result.
    return trace.result(KVS_UninitGpsService());
}

int KVS_GetGpsState(s32* pEnabledStatus)
{
    pem::log::Trace trace("KVS_GetGpsState");
    if (!KVS_IsDeviceOnline()) return trace.result(PEM_ERROR_DEVICE_NOT_ONLINE);
    if (pEnabledStatus == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (ZGSTATE_Test(pEnabledStatus) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    trace.out("pEnabledStatus", *pEnabledStatus);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_StartGpsSession(s32 locationModeChoice)
{
    pem::log::Trace trace("KVS_StartGpsSession");
    trace.in("locationModeChoice", locationModeChoice);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (g_busy) return trace.result(PEM_ERROR_GPS_SESSION_BUSY);
    // Zero is what KVS_StopGpsSession sends to end a session, so it cannot be a mode to start one.
    if (locationModeChoice == 0) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // The forwarders are in place before the session starts: its first fix
    // may arrive right behind the OK.
    RegGpsDataChangeCallBack(forwardPosition);
    RegGpsErrorCallBack(forwardError);
    RegGpsEventCallBack(forwardEvent);
    RegGpsMeasureCallBack(forwardMeasure);
    // On failure neither flag has moved, so the caller may start again at once; the forwarders
    // simply stay registered.
    if (ZGRUN_Set(locationModeChoice) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    // The mode is stored before the session flag rises, so a thread that sees the session running
    // can also read its mode.
    g_trackingStatus = locationModeChoice;
    g_busy = true;
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_StopGpsSession(void)
{
    pem::log::Trace trace("KVS_StopGpsSession");
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (!g_busy) return trace.result(PEM_ERROR_GPS_SESSION_IDLE);
    // A refused stop returns before the flags change, so the session still counts as running and
    // the stop can be repeated.
    if (ZGRUN_Set(0) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    g_trackingStatus = 0;
    g_busy = false;
    return trace.result(PEM_ERROR_SUCCESS);
}

// Answers from the mode kept at the start of the session, without a command to the modem; 0 means
// no session.
int KVS_GetGpsSessionMode(s32* pTrackingStatus)
{
    pem::log::Trace trace("KVS_GetGpsSessionMode");
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pTrackingStatus == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    *pTrackingStatus = g_trackingStatus;
    trace.out("pTrackingStatus", *pTrackingStatus);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetGpsLocationMode(s32* pLocationMode)
{
    pem::log::Trace trace("KVS_GetGpsLocationMode");
    // Tested ahead of the guard, the reverse of KVS_GetGpsSessionMode, so a null pointer gives
    // PEM_ERROR_INVALID_PARAMETER even when the service is not initialized.
    if (pLocationMode == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // Reading is allowed during a session; only the matching set call goes through whileIdle.
    return trace.result(failed(ZGMODE_Test(pLocationMode)));
}

int KVS_SetGpsLocationMode(s32 locationMode)
{
    pem::log::Trace trace("KVS_SetGpsLocationMode");
    trace.in("locationMode", locationMode);
    // Capturing by reference is fine here because whileIdle calls the lambda before it returns and
    // does not keep it.
    return whileIdle(trace, [&] { return ZGMODE_Set(locationMode); });
}

int KVS_GetGpsFixRate(s32* pFixNumbers, s32* pTimeInterval)
{
    pem::log::Trace trace("KVS_GetGpsFixRate");
    if (pFixNumbers == nullptr || pTimeInterval == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // The modem's answer goes straight into the caller's two variables, so their contents count
    // only when the result is 0.
    return trace.result(failed(ZGFIXRATE_Test(pFixNumbers, pTimeInterval)));
}

int KVS_SetGpsFixRate(s32 fixNumbers, s32 timeInterval)
{
    pem::log::Trace trace("KVS_SetGpsFixRate");
    trace.in("fixNumbers", fixNumbers);
    trace.in("timeInterval", timeInterval);
    return whileIdle(trace, [&] { return ZGFIXRATE_Set(fixNumbers, timeInterval); });
}

int KVS_GetGpsQOS(s32* pAccuracy, s32* pDesiredLevel)
{
    pem::log::Trace trace("KVS_GetGpsQOS");
    if (pAccuracy == nullptr || pDesiredLevel == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    return trace.result(failed(ZGQOS_Test(pAccuracy, pDesiredLevel)));
}

int KVS_SetGpsQOS(s32 accuracy, u8 desiredLevel)
{
    pem::log::Trace trace("KVS_SetGpsQOS");
    trace.in("accuracy", accuracy);
    trace.in("desiredLevel", desiredLevel);
    // The level is a u8 here and an s32 in KVS_GetGpsQOS, so a caller handing back a level it has
    // read must keep it within 0 to 255.
    return whileIdle(trace, [&] { return ZGQOS_Set(accuracy, desiredLevel); });
}

int KVS_GpsInjectTimeReference(uint64_t systemTime, s32 systemDiscontinuities)
{
    pem::log::Trace trace("KVS_GpsInjectTimeReference");
    trace.in("systemTime", systemTime);
    trace.in("systemDiscontinuities", systemDiscontinuities);
    return whileIdle(trace, [&] { return ZGTIMEINJ_Set(systemTime, systemDiscontinuities); });
}

int KVS_SetAGpsServer(const char* pServerAddress)
{
    pem::log::Trace trace("KVS_SetAGpsServer");
    trace.in("pServerAddress", pServerAddress);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pServerAddress == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // Written out instead of using whileIdle, because the null test belongs between the guard and
    // the session test and one failure code must survive.
    if (g_busy) return trace.result(PEM_ERROR_GPS_SESSION_BUSY);
    const int r = ZGURL_Set(pServerAddress);
    // A refusal of the address itself is passed on as PEM_ERROR_INVALID_PARAMETER, so the caller
    // can tell it from a failed command, which gives PEM_ERROR_FALSE.
    return trace.result(r == PEM_ERROR_INVALID_PARAMETER ? r : failed(r));
}

int KVS_GetAGpsServer(u8 size, char* pServerAddress)
{
    pem::log::Trace trace("KVS_GetAGpsServer");
    trace.in("size", size);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pServerAddress == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    char text[kServerTextSize] = {};
    const int r = ZGURL_Test(text, sizeof text);
    // Copies a byte count, not up to the terminator: size 100 writes 100 bytes, and size 255
    // writes 252, the length of the local buffer. The copy runs even when the read failed, so only
    // the result tells whether the text counts.
    std::memcpy(pServerAddress, text, size < kServerTextSize ? size : kServerTextSize);
    trace.out("pServerAddress", text);
    return trace.result(failed(r));
}

int KVS_ResetGpsData(void)
{
    pem::log::Trace trace("KVS_ResetGpsData");
    return whileIdle(trace, [] { return zgdelet_Exec(); });
}

int KVS_InitXTRAService(void)
{
    pem::log::Trace trace("KVS_InitXTRAService");
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (g_busy) return trace.result(PEM_ERROR_GPS_SESSION_BUSY);
    if (g_xtraInit) return trace.result(PEM_ERROR_XTRA_INITIALIZED);
    if (ZGXTRA_Exec() != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    // XTRA is on once ZGXTRA_Exec succeeds. If the query at the end fails, the caller gets
    // PEM_ERROR_FALSE but the flag stays, and a second call returns PEM_ERROR_XTRA_INITIALIZED.
    g_xtraInit = true;
    RegXtraFileInjectEventCallBack(forwardFileInject);
    RegXtraTimeInjectEventCallBack(forwardTimeInject);
    RegXtraValidityCallBack(storeValidity);
    return trace.result(failed(zgquery_Exec()));
}

int KVS_UninitXTRAService(void)
{
    pem::log::Trace trace("KVS_UninitXTRAService");
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (!g_xtraInit) return trace.result(PEM_ERROR_XTRA_NOT_INITIALIZED);
    if (g_busy) return trace.result(PEM_ERROR_GPS_SESSION_BUSY);
    // Only the local flag falls; no command goes to the modem, and the last stored validity is
    // kept.
    g_xtraInit = false;
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_ForceXTRADownload(void)
{
    pem::log::Trace trace("KVS_ForceXTRADownload");
    return withXtraIdle(trace, [] { return ZGSETDATA_Exec(); });
}

int KVS_GetXTRAValidity(u16* pGPSWeek, u16* pGPSWeekOffset, u16* pDuration)
{
    pem::log::Trace trace("KVS_GetXTRAValidity");
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pGPSWeek == nullptr || pGPSWeekOffset == nullptr || pDuration == nullptr)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (!g_xtraInit) return trace.result(PEM_ERROR_XTRA_NOT_INITIALIZED);
    // One load gives all three fields from the same notice. Each cast to u16 drops the fields
    // above it, so after >> 16 the week's bits are cut away and the offset remains. Before the
    // first notice all three are 0.
    const std::uint64_t validity = g_validity;
    *pGPSWeek = static_cast<u16>(validity >> 32);
    *pGPSWeekOffset = static_cast<u16>(validity >> 16);
    *pDuration = static_cast<u16>(validity);
    trace.out("pGPSWeek", *pGPSWeek);
    trace.out("pGPSWeekOffset", *pGPSWeekOffset);
    trace.out("pDuration", *pDuration);
    // Sent after the outputs are filled, so nothing this query brings shows in the values just
    // returned. If it fails, the result is PEM_ERROR_FALSE although the outputs were written.
    return trace.result(failed(zgquery_Exec()));
}

int KVS_SetXTRAAutomaticDownload(s32 bEnabled, u16 interval)
{
    pem::log::Trace trace("KVS_SetXTRAAutomaticDownload");
    trace.in("bEnabled", bEnabled);
    trace.in("interval", interval);
    return withXtraIdle(trace, [&] { return zgautodown_Set(bEnabled, interval); });
}

int KVS_GetXTRAAutomaticDownload(s32* pbEnabled, s32* pInterval)
{
    pem::log::Trace trace("KVS_GetXTRAAutomaticDownload");
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pbEnabled == nullptr || pInterval == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // No session test follows, so the automatic download setting can be read while a session runs
    // but changed only when idle.
    if (!g_xtraInit) return trace.result(PEM_ERROR_XTRA_NOT_INITIALIZED);
    return trace.result(failed(zgautodown_Read(pbEnabled, pInterval)));
}

namespace {
template <typename Fn>
int storeCallback(const char* name, std::atomic<Fn>& slot, Fn callback, bool nullRefused = false)
{
    pem::log::Trace trace(name);
    trace.inPointer("pCallback", reinterpret_cast<const void*>(callback));
    // Being attached is enough, so callbacks can be set before a device is opened and no early
    // notice is missed.
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    // With nullRefused the old callback stays in place; otherwise storing null is how a caller
    // stops its notices.
    if (nullRefused && callback == nullptr) return trace.result(PEM_ERROR_FALSE);
    slot = callback;
    return trace.result(PEM_ERROR_SUCCESS);
}
} // namespace

int KVS_SetGpsDataChangeCallback(KV_GpsDataChangeCallback cb)
{
    return storeCallback("KVS_SetGpsDataChangeCallback", g_dataChange, cb);
}
// The one setter that refuses null, so an error callback can be replaced but not removed.
int KVS_SetGpsErrorCallback(KV_GpsErrorCallback cb) { return storeCallback("KVS_SetGpsErrorCallback", g_error, cb, true); }
int KVS_SetGpsEventCallback(KV_GpsEventCallback cb) { return storeCallback("KVS_SetGpsEventCallback", g_event, cb); }
int KVS_SetGpsMeasureCallback(KV_GpsMeasureCallback cb)
{
    return storeCallback("KVS_SetGpsMeasureCallback", g_measure, cb);
}
// The slot may be filled at any time after attaching, but notices reach it only once
// KVS_InitXTRAService has registered forwardFileInject.
int KVS_SetFileInjectEventCallback(KV_FileInjectEventCallback cb)
{
    return storeCallback("KVS_SetFileInjectEventCallback", g_fileInject, cb);
}

int KVS_SetTimeInjectEventCallback(KV_TimeInjectEventCallback pCallback)
{
    // The modem sends no time-injection notice: the callback is accepted and not kept.
    pem::log::Trace trace("KVS_SetTimeInjectEventCallback");
    trace.inPointer("pCallback", reinterpret_cast<const void*>(pCallback));
    // Keeps the attach rule of the other callback setters, though there is no slot to fill.
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    return trace.result(PEM_ERROR_SUCCESS);
}
