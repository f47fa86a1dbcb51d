#ifndef PEM_MULTICLIENT_H
#define PEM_MULTICLIENT_H

/* Multi-client mode of PemVousb: one process runs the server (SerTask_),
 * which owns the modem through the SDK and listens on 127.0.0.1, TCP port
 * 7001 ("PEM_MULTICLIENT_PORT" overrides it); client processes of the same
 * user call the KVM_ functions, which send requests to it and hand back its
 * answers. Results are PEM_ERROR_ codes: 804 before KVM_SdkAttach, 1 when no
 * answer came in time or the server went away, 814 when another client holds
 * what was asked for (the voice service, or the device while others are
 * connected).
 *
 * Text outputs of a (size, text) pair: the size counts characters and the
 * buffer holds size + 1 bytes; the whole text with its terminator when it
 * fits, else result 1 and the buffer untouched. Callbacks run on the
 * client's indication thread; a KVM_ call made inside one is answered. */
#include "pem/PemData.h"
#include "pem/PemGps.h"
#include "pem/PemNetwork.h"
#include "pem/PemPhonebook.h"
#include "pem/PemSimToolkit.h"
#include "pem/PemSms.h"
#include "pem/PemTypes.h"
#include "pem/PemVoice.h"

PEM_BEGIN_C

/* Server. SerTask_Inital: 1 running, 0 when the port is taken or a thread
 * cannot start. SerTask_Close: stops the threads and closes every client
 * connection; 1. The packets given to the Insert/Delete functions are task
 * packets of at most 1024 bytes; the server keeps its own copies. */
PEM_EXPORT int SerTask_Inital(void);
PEM_EXPORT int SerTask_Close(void);
PEM_EXPORT int SerTask_GetStatus(int* pRunning);
PEM_EXPORT int SerTask_InsertReqTask(const void* pPacket);
PEM_EXPORT int SerTask_InsertRespTask(const void* pPacket);
PEM_EXPORT int SerTask_InsertIndicationTask(const void* pPacket);
PEM_EXPORT int SerTask_StopClientTask(u32 sock);
PEM_EXPORT int SerTask_StopAllTask(void);
PEM_EXPORT int SerTask_DeleteReqTask(const void* pPacket);

/* Client life cycle. */
PEM_EXPORT s32 KVM_SdkAttach(void);
PEM_EXPORT s32 KVM_SdkDetach(void);

/* Callbacks: 0, or 804 before KVM_SdkAttach. The toolkit mask selects the
 * events passed on: bit 1 event 16, bit 2 event 18, bit 4 event 19, bit 8
 * event 20. */
PEM_EXPORT s32 KVM_SetUSSDEventCallback(KV_USSDEventCallback pCallback);
PEM_EXPORT s32 KVM_SetCATEventCallback(KV_CATEventCallback pCallback, u32 eventMask);
PEM_EXPORT s32 KVM_SetCallStateCallback(KV_CallStateCallback pCallback);
PEM_EXPORT s32 KVM_SetCallEventCallback(KV_CallEventCallback pCallback);
PEM_EXPORT s32 KVM_SetNewSMSCallback(KV_NewSMSCallback pCallback);
PEM_EXPORT s32 KVM_SetSessionStateCallback(KV_SessionStateCallback pCallback);
PEM_EXPORT s32 KVM_SetGpsDataChangeCallback(KV_GpsDataChangeCallback pCallback);
PEM_EXPORT s32 KVM_SetGpsErrorCallback(KV_GpsErrorCallback pCallback);
PEM_EXPORT s32 KVM_SetGpsEventCallback(KV_GpsEventCallback pCallback);
PEM_EXPORT s32 KVM_SetGpsMeasureCallback(KV_GpsMeasureCallback pCallback);

