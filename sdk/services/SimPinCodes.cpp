// Entering, changing and unblocking the PIN, the PIN lock and the other
// facility locks. The codes never reach a log: the trace shows "***", and
// the service's own copies are wiped after use.
#include <cstring>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "pem/PemErrors.h"
#include "services/Device_Management_Service.h"
#include "services/Gates.h"
#include "services/RetryCounters.h"
#include "services/Wiped.h"
#include "services/ServiceResults.h"

using pem::services::failure;

namespace {

using pem::log::secret;
using pem::services::RetryCounters;
using pem::services::Wiped;

// A PIN to verify fills its whole field; a code that travels with a second
// one keeps room for its terminator.
constexpr std::size_t kVerifyPinLimit = AT_PIN_CODE_SIZE;
constexpr std::size_t kCodeLimit = AT_PIN_CODE_SIZE - 1;

bool present(const char* code) { return code != nullptr && code[0] != '\0'; }

// Copies a code of 1 to limit characters into a zero-filled field; false for
// a longer one (nothing is cut: a cut code would be a different code).
bool putCode(const char* code, std::size_t limit, char (&field)[AT_PIN_CODE_SIZE])
{
    const std::size_t length = strnlen(code, limit + 1);
    if (length == 0 || length > limit) return false;
    std::memcpy(field, code, length);
    return true;
}

// After a successful PIN operation: the counters, then the ladder and the
// caller's outputs. raise: the operation may raise the ladder to PIN ready.
// The code was taken even when the counters cannot be read: they are unknown.
int finish(const pem::log::Trace& trace, bool raise, s32* pinLeft, s32* pukLeft)
{
    RetryCounters counters;
    if (!pem::services::readRetryCounters(counters))
        KVLOG_OUTPUTWARNING("the attempts left could not be read after a PIN operation");
    if (counters.pin == 0)
        KVS_SetPinReady(0);
    else if (raise)
        KVS_SetPinReady(1);
    *pinLeft = counters.pin;
    *pukLeft = counters.puk;
    trace.out("pVerifyRetriesLeft", counters.pin);
    trace.out("pUnblockRetriesLeft", counters.puk);
    return trace.result(PEM_ERROR_SUCCESS);
}

} // namespace

int KVS_VerifyPIN(s32 id, const char* pValue, s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft)
{
    pem::log::Trace trace("KVS_VerifyPIN");
    trace.in("id", id);
    trace.in("pValue", secret(pValue));
    if (const int refused = pem::services::gateOnline(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pVerifyRetriesLeft == nullptr || !present(pValue) || pUnblockRetriesLeft == nullptr)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    Wiped<AT_PIN_PARA_T> codes;
    if (!putCode(pValue, kVerifyPinLimit, codes.get().pin)) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (const int entered = CPIN_Set(codes.get()); entered != PEM_ERROR_SUCCESS) return trace.result(entered);
    return finish(trace, true, pVerifyRetriesLeft, pUnblockRetriesLeft);
}

int KVS_UnblockPIN(s32 id, const char* pPUKValue, const char* pNewValue, s32* pVerifyRetriesLeft,
                   s32* pUnblockRetriesLeft)
{
    pem::log::Trace trace("KVS_UnblockPIN");
    trace.in("id", id);
    trace.in("pPUKValue", secret(pPUKValue));
    trace.in("pNewValue", secret(pNewValue));
    if (const int refused = pem::services::gateOnline(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pVerifyRetriesLeft == nullptr || !present(pPUKValue) || !present(pNewValue) || pUnblockRetriesLeft == nullptr)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    Wiped<AT_PIN_PARA_T> codes;
    if (!putCode(pPUKValue, kCodeLimit, codes.get().pin) || !putCode(pNewValue, kCodeLimit, codes.get().newPin))
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (const int entered = CPIN_Set(codes.get()); entered != PEM_ERROR_SUCCESS) return trace.result(entered);
    return finish(trace, true, pVerifyRetriesLeft, pUnblockRetriesLeft);
}

int KVS_ChangePIN(s32 id, const char* pOldValue, const char* pNewValue, s32* pVerifyRetriesLeft,
                  s32* pUnblockRetriesLeft)
{
    pem::log::Trace trace("KVS_ChangePIN");
    trace.in("id", id);
    trace.in("pOldValue", secret(pOldValue));
    trace.in("pNewValue", secret(pNewValue));
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (!present(pOldValue) || !present(pNewValue) || pVerifyRetriesLeft == nullptr || pUnblockRetriesLeft == nullptr)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    Wiped<AT_PIN_PARA_T> codes;
    if (!putCode(pOldValue, kCodeLimit, codes.get().pin) || !putCode(pNewValue, kCodeLimit, codes.get().newPin))
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (const int changed = CPWD_Set(codes.get()); changed != PEM_ERROR_SUCCESS) return trace.result(changed);
    return finish(trace, false, pVerifyRetriesLeft, pUnblockRetriesLeft);
}

int KVS_SetPINProtection(const char* sFac, s32 bEnable, const char* pValue, s32 iClass, s32* pLockStatus,
                         s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft)
{
    pem::log::Trace trace("KVS_SetPINProtection");
    trace.in("sFac", sFac);
    trace.in("bEnable", bEnable);
    trace.in("pValue", secret(pValue));
    trace.in("iClass", iClass);
    if (const int refused = pem::services::gatePinReady(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (pVerifyRetriesLeft == nullptr || !present(pValue) || pUnblockRetriesLeft == nullptr)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (const int locked = CLCK_Set(sFac, bEnable, pValue, iClass, pLockStatus); locked != PEM_ERROR_SUCCESS)
        return trace.result(locked);
    if (pLockStatus != nullptr) trace.out("pLockStatus", *pLockStatus);
    return finish(trace, false, pVerifyRetriesLeft, pUnblockRetriesLeft);
}

int KVS_SetFacilityLock(const char* strFac, s32 iMode, const char* strPasswd, s32 iClass, s32* iStatus)
{
    pem::log::Trace trace("KVS_SetFacilityLock");
    trace.in("strFac", strFac);
    trace.in("iMode", iMode);
    trace.in("strPasswd", secret(strPasswd));
    trace.in("iClass", iClass);
    if (const int refused = pem::services::gateOpened(); refused != PEM_ERROR_SUCCESS) return trace.result(refused);
    if (const int locked = CLCK_Set(strFac, iMode, strPasswd, iClass, iStatus); locked != PEM_ERROR_SUCCESS)
        return trace.result(failure(locked));
    if (iMode == 2 && iStatus != nullptr) trace.out("iStatus", *iStatus);
    return trace.result(PEM_ERROR_SUCCESS);
}
