#ifndef PEM_DEVICE_H
#define PEM_DEVICE_H

/* The device families of the exported SDK interface: SDK and device life
 * cycle, device identity, power and modes, SIM security. Exported by
 * PemSdk.so and PemVousb.so.
 *
 * Every function returns 0 (PEM_ERROR_SUCCESS) or a PEM_ERROR_ code of
 * pem/PemErrors.h, except KV_GetDeviceCapabilities.
 *
 * Text outputs take (size, buffer): the size counts characters without the
 * terminator and the buffer holds size + 1 bytes. A text that does not fit
 * is not copied. */
#include "pem/PemErrors.h"
#include "pem/PemSimAccess.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

/* The SIM's PIN state as KV_GetPINStatus reports it. */
enum KvPinState {
    KV_PIN_STATE_UNKNOWN = 0,
    KV_PIN_STATE_ENABLED_VERIFIED = 1, /* SIM ready, PIN lock on, PIN entered */
    KV_PIN_STATE_DISABLED = 2,         /* SIM ready, PIN lock off */
    KV_PIN_STATE_NOT_INSERTED = 3,
    KV_PIN_STATE_PIN_REQUIRED = 4,
    KV_PIN_STATE_PUK_REQUIRED = 5,
    KV_PIN_STATE_SIM_FAILURE = 6,
    KV_PIN_STATE_SIM_BUSY = 7,
    KV_PIN_STATE_NET_PIN_REQUIRED = 10 /* network personalisation ("PH-NET PIN") */
};

/* Room for the PIN kept in the modem (KV_GetZPSWDCode) and for the network
 * unlock code (KV_SetLockCode), terminator included. */
#define KV_ZPSWD_CODE_SIZE 255
#define KV_UNLOCK_CODE_SIZE 255

/* SDK and device life cycle --------------------------------------------- */

/* Single-instance test. *pbAlreadyRun: 1 another process holds the SDK's
 * instance lock, 0 this process holds it now (result 0); 1 and result 2 when
 * this process is already attached. 2 (result 0) when the lock file, or the
 * AT channel's lock file, cannot be created or locked (no right to the run
 * folder): KV_GetRunLockFailure tells the path and the reason. */
PEM_EXPORT s32 KV_IsAlreadyRun(u8* pbAlreadyRun);
/* Why the last KV_IsAlreadyRun gave 2: "cannot create the lock file: <path>:
 * <reason>" ("cannot open ..." when the file is there, or "cannot lock ...");
 * empty after 0 or 1. 13 for NULL, 1 when the text does not fit. */
PEM_EXPORT s32 KV_GetRunLockFailure(u32 stringSize, char* pText);
PEM_EXPORT s32 KV_CloseRun(void);
PEM_EXPORT s32 KV_SdkAttach(void);
PEM_EXPORT s32 KV_SdkDetach(void);
/* pDevName: an AT port name as KV_GetDeviceName gives it ("/dev/atttyUSB0"). */
PEM_EXPORT s32 KV_OpenDevice(const char* pDevName);
PEM_EXPORT s32 KV_CloseDevice(void);
/* Radio on and SIM state: 0, or PEM_ERROR_SIM_NOT_INSERTED,
 * PEM_ERROR_SIM_PIN_REQUIRED, PEM_ERROR_SIM_PUK_REQUIRED, PEM_ERROR_SIM_FAILURE,
 * PEM_ERROR_SIM_UNKNOWN, or the failure of a step. */
PEM_EXPORT s32 KV_StartDevice(void);
PEM_EXPORT s32 KV_GetCurrentDevice(u8 stringSize, char* pDevName);
PEM_EXPORT s32 KV_SetLogPath(const char* pLogPath);
/* Returns 1 in every state. */
PEM_EXPORT s32 KV_GetDeviceCapabilities(void);

/* Device identity, power and modes -------------------------------------- */

