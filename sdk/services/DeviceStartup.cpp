// Starting the modem: radio on, then the SIM's state.
#include <cstdio>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "pem/PemDevice.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "at/transport/RetryWatch.h"
#include "pem/PemErrors.h"
#include "services/Device_Management_Service.h"
#include "services/General_Api.h"
#include "services/ModemCharset.h"
#include "services/ServiceTiming.h"

namespace {

constexpr int kBusyAnswers = 20;
constexpr const char* kPlainTextCharset = "IRA";

// The start-up result for a SIM state other than busy.
int startResult(s32 pinState)
{
    switch (pinState) {
    case KV_PIN_STATE_ENABLED_VERIFIED:
    case KV_PIN_STATE_DISABLED: return PEM_ERROR_SUCCESS;
    case KV_PIN_STATE_NOT_INSERTED: return PEM_ERROR_SIM_NOT_INSERTED;
    case KV_PIN_STATE_PIN_REQUIRED: return PEM_ERROR_SIM_PIN_REQUIRED;
    case KV_PIN_STATE_PUK_REQUIRED: return PEM_ERROR_SIM_PUK_REQUIRED;
    case KV_PIN_STATE_SIM_FAILURE: return PEM_ERROR_SIM_FAILURE;
    default: return PEM_ERROR_SIM_UNKNOWN;
    }
}

} // namespace

int KVS_StartDevice(void)
{
    pem::log::Trace trace("KVS_StartDevice");
    if (!KVS_IsDeviceOpened()) return trace.result(PEM_ERROR_DEVICE_NOT_OPENED);
    if (const int power = KVS_SetPower(1); power != PEM_ERROR_SUCCESS) return power;
    // Texts such as operator names come in the modem's character set; a
    // modem another program left in UCS-2 would send them as hexadecimal.
    // The SDK reads plain text, so it says so (a modem without +CSCS keeps
    // its own, which is plain text too). What the modem then reports holds:
    // one that refuses, and one that answers OK yet keeps the GSM alphabet,
    // send their texts in that alphabet, and they need converting.
    AT_CHARSET_PARA_T plainText{};
    std::snprintf(plainText.name, sizeof plainText.name, "%s", kPlainTextCharset);
    const bool accepted = CSCS_Set(plainText) == PEM_ERROR_SUCCESS;
    AT_CHARSET_PARA_T kept{};
    if (CSCS_Read(&kept) == PEM_ERROR_SUCCESS)
        pem::services::noteModemCharset(kept.name);
    else
        pem::services::noteModemCharset(accepted ? kPlainTextCharset : "");

    const pem::at::RetryWatch watch;
    for (int busy = 1;; ++busy) {
        s32 state = KV_PIN_STATE_UNKNOWN;
        s32 pinLeft = 0;
        s32 pukLeft = 0;
        if (const int read = KVS_GetPINStatus(1, &state, &pinLeft, &pukLeft); read != PEM_ERROR_SUCCESS) return read;
        if (state != KV_PIN_STATE_SIM_BUSY) return trace.result(startResult(state));
        if (busy == kBusyAnswers) return trace.result(PEM_ERROR_FALSE);
        if (!watch.pause(pem::services::serviceTiming().simBusyPause)) return trace.result(PEM_ERROR_FALSE);
    }
}
