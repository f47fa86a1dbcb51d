// The voice functor. The call state changes only on the calling (GUI)
// thread; the SDK's notices are parked in two statics. A dial never hangs
// up a call in progress: the state is checked before anything is sent.
#include "Functor/VoiceFunctor.h"

#include "Core/AdapterTiming.h"
#include "Functor/ProcessURCFunctor.h"
#include "Interface/IAbstractDevice.h"
#include "SdkApi/SdkApiTables.h"
#include "SdkTools/CommonConfig.h"
#include "SdkTools/CommonTools.h"
#include "pem/PemAddressType.h"

#include <cstring>
#include <memory>
#include <thread>
#include <system_error>

// Turns requests to dial, answer, hold and hang up into SDK calls and keeps m_Model in step with
// them. The SDK's callbacks park notices in this process-wide store; NotifyVoiceInfo() drains it,
// feeds the model and sends out the events the model gathered. A ring is followed up by timed
// checks against the SDK's call list. m_Lock guards the model, the current number and the ring
// flags and is let go around SDK calls, so DoCall() and checkRing() test the state again
// afterwards. The settings query runs apart, as a chain of jobs tied to m_SettingRun.
CVoiceFunctor::PendingCallNotices& CVoiceFunctor::pendingCallNotices()
{
    static PendingCallNotices* pending = new PendingCallNotices; // SDK threads may call in late
    return *pending;
}

namespace {

using IntArg = s32 (*)(s32);
using IntOut = s32 (*)(s32*);

// Maps an SDK setter's result to 0 or to the failure code the caller chose; a setter the SDK lacks
// gives "not supported" instead.
int setLevel(IntArg p, int value, int failure)
{
    if (p == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return p(value) == PEM_ERROR_SUCCESS ? 0 : failure;
}

// A missing or failing getter reads as 0, so callers cannot tell that from a real level of 0.
int getLevel(IntOut p)
{
    s32 value = 0;
    if (p == nullptr || p(&value) != PEM_ERROR_SUCCESS) return 0;
    return value;
}

bool vousbInited() { return qVousbApi.KV_GetVousbInitStatus != nullptr && qVousbApi.KV_GetVousbInitStatus() != 0; }

} // namespace

CVoiceFunctor::~CVoiceFunctor() { ++m_SettingRun; }

void CVoiceFunctor::raise(KIV_RAX_CALLBACK code)
{
    if (IRaxDevice* device = GetDeviceContainer()) device->RaiseEvent(code);
}

// Takes the events under the lock but raises them after it is released, so handlers run without
// m_Lock held. Callers leave their own locked block first; otherwise the recursive lock would
// still be held here.
void CVoiceFunctor::raiseModelEvents()
{
    std::vector<KIV_RAX_CALLBACK> events;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        events = m_Model.TakeEvents();
    }
    for (KIV_RAX_CALLBACK code : events) raise(code);
}

int CVoiceFunctor::Close()
{
    // A settings query under way ends at its next step.
    ++m_SettingRun;
    // The audio path is the modem session's: the controller ends it.
    return 0;
}

bool CVoiceFunctor::IsRunningLongTimeOperation() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Model.State() != 0 && m_Model.State() != 3;
}

bool CVoiceFunctor::IsRinging() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Read once, so that all four comparisons judge the same state.
    const int state = m_Model.State();
    return state == 2 || state == 4 || state == 7 || state == 9;
}

// ---- voice path -----------------------------------------------------------------

bool CVoiceFunctor::CheckPermissibilityOfDialing()
{
    // More than a check: the first call that finds the voice path down brings it up, and later
    // calls return here as long as the SDK reports it initialised.
    if (vousbInited()) return true;
    if (qVousbApi.KV_InitVousb == nullptr) return false;
    char name[100] = {};
    u32 count = 0;
    // The last device listed is used: with a count of 3 the index is 2. If there is no device or a
    // function is missing, the name stays empty and initialisation is still tried.
    if (qDeviceApi.KV_GetDeviceCount_VoUSB && qDeviceApi.KV_GetDeviceCount_VoUSB(&count) == PEM_ERROR_SUCCESS &&
        count > 0 && qDeviceApi.KV_GetDeviceName_VoUSB)
        qDeviceApi.KV_GetDeviceName_VoUSB(count - 1, name, sizeof name);
    // Only a failed initialisation forbids dialing; the result of the start that follows is not
    // looked at.
    if (qVousbApi.KV_InitVousb(name) != PEM_ERROR_SUCCESS) return false;
    if (qVousbApi.KV_VousbStart) qVousbApi.KV_VousbStart();
    return true;
}

