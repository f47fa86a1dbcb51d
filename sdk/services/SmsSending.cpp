// Sending PDUs and CDMA texts, writing into a message store and changing a
// stored message's status. Each call is one blocking sequence of AT
// transactions on the caller's thread; the PDUs come from the caller as hex
// text and are checked by the executors before anything is written.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "Public/PemVariant.h"
#include "at/exec/Standard_SMS_AtWrapper.h"
#include "at/vendor/VendorSms.h"
#include "pem/PemErrors.h"
#include "services/SmsSendingFlag.h"
#include "services/Sms_Service.h"
#include "services/ServiceResults.h"

using namespace pem::services::sms;

using pem::services::executorResult;
using pem::services::okOrFalse;

namespace {

constexpr s32 kSingleByte = 1;
constexpr s32 kUcs2 = 6;
constexpr std::size_t kTextBodyChars = 160;
constexpr s32 kUcs2SendChars = 70;
constexpr s32 kUcs2WriteChars = 80;


// Copies a text of at most size - 1 characters; false for a longer one (a
// cut PDU or number would be a different message).
template <std::size_t N>
bool putText(const char* text, char (&field)[N])
{
    const std::size_t n = strnlen(text, N);
    if (n == N) return false;
    std::memcpy(field, text, n);
    field[n] = 0;
    return true;
}

// A CDMA destination or origin number: the MMS build holds it in 50 bytes.
template <std::size_t N>
bool putNumber(const char* text, char (&field)[N])
{
    if (strnlen(text, N) >= pem::variant::kCdmaNumberField) return false;
    return putText(text, field);
}

bool singleByte(const wchar_t* text)
{
    for (const wchar_t* p = text; *p != 0; ++p)
        if (static_cast<u32>(*p) > 126) return false;
    return true;
}

// A single-byte body: the characters as bytes, at most 160.
template <std::size_t N>
s32 singleByteBody(const wchar_t* text, char (&body)[N])
{
    const std::size_t n = std::min(std::wcslen(text), std::min(kTextBodyChars, N - 1));
    for (std::size_t i = 0; i < n; ++i) body[i] = static_cast<char>(text[i]);
    return static_cast<s32>(n);
}

template <std::size_t N>
s32 ucs2Body(const wchar_t* text, s32 maxChars, char (&body)[N])
{
    const s32 chars = static_cast<s32>(std::min<std::size_t>(std::wcslen(text), static_cast<std::size_t>(maxChars)));
    return _EncodeUcs2(text, reinterpret_cast<u8*>(body), chars);
}

// The store's second memory after selecting it is full.
bool full(const _KV_SMS_STOREBILITY_T& usage) { return usage.total2 > 0 && usage.used2 >= usage.total2; }

// Selects the store of a location for the operation and reads its usage.
int selectWithUsage(s32 location, _KV_SMS_STOREBILITY_T& usage)
{
    const s32 storage = storageOfLocation(location);
    if (storage != KV_SMS_STORAGE_ME && storage != KV_SMS_STORAGE_SM && storage != KV_SMS_STORAGE_SR)
        return PEM_ERROR_FALSE;
    AT_CPMS_PARA_T request{};
    std::strcpy(request.mem1, storageName(storage));
    std::strcpy(request.mem2, storageName(storage));
    request.result = &usage;
    return okOrFalse(CPMS_Set(request));
}

int sendPdu(s32 messageSize, const char* pMessage)
{
    AT_CMGS_BLOCK_T block{};
    block.pduLength = messageSize;
    if (!putText(pMessage, block.pdu)) return PEM_ERROR_INVALID_PARAMETER;
    AT_SMS_PROMPT_RES_T answer{};
    return executorResult(CMGS_Set(&block, &answer));
}

} // namespace

