// Exported SIM security: each function hands its arguments to the service
// function of the same operation.
#include "Public/PemVariant.h"
#include "pem/PemDevice.h"
#include "services/Device_Management_Service.h"

// Passes PIN, facility lock and device lock calls to the KVS_ functions and returns their codes.
// The PIN calls also report the verify and unblock retries left through pointers, which lets a
// caller see how many attempts remain. KV_SetPINProtection changes its first parameter with
// PEM_BUILD_MMS, from a facility string to a number.
s32 KV_GetPINStatus(s32 id, s32* pStatus, s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft)
{
    return KVS_GetPINStatus(id, pStatus, pVerifyRetriesLeft, pUnblockRetriesLeft);
}
s32 KV_VerifyPIN(s32 id, const char* pValue, s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft)
{
    return KVS_VerifyPIN(id, pValue, pVerifyRetriesLeft, pUnblockRetriesLeft);
}
// The old value comes before the new one. Both are const char pointers, so a swap would compile
// and could cost a retry.
s32 KV_ChangePIN(s32 id, const char* pOldValue, const char* pNewValue, s32* pVerifyRetriesLeft,
                 s32* pUnblockRetriesLeft)
{
    return KVS_ChangePIN(id, pOldValue, pNewValue, pVerifyRetriesLeft, pUnblockRetriesLeft);
}
s32 KV_UnblockPIN(s32 id, const char* pPUKValue, const char* pNewValue, s32* pVerifyRetriesLeft,
                  s32* pUnblockRetriesLeft)
{
    return KVS_UnblockPIN(id, pPUKValue, pNewValue, pVerifyRetriesLeft, pUnblockRetriesLeft);
}
#if PEM_BUILD_MMS
// The identifier is not used: the MMS build only sets the SIM PIN lock.
s32 KV_SetPINProtection(s32 /*id*/, s32 bEnable, const char* pValue, s32 iClass, s32* pLockStatus,
                        s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft)
{
    // kPinFacility takes the place of the caller's identifier, so every id value leads to the same
    // request.
    return KVS_SetPINProtection(pem::variant::kPinFacility, bEnable, pValue, iClass, pLockStatus,
                                pVerifyRetriesLeft, pUnblockRetriesLeft);
}
#else
s32 KV_SetPINProtection(const char* sFac, s32 bEnable, const char* pValue, s32 iClass, s32* pLockStatus,
                        s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft)
{
    return KVS_SetPINProtection(sFac, bEnable, pValue, iClass, pLockStatus, pVerifyRetriesLeft, pUnblockRetriesLeft);
}
#endif
// Takes the facility as text in both builds and has a single status output, with no retry
// counters.
s32 KV_SetFacilityLock(const char* strFac, s32 iMode, const char* strPasswd, s32 iClass, s32* iStatus)
{
    return KVS_SetFacilityLock(strFac, iMode, strPasswd, iClass, iStatus);
}
s32 KV_GetZVPINState(s32* pin_status, s32* sim_status) { return KVS_GetZVPINState(pin_status, sim_status); }
s32 KV_SetZVPINState(s32 bEnable) { return KVS_SetZVPINState(bEnable); }
// There is no size argument, so the caller has to provide a buffer large enough for the whole code
// that the service writes.
s32 KV_GetZPSWDCode(char* pValue) { return KVS_GetZPSWDCode(pValue); }
s32 KV_SetZPSWDCode(const char* pValue) { return KVS_SetZPSWDCode(pValue); }
s32 KV_GetLockLefttimes(s32* pLefttimes) { return KVS_GetLockLefttimes(pLefttimes); }
s32 KV_SetLockCode(const char* strcode) { return KVS_SetLockCode(strcode); }
s32 KV_GetLockStatus(s32* pstatus, s32* pitems) { return KVS_GetLockStatus(pstatus, pitems); }
s32 KV_GetHardLockStatus(s32* pHardAuth, s32* pImsiAuth) { return KVS_GetHardLockStatus(pHardAuth, pImsiAuth); }