int CVoiceFunctor::OpenVousb() { return CheckPermissibilityOfDialing() ? 0 : KIV_RAX_ERROR_SDK_FAILURE; }

int CVoiceFunctor::CloseVousb()
{
    // Puts the path's call state to 0 but does not shut the path down; a path that is not up
    // counts as success.
    if (vousbInited() && qVousbApi.KV_VousbSetCallState) qVousbApi.KV_VousbSetCallState(0);
    return 0;
}

// Returns 1 when the module is ready and 0 when it is not, unlike the neighbours that return 0 for
// success. The ready flag is set only at the very end, so a start that stopped halfway is tried
// again by the next caller.
int CVoiceFunctor::InitUIVoiceModule()
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        if (m_VoiceModuleReady) return 1;
    }
    // The answer is ignored on purpose of order: call notices are wanted even without an audio
    // path, and DoCall() asks again before it dials.
    CheckPermissibilityOfDialing();
    if (qSdkApi.KV_SetCallStateCallback)
        qSdkApi.KV_SetCallStateCallback(&tFucCallStateCallback);
    if (qSdkApi.KV_SetCallEventCallback)
        qSdkApi.KV_SetCallEventCallback(&tFucCallEventCallback);
    if (qSdkApi.KV_InitVoiceService == nullptr) return 0;
    // Both callbacks are registered by now, so notices that come while the service starts are
    // already parked.
    qSdkApi.KV_InitVoiceService();
    if (InitVoiceSetting(false) != 0) return 0;
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_VoiceModuleReady = true;
    return 1;
}

// ---- calls ------------------------------------------------------------------------

int CVoiceFunctor::CheckPhoneCode(std::wstring number)
{
    // Three answers: 2 for an empty number, 1 for a usable one, 0 for a foreign character.
    // "+49123P4" gives 1; "12-34" and a lower-case "12p4" give 0. The place of the plus sign is
    // not checked.
    if (number.empty()) return 2;
    for (wchar_t c : number)
        if (!((c >= L'0' && c <= L'9') || c == L'*' || c == L'#' || c == L'+' || c == L'P' || c == L'W')) return 0;
    return 1;
}

std::vector<std::wstring> CVoiceFunctor::GetEmergencyNumbers()
{
    InitUIVoiceModule();
    std::vector<std::wstring> list;
    if (qSdkApi.KV_GetEmergencyCall == nullptr) return list;
    char numbers[20][KV_EMERGENCY_NUMBER_SIZE] = {};
    // Goes in as the number of rows in the array and comes back as the number to read; the loop
    // still stops at 20 should the SDK report more.
    u8 count = 20;
    if (qSdkApi.KV_GetEmergencyCall(&count, numbers) != PEM_ERROR_SUCCESS) return list;
    for (u8 i = 0; i < count && i < 20; ++i)
        list.push_back(CharToWstring(numbers[i], sizeof numbers[i] - 1));
    return list;
}

bool CVoiceFunctor::IsEmergencyCall(const std::wstring& number)
{
    // The list is fetched from the SDK on each call, and only an exact match counts.
    for (const std::wstring& emergency : GetEmergencyNumbers())
        if (emergency == number) return true;
    return false;
}

