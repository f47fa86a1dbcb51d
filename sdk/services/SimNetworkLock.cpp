// The modem's network (personalisation) lock: attempts left, the unlock code,
// and the two vendor lock status reads. None of these touch the ladder; a
// client follows an unlock with KVS_GetPINStatus.
#include <cstring>

#include "Public/KV_LOG.h"
#include "Public/PemVariant.h"
#include "Public/SdkConfig.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "at/vendor/VendorSimSettings.h"
#include "pem/PemDevice.h"
#include "pem/PemErrors.h"
#include "services/Device_Management_Service.h"
#include "services/Gates.h"
#include "services/Wiped.h"

namespace {

using TwoNumbers = int (*)(s32* first, s32* second);

int readTwo(const char* function, TwoNumbers read, const char* firstName, s32* first, const char* secondName,
            s32* second)
{
    pem::log::Trace trace(function);
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (first == nullptr || second == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (read(first, second) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    trace.out(firstName, *first);
    trace.out(secondName, *second);
    return trace.result(PEM_ERROR_SUCCESS);
}

} // namespace

int KVS_GetLockLefttimes(s32* pLefttimes)
{
    pem::log::Trace trace("KVS_GetLockLefttimes");
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pLefttimes == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // The MMS build asks every modem with +ZNCK.
    const bool icera = SDKCFG_DeviceTypeIsIcera() && !pem::variant::kMms;
    const int read = icera ? ILOCKNUM_Read(pLefttimes) : ZNCK_Read(pLefttimes);
    if (read != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    trace.out("pLefttimes", *pLefttimes);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetLockCode(const char* strcode)
{
    pem::log::Trace trace("KVS_SetLockCode");
    trace.in("strcode", pem::log::secret(strcode));
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (strcode == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // Only the code itself is read from the caller's buffer, up to its
    // terminator, which must come within the buffer's 255 bytes.
    const std::size_t length = strnlen(strcode, KV_UNLOCK_CODE_SIZE);
    if (length == KV_UNLOCK_CODE_SIZE) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    pem::services::Wiped<char[KV_UNLOCK_CODE_SIZE]> code;
    std::memcpy(code.get(), strcode, length);
    const int sent = ZNCK_Set(code.get());
    if (sent != PEM_ERROR_SUCCESS)
        return trace.result(sent == PEM_ERROR_INVALID_PARAMETER ? sent : PEM_ERROR_FALSE);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetLockStatus(s32* pstatus, s32* pitems)
{
    return readTwo("KVS_GetLockStatus", ZSEC_Read, "pstatus", pstatus, "pitems", pitems);
}

int KVS_GetHardLockStatus(s32* pHardAuth, s32* pImsiAuth)
{
    return readTwo("KVS_GetHardLockStatus", ZLOCK_Read, "pHardAuth", pHardAuth, "pImsiAuth", pImsiAuth);
}