/* Device. */
PEM_EXPORT s32 KVM_OpenDevice(const char* pDevName);
PEM_EXPORT s32 KVM_CloseDevice(void);
PEM_EXPORT s32 KVM_StartDevice(void);
PEM_EXPORT s32 KVM_GetCurrentDevice(u8 stringSize, char* pDevName);
PEM_EXPORT s32 KVM_GetManufacturer(u8 stringSize, char* pString);
PEM_EXPORT s32 KVM_GetModelID(u8 stringSize, char* pString);
PEM_EXPORT s32 KVM_GetFirmwareRevision(u8 stringSize, char* pString);
PEM_EXPORT s32 KVM_GetVoiceNumber(u8 stringSize, char* pString);
PEM_EXPORT s32 KVM_GetIMSI(u8 stringSize, char* pString);
PEM_EXPORT s32 KVM_GetIMEI(u8 stringSize, char* pString);
PEM_EXPORT s32 KVM_GetHardwareRevision(u8 stringSize, char* pString);
PEM_EXPORT s32 KVM_GetICCID(u8 stringSize, char* pString);
PEM_EXPORT s32 KVM_SetPower(s32 powerMode);
PEM_EXPORT s32 KVM_GetPower(s32* pPowerMode);

/* SIM security. KVM_SetPINProtection's first argument selects the facility;
 * any value means the SIM PIN ("SC"). */
PEM_EXPORT s32 KVM_SetPINProtection(s32 facility, s32 bEnable, const char* pValue, s32* pVerifyRetriesLeft,
                                    s32* pUnblockRetriesLeft);
PEM_EXPORT s32 KVM_VerifyPIN(s32 id, const char* pValue, s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);
PEM_EXPORT s32 KVM_UnblockPIN(s32 id, const char* pPUKValue, const char* pNewValue, s32* pVerifyRetriesLeft,
                              s32* pUnblockRetriesLeft);
PEM_EXPORT s32 KVM_ChangePIN(s32 id, const char* pOldValue, const char* pNewValue, s32* pVerifyRetriesLeft,
                             s32* pUnblockRetriesLeft);
PEM_EXPORT s32 KVM_GetPINStatus(s32 id, s32* pStatus, s32* pVerifyRetriesLeft, s32* pUnblockRetriesLeft);

/* Network. KVM_ScanNetwork: *pCount is the records' capacity on entry (at
 * most 8 come in one answer) and the number written on return. */
PEM_EXPORT s32 KVM_InitNetWorkService(void);
PEM_EXPORT s32 KVM_UninitNetWorkService(void);
PEM_EXPORT s32 KVM_GetSignalStrength(u8* pSignalLevel, u8* pBitErrorRate, s32* pRadioInterface);
PEM_EXPORT s32 KVM_GetRFInfo(s32* pRadioInterface, s32* second, s32* third);
PEM_EXPORT s32 KVM_GetServingNetwork(s32* pRegistrationState, s32* pCSDomain, s32* pPSDomain, s32* pRAN,
                                     s32* pRoaming, u16* pMCC, u16* pMNC, u8 nameSize, char* pName);
PEM_EXPORT s32 KVM_GetHomeNetwork(u16* pMCC, u16* pMNC, u8 nameSize, char* pName);
PEM_EXPORT s32 KVM_GetNetworkPreference(s32* pTechnologyPref);
PEM_EXPORT s32 KVM_SetNetworkPreference(s32 preference);
PEM_EXPORT s32 KVM_ScanNetwork(_KV_RES_COPS_T* pResults, u32* pCount);
PEM_EXPORT s32 KVM_SetNetworkRegistrationMode(s32 mode, const char* pCode, s32 status, s32 accessTechnology);
PEM_EXPORT s32 KVM_SetCregMode(s32 cregType);
PEM_EXPORT s32 KVM_SetDomainAttachMode(s32 mode);

/* Data. */
PEM_EXPORT s32 KVM_InitDataService(u32 connectType);
PEM_EXPORT s32 KVM_UninitDataService(void);
PEM_EXPORT s32 KVM_GetSessionState(u32* pState);
PEM_EXPORT s32 KVM_StartDataSession(u32* pConnectType, u32* pPrimaryDNS, u32* pSecondaryDNS, u32* pPrimaryNBNS,
                                    u32* pSecondaryNBNS, const char* pAPNName, const char* pDialNum,
                                    u32* pIPAddress, u32* pAuthentication, u32* pPDPType, const char* pUsername,
                                    const char* pPassword, u32* pFailureReason);
