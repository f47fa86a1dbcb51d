// The SIM's PIN state with the attempts left. Only ever raises the ladder to
// PIN ready; it never lowers it.
#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "pem/PemDevice.h"
#include "pem/PemErrors.h"
#include "services/Device_Management_Service.h"
#include "services/Gates.h"
#include "services/RetryCounters.h"

namespace {

constexpr s32 kQueryMode = 2;
constexpr s32 kAllClasses = 7;

// The counters of a state: read from the modem, or none at all when the SIM
// cannot tell (no card, dead card, network lock). Counters the modem's answer
// does not give are unknown; the state stands without them.
void countersFor(s32 state, pem::services::RetryCounters& counters)
{
    switch (state) {
    case KV_PIN_STATE_NOT_INSERTED:
    case KV_PIN_STATE_SIM_FAILURE:
    case KV_PIN_STATE_NET_PIN_REQUIRED: counters = {}; return;
    default:
        if (!pem::services::readRetryCounters(counters))
            KVLOG_OUTPUTWARNING("KVS_GetPINStatus: the attempts left could not be read");
    }
}

} // namespace

int _TranslatePinStateFromSettingToRax(int stateCode, int cpinResult, int lockStatus)
{
    switch (cpinResult) {
    case PEM_ERROR_SUCCESS:
        switch (stateCode) {
        case AT_PIN_STATE_READY: return lockStatus == 0 ? KV_PIN_STATE_DISABLED : KV_PIN_STATE_ENABLED_VERIFIED;
        case AT_PIN_STATE_PIN: return KV_PIN_STATE_PIN_REQUIRED;
        case AT_PIN_STATE_PUK: return KV_PIN_STATE_PUK_REQUIRED;
        case AT_PIN_STATE_PH_NET: return KV_PIN_STATE_NET_PIN_REQUIRED;
        default: return KV_PIN_STATE_UNKNOWN;
        }
    case PEM_ERROR_SETTING_CPIN_SIM_FAILURE: return KV_PIN_STATE_SIM_FAILURE;
    case PEM_ERROR_SETTING_CPIN_SIM_BUSY: return KV_PIN_STATE_SIM_BUSY;
    case PEM_ERROR_SETTING_CPIN_SIM_NOT_INSERTED: return KV_PIN_STATE_NOT_INSERTED;
    default: return KV_PIN_STATE_UNKNOWN;
    }
}

int KVS_GetPINStatus(s32 id, s32* pStatus, s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft)
{
    pem::log::Trace trace("KVS_GetPINStatus");
    trace.in("id", id);
    if (const int refused = pem::services::gateOnline(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pStatus == nullptr || pVerifyRetriesLeft == nullptr || pUnblockRetriesLeft == nullptr)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);

    s32 stateCode = AT_PIN_STATE_READY;
    const int cpin = CPIN_Read(&stateCode);
    if (cpin == PEM_ERROR_FALSE) return trace.result(PEM_ERROR_COMM_FAILURE);
    s32 lockStatus = 0;
    if (cpin == PEM_ERROR_SUCCESS && stateCode == AT_PIN_STATE_READY &&
        CLCK_Set("SC", kQueryMode, "", kAllClasses, &lockStatus) != PEM_ERROR_SUCCESS)
        return trace.result(PEM_ERROR_COMM_FAILURE);

    const s32 state = _TranslatePinStateFromSettingToRax(stateCode, cpin, lockStatus);
    if (state == KV_PIN_STATE_ENABLED_VERIFIED || state == KV_PIN_STATE_DISABLED) KVS_SetPinReady(1);
    pem::services::RetryCounters counters;
    countersFor(state, counters);

    *pVerifyRetriesLeft = counters.pin;
    *pUnblockRetriesLeft = counters.puk;
    *pStatus = state;
    trace.out("pStatus", state);
    trace.out("pVerifyRetriesLeft", counters.pin);
    trace.out("pUnblockRetriesLeft", counters.puk);
    return trace.result(PEM_ERROR_SUCCESS);
}
