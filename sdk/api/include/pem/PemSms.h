#ifndef PEM_SMS_H
#define PEM_SMS_H

/* The SMS functions of the SDK: initialisation in PDU mode, stores and
   their usage, the service centre, new-message indications, sending and
   writing PDUs, reading, listing and deleting, the CDMA text messages and
   the new-message notifications. Messages travel as PDU hex text; the codec
   functions (pem/PemCodec.h) build and decode them. Callbacks run on the
   SDK's unsolicited-result thread. */
#include <wchar.h>

#include "pem/PemCdmaSms.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define KV_SMS_MEM_NAME_SIZE 12

/* The three stores of AT+CPMS: mem1 is read and deleted from, mem2 is
   written and sent from, mem3 receives new messages. */
typedef struct _KV_SMS_STOREBILITY_T {
    char mem1[KV_SMS_MEM_NAME_SIZE];
    s32 used1;
    s32 total1;
    char mem2[KV_SMS_MEM_NAME_SIZE];
    s32 used2;
    s32 total2;
    char mem3[KV_SMS_MEM_NAME_SIZE];
    s32 used3;
    s32 total3;
} _KV_SMS_STOREBILITY_T;

/* The five parameters of AT+CNMI, in command order. */
typedef struct _KV_NEW_SMS_INDICATION_T {
    s32 mode;
    s32 mt;
    s32 bm;
    s32 ds;
    s32 bfr;
} _KV_NEW_SMS_INDICATION_T;

/* Stores as the SMS functions name them (KvSmsLocation); any other value
   means the SIM. */
enum { KV_SMS_LOCATION_SIM = 0, KV_SMS_LOCATION_DEVICE = 1, KV_SMS_LOCATION_REPORTS = 2 };

/* Output buffers of the read functions, terminator included. */
#define KV_SMS_READ_PDU_SIZE 504   /* KV_GetSMS, KV_GetCdmaPduSMS: at most 503 characters */
#define KV_SMS_STATUS_TEXT_SIZE 15 /* KV_GetCdmaPduSMS: the status text */
#define KV_SMS_SERIAL_TEXT_SIZE 9  /* KV_GetCdmaPduSMS: the serial number */

/* storageType 0 SIM, 1 device, 2 other; SmsType 0 message, 1 status report. */
typedef void (*KV_NewSMSCallback)(u32 storageType, u32 SmsType, u32 index);
/* A PDU the modem does not store (status report, class 0, cell broadcast). */
typedef void (*KV_SmsPduCallback)(s32 iLength, char* pdu);
typedef void (*KV_CdmaNewSmsCallback)(char* strCallerID, char* strYear, char* strMonth, char* strDay,
                                      char* strHour, char* strMinute, char* strSecond, s32 dLang, s32 dFormat,
                                      s32 dLength, s32 dPrt, s32 dPrv, s32 dType, s32 dTag, char* strMsg);
typedef void (*KV_CdmaSmsFullCallback)(char* storageStr);
typedef void (*KV_CdmaSendSmsCallback)(s32 value);

/* Service ------------------------------------------------------------------ */

/* AT+CPMS? until it answers (at most [SMS_FEATURE] TIMER_CPMS.MAXNUM + 1
   times, a second apart), then AT+CMGF=0. 0; 3, 7, 8 device states; 601
   already initialised; 801 the store never answered; 1 PDU mode refused. */
PEM_EXPORT s32 KV_InitSmsService(void);
PEM_EXPORT s32 KV_UninitSmsService(void);

/* Stores and settings --------------------------------------------------------- */

/* All three memories of AT+CPMS to "SM" (0) or "ME" (1); 13 for another value. */
PEM_EXPORT s32 KV_SetNewSMSStorageType(s32 storageType);
/* Where new messages go: set 0 SIM, any other device; get 1 SIM, 2 device. */
PEM_EXPORT s32 KV_SetStorageForNewSms(s32 iLocation);
PEM_EXPORT s32 KV_GetStorageForNewSms(s32* piLocation);
/* Selects the store, then its usage. */
PEM_EXPORT s32 KV_GetSmsStorebility(s32 storageType, _KV_SMS_STOREBILITY_T* pSmsStorebility);
/* Address '+' and digits (at most 19), type digits (at most 11, empty: none). */
PEM_EXPORT s32 KV_SetSMSCAddress(char* pSMSCAddress, char* pSMSCType);
/* Sizes count characters without the terminator; a text that does not fit
   leaves its buffer untouched (the result is still 0). */
