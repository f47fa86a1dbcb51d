// SMS codec services: encoding a text into PDUs, decoding received PDUs,
// class 0 messages and cell broadcast pages, joining the stored parts of a
// long message, measuring a text and the national language.
#include "Public/CommonConfig.h"
#include "Public/KV_LOG.h"
#include "Public/SdkConfig.h"
#include "api/codec/CodecText.h"
#include "api/codec/Codec_Service.h"
#include "api/codec/SmsReference.h"
#include "codec/SmsLanguage.h"
#include "codec/SmsPduDecoder.h"
#include "codec/SmsPduEncoder.h"
#include "codec/TextOut.h"
#include "pem/PemErrors.h"
#include "services/SmsBuffer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using pem::codec::boundedText;
using pem::codec::traceText;
using pem::log::Trace;

// One less than the buffer, 67 characters, to leave room for the terminator. It bounds the numbers
// read from a caller as well as those handed out.
constexpr size_t kNumberLimit = KV_SMS_NUMBER_SIZE - 1;
constexpr size_t kPduLimit = 2 * 1024;  // longest PDU hex read from a caller
constexpr s32 kKeyGroup = 1;            // the decoder's group in the part-store key

// Cuts a longer number to 67 characters instead of refusing it. If the copy still fails, the
// buffer is left as an empty, terminated text.
void putNumber(const std::string& number, char* out) {
    if (!CODE_CopyText(std::string_view(number).substr(0, kNumberLimit), out, KV_SMS_NUMBER_SIZE)) out[0] = '\0';
}

// The caller's buffer ends at the first NUL, so a NUL the sender put in the text is
// handed out as the visible replacement character and the rest of the text stays.
void putText(std::wstring_view text, wchar_t* out, size_t size) {
    // Keeps at most size - 1 characters, 160 for a buffer of 161. The size must be at least 1,
    // since 0 - 1 would wrap to the largest size_t and cut nothing.
    std::wstring whole(text.substr(0, size - 1));
    std::replace(whole.begin(), whole.end(), L'\0', L'\xFFFD');
    CODE_CopyText(whole, out, size);
}

// 0, 0, 1, 1, 1, 1: what a message outside the part store reports.
constexpr LONG_SMS_INFO kSinglePart{0, 0, 1, 1, 1, 1};

}  // namespace

// Splits the text, encodes the parts and copies each PDU to its row. On entry *iCount is the
// number of rows the caller has in EncodePdu and pduLengths; on success it becomes the number
// filled.
int KVS_EncodeSmsPdu(const char* smsDA, const char* smsSCA, u8 bStatusReport, s32 smsType, s32 smsStoreDuration,
                     const wchar_t* smsContent, _KV_RAX_DATE_TIME smsSCTSTime, s32* iCount, KV_SMS_PDU_ROW* EncodePdu,
                     s32* pduLengths, u8 bInternationalSca) {
    Trace trace("KVS_EncodeSmsPdu");
    const auto da = boundedText(smsDA, kNumberLimit);
    const auto sca = boundedText(smsSCA, kNumberLimit);
    // The raw pointer is traced, not the bounded text, so a number refused for its length still
    // shows its first 67 characters. The bound keeps strnlen from running on in a text without a
    // terminator.
    trace.in("smsDA", smsDA ? std::string(smsDA, strnlen(smsDA, kNumberLimit)) : std::string("NULL"));
    trace.in("smsSCA", smsSCA ? std::string(smsSCA, strnlen(smsSCA, kNumberLimit)) : std::string("NULL"));
    trace.in("bStatusReport", bStatusReport);
    trace.in("smsType", smsType);
    trace.in("smsStoreDuration", smsStoreDuration);
    trace.in("smsSCTSTime", smsSCTSTime.year);
    trace.inPointer("iCount", iCount);
    const auto text = boundedText(smsContent, KV_SMS_MAX_TEXT);
    if (!da || !sca || !text || iCount == nullptr || EncodePdu == nullptr || pduLengths == nullptr)
        return trace.result(PEM_ERROR_FALSE);

    const SmsSplit split = SMS_SplitSmsContent(*text, SMS_GetLanguage());
    // A text of 3 parts with *iCount 2 is refused. A negative count needs its own test: converted
    // to size_t, -1 becomes a huge number and would pass the comparison with the part count.
    if (split.parts.size() > KV_SMS_MAX_PARTS || static_cast<size_t>(*iCount) < split.parts.size() || *iCount < 0)
        return trace.result(PEM_ERROR_FALSE);

    SmsEncodeRequest request;
    request.destination = *da;
    request.serviceCentre = *sca;
    request.internationalCentre = bInternationalSca != 0;
    request.statusReport = bStatusReport != 0;
    request.validityIndex = smsStoreDuration;
    request.type = smsType;
    request.time = smsSCTSTime;
    // Checked before the reference is taken, so a request with an unknown type does not use up a
    // number.
    if (request.type != KV_SMS_TYPE_SUBMIT && request.type != KV_SMS_TYPE_DELIVER) return trace.result(PEM_ERROR_FALSE);

    SmsEncodeOptions options;
    // One reference serves all parts of this message. It is taken for a single-part text too, and
    // stays used if the encoding below fails.
    options.reference = SMS_TakeConcatReference();
    options.padLongGsm7Parts = SDKCFG_DeviceTypeIsIcera() == 0;
    options.reportOnLastPartOnly = KVCFG_ReadInt("FEATURE", "SingleDeliverReportForLongSms", 0, "config.ini") != 0;
    const auto parts = SMS_EncodePdu(request, split, options);
    if (!parts) return trace.result(PEM_ERROR_FALSE);

    for (size_t i = 0; i < parts->size(); ++i) {
        // The text goes to row i and its length to entry i, so both arrays keep the order of the
        // parts. The length is the encoder's tpduHexLength, not a measure of the whole row.
        CODE_CopyText((*parts)[i].pdu, EncodePdu[i], KV_SMS_PDU_SIZE);
        pduLengths[i] = (*parts)[i].tpduHexLength;
    }
    *iCount = static_cast<s32>(parts->size());
    trace.out("EncodePdu", parts->front().pdu);
    return trace.result(PEM_ERROR_SUCCESS);
}

