#ifndef PEM_CODEC_H
#define PEM_CODEC_H

/* The codec functions: SMS PDUs in both directions, long-message parts, SIM
 * phonebook names, SIM toolkit text, USSD answers and SPN texts. They need no
 * device and may be called from any thread. Every output buffer belongs to the
 * caller; texts are always terminated. */
#include <stddef.h>
#include <wchar.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C

enum {
    KV_SMS_NUMBER_SIZE = 68,      /* originator and service-centre buffers (32 characters used) */
    KV_SMS_TEXT_SIZE = 161,       /* text of one message part, terminator included */
    KV_SMS_PDU_SIZE = 500,        /* one PDU row of KV_EncodeSmsPdu */
    KV_SMS_MAX_TEXT = 3523,       /* longest text KV_EncodeSmsPdu accepts */
    KV_SMS_MAX_PARTS = 23,        /* most parts one encoding produces */
    KV_SMS_LONG_TEXT_SIZE = 7360, /* joined text of KV_GetDecodeLongSms, terminator included */
    KV_SPN_TEXT_SIZE = 513        /* KV_ParseSPNName's output, terminator included */
};

/* Message types of KV_EncodeSmsPdu. */
enum { KV_SMS_TYPE_SUBMIT = 0, KV_SMS_TYPE_DELIVER = 1 };

/* A time stamp. The zone is in minutes (negative west of Greenwich). */
typedef struct _KV_RAX_DATE_TIME {
    u16 year; /* four digits */
    u16 month;
    u16 day;
    u16 hour;
    u16 minute;
    u16 second;
    u32 reserved; /* neither read nor written by the codecs */
    s32 timeZone;
} _KV_RAX_DATE_TIME;

/* What KV_DecodeSmsPdu learnt about concatenation. A message without a
 * concatenation header gives 0, 0, 1, 1, 1, 1. */
typedef struct LONG_SMS_INFO {
    u32 isConcatenated; /* 1 for a part of a long message */
    u32 key;            /* part-store key for KV_GetDecodeLongSms */
    s32 storedCount;    /* distinct parts stored so far */
    u32 totalCount;     /* parts the message announces */
    u32 sequence;       /* this part's number, from 1 */
    u32 reference;      /* concatenation reference */
} LONG_SMS_INFO;

/* The phonebook type of KV_SetPBType, passed by value. */
typedef struct _KV_PB_TYPE_T {
    u8 value[3];
} _KV_PB_TYPE_T;

typedef char KV_SMS_PDU_ROW[KV_SMS_PDU_SIZE];

#ifdef __cplusplus
static_assert(sizeof(_KV_RAX_DATE_TIME) == 20, "time stamp record");
static_assert(sizeof(LONG_SMS_INFO) == 24, "six 32-bit fields");
static_assert(sizeof(_KV_PB_TYPE_T) == 3, "three bytes");
#endif

/* SMS. */
PEM_EXPORT s32 KV_EncodeSmsPdu(const char* smsDA, const char* smsSCA, u8 bStatusReport, s32 smsType,
                               s32 smsStoreDuration, const wchar_t* smsContent, _KV_RAX_DATE_TIME smsSCTSTime,
                               s32* iCount, KV_SMS_PDU_ROW* EncodePdu, s32* pduLengths, u8 bInternationalSca);
PEM_EXPORT s32 KV_DecodeSmsPdu(const char* pSrcPdu, char* szOA, char* szSCA, wchar_t* smsContent,
                               _KV_RAX_DATE_TIME* smsTimeFromSca, LONG_SMS_INFO* pLongSmsInfo, u8* bMms,
                               u8* bIsStatusReport);
PEM_EXPORT s32 KV_DecodeSmsPdu_Class0(const char* pSrcPdu, char* szOA, wchar_t* smsContent,
                                      _KV_RAX_DATE_TIME* smsTimeFromSca);
PEM_EXPORT s32 KV_DecodePdu_CellBroadcast(const char* pSrcPdu, wchar_t* cellBroadContent);
PEM_EXPORT s32 KV_GetDecodeLongSms(u32 key, char* szOA, char* szSCA, wchar_t* smsContent,
                                   _KV_RAX_DATE_TIME* smsTime);
PEM_EXPORT s32 KV_TestSmsLength(const wchar_t* smsContent, s32* pSmsCount, s32* pLastSmsCount, s32* pCodeCount);
PEM_EXPORT s32 KV_SetSmsLanguage(s32 language);

/* Phonebook names. */
PEM_EXPORT s32 KV_EncodePBItem(const wchar_t* pSrcPbItem, char* pDstEncodeItem, u32 dstSize, u8* pIsGsm,
                               u8 asciiMode);
PEM_EXPORT s32 KV_DecodePBItem(const char* pSrEncodeItem, wchar_t* pDstDecodeItem, u32 dstSize, u8 type);
PEM_EXPORT s32 KV_PreEncodePBItem(const wchar_t* pSrcPbItem, s32* iSrcLen);
PEM_EXPORT s32 KV_PreDecodePBItem(const char* pSrEncodeItem, u32* pDecodeBufSize);
PEM_EXPORT s32 KV_SetPBType(_KV_PB_TYPE_T type);

/* SIM toolkit text. */
PEM_EXPORT s32 KV_EncodeStkInfo(const wchar_t* pSrcStkInfo, char* pDstEncodeStkInfo, u32 dstSize);
PEM_EXPORT s32 KV_DecodeStkInfo(const char* pSrcEncodeInfo, wchar_t* pDstDecodeInfo, u32 dstSize);
PEM_EXPORT s32 KV_PreEncodeStkInfo(const wchar_t* pSrcStkInfo, u32* pEncodeBufSize);
PEM_EXPORT s32 KV_PreDecodeStkInfo(const char* pSrcEncodeInfo, u32* pDecodeBufSize);

/* USSD answers. */
PEM_EXPORT s32 KV_DecodeUssdResponse(const char* pSrcEncodeInfo, s32 iDataCodeType, wchar_t* pDstUssdInfo,
                                     u32 dstSize);
PEM_EXPORT s32 KV_PreDecodeUssdResponse(const char* pSrcEncodeInfo, s32 iDataCodeType, u32* pDecodeBufSize);

/* Service provider name and the friendly-operator list. */
PEM_EXPORT s32 KV_ParseSPNName(const char* pSrcSpnInfo, wchar_t* pDestSpnNmae);
PEM_EXPORT s32 KV_SpnFriendOperlistInvert(const char* pSrcSpnFriendOperlist, char* pDestFriendOperlist);

PEM_END_C

#endif