PEM_EXPORT s32 KVM_StopDataSession(void);
PEM_EXPORT s32 KVM_GetIPAddress(u8 macSize, char* pMacAddress, u32* pIPV4Address, u32* pSubNetMask,
                                u32* pDHCPStatus, u32* pDHCPServer);
PEM_EXPORT s32 KVM_GetConnectionRate(u32* pTXRate, u32* pRXRate);
PEM_EXPORT s32 KVM_GetAutoconnectState(u32* pSetting);
PEM_EXPORT s32 KVM_SetAutoconnectState(u32 setting);
PEM_EXPORT s32 KVM_SetDefaultProfile(u32 profileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS,
                                     u32* pSecondaryDNS, u32* pAuthentication, const char* pName,
                                     const char* pAPNName, const char* pDialNum, const char* pUsername,
                                     const char* pPassword);
PEM_EXPORT s32 KVM_GetDefaultProfile(u32* pProfileType, u32* pPDPType, u32* pIPAddress, u32* pPrimaryDNS,
                                     u32* pSecondaryDNS, u32* pAuthentication, u8 nameSize, char* pName,
                                     u8 apnSize, char* pAPNName, u8 userSize, char* pUsername);
PEM_EXPORT s32 KVM_GetDormancyState(u32* pState);
PEM_EXPORT s32 KVM_GetDataBearerTechnology(u32* pDataBearer);
PEM_EXPORT s32 KVM_GetByteTotals(uint64_t* pTXTotalBytes, uint64_t* pRXTotalBytes);
PEM_EXPORT s32 KVM_GetSessionDuration(uint64_t* pDuration);

/* SMS. *pMessageSize / *pMessageListSize: capacity on entry, the bytes or
 * indexes written on return. */
PEM_EXPORT s32 KVM_InitSmsService(void);
PEM_EXPORT s32 KVM_UninitSmsService(void);
PEM_EXPORT s32 KVM_DeleteSMS(s32 storageType, s32 messageIndex, s32 messageTag);
PEM_EXPORT s32 KVM_GetSMSIndexList(s32 storageType, s32* pMessageListSize, s32* pMessageList);
PEM_EXPORT s32 KVM_GetSMS(s32 storageType, s32 messageIndex, s32* pMessageTag, s32* pMessageFormat,
                          s32* pMessageSize, char* pMessage);
PEM_EXPORT s32 KVM_ModifySMSStatus(s32 storageType, s32* pMessageIndex, s32 messageTag);
PEM_EXPORT s32 KVM_SaveSMS(s32 storageType, s32 messageFormat, s32 messageSize, const char* pMessage,
                           s32* pMessageIndex);
PEM_EXPORT s32 KVM_SendSMS(s32 messageFormat, s32 messageSize, const char* pMessage);
PEM_EXPORT s32 KVM_GetSMSCAddress(u8 addressSize, char* pSMSCAddress, u8 typeSize, char* pSMSCType);
PEM_EXPORT s32 KVM_SetSMSCAddress(const char* pSMSCAddress, const char* pSMSCType);
PEM_EXPORT s32 KVM_SetNewSMSStorageType(s32 storageType);

/* Phonebook (the entry functions do nothing and answer 0). */
PEM_EXPORT s32 KVM_InitPhoneBookService(void);
PEM_EXPORT s32 KVM_UninitPhoneBookService(void);
PEM_EXPORT s32 KVM_GetPhonebookInfo(s32 book, _KV_PB_INFO_T* pInfo);
PEM_EXPORT s32 KVM_GetPhonebookEntry(s32 book, u32 firstIndex, u32 lastIndex, _KV_PB_ENTRY_T* pEntries);
PEM_EXPORT s32 KVM_SetPhonebookEntry(s32 book, _KV_PB_ENTRY_T* pEntry);
PEM_EXPORT s32 KVM_DeletePhonebookEntry(s32 book, s32 index);