PEM_EXPORT s32 KV_GetSMSCAddress(u8 addressSize, char* pSMSCAddress, u8 typeSize, char* pSMSCType);
PEM_EXPORT s32 KV_SetNewSmsIndication(_KV_NEW_SMS_INDICATION_T* pNewSmsIndication);
PEM_EXPORT s32 KV_SetSmsServiceMode(s32 iSmsServiceMode);
PEM_EXPORT s32 KV_GetSmsServiceMode(s32* piSmsServiceMode);
/* 0 UCS-2, any other value IRA; needs an open device only. */
PEM_EXPORT s32 KV_SetCharactorSetType(s32 type);

/* Sending and writing ---------------------------------------------------------- */

/* AT+CMGS=<messageSize> and the PDU (hex digits, even length, at most 503).
   0 accepted by the network; 1 refused or no final result within 120 s. */
PEM_EXPORT s32 KV_SendSMS(s32 messageFormat, s32 messageSize, char* pMessage);
/* Writes the PDU into the SIM store (storageType 0 only) with status
   messageTag; the new index through pMessageIndex. 34 the store is full. */
PEM_EXPORT s32 KV_SaveSMS(s32 storageType, s32 messageFormat, s32 messageTag, s32 messageSize, char* pMessage,
                          s32* pMessageIndex);
/* Rewrites a SIM message with a new status; its new index through pMessageIndex. */
PEM_EXPORT s32 KV_ModifySMSStatus(s32 storageType, s32* pMessageIndex, s32 messageTag);
/* AT+ZTAG=<index>,<tag>. */
PEM_EXPORT s32 KV_SetSimSmsState(s32 index, s32 tag);

/* Reading, listing, deleting ----------------------------------------------------- */

/* pMessage: KV_SMS_READ_PDU_SIZE bytes; *pMessageFormat is 6. */
PEM_EXPORT s32 KV_GetSMS(s32 storageType, s32 messageIndex, s32* pMessageTag, s32* pMessageFormat, s32* pMessageSize,
                         char* pMessage);
/* *pMessageListSize: the list's capacity on entry, the indexes written on return. */
PEM_EXPORT s32 KV_GetSMSIndexList(s32 storageType, s32* pMessageListSize, s32* pMessageList);
/* MessageTag 0 the message at the index, 1 read, 2 read and sent, 3 read,
   sent and unsent, 4 all; 13 for another value. */
PEM_EXPORT s32 KV_DeleteSMS(s32 storageType, s32 MessageIndex, s32 MessageTag);

/* Notifications (need an attached SDK; NULL silences) ---------------------------- */

PEM_EXPORT s32 KV_SetNewSMSCallback(KV_NewSMSCallback pCallback);
PEM_EXPORT s32 KV_SetNewSmsReportCallback(KV_SmsPduCallback pCallback);
PEM_EXPORT s32 KV_SetNewClass0SmsCallback(KV_SmsPduCallback pCallback);
PEM_EXPORT s32 KV_SetCellBroadcastCallback(KV_SmsPduCallback pCallback);

/* CDMA ----------------------------------------------------------------------------- */

/* Single-byte text (at most 160) when every character is below 127, else
   UCS-2 (at most 70 characters). The outcome arrives by the send callbacks. */
PEM_EXPORT s32 KV_SendCdmaSMS(char* pStrDa, s32 dToda, wchar_t* pStrText, s32 fourth);
PEM_EXPORT s32 KV_SendCdmaPduSMS(s32 messageSize, char* pMessage);
PEM_EXPORT s32 KV_SaveCdmaSMS(s32 storageType, s32 messageSize, char* strOaDa, s32 dTooaToda, s32 dStat, s32 dPtr,
                              s32 dType, s32 dFormat, s32 dLang, char* strYear, char* strMonth, char* strDay,
                              char* strHour, char* strMinute, char* strSecond, wchar_t* strText, s32* pMessageIndex);
PEM_EXPORT s32 KV_GetCdmaSMS(s32 dStorageType, s32 dMessageIndex, s32 dMode, _KV_CDMA_SMS_ITEM_T* pSmsItem);
/* pMessageTag KV_SMS_STATUS_TEXT_SIZE, pMessage KV_SMS_READ_PDU_SIZE and
   pSerialNum KV_SMS_SERIAL_TEXT_SIZE bytes. */
PEM_EXPORT s32 KV_GetCdmaPduSMS(s32 storageType, s32 messageIndex, char* pMessageTag, s32* pMessageSize,
                                char* pMessage, char* pSerialNum);

#ifdef __cplusplus
static_assert(sizeof(_KV_SMS_STOREBILITY_T) == 60, "_KV_SMS_STOREBILITY_T layout");
static_assert(sizeof(_KV_NEW_SMS_INDICATION_T) == 20, "_KV_NEW_SMS_INDICATION_T layout");
#endif

PEM_END_C

#endif