// Once the output pointers are present, the outputs are written whether or not the PDU decodes, so
// the result must be checked before they are used. A decoded part of a long message is also put in
// the part store, for KVS_GetDecodeLongSms to join later.
int KVS_DecodeSmsPdu(const char* pSrcPdu, char* szOA, char* szSCA, wchar_t* smsContent,
                     _KV_RAX_DATE_TIME* smsTimeFromSca, LONG_SMS_INFO* pLongSmsInfo, u8* bMms, u8* bIsStatusReport) {
    Trace trace("KVS_DecodeSmsPdu");
    const auto pdu = boundedText(pSrcPdu, kPduLimit);
    if (pdu) trace.in("pSrcPdu", std::string(*pdu));
    if (!szOA || !szSCA || !smsContent || !smsTimeFromSca || !pLongSmsInfo || !bMms || !bIsStatusReport)
        return trace.result(PEM_ERROR_FALSE);
    *pLongSmsInfo = kSinglePart;
    *bMms = 0;

    SMS_PDU_INFO_T info;
    // With no readable PDU the decoder is not called and the message counts as not decoded.
    const bool decoded = pdu && SMS_DecodePdu(*pdu, info);
    putNumber(info.originator, szOA);
    putNumber(info.serviceCentre, szSCA);
    putText(info.text, smsContent, KV_SMS_TEXT_SIZE);
    *smsTimeFromSca = info.time;
    *bIsStatusReport = SMS_IsStatusReport(info) ? 1 : 0;
    *bMms = SMS_IsWapPush(info) ? 1 : 0;

    SmsBufferInfo part;
    // Only a decoded message that belongs to a long one enters the store; any other keeps the
    // kSinglePart values set above. When part 2 of 3 arrives after part 1, the record becomes 1,
    // the key, 2 stored, 3 in total, sequence 2 and the reference.
    if (decoded && SMB_CreateSmsBufferInfo(info, kKeyGroup, *pdu, part) != 0 && part.m_IsConcatenated) {
        const int stored = SMB_AddConcatenatedSms(part);
        *pLongSmsInfo = {1, part.m_SmsIndex, stored, part.m_AllPieceNum, part.m_PduIndex, part.m_RefNum};
    }
    // The outputs are traced from the caller's buffers, so the log shows them as handed out, after
    // cutting and NUL replacement.
    trace.out("szOA", std::string(szOA));
    trace.out("szSCA", std::string(szSCA));
    trace.out("pLongSmsInfo->m_SmsIndex", pLongSmsInfo->key);
    trace.out("*bMms", *bMms);
    trace.out("*bIsStatusReport", *bIsStatusReport);
    trace.out("smsContent", traceText(smsContent));
    return trace.result(decoded ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}

// Works like KVS_DecodeSmsPdu with the class 0 decoder, but reports no service centre and leaves
// the part store alone.
int KVS_DecodeSmsPdu_Class0(const char* pSrcPdu, char* szOA, wchar_t* smsContent, _KV_RAX_DATE_TIME* smsTimeFromSca) {
    Trace trace("KVS_DecodeSmsPdu_Class0");
    const auto pdu = boundedText(pSrcPdu, kPduLimit);
    if (pdu) trace.in("pSrcPdu", std::string(*pdu));
    if (!szOA || !smsContent || !smsTimeFromSca) return trace.result(PEM_ERROR_FALSE);
    SMS_PDU_INFO_T info;
    const bool decoded = pdu && SMS_DecodePdu_Class0(*pdu, info);
    putNumber(info.originator, szOA);
    putText(info.text, smsContent, KV_SMS_TEXT_SIZE);
    *smsTimeFromSca = info.time;
    trace.out("szOA", std::string(szOA));
    trace.out("smsContent", traceText(smsContent));
    return trace.result(decoded ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}

int KVS_DecodePdu_CellBroadcast(const char* pSrcPdu, wchar_t* cellBroadContent) {
    Trace trace("KVS_DecodePdu_CellBroadcast");
    const auto pdu = boundedText(pSrcPdu, kPduLimit);
    if (pdu) trace.in("pSrcPdu", std::string(*pdu));
    if (!pdu || !cellBroadContent) return trace.result(PEM_ERROR_FALSE);
    const auto text = SMS_DecodePdu_CellBroadcast(*pdu);
    // Unlike the two decoders above, a page that cannot be decoded leaves the caller's buffer
    // untouched.
    if (!text) return trace.result(PEM_ERROR_FALSE);
    putText(*text, cellBroadContent, KV_SMS_TEXT_SIZE);
    trace.out("cellBroadContent", traceText(cellBroadContent));
    return trace.result(PEM_ERROR_SUCCESS);
}

// Decodes the stored PDUs again in part order and joins their texts. The numbers and the time come
// from the last part that could be read.
int KVS_GetDecodeLongSms(u32 key, char* szOA, char* szSCA, wchar_t* smsContent, _KV_RAX_DATE_TIME* smsTime) {
    if (!szOA || !szSCA || !smsContent || !smsTime)
        return KVLOG_RETURN(KVLOG_TYPE_INTERFACE, 4, "FUN:KVS_GetDecodeLongSms", PEM_ERROR_FALSE);
    const int total = SMB_GetSmsBufferConcatSmsCount(key);
    std::wstring joined;
    int lastTotal = 0;
    for (int part = 1; part <= total; ++part) {
        const auto pdu = SMB_GetSmsBufferPDU(key, part);
        SMS_PDU_INFO_T info;
        // A part that is absent or does not decode is skipped, so a long message can be read
        // before all its parts are there.
        if (!pdu || pdu->empty() || !SMS_DecodePdu(*pdu, info)) continue;
        joined += info.text;
        putNumber(info.originator, szOA);
        putNumber(info.serviceCentre, szSCA);
        *smsTime = info.time;
        lastTotal = info.total;
    }
    putText(joined, smsContent, KV_SMS_LONG_TEXT_SIZE);
    // The parts are deleted only when the message is complete: with 2 of 3 stored they stay, and a
    // later call can return the whole text. The test for a positive total keeps 0 stored parts
    // from matching a total of 0.
    if (lastTotal > 0 && SMB_GetSmsBufferPDUCount(key) == lastTotal) SMB_DeleteSmsBuffer(key);
    return KVLOG_RETURN(KVLOG_TYPE_INTERFACE, 4, "FUN:KVS_GetDecodeLongSms", PEM_ERROR_SUCCESS);
}

// Splits with the same function and language as KVS_EncodeSmsPdu, so *pSmsCount is the number of
// rows that call needs for this text.
int KVS_TestSmsLength(const wchar_t* smsContent, s32* pSmsCount, s32* pLastSmsCount, s32* pCodeCount) {
    if (!smsContent || !pSmsCount || !pLastSmsCount || !pCodeCount) return PEM_ERROR_FALSE;
    // NULL was refused above, so no result here can only mean a text longer than KV_SMS_MAX_TEXT,
    // which gets its own error code.
    const auto text = boundedText(smsContent, KV_SMS_MAX_TEXT);
    if (!text) return PEM_ERROR_NOT_SUPPORTED;
    const SmsSplit split = SMS_SplitSmsContent(*text, SMS_GetLanguage());
    *pSmsCount = static_cast<s32>(split.parts.size());
    *pLastSmsCount = static_cast<s32>(split.lastPartCount());
    *pCodeCount = static_cast<s32>(split.codeCount());
    return PEM_ERROR_SUCCESS;
}

// Affects later splits, both measuring and encoding. A change between the two can alter the part
// count.
int KVS_SetSmsLanguage(s32 language) {
    SMS_SetLanguage(language);
    return PEM_ERROR_SUCCESS;
}
