// Exported messaging family: each function hands its arguments to the
// service function of the same operation.
#include "pem/PemSms.h"
#include "services/Sms_Service.h"

// Passes message sending, storage, reading and service settings to the KVS_ functions and returns
// their codes. The CDMA calls stand beside the general ones with argument lists of their own, and
// incoming messages, reports and broadcasts are delivered through registered callbacks. Stored
// messages are addressed by storage type and index, so an index means nothing without the storage
// it belongs to.
s32 KV_InitSmsService(void) { return KVS_InitSmsService(); }
s32 KV_UninitSmsService(void) { return KVS_UninitSmsService(); }
s32 KV_SetNewSMSStorageType(s32 storageType) { return KVS_SetNewSMSStorageType(storageType); }
s32 KV_SetStorageForNewSms(s32 iLocation) { return KVS_SetStorageForNewSms(iLocation); }
s32 KV_GetStorageForNewSms(s32* piLocation) { return KVS_GetStorageForNewSms(piLocation); }
s32 KV_GetSmsStorebility(s32 storageType, _KV_SMS_STOREBILITY_T* pSmsStorebility)
{
    return KVS_GetSmsStorebility(storageType, pSmsStorebility);
}
// Both parameters are non-const, so a string literal cannot be passed directly in standard C++;
// use a writable array.
s32 KV_SetSMSCAddress(char* pSMSCAddress, char* pSMSCType) { return KVS_SetSMSCAddress(pSMSCAddress, pSMSCType); }
s32 KV_GetSMSCAddress(u8 addressSize, char* pSMSCAddress, u8 typeSize, char* pSMSCType)
{
    return KVS_GetSMSCAddress(addressSize, pSMSCAddress, typeSize, pSMSCType);
}
s32 KV_SetNewSmsIndication(_KV_NEW_SMS_INDICATION_T* pNewSmsIndication)
{
    return KVS_SetNewSmsIndication(pNewSmsIndication);
}
s32 KV_SetSmsServiceMode(s32 iSmsServiceMode) { return KVS_SetSmsServiceMode(iSmsServiceMode); }
s32 KV_GetSmsServiceMode(s32* piSmsServiceMode) { return KVS_GetSmsServiceMode(piSmsServiceMode); }
s32 KV_SetCharactorSetType(s32 type) { return KVS_SetCharactorSetType(type); }
// The size travels separately from the text, and no length is worked out from the content here.
s32 KV_SendSMS(s32 messageFormat, s32 messageSize, char* pMessage)
{
    return KVS_SendSMS(messageFormat, messageSize, pMessage);
}
s32 KV_SaveSMS(s32 storageType, s32 messageFormat, s32 messageTag, s32 messageSize, char* pMessage,
               s32* pMessageIndex)
{
    return KVS_SaveSMS(storageType, messageFormat, messageTag, messageSize, pMessage, pMessageIndex);
}
// The index is passed by pointer here, while KV_SetSimSmsState takes it by value.
s32 KV_ModifySMSStatus(s32 storageType, s32* pMessageIndex, s32 messageTag)
{
    return KVS_ModifySMSStatus(storageType, pMessageIndex, messageTag);
}
s32 KV_SetSimSmsState(s32 index, s32 tag) { return KVS_SetSimSmsState(index, tag); }
// The text buffer has no separate capacity argument; pMessageSize is the only size that goes with
// it.
s32 KV_GetSMS(s32 storageType, s32 messageIndex, s32* pMessageTag, s32* pMessageFormat, s32* pMessageSize,
              char* pMessage)
{
    return KVS_GetSMS(storageType, messageIndex, pMessageTag, pMessageFormat, pMessageSize, pMessage);
}
s32 KV_GetSMSIndexList(s32 storageType, s32* pMessageListSize, s32* pMessageList)
{
    return KVS_GetSMSIndexList(storageType, pMessageListSize, pMessageList);
}
s32 KV_DeleteSMS(s32 storageType, s32 MessageIndex, s32 MessageTag)
{
    return KVS_DeleteSMS(storageType, MessageIndex, MessageTag);
}
s32 KV_SetNewSMSCallback(KV_NewSMSCallback pCallback) { return KVS_SetNewSMSCallback(pCallback); }
// The report, class 0 and broadcast setters share one callback type but register separately. A
// function given to all three gets no hint from its type about which source called it.
s32 KV_SetNewSmsReportCallback(KV_SmsPduCallback pCallback) { return KVS_SetNewSmsReportCallback(pCallback); }
s32 KV_SetNewClass0SmsCallback(KV_SmsPduCallback pCallback) { return KVS_SetNewClass0SmsCallback(pCallback); }
s32 KV_SetCellBroadcastCallback(KV_SmsPduCallback pCallback) { return KVS_SetCellBroadcastCallback(pCallback); }
// The text is wchar_t and comes without a length, whereas KV_SendCdmaPduSMS takes a char buffer
// with its size in front.
s32 KV_SendCdmaSMS(char* pStrDa, s32 dToda, wchar_t* pStrText, s32 fourth)
{
    return KVS_SendCdmaSMS(pStrDa, dToda, pStrText, fourth);
}
s32 KV_SendCdmaPduSMS(s32 messageSize, char* pMessage) { return KVS_SendCdmaPduSMS(messageSize, pMessage); }
// Six s32 values from dTooaToda to dLang and six char pointers from year to second sit side by
// side. The compiler cannot detect a swap inside either group, so keep the order when editing.
s32 KV_SaveCdmaSMS(s32 storageType, s32 messageSize, char* strOaDa, s32 dTooaToda, s32 dStat, s32 dPtr, s32 dType,
                   s32 dFormat, s32 dLang, char* strYear, char* strMonth, char* strDay, char* strHour,
                   char* strMinute, char* strSecond, wchar_t* strText, s32* pMessageIndex)
{
    return KVS_SaveCdmaSMS(storageType, messageSize, strOaDa, dTooaToda, dStat, dPtr, dType, dFormat, dLang, strYear,
                           strMonth, strDay, strHour, strMinute, strSecond, strText, pMessageIndex);
}
s32 KV_GetCdmaSMS(s32 dStorageType, s32 dMessageIndex, s32 dMode, _KV_CDMA_SMS_ITEM_T* pSmsItem)
{
    return KVS_GetCdmaSMS(dStorageType, dMessageIndex, dMode, pSmsItem);
}
// The tag comes back through a char pointer here, not the s32 pointer that KV_GetSMS uses, so the
// same variable cannot serve both calls.
s32 KV_GetCdmaPduSMS(s32 storageType, s32 messageIndex, char* pMessageTag, s32* pMessageSize, char* pMessage,
                     char* pSerialNum)
{
    return KVS_GetCdmaPduSMS(storageType, messageIndex, pMessageTag, pMessageSize, pMessage, pSerialNum);
}
