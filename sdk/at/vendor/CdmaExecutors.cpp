// CDMA network and general executors.
#include "Public/TextCopy.h"
#include "at/vendor/CdmaExecutors.h"

#include <string_view>

#include "at/exec/AtExecutor.h"
#include "at/transport/AtTransport.h"
#include "at/vendor/VendorQuery.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;
using namespace pem::at::vendor;

namespace {

// Rows of the command table.
constexpr u16 kHdrcsq = 10;
constexpr u16 kHwver = 21;
constexpr u16 kSysinfo = 8202;
constexpr u16 kPrefmode = 8203;
constexpr u16 kReset = 8204;
constexpr u16 kVolt = 8205;
constexpr u16 kMeid = 8206;
constexpr u16 kDsdormant = 8207;
constexpr u16 kFlash = 8208;

constexpr std::size_t kFlashDigits = 32;

// Writes the command without waiting for an answer (the modem may restart
// before it answers).
int sendWithoutWaiting(u16 id)
{
    AtExchange exchange(id, AT_FORM_EXEC);
    // Success means only that the command was written, not that the modem has acted on it.
    return SendCmdToBackNowait(&exchange.command()) == 0 ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

} // namespace

int SYSINFO_Exec(s32* pServiceState, s32* pServiceDomain, s32* pRoamState, s32* pSystemMode, s32* pSimState)
{
    // The pointers stand in the order of the answer's fields, and the 5 must match their number.
    // "^SYSINFO:2,3,0,2,1" gives service state 2, domain 3, roaming 0, mode 2 and SIM state 1.
    return queryNumbers<5>(kSysinfo, AT_FORM_EXEC, {pServiceState, pServiceDomain, pRoamState, pSystemMode, pSimState},
                           "^SYSINFO:");
}

int PREFMODE_Read(s32* pMode)
{
    // PREFMODE_Set uses the same table row; only the form separates reading from setting.
    return queryNumbers<1>(kPrefmode, AT_FORM_READ, {pMode}, "^PREFMODE:");
}

int PREFMODE_Set(s32 mode)
{
    return runCommandWith(kPrefmode, AT_FORM_SET, "%d", mode);
}

int HDRCSQ_Exec(s32* pValue)
{
    // No prefix is named here, unlike for SYSINFO and PREFMODE; the next three executors do the
    // same.
    return queryNumbers<1>(kHdrcsq, AT_FORM_EXEC, {pValue});
}

int DSDORMANT_Exec(s32* pValue)
{
    return queryNumbers<1>(kDsdormant, AT_FORM_EXEC, {pValue});
}

int MEID_Exec(s32* pValue)
{
    return queryNumbers<1>(kMeid, AT_FORM_EXEC, {pValue});
}

int VOLT_Exec(s32* pValue)
{
    return queryNumbers<1>(kVolt, AT_FORM_EXEC, {pValue});
}

int HWVER_Exec(char* pText)
{
    if (pText == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    return queryAnswer(kHwver, AT_FORM_EXEC, [pText](std::string_view data) {
        // The caller's buffer size is not passed in, so it is taken to be KV_HWVER_TEXT_SIZE
        // bytes.
        pem::copyCut(data, pText, KV_HWVER_TEXT_SIZE);
        return true;
    });
}

int FLASH_Set(const char* pDigits)
{
    // Must come before the text goes into "%s", so that a refused string is never sent. The digits
    // 123 go out as "123;".
    if (checkDigits(pDigits, kFlashDigits) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    return runCommandWith(kFlash, AT_FORM_SET, "%s;", pDigits);
}

int FLASH_Exec(void)
{
    // Same table row as FLASH_Set, but in the form without digits and without waiting.
    return sendWithoutWaiting(kFlash);
}

int RESET_Exec(void)
{
    return sendWithoutWaiting(kReset);
}
