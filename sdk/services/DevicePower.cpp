// Radio power, the vendor operation mode, the SMS-PP download mode and
// +ZRSDL. Power and operation-mode reads keep the ladder's online level in
// step with the modem.
#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "at/exec/Standard_General_AtWrapper.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "at/vendor/VendorSimSettings.h"
#include "pem/PemErrors.h"
#include "services/Device_Management_Service.h"
#include "services/Gates.h"

namespace {

// Runs the radio power, operation mode, SMS-PP download and ZRSDL commands through AT wrappers.
// Power and operation mode share readMode and setMode, driven by an OnlineMode record that pairs
// the two wrappers with the value that counts as online. Both helpers end in KVS_SetDeviceOnline,
// so the one level they share follows whichever mode was read last. The other calls leave that
// level alone. A gate comes before every command, and a wrapper failure reaches the caller as
// PEM_ERROR_FALSE.
constexpr s32 kFullFunctionality = 1; // +CFUN
constexpr s32 kOperationOnline = 5;   // +ZOPRT

// One mode of the modem that tells whether it is online.
struct OnlineMode {
    int (*read)(s32* value);
    int (*set)(s32 value);
    s32 onlineValue;
};

const OnlineMode kPower{CFUN_Read, CFUN_Set, kFullFunctionality};
const OnlineMode kOperation{ZOPRT_Read, ZOPRT_Set, kOperationOnline};

// Asks only for an open device, because this read is what can raise the online level; demanding an
// online device would shut out the very call that finds it online.
int readMode(const char* function, const char* name, const OnlineMode& mode, s32* out)
{
    pem::log::Trace trace(function);
    trace.inPointer(name, out);
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (out == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    s32 value = 0;
    // The answer lands in a local first, so a failed read leaves both the caller's value and the
    // online level as they were. A power answer of 1 gives level 1, an answer of 0 gives level 0.
    if (mode.read(&value) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    KVS_SetDeviceOnline(value == mode.onlineValue ? 1 : 0);
    *out = value;
    trace.out(name, value);
    return trace.result(PEM_ERROR_SUCCESS);
}

// The set succeeds on its own; the read-back only moves the online level.
int setMode(const char* function, const char* name, const OnlineMode& mode, s32 value)
{
    pem::log::Trace trace(function);
    trace.in(name, value);
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (mode.set(value) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    s32 now = 0;
    // Judges by what the modem now reports, not by the value just sent; if this read fails, the
    // earlier level stands.
    if (mode.read(&now) == PEM_ERROR_SUCCESS) KVS_SetDeviceOnline(now == mode.onlineValue ? 1 : 0);
    return trace.result(PEM_ERROR_SUCCESS);
}

} // namespace

int KVS_GetPower(s32* pPowerMode) { return readMode("KVS_GetPower", "pPowerMode", kPower, pPowerMode); }
int KVS_SetPower(s32 powerMode) { return setMode("KVS_SetPower", "powerMode", kPower, powerMode); }
int KVS_GetOperationMode(s32* pOperMode)
{
    return readMode("KVS_GetOperationMode", "pOperMode", kOperation, pOperMode);
}
int KVS_SetOperationMode(s32 operMode) { return setMode("KVS_SetOperationMode", "operMode", kOperation, operMode); }

int KVS_GetSMSPPDownloadMode(s32* pMode)
{
    pem::log::Trace trace("KVS_GetSMSPPDownloadMode");
    trace.inPointer("pMode", pMode);
    // Gated on a ready SIM. The pointer is tested afterwards, so a null pMode without a ready SIM
    // still gets the gate's code.
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pMode == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (Zppdl_Read(pMode) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    trace.out("pMode", *pMode);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetSMSPPDownloadMode(s32 iMode)
{
    pem::log::Trace trace("KVS_SetSMSPPDownloadMode");
    trace.in("iMode", iMode);
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    return trace.result(Zppdl_Set(iMode) == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}

int KVS_SetZRSDL(void)
{
    pem::log::Trace trace("KVS_SetZRSDL");
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    return trace.result(ZRSDL_Exec() == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}
