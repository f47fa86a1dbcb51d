// Vendor SIM settings and lock executors.
#include "at/vendor/VendorSimSettings.h"

#include "at/exec/AtExecutor.h"
#include "at/exec/SettingParamChecks.h"
#include "at/vendor/VendorQuery.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;
using namespace pem::at::vendor;

namespace {

// Rows of the command table.
constexpr u16 kZoprt = 4137;
constexpr u16 kZusim = 4139;
constexpr u16 kPinnum = 4142;
constexpr u16 kZpinpuk = 4143;
constexpr u16 kZsec = 4147;
constexpr u16 kZlock = 4148;
constexpr u16 kZnck = 4149;
constexpr u16 kZppdl = 4152;

} // namespace

int Zppdl_Set(s32 mode)
{
    return runCommandWith(kZppdl, AT_FORM_SET, "%d", mode);
}

int Zppdl_Read(s32* pMode)
{
    // The count must be written out, since it cannot be deduced from a braced list. queryNumbers
    // also does the NULL check, which is why the reads here have none.
    return queryNumbers<1>(kZppdl, AT_FORM_READ, {pMode});
}

int ZOPRT_Set(s32 operMode)
{
    return runCommandWith(kZoprt, AT_FORM_SET, "%d", operMode);
}

int ZOPRT_Read(s32* pOperMode)
{
    return queryNumbers<1>(kZoprt, AT_FORM_READ, {pOperMode});
}

int ZUSIM_Test(s32* pCardKind)
{
    return queryNumbers<1>(kZusim, AT_FORM_TEST, {pCardKind});
}

int ZPINPUK_Test(s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft)
{
    // The order in the braces is the answer order; swapping the two pointers would swap the PIN
    // and PUK counts without any error.
    return queryNumbers<2>(kZpinpuk, AT_FORM_TEST, {pVerifyRetriesLeft, pUnblockRetriesLeft});
}

int PINNUM_Read(s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft)
{
    return queryNumbers<2>(kPinnum, AT_FORM_READ, {pVerifyRetriesLeft, pUnblockRetriesLeft});
}

int ZNCK_Set(const char* strcode)
{
    // Checked before the line is built, so a refused code is never sent. The size bounds the
    // search for the terminator, so the caller's buffer must hold one within it.
    if (!isLockCode(strcode, KV_LOCK_CODE_SIZE)) return PEM_ERROR_INVALID_PARAMETER;
    return runCommandWith(kZnck, AT_FORM_SET, "\"%s\"", strcode);
}

int ZNCK_Read(s32* pLefttimes)
{
    return queryNumbers<1>(kZnck, AT_FORM_READ, {pLefttimes});
}

int ZLOCK_Read(s32* pHardAuth, s32* pImsiAuth)
{
    return queryNumbers<2>(kZlock, AT_FORM_READ, {pHardAuth, pImsiAuth});
}

int ZSEC_Read(s32* pstatus, s32* pitems)
{
    // Both outputs are written or neither: an answer with one number gives PEM_ERROR_FALSE.
    return queryNumbers<2>(kZsec, AT_FORM_READ, {pstatus, pitems});
}
