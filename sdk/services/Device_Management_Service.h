#pragma once
// The device management service: identity texts, power and modes (the
// identity half) and the SIM's PIN, PUK and lock codes (the security half).
// Results are PEM_ERROR_ codes; every entry point asks the state ladder first
// (7 no device, 8 not online, 9 SIM not ready).
#include "pem/PemSimAccess.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// Identity, power and modes ------------------------------------------------
// Text getters: the size counts characters, the buffer holds size + 1 bytes;
// 1 when the text does not fit (buffer untouched).
int KVS_GetManufacturer(u8 stringSize, char* pString);
int KVS_GetModelID(u8 stringSize, char* pString);
int KVS_GetFirmwareRevision(u8 stringSize, char* pString);
int KVS_GetHardwareRevision(u8 stringSize, char* pString);
int KVS_GetIMEI(u8 imeiSize, char* pIMEIString);
int KVS_GetSerialNumber(u8 iSize, char* pSerialNumber);
int KVS_GetIMSI(u8 stringSize, char* pString);
int KVS_GetVoiceNumber(u8 voiceNumberSize, char* pVoiceNumber);
// 18 when the ICCID does not fit.
int KVS_GetICCID(u8 stringSize, char* pString);
int KVS_GetSPNInfo(_AT_CRSM_PARA_T request);
int KVS_GetPower(s32* pPowerMode);
int KVS_SetPower(s32 powerMode);
int KVS_GetOperationMode(s32* pOperMode);
int KVS_SetOperationMode(s32 operMode);
int KVS_GetSMSPPDownloadMode(s32* pMode);
int KVS_SetSMSPPDownloadMode(s32 iMode);
int KVS_SetZRSDL(void);

// SIM security -------------------------------------------------------------
int KVS_GetPINStatus(s32 id, s32* pStatus, s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);
int KVS_VerifyPIN(s32 id, const char* pValue, s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);
int KVS_ChangePIN(s32 id, const char* pOldValue, const char* pNewValue, s32* pVerifyRetriesLeft,
                  s32* pUnblockRetriesLeft);
int KVS_UnblockPIN(s32 id, const char* pPUKValue, const char* pNewValue, s32* pVerifyRetriesLeft,
                   s32* pUnblockRetriesLeft);
int KVS_SetPINProtection(const char* sFac, s32 bEnable, const char* pValue, s32 iClass, s32* pLockStatus,
                         s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);
int KVS_SetFacilityLock(const char* strFac, s32 iMode, const char* strPasswd, s32 iClass, s32* iStatus);
int KVS_GetZVPINState(s32* pin_status, s32* sim_status);
int KVS_SetZVPINState(s32 bEnable);
int KVS_GetZPSWDCode(char* pValue);
int KVS_SetZPSWDCode(const char* pValue);
int KVS_GetLockLefttimes(s32* pLefttimes);
int KVS_SetLockCode(const char* strcode);
int KVS_GetLockStatus(s32* pstatus, s32* pitems);
int KVS_GetHardLockStatus(s32* pHardAuth, s32* pImsiAuth);

// The KvPinState for a +CPIN read outcome (its result, the state code of
// the answer text, the PIN lock status).
int _TranslatePinStateFromSettingToRax(int stateCode, int cpinResult, int lockStatus);

PEM_END_C