int _EncodeUcs2(const wchar_t* text, u8* bytes, s32 count)
{
    if (text == nullptr || bytes == nullptr || count < 0) return -1;
    for (s32 i = 0; i < count; ++i) {
        const u32 c = static_cast<u32>(text[i]);
        bytes[2 * i] = static_cast<u8>(c >> 8);
        bytes[2 * i + 1] = static_cast<u8>(c);
    }
    return 2 * count;
}

int KVS_SendSMS(s32 messageFormat, s32 messageSize, const char* pMessage)
{
    pem::log::Trace trace("KVS_SendSMS");
    trace.in("messageFormat", messageFormat);
    trace.in("messageSize", messageSize);
    trace.in("pMessage", pMessage);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pMessage == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // The network refresh keeps off the modem until the final result, and
    // the flag drops on every way out.
    pem::services::SmsSendingScope sending;
    return trace.result(sendPdu(messageSize, pMessage));
}

int KVS_SendCdmaPduSMS(s32 messageSize, const char* pMessage)
{
    pem::log::Trace trace("KVS_SendCdmaPduSMS");
    trace.in("messageSize", messageSize);
    trace.in("pMessage", pMessage);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pMessage == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    return trace.result(sendPdu(messageSize, pMessage));
}

int KVS_SendCdmaSMS(const char* pStrDa, s32 dToda, const wchar_t* pStrText, s32 fourth)
{
    pem::log::Trace trace("KVS_SendCdmaSMS");
    trace.in("pStrDa", pStrDa);
    trace.in("dToda", dToda);
    trace.in("fourth", fourth);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pStrDa == nullptr || pStrText == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    AT_HCMGS_BLOCK_T block{};
    if (!putNumber(pStrDa, block.strDa)) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    block.dToda = dToda;
    const bool text = singleByte(pStrText);
    block.textFlag = text ? 1 : 0;
    block.bodyLength = text ? singleByteBody(pStrText, block.body) : ucs2Body(pStrText, kUcs2SendChars, block.body);
    AT_HSMSSS_PARA_T settings{{0, 0, text ? kSingleByte : kUcs2, 0}};
    if (HSMSSS_Set(settings) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    return trace.result(executorResult(HCMGS_Set(&block, nullptr)));
}

int KVS_SaveSMS(s32 storageType, s32 messageFormat, s32 messageTag, s32 messageSize, const char* pMessage,
                s32* pMessageIndex)
{
    pem::log::Trace trace("KVS_SaveSMS");
    trace.in("storageType", storageType);
    trace.in("messageFormat", messageFormat);
    trace.in("messageTag", messageTag);
    trace.in("messageSize", messageSize);
    trace.in("pMessage", pMessage);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pMessage == nullptr || pMessageIndex == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    if (storageType != KV_SMS_LOCATION_SIM) return trace.result(PEM_ERROR_FALSE);
    AT_CMGW_BLOCK_T block{};
    block.pduLength = messageSize;
    block.stat = messageTag;
    if (!putText(pMessage, block.pdu)) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // The fullness of the store written to, as its selection reports it.
    _KV_SMS_STOREBILITY_T usage{};
    const pem::at::ChannelHold hold(kStoreWaitSeconds); // the store stays chosen until the end
    if (!hold.held() || selectWithUsage(storageType, usage) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    if (full(usage)) return trace.result(PEM_ERROR_MEMORY_FULL);
    AT_SMS_PROMPT_RES_T answer{};
    const int rc = executorResult(CMGW_Set(&block, &answer));
    if (rc != PEM_ERROR_SUCCESS) return trace.result(rc);
    *pMessageIndex = answer.number;
    trace.out("pMessageIndex", *pMessageIndex);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SaveCdmaSMS(s32 storageType, s32 messageSize, const char* strOaDa, s32 dTooaToda, s32 dStat, s32 dPtr,
                    s32 dType, s32 dFormat, s32 dLang, const char* strYear, const char* strMonth, const char* strDay,
                    const char* strHour, const char* strMinute, const char* strSecond, const wchar_t* strText,
                    s32* pMessageIndex)
{
    pem::log::Trace trace("KVS_SaveCdmaSMS");
    trace.in("storageType", storageType);
    trace.in("messageSize", messageSize);
    trace.in("strOaDa", strOaDa);
    trace.in("dStat", dStat);
    trace.in("dFormat", dFormat);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    const char* const texts[] = {strOaDa, strYear, strMonth, strDay, strHour, strMinute, strSecond};
    if (pMessageIndex == nullptr || strText == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    for (const char* t : texts)
        if (t == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    AT_HCMGW_BLOCK_T b{};
    if (!putNumber(strOaDa, b.strOaDa) || !putText(strYear, b.strYear) || !putText(strMonth, b.strMonth) ||
        !putText(strDay, b.strDay) || !putText(strHour, b.strHour) || !putText(strMinute, b.strMinute) ||
        !putText(strSecond, b.strSecond))
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    b.dTooaToda = dTooaToda;
    b.dStat = dStat;
    b.dPtr = dPtr;
    b.dType = dType;
    b.dFormat = dFormat;
    b.dLang = dLang;
    if (dFormat == kUcs2) {
        b.bodyLength = ucs2Body(strText, kUcs2WriteChars, b.body);
    } else {
        // Only characters a single byte holds.
        if (!singleByte(strText)) return trace.result(PEM_ERROR_INVALID_PARAMETER);
        b.bodyLength = singleByteBody(strText, b.body);
    }
    _KV_SMS_STOREBILITY_T usage{};
    const pem::at::ChannelHold hold(kStoreWaitSeconds); // the store stays chosen until the end
    if (!hold.held() || selectWithUsage(storageType, usage) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    if (full(usage)) return trace.result(PEM_ERROR_MEMORY_FULL);
    s32 index = 0;
    const int rc = executorResult(HCMGW_Set(&b, &index));
    if (rc != PEM_ERROR_SUCCESS) return trace.result(rc);
    *pMessageIndex = index;
    trace.out("pMessageIndex", index);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_ModifySMSStatus(s32 storageType, s32* pMessageIndex, s32 messageTag)
{
    pem::log::Trace trace("KVS_ModifySMSStatus");
    trace.in("storageType", storageType);
    trace.in("messageTag", messageTag);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pMessageIndex == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    trace.in("pMessageIndex", *pMessageIndex);
    if (storageType != KV_SMS_LOCATION_SIM) return trace.result(PEM_ERROR_FALSE);
    _KV_SMS_STOREBILITY_T usage{};
    const pem::at::ChannelHold hold(kStoreWaitSeconds); // the store stays chosen until the end
    if (!hold.held() || selectWithUsage(storageType, usage) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    // The new copy is written before the old one goes, so the message
    // survives a failed write; a full store has no room for the copy.
    if (full(usage)) return trace.result(PEM_ERROR_MEMORY_FULL);
    AT_SMS_ITEM_T item{};
    if (CMGR_Set(*pMessageIndex, &item) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    AT_CMGW_BLOCK_T block{};
    block.pduLength = item.length;
    block.stat = messageTag;
    std::memcpy(block.pdu, item.pdu, sizeof(block.pdu));
    AT_SMS_PROMPT_RES_T answer{};
    if (CMGW_Set(&block, &answer) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    if (CMGD_Set(*pMessageIndex, 0) != PEM_ERROR_SUCCESS) {
        // Keep one copy: the new one goes again, the message stays as it was.
        CMGD_Set(answer.number, 0);
        return trace.result(PEM_ERROR_FALSE);
    }
    *pMessageIndex = answer.number;
    trace.out("pMessageIndex", *pMessageIndex);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_SetSimSmsState(s32 index, s32 tag)
{
    pem::log::Trace trace("KVS_SetSimSmsState");
    trace.in("index", index);
    trace.in("tag", tag);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    return trace.result(okOrFalse(ZTAG_Set(index, tag)));
}