// Dials in three stages: test that the model is idle, prepare modem, audio path and volume without
// the lock, then let the model begin the dial before the SDK is told. A refusal by the SDK takes
// the model back through DialRefused(). The model's events are raised only after a dial that was
// accepted.
int CVoiceFunctor::DoCall(const std::wstring& number)
{
    InitUIVoiceModule();
    if (qSdkApi.KV_StartCall == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        if (m_Model.State() != 0) return KIV_RAX_ERROR_SDK_FAILURE; // a call is in progress: nothing is hung up
    }
    if (qSdkApi.KV_Hangup) qSdkApi.KV_Hangup(); // clears a stale call the modem may still hold
    if (CheckPhoneCode(number) != 1) return KIV_RAX_ERROR_INVALID_NUMBER;
    IsEmergencyCall(number);
    if (!CheckPermissibilityOfDialing()) return KIV_RAX_ERROR_SDK_FAILURE;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        m_CurrentNumber = number;
    }
    if (qSdkApi.KV_GetEarphoneVolume && qSdkApi.KV_SetEarphoneVolume) {
        s32 volume = 0;
        // The volume is set to 3 only if the SDK can read the present one; failure at either call
        // does not stop the dial.
        if (qSdkApi.KV_GetEarphoneVolume(&volume) == PEM_ERROR_SUCCESS)
            qSdkApi.KV_SetEarphoneVolume(3);
    }
    KVCFG_WriteLog("CVoiceFunctor::DoCall()");
    std::string narrow = WstringToString(number);
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        // The lock was free since the first test and a call may have come in, so the model decides
        // again and can still refuse.
        if (!m_Model.BeginDial(number)) return KIV_RAX_ERROR_SDK_FAILURE;
    }
    const s32 result = qSdkApi.KV_StartCall(narrow.c_str());
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        if (result != PEM_ERROR_SUCCESS) {
            m_Model.DialRefused();
            return KIV_RAX_ERROR_SDK_FAILURE;
        }
        m_Model.DialStarted();
    }
    raiseModelEvents();
    return KIV_RAX_ERROR_SUCCESS;
}

// The model must allow the accept before the SDK is asked. On success the call ids are read before
// Accepted() is applied; on a refusal the model is told as well, and in both cases its events go
// out after the lock is released.
int CVoiceFunctor::DoAccept()
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        if (!m_Model.CanAccept()) return KIV_RAX_ERROR_SDK_FAILURE;
    }
    if (qSdkApi.KV_AcceptCall == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    if (qSdkApi.KV_AcceptCall() != PEM_ERROR_SUCCESS) {
        {
            std::lock_guard<std::recursive_mutex> hold(m_Lock);
            m_Model.AcceptRefused();
        }
        raiseModelEvents();
        return KIV_RAX_ERROR_SDK_FAILURE;
    }
    refreshCallListAfterChange();
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        m_Model.Accepted();
    }
    raiseModelEvents();
    return KIV_RAX_ERROR_SUCCESS;
}

int CVoiceFunctor::DoHangup()
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        if (!m_Model.CanHangup()) return KIV_RAX_ERROR_SDK_FAILURE;
    }
    if (qSdkApi.KV_Hangup == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    // The model changes only after the SDK has agreed, so a failed hang-up leaves the call as it
    // was and can be tried again.
    if (qSdkApi.KV_Hangup() != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        m_Model.HungUp();
    }
    raiseModelEvents();
    return KIV_RAX_ERROR_SUCCESS;
}

int CVoiceFunctor::SendDTMFCode(const std::wstring& code)
{
    if (code.empty()) return KIV_RAX_ERROR_EMPTY_INPUT;
    if (qSdkApi.KV_SetNumWhenCall == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    // Only the first character is sent: "12#" sends 1, and a longer sequence needs one call for
    // each tone. A character that does not become exactly one byte is refused.
    const std::string narrow = WstringToString(code.substr(0, 1));
    if (narrow.size() != 1) return KIV_RAX_ERROR_GENERAL_FAILURE;
    return qSdkApi.KV_SetNumWhenCall(narrow[0]) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CVoiceFunctor::GetCurrCallState() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Model.State();
}

std::wstring CVoiceFunctor::GetIncomingNumber() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // DoCall() writes this field too, so after an outgoing call it holds the dialled number rather
    // than a caller's.
    return m_CurrentNumber;
}

std::wstring CVoiceFunctor::GetConnectedNumber() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Model.ConnectedNumber();
}

bool CVoiceFunctor::GetCLCCList(_KV_RES_CALLSTAT_T& list)
{
    return qSdkApi.KV_GetClccPara != nullptr &&
           qSdkApi.KV_GetClccPara(&list) == PEM_ERROR_SUCCESS;
}

// Hands the ids and states of the SDK's list to the model. An empty list returns false like a
// failed read and leaves the model's ids alone, which lets refreshCallListAfterChange() use the
// result as its signal to try again.
bool CVoiceFunctor::refreshCallList()
{
    _KV_RES_CALLSTAT_T list{};
    if (!GetCLCCList(list) || list.count == 0) return false;
    std::vector<ClccCall> calls;
    for (u32 i = 0; i < list.count && i < 20; ++i)
        calls.push_back({static_cast<int>(list.calls[i].id), static_cast<int>(list.calls[i].state)});
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_Model.LearnIds(calls);
    return true;
}

