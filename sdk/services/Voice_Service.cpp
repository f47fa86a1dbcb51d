// The voice call service. The call state is written by the caller's
// requests and by the notice hooks. A request's own change is made only when
// no call notice came while its command ran: the modem's notices of the call
// (ring-back, connect, hang-up) often arrive before the command's answer is
// handled, and a newer notice state must not be overwritten by the older
// request state. The kept incoming number is guarded by a lock, so a reader
// never sees it half rewritten by a repeated ring.
#include "services/Voice_Service.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/PemVariant.h"
#include "Public/SdkConfig.h"
#include "at/exec/KivWcdma_Call_AtWrapper.h"
#include "at/urc/AtNotifyMessages.h"
#include "pem/PemErrors.h"
#include "services/Gates.h"
#include "services/ServiceResults.h"

using pem::services::executorResult;

namespace {

// Holds one call state that is moved along two paths. The modem layer's hooks, registered by
// KVS_InitVoiceService, go through noticedState and then pass the event on to the client. The
// requests take the notice count with noticesSoFar, run their AT command and go through
// requestedState once it succeeds. Simple getters and setters share two templates that check for
// initialisation, run one command and convert its result.
std::atomic<s32> g_callState{KV_CALL_IDLE};
// The last id the hook saved; it stays through uninit and a new init.
std::atomic<s32> g_hangupId{0};
std::atomic<KV_CallStateCallback> g_pFncCallStateEvent{nullptr};
std::atomic<KV_CallEventCallback> g_pFncCallEventEvent{nullptr};
// A state callback that asks for the number takes this lock while g_stateLock is held. Code
// holding this one must therefore not take g_stateLock, or two threads could deadlock.
std::mutex g_incomingLock;
// Guards the state with the count of call notices seen, and is held while the
// change is reported, so reports arrive in the order the state changed: a
// request's dialling state is never reported after a newer notice's state.
// Recursive, as a callback may ask the service again.
std::recursive_mutex g_stateLock;
// Compared only for equality with an earlier reading, so wrapping past the top of u32 does no
// harm.
u32 g_noticeCount = 0;
char g_pIncomingNum[KV_INCOMING_NUMBER_SIZE] = {};

void _KVS_CallStateEvent(s32 state)
{
    pem::log::Trace trace("_KVS_CallStateEvent");
    trace.in("state", state);
    // Without a callback the report is dropped, but g_callState still holds the state for
    // KVS_GetCallState.
    if (KV_CallStateCallback callback = g_pFncCallStateEvent.load()) callback(static_cast<u32>(state));
}

void _KVS_CallEventEvent(s32 event)
{
    pem::log::Trace trace("_KVS_CallEventEvent");
    trace.in("event", event);
    if (KV_CallEventCallback callback = g_pFncCallEventEvent.load()) callback(static_cast<u32>(event));
}

void _SetCallState(s32 state)
{
    g_callState = state;
    _KVS_CallStateEvent(state);
}

// A state change from a call notice.
void noticedState(s32 state)
{
    std::lock_guard lock(g_stateLock);
    // Counted even when the state stays the same, as with a repeated ring: any notice makes the
    // answer of a running request out of date.
    ++g_noticeCount;
    g_callState = state;
    _KVS_CallStateEvent(state);
}

// Must be called before the AT command is sent; a count taken afterwards would already include a
// notice that came while the command ran.
u32 noticesSoFar()
{
    std::lock_guard lock(g_stateLock);
    return g_noticeCount;
}

// A request's own change, unless a call notice came since `seen`.
void requestedState(u32 seen, s32 state)
{
    std::lock_guard lock(g_stateLock);
    // Say KVS_StartCall saw 4 and a connect notice makes it 5 while the dial command runs: 5
    // differs from 4, so the late KV_CALL_DIALING is neither stored nor reported. The request
    // itself still returns success.
    if (g_noticeCount != seen) return;
    g_callState = state;
    _KVS_CallStateEvent(state);
}

// The number is stored before the state turns to incoming, so a client told of the ring can read
// the new number from inside its callback.
void _CallIncomingCallback(s32 length, char* number)
{
    {
        std::lock_guard lock(g_incomingLock);
        // Cleared first, so a short number keeps no tail of a longer one, and a ring without a
        // number leaves an empty text instead of the previous caller's.
        std::memset(g_pIncomingNum, 0, sizeof g_pIncomingNum);
        if (number != nullptr && length > 0) {
            // The search for the terminator stops at length, so the text needs none of its own. A
            // longer number is cut to leave the last byte zero; a length of 20 with "0301" and a
            // terminator gives 4.
            const std::size_t n = std::min<std::size_t>(strnlen(number, static_cast<std::size_t>(length)),
                                                        sizeof g_pIncomingNum - 1);
            std::memcpy(g_pIncomingNum, number, n);
        }
    }
    // Called after the inner block has released g_incomingLock: the client's callback runs on this
    // thread and may call KVS_GetIncomingNumber, which would lock the same non-recursive mutex
    // again.
    noticedState(KV_CALL_INCOMING);
    _KVS_CallEventEvent(KV_CALL_EVENT_INCOMING);
}

void _CallEventCallback(s32 event)
{
    // Only events that end or connect a call move the state. The others leave it and the notice
    // count alone, but still reach the client through the event callback below.
    switch (event) {
    case KV_CALL_EVENT_NO_CARRIER:
    case KV_CALL_EVENT_RING_STOPPED:
    case KV_CALL_EVENT_ENDED: noticedState(KV_CALL_IDLE); break;
    case KV_CALL_EVENT_CONNECTED:
    case KV_CALL_EVENT_ANSWERED: noticedState(KV_CALL_CONNECTED); break;
    default: break;
    }
    _KVS_CallEventEvent(event);
}

void _SaveHangupId(s32 id) { g_hangupId = id; }

// Does nothing on other devices, so KVS_StartCall can call it before each dial without a test. The
// results of both commands are dropped, so a refusal here doesn't stop the call.
void iceraCallSetUp()
{
    if (SDKCFG_DeviceTypeIsIcera() == 0) return;
    IGSC_Set(1);
    ICSCALL_Set(0, 0);
}

int guard() { return KVS_CheckVoiceInit(); }

// A weaker check than guard(): clients can set their callbacks before KVS_InitVoiceService and so
// receive the idle report it makes.
int attached() { return KVS_IsSdkAttached() ? PEM_ERROR_SUCCESS : PEM_ERROR_NOT_ATTACHED; }

// A guarded getter of one value.
template <typename Read>
int getValue(const char* name, s32* out, Read read)
{
    pem::log::Trace trace(name);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (out == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const int result = executorResult(read(out));
    // Logged on success only, since a failed read may have left *out unwritten.
    if (result == PEM_ERROR_SUCCESS) trace.out("value", *out);
    return trace.result(result);
}

// The setter's counterpart: the value goes to the command as given, with no range check at this
// level.
template <typename Write>
int setValue(const char* name, s32 value, Write write)
{
    pem::log::Trace trace(name);
    trace.in("value", value);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    return trace.result(executorResult(write(value)));
}

} // namespace

int KVS_InitVoiceService(void)
{
    pem::log::Trace trace("KVS_InitVoiceService");
    if (const int refused = pem::services::gateOnline(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // Tested before anything is changed, so a second init can't turn the state of a running call
    // back to idle.
    if (KVS_IsVoiceInit()) return trace.result(PEM_ERROR_INITIALIZED);
    // On a first init the hooks are not registered yet, so this idle can't overwrite the state a
    // notice brings.
    _SetCallState(KV_CALL_IDLE);
    RegCallIncomingCallBack(_CallIncomingCallback);
    RegCallEventCallBack(_CallEventCallback);
    RegSaveHangupIdCallBack(_SaveHangupId);
    KVS_SetVoiceInit(1);
    // The results of these commands are not looked at; init succeeds whatever the device answers.
    if (SDKCFG_DeviceTypeIsIcera() != 0) {
        iceraCallSetUp();
        // +CLIP turns on the presentation of the caller's number with a ring.
        CLIP_Set(1);
    }
    return trace.result(PEM_ERROR_SUCCESS);
}

// Reports idle to the client but sends the modem no hang-up. The client's callbacks stay set, so a
// later init reports to them again.
int KVS_UninitVoiceService(void)
{
    pem::log::Trace trace("KVS_UninitVoiceService");
    if (!KVS_IsVoiceInit()) return trace.result(PEM_ERROR_NOT_INITIALIZED);
    _SetCallState(KV_CALL_IDLE);
    KVS_SetVoiceInit(0);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetCallStateCallback(KV_CallStateCallback pCallback)
{
    pem::log::Trace trace("KVS_SetCallStateCallback");
    trace.inPointer("pCallback", reinterpret_cast<const void*>(pCallback));
    if (const int refused = attached(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // Null is accepted and stops the state reports.
    g_pFncCallStateEvent = pCallback;
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetCallEventCallback(KV_CallEventCallback pCallback)
{
    pem::log::Trace trace("KVS_SetCallEventCallback");
    trace.inPointer("pCallback", reinterpret_cast<const void*>(pCallback));
    if (const int refused = attached(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    g_pFncCallEventEvent = pCallback;
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_StartCall(const char* pNumber)
{
    pem::log::Trace trace("KVS_StartCall");
    trace.in("pNumber", pNumber);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // Tested before the number, so a bad number given during a call yields
    // PEM_ERROR_INVALID_STATE, not PEM_ERROR_INVALID_PARAMETER.
    if (g_callState != KV_CALL_IDLE) return trace.result(PEM_ERROR_INVALID_STATE);
    if (pNumber == nullptr || !pem::at::exec::isDialString(pNumber)) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    iceraCallSetUp();
    const u32 seen = noticesSoFar();
    // A failed dial leaves the state alone: it stays idle, or whatever a notice has made of it
    // meanwhile.
    if (ATD_Exec(pNumber) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    requestedState(seen, KV_CALL_DIALING);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_AcceptCall(void)
{
    pem::log::Trace trace("KVS_AcceptCall");
    // Before the first init the state is idle, so this test also refuses a call made too early.
    if (g_callState != KV_CALL_INCOMING) return trace.result(PEM_ERROR_INVALID_STATE);
    const u32 seen = noticesSoFar();
    if (ATA_Exec() != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    // If the caller gives up while ATA runs, the idle notice has moved the count and connected is
    // not reported for a call that is over.
    requestedState(seen, KV_CALL_CONNECTED);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_Hangup(void)
{
    pem::log::Trace trace("KVS_Hangup");
    // Any state but idle will do: the same command gives up a dialled call, rejects a ring and
    // ends a connected call.
    if (g_callState == KV_CALL_IDLE) return trace.result(PEM_ERROR_INVALID_STATE);
    const u32 seen = noticesSoFar();
    if (CHUP_Exec() != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    requestedState(seen, KV_CALL_IDLE);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Sends ATH without looking at the state, so it also works when idle; success then reports idle
// once more, as requestedState doesn't compare old and new.
int KVS_VedioHangup(void)
{
    pem::log::Trace trace("KVS_VedioHangup");
    const u32 seen = noticesSoFar();
    if (ATH_Exec() != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    requestedState(seen, KV_CALL_IDLE);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Takes no count and sets no state even when the command succeeds; the change to idle is left to
// the modem's notice.
int KVS_VedioHangupInConnected(void)
{
    pem::log::Trace trace("KVS_VedioHangupInConnected");
    return trace.result(executorResult(CHUP_Exec()));
}

// Reads the atomic without g_stateLock, so it doesn't wait for a client callback running on
// another thread.
int KVS_GetCallState(s32* pCallState)
{
    pem::log::Trace trace("KVS_GetCallState");
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pCallState == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    *pCallState = g_callState;
    trace.out("pCallState", *pCallState);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetIncomingNumber(u8 incomingNumSize, char* pIncomingNum)
{
    pem::log::Trace trace("KVS_GetIncomingNumber");
    // The number is given out only while the call rings; once it is answered the text is still
    // kept but no longer returned.
    if (g_callState != KV_CALL_INCOMING) return trace.result(PEM_ERROR_INVALID_STATE);
    // A size of 0 has to be refused here, as n - 1 below would wrap to a huge index.
    if (pIncomingNum == nullptr || incomingNumSize == 0) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    std::lock_guard lock(g_incomingLock);
    const std::size_t n = std::min<std::size_t>(incomingNumSize, sizeof g_pIncomingNum);
    std::memcpy(pIncomingNum, g_pIncomingNum, n);
    // The size counts the whole buffer, terminator included. With size 5 and "030123" the copy
    // brings "03012", and this turns it into "0301".
    pIncomingNum[n - 1] = 0;
    trace.out("pIncomingNum", pIncomingNum);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Answers in any state, even before init, when the id is 0.
int KVS_GetHangupId(s32* pHangupId)
{
    pem::log::Trace trace("KVS_GetHangupId");
    if (pHangupId == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    *pHangupId = g_hangupId;
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetNumWhenCall(char cInNum)
{
    pem::log::Trace trace("KVS_SetNumWhenCall");
    // Goes through unsigned char so that a character above 127 is not logged as a negative number;
    // '5' shows as 53.
    trace.in("cInNum", static_cast<int>(static_cast<unsigned char>(cInNum)));
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    return trace.result(executorResult(VTS_Set(cInNum)));
}

int KVS_GetClccPara(_KV_RES_CALLSTAT_T* pClccPara)
{
    pem::log::Trace trace("KVS_GetClccPara");
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pClccPara == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    return trace.result(executorResult(CLCC_Exec(pClccPara)));
}

// The name is passed as text because the trace is opened inside the shared template; keep it equal
// to the function's own name.
int KVS_GetMicphoneVolume(s32* p) { return getValue("KVS_GetMicphoneVolume", p, CMVL_Read); }
int KVS_SetMicphoneVolume(s32 v) { return setValue("KVS_SetMicphoneVolume", v, CMVL_Set); }
int KVS_GetEarphoneVolume(s32* p) { return getValue("KVS_GetEarphoneVolume", p, CLVL_Read); }
int KVS_SetEarphoneVolume(s32 v) { return setValue("KVS_SetEarphoneVolume", v, CLVL_Set); }
int KVS_GetDevMicphoneStatus(s32* p) { return getValue("KVS_GetDevMicphoneStatus", p, CMUT_Read); }
int KVS_SetDevMicphoneStatus(s32 v) { return setValue("KVS_SetDevMicphoneStatus", v, CMUT_Set); }
int KVS_CheckEarPhoneIsInstalled(s32* p) { return getValue("KVS_CheckEarPhoneIsInstalled", p, ZDET_Read); }
int KVS_SetCallHoldPara(s32 iAction) { return setValue("KVS_SetCallHoldPara", iAction, CHLD_Set); }

int KVS_SetCallWaitingPara(s32 iState, s32 iMode)
{
    pem::log::Trace trace("KVS_SetCallWaitingPara");
    trace.in("iState", iState);
    trace.in("iMode", iMode);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // This is no template, so the code of both variants must compile in every build, even though
    // only one of them runs.
    if constexpr (pem::variant::kMms) {
        // The MMS build sets the presentation and mode alone. It waits for
        // the answer, so a refusal is reported rather than lost.
        return trace.result(executorResult(CCWA_SetMode(iState, iMode)));
    }
    // The command wants a place for the lines it lists; a setter has no use for them and drops
    // them.
    _KV_RES_CCWA_T lines{};
    return trace.result(executorResult(CCWA_Set(iState, iMode, 1, &lines)));
}

// Call waiting is on when voice (class 1) is listed active, off when a line
// reports status 0, whatever class it names (a network answers "off" with
// the class it was asked for or with all classes).
int KVS_GetCallWaitingPara(s32* iState)
{
    pem::log::Trace trace("KVS_GetCallWaitingPara");
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (iState == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if constexpr (pem::variant::kMms) {
        // The MMS build reports the presentation setting of the read form.
        s32 presentation = 0;
        // Read into a local, so the caller's value stays as it was when the read fails.
        if (CCWA_Read(&presentation) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
        *iState = presentation;
        trace.out("iState", *iState);
        return trace.result(PEM_ERROR_SUCCESS);
    }
    _KV_RES_CCWA_T lines{};
    // Mode 2 of +CCWA asks for the status and changes nothing. An answer without lines says
    // neither on nor off, so it counts as a failure.
    if (CCWA_Set(1, 2, 1, &lines) != PEM_ERROR_SUCCESS || lines.count == 0) return trace.result(PEM_ERROR_FALSE);
    // The first line that decides ends the search. Status 1 with class 2 is skipped, as 2 & 1 is
    // 0; status 1 with class 5 then gives on, as 5 & 1 is 1.
    for (u32 i = 0; i < lines.count; ++i) {
        const _KV_CCWA_ITEM_T& line = lines.items[i];
        if (line.status == 1 && (line.serviceClass & 1) != 0) {
            *iState = 1;
        } else if (line.status == 0) {
            *iState = 0;
        } else {
            continue;
        }
        trace.out("iState", *iState);
        return trace.result(PEM_ERROR_SUCCESS);
    }
    // Lines came but none decided, for example a single one active for class 2; *iState is left
    // untouched.
    return trace.result(PEM_ERROR_FALSE);
}

int KVS_SetCcfcPara(s32 setReas, s32 setMode, const char* setNumber, s32 setType, s32 setClass1,
                    _KV_RES_CCFC_T* pResCcfcRead)
{
    pem::log::Trace trace("KVS_SetCcfcPara");
    trace.in("setReas", setReas);
    trace.in("setMode", setMode);
    trace.in("setNumber", setNumber);
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    _KV_CCFC_PARA_T request{};
    // A missing number is sent as an empty text, for requests that carry none.
    const char* number = setNumber != nullptr ? setNumber : "";
    // Reads at most the size of the field and refuses a text that fills it, since the terminator
    // needs the last byte. The strcpy below relies on this.
    if (strnlen(number, sizeof request.setNumber) >= sizeof request.setNumber)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    request.setReas = setReas;
    request.setMode = setMode;
    std::strcpy(request.setNumber, number);
    request.setType = setType;
    request.setClass1 = setClass1;
    // Results go straight into the caller's structure, which must stay valid until CCFC_Set
    // returns.
    request.pResCcfcRead = pResCcfcRead;
    return trace.result(executorResult(CCFC_Set(request)));
}

// The count works both ways: on entry the rows the caller has room for, on return the rows filled.
// Room for 3 with 5 numbers listed copies and returns 3, with no sign that more exist.
int KVS_GetEmergencyCall(u8* pEmergencyNumCount, char (*pEmergencyNum)[KV_EMERGENCY_NUMBER_SIZE])
{
    pem::log::Trace trace("KVS_GetEmergencyCall");
    if (const int refused = guard(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pEmergencyNumCount == nullptr || pEmergencyNum == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // Filled locally, so a failed read changes neither the caller's count nor its rows.
    _KV_RES_ZECC_T list{};
    if (ZECC_Read(&list) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    // Never more than the u8 the caller passed, so the cast back to u8 below loses nothing.
    const u32 n = std::min<u32>(*pEmergencyNumCount, list.count);
    for (u32 i = 0; i < n; ++i) std::memcpy(pEmergencyNum[i], list.numbers[i], KV_EMERGENCY_NUMBER_SIZE);
    *pEmergencyNumCount = static_cast<u8>(n);
    trace.out("pEmergencyNumCount", n);
    return trace.result(PEM_ERROR_SUCCESS);
}
