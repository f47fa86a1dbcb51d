#pragma once
// The SMS service: initialisation in PDU mode, stores and settings, sending
// and writing PDUs (and CDMA texts), reading, listing and deleting, and the
// relays of the new-message notices to the application's callbacks.
//
// Every entry point but the life cycle, the callback setters (an attached
// SDK) and KVS_SetCharactorSetType (an open device) asks KVS_CheckSmsInit
// first (33 not initialised, 9 SIM not ready). The service keeps no copy of
// messages or settings: every call selects its store and asks the modem.
#include <wchar.h>

#include "pem/PemSms.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

// KvSmsStorage: the memories AT+CPMS knows.
enum KvSmsStorage { KV_SMS_STORAGE_BM = 0, KV_SMS_STORAGE_ME = 1, KV_SMS_STORAGE_MT = 2, KV_SMS_STORAGE_SM = 3, KV_SMS_STORAGE_SR = 4 };

int KVS_InitSmsService(void);
int KVS_UninitSmsService(void);

int KVS_SetNewSMSStorageType(s32 storageType);
int KVS_SetStorageForNewSms(s32 iLocation);
int KVS_GetStorageForNewSms(s32* piLocation);
int KVS_GetSmsStorebility(s32 storageType, _KV_SMS_STOREBILITY_T* pSmsStorebility);
int KVS_SetSMSCAddress(const char* pSMSCAddress, const char* pSMSCType);
int KVS_GetSMSCAddress(u8 addressSize, char* pSMSCAddress, u8 typeSize, char* pSMSCType);
int KVS_SetNewSmsIndication(const _KV_NEW_SMS_INDICATION_T* pNewSmsIndication);
int KVS_SetSmsServiceMode(s32 iSmsServiceMode);
int KVS_GetSmsServiceMode(s32* piSmsServiceMode);
int KVS_SetCharactorSetType(s32 type);

int KVS_SendSMS(s32 messageFormat, s32 messageSize, const char* pMessage);
int KVS_SendCdmaPduSMS(s32 messageSize, const char* pMessage);
int KVS_SendCdmaSMS(const char* pStrDa, s32 dToda, const wchar_t* pStrText, s32 fourth);
int KVS_SaveSMS(s32 storageType, s32 messageFormat, s32 messageTag, s32 messageSize, const char* pMessage,
                s32* pMessageIndex);
int KVS_SaveCdmaSMS(s32 storageType, s32 messageSize, const char* strOaDa, s32 dTooaToda, s32 dStat, s32 dPtr,
                    s32 dType, s32 dFormat, s32 dLang, const char* strYear, const char* strMonth, const char* strDay,
                    const char* strHour, const char* strMinute, const char* strSecond, const wchar_t* strText,
                    s32* pMessageIndex);
int KVS_ModifySMSStatus(s32 storageType, s32* pMessageIndex, s32 messageTag);
int KVS_SetSimSmsState(s32 index, s32 tag);

int KVS_GetSMS(s32 storageType, s32 messageIndex, s32* pMessageTag, s32* pMessageFormat, s32* pMessageSize,
               char* pMessage);
int KVS_GetSMSIndexList(s32 storageType, s32* pMessageListSize, s32* pMessageList);
int KVS_DeleteSMS(s32 storageType, s32 MessageIndex, s32 MessageTag);
int KVS_GetCdmaSMS(s32 dStorageType, s32 dMessageIndex, s32 dMode, _KV_CDMA_SMS_ITEM_T* pSmsItem);
int KVS_GetCdmaPduSMS(s32 storageType, s32 messageIndex, char* pMessageTag, s32* pMessageSize, char* pMessage,
                      char* pSerialNum);

int KVS_SetNewSMSCallback(KV_NewSMSCallback pCallback);
int KVS_SetNewSmsReportCallback(KV_SmsPduCallback pCallback);
int KVS_SetNewClass0SmsCallback(KV_SmsPduCallback pCallback);
int KVS_SetCellBroadcastCallback(KV_SmsPduCallback pCallback);
int KVS_SetCdmaNewSMSCallback(KV_CdmaNewSmsCallback pCallback);
int KVS_SetCdmaNewSMSReportCallback(KV_CdmaNewSmsCallback pCallback);
int KVS_SetCdmaSMSFullCallback(KV_CdmaSmsFullCallback pCallback);
int KVS_SetSendSmsSuccessfullyCallback(KV_CdmaSendSmsCallback pCallback);
int KVS_SetSendSmsFailedCallback(KV_CdmaSendSmsCallback pCallback);

// Bits 15-8 then 7-0 of each of the first count characters into bytes; the
// number of bytes written, -1 for NULL or a negative count.
int _EncodeUcs2(const wchar_t* text, u8* bytes, s32 count);

// Selects a store for reading, deleting and writing (mem1 and mem2): "ME",
// "SM" or "SR"; 1 for another storage or a failure.
int _SetStorageForCurrentOperation(s32 storage);
// Selects a store for everything, new messages included: "ME" or "SM".
int _SetStorageForNewSMS(s32 storage);

PEM_END_C

#ifdef __cplusplus
#include <string_view>

#include "at/transport/ChannelHold.h"

namespace pem::services::sms {

// KvSmsLocation to KvSmsStorage: 0 SM, 1 ME, 2 SR, another value SM.
s32 storageOfLocation(s32 location);
// The memory name of a storage; outside 0-3 "SR".
const char* storageName(s32 storage);
// A memory name to its storage, in any case; anything unknown SR.
s32 storageOfName(std::string_view name);
// ME gives the device location 1, every other storage 0.
s32 locationOfStorage(s32 storage);

// Selects the store of a KvSmsLocation for the operation; 0 or 1.
int selectLocation(s32 location);

// How long a store choice waits for the AT channel, in transport seconds: as
// long as its two commands (the choice and the action) waited before.
inline constexpr u32 kStoreWaitSeconds = 10;

// The store of a KvSmsLocation chosen for the commands that follow, with the
// AT channel held until the choice goes: no other caller (thread, process or
// client of the multi-client server) can choose another store in between, so
// a read, delete or status change acts on the store it was meant for.
class StoreChoice {
public:
    explicit StoreChoice(s32 location);
    StoreChoice(const StoreChoice&) = delete;
    StoreChoice& operator=(const StoreChoice&) = delete;
    // The channel is held and the store selected.
    bool chosen() const { return chosen_; }

private:
    pem::at::ChannelHold hold_;
    bool chosen_ = false;
};

} // namespace pem::services::sms
#endif
