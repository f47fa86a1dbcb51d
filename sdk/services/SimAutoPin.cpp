// Automatic PIN verification: the PIN the modem keeps (+ZPSWD) and whether
// it enters it by itself after a restart (+ZVPIN).
#include <cstring>

#include "Public/KV_LOG.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "pem/PemDevice.h"
#include "pem/PemErrors.h"
#include "services/Device_Management_Service.h"
#include "services/Gates.h"
#include "services/Wiped.h"
#include "services/ServiceResults.h"

using pem::services::failure;

// The gate comes before the pointer check, so a null pointer given while the gate refuses yields
// the gate's code. The executor writes straight into the caller's variables; use them only after
// success.
int KVS_GetZVPINState(s32* pin_status, s32* sim_status)
{
    pem::log::Trace trace("KVS_GetZVPINState");
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pin_status == nullptr || sim_status == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (ZVPIN_Read(pin_status, sim_status) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    trace.out("pin_status", *pin_status);
    trace.out("sim_status", *sim_status);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetZVPINState(s32 bEnable)
{
    pem::log::Trace trace("KVS_SetZVPINState");
    trace.in("bEnable", bEnable);
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    // Every executor failure becomes PEM_ERROR_FALSE here, even a refused parameter, which
    // KVS_SetZPSWDCode passes on.
    return trace.result(ZVPIN_Set(bEnable) == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}

int KVS_GetZPSWDCode(char* pValue)
{
    pem::log::Trace trace("KVS_GetZPSWDCode");
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pValue == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // The kept PIN passes through a buffer of our own, wiped on the way out.
    pem::services::Wiped<char[AT_STORED_PIN_TEXT_SIZE]> kept;
    if (ZPSWD_Read(kept.get()) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    // No size comes from the caller, so pValue must have room for KV_ZPSWD_CODE_SIZE bytes. A
    // longer kept text is cut to one less, which leaves the last byte for the terminator.
    const std::size_t length = strnlen(kept.get(), KV_ZPSWD_CODE_SIZE - 1);
    std::memcpy(pValue, kept.get(), length);
    pValue[length] = '\0';
    trace.out("pValue", pem::log::secret(pValue));
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetZPSWDCode(const char* pValue)
{
    pem::log::Trace trace("KVS_SetZPSWDCode");
    // This runs before the null check below, so secret() has to accept a null pointer.
    trace.in("pValue", pem::log::secret(pValue));
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pValue == nullptr || pValue[0] == '\0') return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // failure() keeps PEM_ERROR_INVALID_PARAMETER, so the caller can tell a refused text from a
    // failed command, which returns PEM_ERROR_FALSE.
    if (const int kept = ZPSWD_Set(pValue); kept != PEM_ERROR_SUCCESS) return trace.result(failure(kept));
    return trace.result(PEM_ERROR_SUCCESS);
}
