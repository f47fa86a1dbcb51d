// The USSD service: requests and replies through +CUSD, the network's
// answers through the client's one callback. The texts pass as the modem
// gives them; the client decodes them by their coding scheme.
#include <atomic>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/SdkConfig.h"
#include "at/exec/KivWcdma_Call_AtWrapper.h"
#include "at/exec/Standard_USSD_AtWrapper.h"
#include "at/urc/AtNotifyMessages.h"
#include "pem/PemErrors.h"
#include "services/Voice_Service.h"

namespace {

// Keeps the client's callback in an atomic and gives the modem layer one fixed forwarder, which
// looks the callback up for each answer. Setting the callback needs an attached SDK; sending and
// cancelling go straight to the CUSD commands and narrow their results to a few codes.
std::atomic<KV_USSDEventCallback> g_pUssdEvent{nullptr};

void _KVS_UssdEvent(s32 enableResponse, s32 dataLen, char* pData, s32 dcs)
{
    pem::log::Trace trace("_KVS_UssdEvent");
    // Loaded once, so a callback cleared between the null test and the call can't lead to a call
    // through null.
    const KV_USSDEventCallback callback = g_pUssdEvent.load();
    trace.inPointer("callback", reinterpret_cast<const void*>(callback));
    if (callback == nullptr) return;
    trace.in("enableResponse", enableResponse);
    trace.in("dataLen", dataLen);
    trace.in("pData", pData);
    trace.in("dcs", dcs);
    callback(static_cast<u32>(enableResponse), static_cast<u32>(dataLen), pData, static_cast<u32>(dcs));
}

} // namespace

int KVS_SetUSSDEventCallback(KV_USSDEventCallback pCallback)
{
    pem::log::Trace trace("KVS_SetUSSDEventCallback");
    trace.inPointer("pCallback", reinterpret_cast<const void*>(pCallback));
    if (!KVS_IsSdkAttached()) return trace.result(PEM_ERROR_NOT_ATTACHED);
    // Stored before the forwarder is registered, so the first answer finds it.
    g_pUssdEvent = pCallback;
    RegUSSDCallBack(_KVS_UssdEvent);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_USSDSendResponse(s32 dataLen, const char* pData)
{
    pem::log::Trace trace("KVS_USSDSendResponse");
    trace.in("dataLen", dataLen);
    trace.in("pData", pData);
    if (SDKCFG_DeviceTypeIsIcera() != 0) ICSCALL_Set(0, 0);
    const int sent = CUSD_Set(dataLen, pData);
    // An invalid parameter is passed on, so the caller can tell it from a failed command.
    return trace.result(sent == PEM_ERROR_SUCCESS || sent == PEM_ERROR_INVALID_PARAMETER ? sent : PEM_ERROR_FALSE);
}

int KVS_USSDCancel(void)
{
    pem::log::Trace trace("KVS_USSDCancel");
    return trace.result(CUSD_Cancel() == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}
