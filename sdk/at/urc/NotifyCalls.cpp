// Call notices: the ring with the caller's number, the call's progress and
// its end.
#include <cstring>

#include "at/urc/AtNotifyMessages.h"
#include "at/urc/MessageSlots.h"
#include "Public/PemVariant.h"

using namespace pem::at::urc;
using Text = NoticeFields::Text;

namespace {

// Room for 32 characters and the terminator, used for the subaddress and the alpha text alike.
constexpr std::size_t kSubaddressSize = 33;

// The caller line identity: number, type, subaddress, its type, alpha text.
int incomingCall(const AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    char number[AT_CALLER_NUMBER_SIZE];
    char subaddress[kSubaddressSize];
    char alpha[kSubaddressSize];
    fields.nextText(number, sizeof(number));
    // Read only to step over the number's type and reach the subaddress.
    fields.nextInt();
    fields.nextText(subaddress, sizeof(subaddress));
    fields.nextInt();
    fields.nextText(alpha, sizeof(alpha));
    // Tested after the last read, so one word too long for its buffer, even in an unused field,
    // refuses the whole notice: neither the number nor the ring event goes out.
    if (fields.overlong()) return 1;
    // The number goes before the ring event, so a service knows the caller when event 6 arrives.
    // It lies in this function's stack buffer, so the callback must copy what it wants to keep. A
    // missing number passes as length 0 and an empty text.
    if (auto fn = messageSlots().callIncoming.get()) fn(static_cast<s32>(std::strlen(number)), number);
    sendCallEvent(AT_CALL_EVENT_RING);
    return 0;
}

// The values do not affect the event: whatever they hold, it is sent once the record is not NULL.
int callEventWithValues(const AT_RES_T* result, int values, s32 event)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    for (int i = 0; i < values; ++i) fields.nextInt(); // not used
    sendCallEvent(event);
    return 0;
}

} // namespace

int RegCallEventCallBack(CallEventCallBack callback) { return messageSlots().callEvent.registerFn(callback); }
int RegCallIncomingCallBack(CallIncomingCallBack callback) { return messageSlots().callIncoming.registerFn(callback); }
int RegSaveHangupIdCallBack(SaveHangupIdCallBack callback) { return messageSlots().hangupId.registerFn(callback); }

// The record is not read, only the event is passed on; the next four handlers work the same way.
int VOICE_NO_CARRIER_Notify(AT_RES_T*)
{
    sendCallEvent(AT_CALL_EVENT_NO_CARRIER);
    return 0;
}

int VOICE_CONNECT_Notify(AT_RES_T*)
{
    sendCallEvent(AT_CALL_EVENT_CONNECTED);
    return 0;
}

int STOPRING_Notify(AT_RES_T*)
{
    sendCallEvent(AT_CALL_EVENT_RING_STOPPED);
    return 0;
}

int RINGBACK_Notify(AT_RES_T*)
{
    sendCallEvent(AT_CALL_EVENT_RINGBACK);
    return 0;
}

int ANSWER_Notify(AT_RES_T*)
{
    sendCallEvent(AT_CALL_EVENT_ANSWERED);
    return 0;
}

int HANGUP_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    if constexpr (!pem::variant::kMms) { // the MMS build reports no hang-up id
        // The id is passed before the ended event, so a service has it when the end arrives: an id
        // of 16 goes to hangupId, then event 5 follows. A missing id passes as 0.
        const s32 id = NoticeFields(*result, Text::Normalised).nextInt();
        if (auto fn = messageSlots().hangupId.get()) fn(id);
    }
    sendCallEvent(AT_CALL_EVENT_ENDED);
    return 0;
}

int CRING_Notify(AT_RES_T* result) { return incomingCall(result); }
int RING_Notify(AT_RES_T* result) { return incomingCall(result); }
int CONN_Notify(AT_RES_T* result) { return callEventWithValues(result, 2, AT_CALL_EVENT_CONNECTED); }
// Sends the same event as HANGUP_Notify but passes no hang-up id.
int CEND_Notify(AT_RES_T* result) { return callEventWithValues(result, 4, AT_CALL_EVENT_ENDED); }