PEM_EXPORT s32 KV_GetManufacturer(u8 stringSize, char* pString);
PEM_EXPORT s32 KV_GetModelID(u8 stringSize, char* pString);
PEM_EXPORT s32 KV_GetFirmwareRevision(u8 stringSize, char* pString);
PEM_EXPORT s32 KV_GetHardwareRevision(u8 stringSize, char* pString);
PEM_EXPORT s32 KV_GetIMEI(u8 imeiSize, char* pIMEIString);
PEM_EXPORT s32 KV_GetIMSI(u8 stringSize, char* pString);
PEM_EXPORT s32 KV_GetVoiceNumber(u8 voiceNumberSize, char* pVoiceNumber);
PEM_EXPORT s32 KV_GetSerialNumber(u8 iSize, char* pSerialNumber);
/* The ICCID as the SIM stores it: 20 hexadecimal characters, digits of each
 * byte swapped. PEM_ERROR_STRING_SIZE_TOO_SMALL when it does not fit. */
PEM_EXPORT s32 KV_GetICCID(u8 stringSize, char* pString);
/* A restricted SIM access (AT+CRSM) request, passed by value; the answer goes
 * to *request.pResult, whose response text has room for 2 * p3 characters. */
PEM_EXPORT s32 KV_GetSPNInfo(_AT_CRSM_PARA_T request);
PEM_EXPORT s32 KV_GetOperationMode(s32* pOperMode);
PEM_EXPORT s32 KV_SetOperationMode(s32 operMode);
PEM_EXPORT s32 KV_GetPower(s32* pPowerMode);
PEM_EXPORT s32 KV_SetPower(s32 powerMode);
PEM_EXPORT s32 KV_GetSMSPPDownloadMode(s32* pMode);
PEM_EXPORT s32 KV_SetSMSPPDownloadMode(s32 iMode);
PEM_EXPORT s32 KV_SetZRSDL(void);

/* SIM security: PIN, PUK and lock codes --------------------------------- */

/* *pStatus: a KvPinState. The counters are the PIN and PUK attempts left, -1 where
   the modem cannot tell them. */
PEM_EXPORT s32 KV_GetPINStatus(s32 id, s32* pStatus, s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);
/* PIN of 1 to 10 characters. */
PEM_EXPORT s32 KV_VerifyPIN(s32 id, const char* pValue, s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);
/* Codes of 1 to 9 characters. */
PEM_EXPORT s32 KV_ChangePIN(s32 id, const char* pOldValue, const char* pNewValue, s32* pVerifyRetriesLeft,
                            s32* pUnblockRetriesLeft);
PEM_EXPORT s32 KV_UnblockPIN(s32 id, const char* pPUKValue, const char* pNewValue, s32* pVerifyRetriesLeft,
                             s32* pUnblockRetriesLeft);
/* bEnable is the +CLCK mode: 0 off, 1 on, 2 query (*pLockStatus written). */
#if PEM_BUILD_MMS
/* The MMS build always sets the SIM PIN lock ("SC"); id is not used. */
PEM_EXPORT s32 KV_SetPINProtection(s32 id, s32 bEnable, const char* pValue, s32 iClass, s32* pLockStatus,
                                   s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);
#else
PEM_EXPORT s32 KV_SetPINProtection(const char* sFac, s32 bEnable, const char* pValue, s32 iClass, s32* pLockStatus,
                                   s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);
#endif
PEM_EXPORT s32 KV_SetFacilityLock(const char* strFac, s32 iMode, const char* strPasswd, s32 iClass, s32* iStatus);
PEM_EXPORT s32 KV_GetZVPINState(s32* pin_status, s32* sim_status);
PEM_EXPORT s32 KV_SetZVPINState(s32 bEnable);
/* pValue: KV_ZPSWD_CODE_SIZE bytes; receives the kept PIN, terminated. */
PEM_EXPORT s32 KV_GetZPSWDCode(char* pValue);
PEM_EXPORT s32 KV_SetZPSWDCode(const char* pValue);
PEM_EXPORT s32 KV_GetLockLefttimes(s32* pLefttimes);
/* strcode: the network unlock code, terminated within KV_UNLOCK_CODE_SIZE bytes. */
PEM_EXPORT s32 KV_SetLockCode(const char* strcode);
PEM_EXPORT s32 KV_GetLockStatus(s32* pstatus, s32* pitems);
PEM_EXPORT s32 KV_GetHardLockStatus(s32* pHardAuth, s32* pImsiAuth);

PEM_END_C

#endif