// Reads the list up to three times and waits after each failure, so a list that stays empty costs
// three waits of a nominal 200 ms. It then gives up without an error, and the caller goes on with
// the ids known so far.
void CVoiceFunctor::refreshCallListAfterChange()
{
    // The call may have ended meanwhile, so the retries are bounded.
    for (int i = 0; i < 3 && !refreshCallList(); ++i) std::this_thread::sleep_for(adapter_timing::Wait(200));
}

int CVoiceFunctor::SendCallHoldCommand(int n)
{
    if (n < 0) return KIV_RAX_ERROR_EMPTY_INPUT;
    if (qSdkApi.KV_SetCallHoldPara == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    if (qSdkApi.KV_SetCallHoldPara(n) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    {
        // Applied only after the SDK accepted the command, and before the list is read, so the new
        // ids meet the model in its changed state.
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        m_Model.Hold(n);
    }
    // Only commands 1 and 2 reread the list; others, such as the 10 + id of HangupAppointedCall(),
    // skip the possible waits.
    if (n == 1 || n == 2) refreshCallListAfterChange();
    raiseModelEvents();
    return KIV_RAX_ERROR_SUCCESS;
}

int CVoiceFunctor::HangupAppointedCall(const std::wstring& number)
{
    int id;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        id = m_Model.IdOf(number);
    }
    // A negative id means the model knows no call with that number. Otherwise the id becomes part
    // of the hold command: id 2 is ended with command 12.
    if (id < 0) return KIV_RAX_ERROR_SDK_FAILURE;
    return SendCallHoldCommand(10 + id) == KIV_RAX_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

int CVoiceFunctor::UpdateOutboundConnectedState()
{
    // The result does not matter: the model is moved to connected even if the list could not be
    // read.
    refreshCallList();
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_Model.OutboundConnected();
    return 0;
}

// A bound on notices kept for a GUI that does not come to handle them.
constexpr std::size_t kPendingCallNotices = 64;

// Runs on an SDK thread, so it touches no functor and only parks the state for the next
// NotifyVoiceInfo(). When a 65th state arrives the oldest is dropped, so the latest ones survive.
void CVoiceFunctor::tFucCallStateCallback(u32 state)
{
    if (state > 3) return;
    PendingCallNotices& p = pendingCallNotices();
    std::lock_guard<std::mutex> hold(p.lock);
    p.states.push_back(static_cast<int>(state));
    if (p.states.size() > kPendingCallNotices) p.states.pop_front();
}

// Events above 6 are not parked, yet they still trigger ProcessCallURC(). The notice is stored
// before that call, so whoever is woken by it finds the notice in place.
void CVoiceFunctor::tFucCallEventCallback(u32 event)
{
    if (event <= 6) {
        CallNotice notice{static_cast<int>(event), false, {}};
        // The caller is read while the call still rings: it may have stopped
        // by the time the GUI comes.
        s32 sdkState = 0;
        // Unless the SDK confirms state 2, the notice keeps ringing at false and handleCallEvent()
        // ignores it. A ring whose caller cannot be read is still a ring, with an empty caller.
        if (event == 6 && qSdkApi.KV_GetCallState && qSdkApi.KV_GetCallState(&sdkState) == PEM_ERROR_SUCCESS &&
            sdkState == 2 && qSdkApi.KV_GetIncomingNumber) {
            // One byte more than the 36 asked for, so the zeroed buffer stays terminated.
            char caller[37] = {};
            notice.ringing = true;
            if (qSdkApi.KV_GetIncomingNumber(36, caller) == PEM_ERROR_SUCCESS) notice.caller.assign(caller, strnlen(caller, 36));
        }
        PendingCallNotices& p = pendingCallNotices();
        std::lock_guard<std::mutex> hold(p.lock);
        p.events.push_back(std::move(notice));
        if (p.events.size() > kPendingCallNotices) p.events.pop_front();
    }
    CProcessURCFunctor::ProcessCallURC();
}

int CVoiceFunctor::NotifyVoiceInfo()
{
    std::deque<int> states;
    std::deque<CallNotice> events;
    {
        PendingCallNotices& p = pendingCallNotices();
        std::lock_guard<std::mutex> hold(p.lock);
        // Both queues are emptied in one step and worked on without the lock, so SDK threads can
        // go on parking notices meanwhile.
        states.swap(p.states);
        events.swap(p.events);
    }
    for (const int state : states)
        if (qVousbApi.KV_VousbSetCallState) qVousbApi.KV_VousbSetCallState(state);
    // Notices of one ring (RING, then the caller's +CLIP) are one incoming
    // call: a run of them counts once, with the caller last known.
    for (std::size_t i = 0; i < events.size(); ++i) {
        // A notice followed by another ring is folded into it. For example 6 without a caller, 6
        // with "555", then 0 gives one incoming call from "555" and then its end. A later caller
        // wins unless it is empty, and another event in between splits the run.
        if (events[i].event == 6 && i + 1 < events.size() && events[i + 1].event == 6) {
            events[i + 1].ringing = events[i + 1].ringing || events[i].ringing;
            if (events[i + 1].caller.empty()) events[i + 1].caller = events[i].caller;
            continue;
        }
        handleCallEvent(events[i]);
    }
    raiseModelEvents();
    return 0;
}

// Applies one notice to the model; the caller raises the resulting events once all notices are in.
// Each case takes the lock itself, so that the SDK questions in cases 5 and 6 are asked without
// it.
void CVoiceFunctor::handleCallEvent(const CallNotice& notice)
{
    switch (notice.event) {
    case 0: {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        m_Model.NoCarrier();
        break;
    }
    case 1:
    case 4: {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        m_Model.Connected();
        break;
    }
    case 2: {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        m_Model.RingStopped();
        break;
    }
    case 5: {
        s32 id = -1;
        // If the SDK cannot name the ended call, the model is left unchanged rather than given the
        // placeholder -1.
        if (qSdkApi.KV_GetHangupId && qSdkApi.KV_GetHangupId(&id) == PEM_ERROR_SUCCESS) {
            std::lock_guard<std::recursive_mutex> hold(m_Lock);
            m_Model.CallEnded(id);
        }
        break;
    }
    case 6: {
        if (!notice.ringing) break; // no longer ringing when it was noticed
        const std::wstring number = CharToWstring(notice.caller.c_str(), static_cast<int>(notice.caller.size()));
        // The first notice of a ring: the call list tells a call from a caller-id
        // line alone (a list not shown now may show it at the check).
        const bool first = !IsRinging();
        // Must be settled before IncomingCall() changes the state. Repeated rings skip the
        // question to the SDK.
        const bool listed = first && listShowsRinging();
        {
            std::lock_guard<std::recursive_mutex> hold(m_Lock);
            m_CurrentNumber = number;
            m_Model.IncomingCall(number);
            if (first) m_StrayRing = false;
            // A first ring starts afresh from its own list answer, whatever the last call left
            // behind. A repeated ring can only keep the flag: once true by a check, it stays true
            // for this ring.
            m_RingListed = (!first && m_RingListed) || listed;
        }
        scheduleRingCheck();
        break;
    }
    default: break;
    }
}

bool CVoiceFunctor::listShowsRinging()
{
    // The SDK answers an empty list as it answers none: either way no call rings.
    _KV_RES_CALLSTAT_T list{};
    // An unreadable list counts as "not ringing", the same as an empty one. Only calls in state 4
    // or 5 count, and the bound keeps a too large count inside the array.
    if (!GetCLCCList(list)) return false;
    for (u32 i = 0; i < list.count && i < KV_CALL_LIST_MAX; ++i)
        if (list.calls[i].state == 4 || list.calls[i].state == 5) return true;
    return false;
}

void CVoiceFunctor::scheduleRingCheck()
{
    IRaxDevice* device = GetDeviceContainer();
    if (device == nullptr) return;
    unsigned ring;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        // The number marks the newest check. If check 7 is waiting and the phone rings again,
        // check 8 is posted and 7 finds itself outdated when it runs.
        ring = ++m_Ring;
    }
    const int pause = static_cast<int>(adapter_timing::Wait(adapter_timing::RingCheckMs().load()).count());
    device->RequestAfter(
        "RingCheck", pause,
        [this, ring] {
            checkRing(ring);
            return 0;
        },
        [](int) {});
}

// Decides whether a ring is still real. While the list shows the call, the check posts itself
// again; once the list no longer does, the ring is ended in the model and its events go out.
void CVoiceFunctor::checkRing(unsigned ring)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        if (ring != m_Ring) return; // rung again since: its own check follows
    }
    if (!IsRinging()) return;
    const bool listed = listShowsRinging();
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        // The list was read without the lock; a new ring, an accept or a hang-up in that time
        // makes the answer outdated.
        if (ring != m_Ring || !IsRinging()) return;
        if (listed) {
            // Remembered so that the call, when it later leaves the list, counts as missed and not
            // as stray.
            m_RingListed = true;
        } else {
            // Over without a notice of its end and no repeated ring: a call the list
            // showed was missed; a caller-id line it never showed was no call at all.
            m_StrayRing = !m_RingListed;
            if (m_StrayRing) KVCFG_WriteLog("CVoiceFunctor::checkRing  a caller-id line without a call cleared");
            m_Model.RingStopped();
        }
    }
    if (listed)
        scheduleRingCheck();
    else
        raiseModelEvents();
}

