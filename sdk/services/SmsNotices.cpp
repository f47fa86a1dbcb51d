// The application's message callbacks and the relays that the notice
// handlers call: each relay logs the values and calls the callback set last
// (none: the notice is dropped). A setter needs an attached SDK only.
#include <atomic>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "at/urc/AtNotifyMessages.h"
#include "pem/PemErrors.h"
#include "services/Sms_Service.h"

namespace {

// One slot exists for each kind of notice. The pointer is atomic so that a setter can replace it
// while a relay loads it, and null stands for no callback.
template <typename Fn>
struct Slot {
    std::atomic<Fn> fn{nullptr};
};

Slot<KV_NewSMSCallback> g_newSms;
Slot<KV_SmsPduCallback> g_report;
Slot<KV_SmsPduCallback> g_class0;
Slot<KV_SmsPduCallback> g_cellBroadcast;
Slot<KV_CdmaNewSmsCallback> g_cdmaNewSms;
Slot<KV_CdmaNewSmsCallback> g_cdmaReport;
Slot<KV_CdmaSmsFullCallback> g_cdmaFull;
Slot<KV_CdmaSendSmsCallback> g_cdmaSent;
Slot<KV_CdmaSendSmsCallback> g_cdmaFailed;

// Stores the callback (NULL too) and registers the relay with its notice.
template <typename Fn, typename Relay>
int setCallback(const char* function, Slot<Fn>& slot, Fn callback, int (*registerRelay)(Relay), Relay relay)
{
    pem::log::Trace trace(function);
    trace.inPointer("pCallback", reinterpret_cast<const void*>(callback));
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    // The callback goes in before the relay is registered, so a notice that arrives straight after
    // registration already finds it. With NULL the relay is registered too and drops what it
    // receives.
    slot.fn.store(callback);
    registerRelay(relay);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Values a relay does not pass are printed as 0, so each line has three numbers: a PDU notice of
// length 23 ends in "23 0 0".
void log(const char* what, s32 a, s32 b = 0, s32 c = 0)
{
    KVLOG_Interface(KVLOG_TYPE_INTERFACE, 5, "%s %d %d %d", what, a, b, c);
}

void relayNewSms(s32 storage, s32 type, s32 index)
{
    log("_KVS_NewSMSEvent", storage, type, index);
    // The slot is loaded once into a local, so the pointer tested is the pointer called even if a
    // setter stores NULL in between. The other relays keep to the same pattern.
    if (auto fn = g_newSms.fn.load()) fn(static_cast<u32>(storage), static_cast<u32>(type), static_cast<u32>(index));
}

// The relay's parameters carry no hint of which notice fired, so the slot is a template argument:
// each instantiation is a separate function tied to one slot.
template <Slot<KV_SmsPduCallback>& S>
void relayPdu(s32 length, char* pdu)
{
    // Reports, class 0 messages and cell broadcasts all log this same name, so the line alone does
    // not tell them apart.
    log("_KVS_SmsPduEvent", length);
    if (auto fn = S.fn.load()) fn(length, pdu);
}

// Serves both new CDMA messages and CDMA reports. The text pointers are handed on without a copy,
// and only format, length and tag are logged, not the caller or the message.
template <Slot<KV_CdmaNewSmsCallback>& S>
void relayCdmaMessage(char* caller, char* year, char* month, char* day, char* hour, char* minute, char* second,
                      s32 lang, s32 format, s32 length, s32 prt, s32 prv, s32 type, s32 tag, char* message)
{
    log("_KVS_CdmaNewSMSEvent", format, length, tag);
    if (auto fn = S.fn.load())
        fn(caller, year, month, day, hour, minute, second, lang, format, length, prt, prv, type, tag, message);
}

void relayCdmaFull(char* storage)
{
    // The log helper takes numbers only, so 0 is passed and the storage text stays out of the log.
    log("_KVS_CdmaSMSFullEvent", 0);
    if (auto fn = g_cdmaFull.fn.load()) fn(storage);
}

// Success and failure share this body; which callback runs depends only on the slot it was
// instantiated with.
template <Slot<KV_CdmaSendSmsCallback>& S>
void relayCdmaSend(s32 value)
{
    log("_KVS_CdmaSendSmsEvent", value);
    if (auto fn = S.fn.load()) fn(value);
}

} // namespace

int KVS_SetNewSMSCallback(KV_NewSMSCallback pCallback)
{
    // setCallback deduces Relay from the register function and from the relay itself, and the two
    // must agree; building the relay as the named callback type ensures that.
    return setCallback("KVS_SetNewSMSCallback", g_newSms, pCallback, RegNewSmsCallBack, NewSmsCallBack{relayNewSms});
}

int KVS_SetNewSmsReportCallback(KV_SmsPduCallback pCallback)
{
    return setCallback("KVS_SetNewSmsReportCallback", g_report, pCallback, RegNewSmsReportCallBack,
                       SmsPduCallBack{relayPdu<g_report>});
}

int KVS_SetNewClass0SmsCallback(KV_SmsPduCallback pCallback)
{
    return setCallback("KVS_SetNewClass0SmsCallback", g_class0, pCallback, RegNewClass0SmsCallBack,
                       SmsPduCallBack{relayPdu<g_class0>});
}

int KVS_SetCellBroadcastCallback(KV_SmsPduCallback pCallback)
{
    return setCallback("KVS_SetCellBroadcastCallback", g_cellBroadcast, pCallback, RegCellBroadcastCallBack,
                       SmsPduCallBack{relayPdu<g_cellBroadcast>});
}

int KVS_SetCdmaNewSMSCallback(KV_CdmaNewSmsCallback pCallback)
{
    return setCallback("KVS_SetCdmaNewSMSCallback", g_cdmaNewSms, pCallback, RegCdmaNewSmsCallBack,
                       CdmaNewSmsCallBack{relayCdmaMessage<g_cdmaNewSms>});
}

int KVS_SetCdmaNewSMSReportCallback(KV_CdmaNewSmsCallback pCallback)
{
    return setCallback("KVS_SetCdmaNewSMSReportCallback", g_cdmaReport, pCallback, RegCdmaNewSmsReportCallBack,
                       CdmaNewSmsCallBack{relayCdmaMessage<g_cdmaReport>});
}

int KVS_SetCdmaSMSFullCallback(KV_CdmaSmsFullCallback pCallback)
{
    return setCallback("KVS_SetCdmaSMSFullCallback", g_cdmaFull, pCallback, RegCdmaSmsFullCallBack,
                       CdmaSmsFullCallBack{relayCdmaFull});
}

int KVS_SetSendSmsSuccessfullyCallback(KV_CdmaSendSmsCallback pCallback)
{
    return setCallback("KVS_SetSendSmsSuccessfullyCallback", g_cdmaSent, pCallback,
                       RegCdmaSendSmsSuccessfullyCallBack, CdmaSmsValueCallBack{relayCdmaSend<g_cdmaSent>});
}

int KVS_SetSendSmsFailedCallback(KV_CdmaSendSmsCallback pCallback)
{
    return setCallback("KVS_SetSendSmsFailedCallback", g_cdmaFailed, pCallback, RegCdmaSendSmsFailedCallBack,
                       CdmaSmsValueCallBack{relayCdmaSend<g_cdmaFailed>});
}
