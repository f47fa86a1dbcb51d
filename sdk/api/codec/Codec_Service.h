#pragma once
// The codec services behind the exported codec functions: pure text work, no
// device needed, callable from any thread. Each checks its arguments and the
// caller's buffer sizes, writes the interface trace and returns 0 or 1
// (30 from KVS_TestSmsLength for a text that is too long). A refused call
// writes nothing; every text written is terminated and fits its buffer.
#include <wchar.h>

#include "pem/PemCodec.h"

PEM_BEGIN_C

// SMS ------------------------------------------------------------------------
// Outputs: szOA and szSCA KV_SMS_NUMBER_SIZE bytes, texts KV_SMS_TEXT_SIZE
// characters; KV_GetDecodeLongSms's text KV_SMS_LONG_TEXT_SIZE characters.
int KVS_EncodeSmsPdu(const char* smsDA, const char* smsSCA, u8 bStatusReport, s32 smsType, s32 smsStoreDuration,
                     const wchar_t* smsContent, _KV_RAX_DATE_TIME smsSCTSTime, s32* iCount, KV_SMS_PDU_ROW* EncodePdu,
                     s32* pduLengths, u8 bInternationalSca);
int KVS_DecodeSmsPdu(const char* pSrcPdu, char* szOA, char* szSCA, wchar_t* smsContent,
                     _KV_RAX_DATE_TIME* smsTimeFromSca, LONG_SMS_INFO* pLongSmsInfo, u8* bMms, u8* bIsStatusReport);
int KVS_DecodeSmsPdu_Class0(const char* pSrcPdu, char* szOA, wchar_t* smsContent, _KV_RAX_DATE_TIME* smsTimeFromSca);
int KVS_DecodePdu_CellBroadcast(const char* pSrcPdu, wchar_t* cellBroadContent);
int KVS_GetDecodeLongSms(u32 key, char* szOA, char* szSCA, wchar_t* smsContent, _KV_RAX_DATE_TIME* smsTime);
int KVS_TestSmsLength(const wchar_t* smsContent, s32* pSmsCount, s32* pLastSmsCount, s32* pCodeCount);
int KVS_SetSmsLanguage(s32 language);

// Phonebook names, toolkit text, USSD, SPN ------------------------------------
int KVS_EncodePBItem(const wchar_t* pSrcPbItem, char* pDstEncodeItem, u32 dstSize, u8* pIsGsm, u8 asciiMode);
int KVS_DecodePBItem(const char* pSrEncodeItem, wchar_t* pDstDecodeItem, u32 dstSize, u8 type);
int KVS_PreEncodePBItem(const wchar_t* pSrcPbItem, s32* iSrcLen);
int KVS_PreDecodePBItem(const char* pSrEncodeItem, u32* pDecodeBufSize);
int KVS_SetPBType(_KV_PB_TYPE_T type);
int KVS_EncodeStkInfo(const wchar_t* pSrcStkInfo, char* pDstEncodeStkInfo, u32 dstSize);
int KVS_DecodeStkInfo(const char* pSrcEncodeInfo, wchar_t* pDstDecodeInfo, u32 dstSize);
int KVS_PreEncodeStkInfo(const wchar_t* pSrcStkInfo, u32* pEncodeBufSize);
int KVS_PreDecodeStkInfo(const char* pSrcEncodeInfo, u32* pDecodeBufSize);
int KVS_DecodeUssdResponse(const char* pSrcEncodeInfo, s32 iDataCodeType, wchar_t* pDstUssdInfo, u32 dstSize);
int KVS_PreDecodeUssdResponse(const char* pSrcEncodeInfo, s32 iDataCodeType, u32* pDecodeBufSize);
// pDestSpnNmae holds KV_SPN_TEXT_SIZE characters.
int KVS_ParseSPNName(const char* pSrcSpnInfo, wchar_t* pDestSpnNmae);
// pDestFriendOperlist holds the input's length, one more for an odd length,
// and the terminator.
int KVS_SpnFriendOperlistInvert(const char* pSrcSpnFriendOperlist, char* pDestFriendOperlist);

PEM_END_C