bool CVoiceFunctor::LastRingWasStray() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Holds the verdict on the last ring until the first notice of a new one clears it.
    return m_StrayRing;
}

// ---- video slots -----------------------------------------------------------------

int CVoiceFunctor::VedioSendCHUPCommand()
{
    if (qSdkApi.KV_Hangup == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    // Hangs up at the SDK only; unlike DoHangup() it neither asks nor updates the call model.
    return qSdkApi.KV_Hangup() == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_SDK_FAILURE;
}

int CVoiceFunctor::VedioHangup()
{
    if (qSdkApi.KV_VedioHangup) qSdkApi.KV_VedioHangup();
    return 0;
}

int CVoiceFunctor::VedioHangupInConnected()
{
    if (qSdkApi.KV_VedioHangupInConnected) qSdkApi.KV_VedioHangupInConnected();
    return 0;
}

bool CVoiceFunctor::GetVedioState() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Model.Video();
}

void CVoiceFunctor::SetVedioState(bool on)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_Model.SetVideo(on);
}

// ---- audio -----------------------------------------------------------------------

int CVoiceFunctor::SetSpeakerVolume(int level)
{
    // Speaker and microphone levels here go to the voice path through qVousbApi, while the
    // Earphone and Micphone methods below go through qSdkApi. The level is passed on without a
    // range check.
    if (qVousbApi.KV_VousbSetSpeakerLevel == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qVousbApi.KV_VousbSetSpeakerLevel(level) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CVoiceFunctor::GetSpeakerVolume()
{
    s32 level = 0;
    if (qVousbApi.KV_VousbGetSpeakerLevel == nullptr || qVousbApi.KV_VousbGetSpeakerLevel(&level) != 0) return 0;
    return level;
}

int CVoiceFunctor::SetMicVolume(int level)
{
    if (qVousbApi.KV_VousbSetMicLevel == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qVousbApi.KV_VousbSetMicLevel(level) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CVoiceFunctor::GetMicVolume()
{
    s32 level = 0;
    if (qVousbApi.KV_VousbGetMicLevel == nullptr || qVousbApi.KV_VousbGetMicLevel(&level) != 0) return 0;
    return level;
}

int CVoiceFunctor::SetSpeakerMuted(bool muted)
{
    if (qVousbApi.KV_VousbSetSpeakerMute == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qVousbApi.KV_VousbSetSpeakerMute(muted ? 1 : 0) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CVoiceFunctor::SetMicMuted(bool muted)
{
    if (qVousbApi.KV_VousbSetMicMute == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qVousbApi.KV_VousbSetMicMute(muted ? 1 : 0) == PEM_ERROR_SUCCESS ? 0 : KIV_RAX_ERROR_GENERAL_FAILURE;
}

int CVoiceFunctor::SetMicphoneMuted(bool muted)
{
    // A separate switch from SetMicMuted(): this one acts through qSdkApi, and IsMicphoneMuted()
    // reads it back.
    return setLevel(qSdkApi.KV_SetDevMicphoneStatus, muted ? 1 : 0, KIV_RAX_ERROR_GENERAL_FAILURE);
}

bool CVoiceFunctor::IsMicphoneMuted() const
{
    s32 value = 0;
    // Only a value of exactly 1 means muted; a missing or failing getter reads as not muted.
    return qSdkApi.KV_GetDevMicphoneStatus != nullptr &&
           qSdkApi.KV_GetDevMicphoneStatus(&value) == PEM_ERROR_SUCCESS && value == 1;
}

int CVoiceFunctor::SetEarphoneVolume(int v) { return setLevel(qSdkApi.KV_SetEarphoneVolume, v, KIV_RAX_ERROR_GENERAL_FAILURE); }
int CVoiceFunctor::GetEarphoneVolume() { return getLevel(qSdkApi.KV_GetEarphoneVolume); }
int CVoiceFunctor::SetMicphoneVolume(int v) { return setLevel(qSdkApi.KV_SetMicphoneVolume, v, KIV_RAX_ERROR_GENERAL_FAILURE); }
int CVoiceFunctor::GetMicphoneVolume() { return getLevel(qSdkApi.KV_GetMicphoneVolume); }

// ---- call settings ---------------------------------------------------------------

int CVoiceFunctor::SetCALLDivertInfo(KIV_RAX_CALLDIVERT_INFO request, KIV_RAX_CALLDIVERT_INFO& answer)
{
    // Serves changes and queries alike: the request's mode selects which, and querySettingStep()
    // uses mode 2 to ask.
    if (qSdkApi.KV_SetCcfcPara == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    char number[31] = {};
    if (!WstringToField(request.m_Number, number, sizeof number)) return KIV_RAX_ERROR_SDK_FAILURE;
    _KV_RES_CCFC_T result{};
    if (qSdkApi.KV_SetCcfcPara(
            request.m_Reason, request.m_Mode, number, PemTypeOfAddress(number), 1, &result) != PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_SDK_FAILURE;
    const u32 lines = result.count < 8 ? result.count : 8;
    for (u32 i = 0; i < lines; ++i) {
        // Only the first line of service class 1 fills the answer. Without one the method still
        // succeeds and leaves the answer untouched, so m_Found, when cleared beforehand, tells
        // whether there was one.
        if (result.items[i].serviceClass != 1) continue;
        answer.m_Status = static_cast<int>(result.items[i].status);
        answer.m_Found = 1;
        answer.m_Number = CharToWstring(result.items[i].number, sizeof result.items[i].number);
        answer.m_Time = static_cast<int>(result.items[i].numberType); // the fourth value of the answer line
        break;
    }
    return KIV_RAX_ERROR_SUCCESS;
}

int CVoiceFunctor::SetCallWaitState(bool enable)
{
    if (qSdkApi.KV_SetCallWaitingPara == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    return qSdkApi.KV_SetCallWaitingPara(1, enable ? 1 : 0) == PEM_ERROR_SUCCESS
               ? 0
               : KIV_RAX_ERROR_SDK_FAILURE;
}

int CVoiceFunctor::GetCallWaitState(bool& on)
{
    if (qSdkApi.KV_GetCallWaitingPara == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    s32 value = 0;
    // On failure the caller's flag keeps its old value, so the return code has to be looked at
    // first.
    if (qSdkApi.KV_GetCallWaitingPara(&value) != PEM_ERROR_SUCCESS) return KIV_RAX_ERROR_SDK_FAILURE;
    on = value != 0;
    return 0;
}

bool CVoiceFunctor::queryBarring(const char* facility, bool& on)
{
    if (qSdkApi.KV_SetPINProtection == nullptr) return false;
    s32 status = 0, left1 = 0, left2 = 0;
    // A query needs no password, but the SDK refuses an empty one.
    if (qSdkApi.KV_SetPINProtection(facility, 2, "0", 1, &status, &left1, &left2) != PEM_ERROR_SUCCESS) return false;
    on = status != 0;
    return true;
}

// Steps 0 to 3 the call diverts by reason, 4 call waiting, 5 to 9 the
// barrings; the network is given a second between most of them.
bool CVoiceFunctor::querySettingStep(int step, KIV_RAX_VOICE_SETTING& setting)
{
    if (step < 4) {
        KIV_RAX_CALLDIVERT_INFO request;
        request.m_Reason = step;
        request.m_Mode = 2;
        KIV_RAX_CALLDIVERT_INFO answer;
        if (SetCALLDivertInfo(request, answer) != KIV_RAX_ERROR_SUCCESS) return false;
        // Only status 1 counts as enabled; the number is stored either way.
        setting.m_Divert[step].m_Enabled = answer.m_Status == 1;
        setting.m_Divert[step].m_Number = answer.m_Number;
        return true;
    }
    if (step == 4) return GetCallWaitState(setting.m_CallWaiting) == KIV_RAX_ERROR_SUCCESS;
    bool* flags[] = {&setting.m_BarringAO, &setting.m_BarringOI, &setting.m_BarringOX, &setting.m_BarringAI,
                     &setting.m_BarringIR};
    const char* facilities[] = {"AO", "OI", "OX", "AI", "IR"};
    // The two arrays run in parallel and must keep the same order: step 5 reads "AO" into
    // m_BarringAO, step 9 reads "IR" into m_BarringIR. A step above 9 would index past both.
    return queryBarring(facilities[step - 5], *flags[step - 5]);
}

// Posts one step as a job; its completion posts the next, so no step is queued before the last has
// ended. All steps fill the same shared setting, and answered tells the completion whether its
// step really succeeded. Returns false if the device does not take the job.
bool CVoiceFunctor::postSettingStep(IRaxDevice& device, std::shared_ptr<KIV_RAX_VOICE_SETTING> setting, int step,
                                    unsigned run)
{
    auto answered = std::make_shared<bool>(false);
    IRaxDevice* owner = &device; // the worker is joined before its device goes
    return device.Request(
        "VoiceSetting",
        [this, setting, step, run, answered] {
            // Steps 0 and 5 start at once and the other eight wait a nominal second each, which
            // makes up the eight seconds of a full query.
            const bool pause = (step > 0 && step <= 4) || step > 5;
            if (pause && m_SettingRun.load() == run) std::this_thread::sleep_for(adapter_timing::Wait(1000));
            // Tested again after the pause, so a Close() during it keeps the step from reaching
            // the SDK.
            if (m_SettingRun.load() != run) return static_cast<int>(KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
            *answered = querySettingStep(step, *setting);
            return *answered ? 0 : static_cast<int>(KIV_RAX_ERROR_SDK_FAILURE);
        },
        [this, owner, setting, step, run, answered](int result) {
            // A later query or a Close took over, or the device went before the step ran.
            if (m_SettingRun.load() != run || (result == KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE && !*answered)) return;
            // If the next step cannot be posted, control falls through and what has been read so
            // far is published.
            if (*answered && step + 1 < kSettingSteps && postSettingStep(*owner, setting, step + 1, run)) return;
            // Done, or stopped by a failed step: what was read is kept.
            {
                std::lock_guard<std::mutex> hold(m_SettingLock);
                // The result is published whole, so GetVoiceSetting() never returns a setting that
                // is still being filled. Steps not reached leave their initial values.
                m_Setting = *setting;
            }
            if (!*answered) KVCFG_WriteLog("CRaxDevice::InitVoiceSetting_Qualcomm  failed");
            // Raised after a failed step too; the event means the query is over, not that it was
            // complete.
            raise(KIV_RAX_CALLBACK_DEVICE_CALL_SPARE_1);
        });
}

int CVoiceFunctor::InitVoiceSetting(bool query)
{
    if (KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_COMM_DEVICE_TYPE", 0, "sdk.config.ini") == 3) return 0;
    // InitUIVoiceModule() passes false and so gets 0 without any query being started.
    if (!query || KVCFG_ReadInt("FEATURE_SWITCH", "FEATURE_Support_VoiceSetting", 0, "sdk.config.ini") == 0) return 0;
    // The query lasts eight seconds or more: its steps are jobs on the device's
    // worker, and the services' requests go between them.
    IRaxDevice* device = GetDeviceContainer();
    if (device == nullptr) return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    // The new number also outdates a query still under way, whose next step then stops without
    // publishing.
    const unsigned run = ++m_SettingRun;
    if (!postSettingStep(*device, std::make_shared<KIV_RAX_VOICE_SETTING>(), 0, run))
        return KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE;
    // The caller gets no result here: it waits for the event raised by the last step and then
    // reads GetVoiceSetting().
    return KIV_RAX_ERROR_STARTED_ASYNCHRONOUSLY;
}

KIV_RAX_VOICE_SETTING CVoiceFunctor::GetVoiceSetting() const
{
    std::lock_guard<std::mutex> hold(m_SettingLock);
    return m_Setting;
}
