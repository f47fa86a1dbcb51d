// Exported codec functions: each hands its arguments to the codec service of
// the same operation and returns its result.
#include "api/codec/Codec_Service.h"
#include "pem/PemCodec.h"

// The date struct is passed by value, so the caller's own copy stays unchanged. No capacity goes
// with EncodePdu or pduLengths, so the caller has to size both beforehand for the longest text it
// passes.
s32 KV_EncodeSmsPdu(const char* smsDA, const char* smsSCA, u8 bStatusReport, s32 smsType, s32 smsStoreDuration,
                    const wchar_t* smsContent, _KV_RAX_DATE_TIME smsSCTSTime, s32* iCount, KV_SMS_PDU_ROW* EncodePdu,
                    s32* pduLengths, u8 bInternationalSca)
{
    return KVS_EncodeSmsPdu(smsDA, smsSCA, bStatusReport, smsType, smsStoreDuration, smsContent, smsSCTSTime, iCount,
                            EncodePdu, pduLengths, bInternationalSca);
}
// None of the text buffers comes with a size, so the caller must provide enough room for whatever
// the PDU decodes to.
s32 KV_DecodeSmsPdu(const char* pSrcPdu, char* szOA, char* szSCA, wchar_t* smsContent,
                    _KV_RAX_DATE_TIME* smsTimeFromSca, LONG_SMS_INFO* pLongSmsInfo, u8* bMms, u8* bIsStatusReport)
{
    return KVS_DecodeSmsPdu(pSrcPdu, szOA, szSCA, smsContent, smsTimeFromSca, pLongSmsInfo, bMms, bIsStatusReport);
}
// Has no szSCA, pLongSmsInfo, bMms or bIsStatusReport argument; a caller that needs those results
// has to use KV_DecodeSmsPdu.
s32 KV_DecodeSmsPdu_Class0(const char* pSrcPdu, char* szOA, wchar_t* smsContent, _KV_RAX_DATE_TIME* smsTimeFromSca)
{
    return KVS_DecodeSmsPdu_Class0(pSrcPdu, szOA, smsContent, smsTimeFromSca);
}
s32 KV_DecodePdu_CellBroadcast(const char* pSrcPdu, wchar_t* cellBroadContent)
{
    return KVS_DecodePdu_CellBroadcast(pSrcPdu, cellBroadContent);
}
// The input is a key and not a PDU, so the text has to come from state kept behind the service;
// this layer holds none.
s32 KV_GetDecodeLongSms(u32 key, char* szOA, char* szSCA, wchar_t* smsContent, _KV_RAX_DATE_TIME* smsTime)
{
    return KVS_GetDecodeLongSms(key, szOA, szSCA, smsContent, smsTime);
}
s32 KV_TestSmsLength(const wchar_t* smsContent, s32* pSmsCount, s32* pLastSmsCount, s32* pCodeCount)
{
    return KVS_TestSmsLength(smsContent, pSmsCount, pLastSmsCount, pCodeCount);
}
// Nothing is stored here, and KV_EncodeSmsPdu passes no language along.
s32 KV_SetSmsLanguage(s32 language) { return KVS_SetSmsLanguage(language); }

// dstSize is forwarded without conversion. The destination is char here but wchar_t in
// KV_DecodePBItem, so check which unit the service counts in before changing either call.
s32 KV_EncodePBItem(const wchar_t* pSrcPbItem, char* pDstEncodeItem, u32 dstSize, u8* pIsGsm, u8 asciiMode)
{
    return KVS_EncodePBItem(pSrcPbItem, pDstEncodeItem, dstSize, pIsGsm, asciiMode);
}
s32 KV_DecodePBItem(const char* pSrEncodeItem, wchar_t* pDstDecodeItem, u32 dstSize, u8 type)
{
    return KVS_DecodePBItem(pSrEncodeItem, pDstDecodeItem, dstSize, type);
}
s32 KV_PreEncodePBItem(const wchar_t* pSrcPbItem, s32* iSrcLen) { return KVS_PreEncodePBItem(pSrcPbItem, iSrcLen); }
s32 KV_PreDecodePBItem(const char* pSrEncodeItem, u32* pDecodeBufSize)
{
    return KVS_PreDecodePBItem(pSrEncodeItem, pDecodeBufSize);
}
s32 KV_SetPBType(_KV_PB_TYPE_T type) { return KVS_SetPBType(type); }

s32 KV_EncodeStkInfo(const wchar_t* pSrcStkInfo, char* pDstEncodeStkInfo, u32 dstSize)
{
    return KVS_EncodeStkInfo(pSrcStkInfo, pDstEncodeStkInfo, dstSize);
}
s32 KV_DecodeStkInfo(const char* pSrcEncodeInfo, wchar_t* pDstDecodeInfo, u32 dstSize)
{
    return KVS_DecodeStkInfo(pSrcEncodeInfo, pDstDecodeInfo, dstSize);
}
// Takes no destination buffer, only a u32 pointer, the same integer type as the dstSize of
// KV_EncodeStkInfo.
s32 KV_PreEncodeStkInfo(const wchar_t* pSrcStkInfo, u32* pEncodeBufSize)
{
    return KVS_PreEncodeStkInfo(pSrcStkInfo, pEncodeBufSize);
}
s32 KV_PreDecodeStkInfo(const char* pSrcEncodeInfo, u32* pDecodeBufSize)
{
    return KVS_PreDecodeStkInfo(pSrcEncodeInfo, pDecodeBufSize);
}

// iDataCodeType is forwarded unchecked, as in KV_PreDecodeUssdResponse. Pass the same value to
// both calls for one response, so that both read it alike.
s32 KV_DecodeUssdResponse(const char* pSrcEncodeInfo, s32 iDataCodeType, wchar_t* pDstUssdInfo, u32 dstSize)
{
    return KVS_DecodeUssdResponse(pSrcEncodeInfo, iDataCodeType, pDstUssdInfo, dstSize);
}
s32 KV_PreDecodeUssdResponse(const char* pSrcEncodeInfo, s32 iDataCodeType, u32* pDecodeBufSize)
{
    return KVS_PreDecodeUssdResponse(pSrcEncodeInfo, iDataCodeType, pDecodeBufSize);
}

// Unlike the USSD and STK decoders above, this call and the next take no destination size, so the
// room needed is the caller's responsibility.
s32 KV_ParseSPNName(const char* pSrcSpnInfo, wchar_t* pDestSpnNmae) { return KVS_ParseSPNName(pSrcSpnInfo, pDestSpnNmae); }
s32 KV_SpnFriendOperlistInvert(const char* pSrcSpnFriendOperlist, char* pDestFriendOperlist)
{
    return KVS_SpnFriendOperlistInvert(pSrcSpnFriendOperlist, pDestFriendOperlist);
}