/* Voice. */
PEM_EXPORT s32 KVM_InitVoiceService(void);
PEM_EXPORT s32 KVM_UninitVoiceService(void);
PEM_EXPORT s32 KVM_StartCall(const char* pNumber);
PEM_EXPORT s32 KVM_AcceptCall(void);
PEM_EXPORT s32 KVM_Hangup(void);
PEM_EXPORT s32 KVM_GetIncomingNumber(u8 numberSize, char* pNumber);
PEM_EXPORT s32 KVM_SetDevMicphoneStatus(s32 micStatus);
PEM_EXPORT s32 KVM_GetDevMicphoneStatus(s32* pMicStatus);
PEM_EXPORT s32 KVM_SetEarphoneVolume(s32 volume);
PEM_EXPORT s32 KVM_GetEarphoneVolume(s32* pVolume);
PEM_EXPORT s32 KVM_GetCallState(s32* pCallState);
/* *pCount: capacity in entries on entry, the numbers written on return. */
PEM_EXPORT s32 KVM_GetEmergencyCall(u8* pCount, char (*pNumbers)[KV_EMERGENCY_NUMBER_SIZE]);

/* SIM toolkit and USSD. */
PEM_EXPORT s32 KVM_CATGetMainMenu(u32* pSize, void* pMenu);
PEM_EXPORT s32 KVM_CATSendTerminalResponse(s32 eventId, s32 size, void* pRecord);
PEM_EXPORT s32 KVM_CATSendMenuCommand(s32 menuType, s32 menuId);
PEM_EXPORT s32 KVM_CATSendMenuBackCommand(s32 menuId);
PEM_EXPORT s32 KVM_USSDSendResponse(s32 dataLen, const char* pData);
PEM_EXPORT s32 KVM_USSDCancel(void);

/* GPS (the XTRA and injection functions do nothing and answer 0). */
PEM_EXPORT s32 KVM_InitGpsService(void);
PEM_EXPORT s32 KVM_UninitGpsService(void);
PEM_EXPORT s32 KVM_StartGpsSession(s32 locationModeChoice);
PEM_EXPORT s32 KVM_StopGpsSession(void);
PEM_EXPORT s32 KVM_GetGpsSessionMode(s32* pTrackingStatus);
PEM_EXPORT s32 KVM_SetGpsLocationMode(s32 locationMode);
PEM_EXPORT s32 KVM_GetGpsLocationMode(s32* pLocationMode);
PEM_EXPORT s32 KVM_SetGpsFixRate(s32 fixNumbers, s32 timeInterval);
PEM_EXPORT s32 KVM_GetGpsFixRate(s32* pFixNumbers, s32* pTimeInterval);
PEM_EXPORT s32 KVM_SetGpsQOS(s32 accuracy, u8 desiredLevel);
PEM_EXPORT s32 KVM_GetGpsQOS(s32* pAccuracy, u8* pDesiredLevel);
PEM_EXPORT s32 KVM_GetAGpsServer(u8 size, char* pServerAddress);
PEM_EXPORT s32 KVM_SetAGpsServer(const char* pServerAddress);
PEM_EXPORT s32 KVM_GetGpsState(s32* pEnabled);
PEM_EXPORT s32 KVM_SetGpsState(s32 enable);
PEM_EXPORT s32 KVM_SetTimeInjectEventCallback(KV_TimeInjectEventCallback pCallback);
PEM_EXPORT s32 KVM_SetFileInjectEventCallback(KV_FileInjectEventCallback pCallback);
PEM_EXPORT s32 KVM_InitXTRAService(void);
PEM_EXPORT s32 KVM_UninitXTRAService(void);
PEM_EXPORT s32 KVM_ResetGpsData(void);
PEM_EXPORT s32 KVM_ForceXTRADownload(void);
PEM_EXPORT s32 KVM_GetXTRAValidity(u16* pGPSWeek, u16* pGPSWeekOffset, u16* pDuration);
PEM_EXPORT s32 KVM_SetXTRAAutomaticDownload(s32 bEnabled, u16 interval);
PEM_EXPORT s32 KVM_GetXTRAAutomaticDownload(s32* pbEnabled, s32* pInterval);
PEM_EXPORT s32 KVM_GpsInjectTimeReference(uint64_t systemTime, s32 systemDiscontinuities);

PEM_END_C

#endif
