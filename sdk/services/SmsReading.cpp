// Reading one stored message, listing the indexes of a store, deleting, and
// the CDMA reads. Each call selects its store first and holds the AT channel
// until it is done, so no other caller's choice comes between; outputs are
// bounded by the sizes the public header gives.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Public/KVS_State.h"
#include "Public/KV_LOG.h"
#include "at/exec/Standard_SMS_AtWrapper.h"
#include "at/vendor/VendorSms.h"
#include "pem/PemErrors.h"
#include "services/Sms_Service.h"

using namespace pem::services::sms;

namespace {

// Every message a GSM store hands out is a PDU.
constexpr s32 kPduFormat = 6;
// The highest delete flag AT+CMGD takes; the lowest is 0.
constexpr s32 kDeleteFlagMax = 4;
// No store holds more; a larger capacity is taken as this.
constexpr std::size_t kMaxIndexes = 1000;

// Copies text into out and always ends it with a zero. The length scan stops at textSize, so a
// field without a terminator is not overrun, and longer text is cut: with outSize 8, ten
// characters become seven and the zero. outSize must be at least 1, because outSize - 1 would wrap
// for 0.
void copyBounded(const char* text, std::size_t textSize, char* out, std::size_t outSize)
{
    const std::size_t n = std::min(strnlen(text, textSize), outSize - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

} // namespace

int KVS_GetSMS(s32 storageType, s32 messageIndex, s32* pMessageTag, s32* pMessageFormat, s32* pMessageSize,
               char* pMessage)
{
    pem::log::Trace trace("KVS_GetSMS");
    trace.in("storageType", storageType);
    trace.in("messageIndex", messageIndex);
    // The service state is checked before the arguments, so a caller with both wrong gets the
    // state's error. The other calls here keep this order.
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pMessageTag == nullptr || pMessageFormat == nullptr || pMessageSize == nullptr || pMessage == nullptr)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // A message index means something only within the selected store, so the choice comes before
    // the read. The object must stay a named local: its lifetime covers the AT exchange that
    // follows.
    const StoreChoice store(storageType);
    if (!store.chosen()) return trace.result(PEM_ERROR_FALSE);
    // The answer goes into a local first, so a failed read leaves all four outputs as the caller
    // had them.
    AT_SMS_ITEM_T item{};
    if (CMGR_Set(messageIndex, &item) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    *pMessageTag = item.status;
    *pMessageFormat = kPduFormat;
    *pMessageSize = item.length;
    // pMessage must have room for KV_SMS_READ_PDU_SIZE bytes. The size reported to the caller is
    // the item's own length field, not the number of characters copied here.
    copyBounded(item.pdu, sizeof(item.pdu), pMessage, KV_SMS_READ_PDU_SIZE);
    trace.out("pMessageTag", item.status);
    trace.out("pMessageSize", item.length);
    trace.out("pMessage", pMessage);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_GetSMSIndexList(s32 storageType, s32* pMessageListSize, s32* pMessageList)
{
    pem::log::Trace trace("KVS_GetSMSIndexList");
    trace.in("storageType", storageType);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pMessageListSize == nullptr || pMessageList == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    // Traced only now because the pointer had to pass the null check first.
    trace.in("pMessageListSize", *pMessageListSize);
    const StoreChoice store(storageType);
    if (!store.chosen()) return trace.result(PEM_ERROR_FALSE);
    _KV_SMS_STOREBILITY_T usage{};
    if (CPMS_Read(&usage) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    // With all three memories empty there is nothing to list, so the call succeeds with size 0,
    // sends no list command and does not touch pMessageList.
    if (usage.used1 == 0 && usage.used2 == 0 && usage.used3 == 0) {
        *pMessageListSize = 0;
        return trace.result(PEM_ERROR_SUCCESS);
    }
    // pMessageListSize works both ways: on entry it is the room in pMessageList, on return the
    // number of indexes written. A capacity of 50 stays 50, while 5000 becomes 1000.
    const std::size_t capacity =
        std::min<std::size_t>(static_cast<u32>(*pMessageListSize), kMaxIndexes);
    std::vector<s32> indexes;
    if (pem::at::exec::listMessageIndexes(indexes, capacity) != PEM_ERROR_SUCCESS)
        return trace.result(PEM_ERROR_FALSE);
    // The copy has no bound of its own; it relies on listMessageIndexes keeping to the capacity it
    // was given.
    std::copy(indexes.begin(), indexes.end(), pMessageList);
    *pMessageListSize = static_cast<s32>(indexes.size());
    trace.out("pMessageListSize", *pMessageListSize);
    return trace.result(PEM_ERROR_SUCCESS);
}

int KVS_DeleteSMS(s32 storageType, s32 MessageIndex, s32 MessageTag)
{
    pem::log::Trace trace("KVS_DeleteSMS");
    trace.in("storageType", storageType);
    trace.in("MessageIndex", MessageIndex);
    trace.in("MessageTag", MessageTag);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    // The cast lets one comparison refuse both ends: -1 turns into 4294967295, which is above 4
    // just as 5 is.
    if (static_cast<u32>(MessageTag) > kDeleteFlagMax) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const StoreChoice store(storageType);
    if (!store.chosen()) return trace.result(PEM_ERROR_FALSE);
    // Whatever error the executor gives, the caller sees PEM_ERROR_FALSE.
    return trace.result(CMGD_Set(MessageIndex, MessageTag) == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE);
}

int KVS_GetCdmaSMS(s32 dStorageType, s32 dMessageIndex, s32 dMode, _KV_CDMA_SMS_ITEM_T* pSmsItem)
{
    pem::log::Trace trace("KVS_GetCdmaSMS");
    trace.in("dStorageType", dStorageType);
    trace.in("dMessageIndex", dMessageIndex);
    trace.in("dMode", dMode);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pSmsItem == nullptr) return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const StoreChoice store(dStorageType);
    if (!store.chosen()) return trace.result(PEM_ERROR_FALSE);
    // Cleared before the read so that fields the answer does not fill are zero. A failed read
    // therefore leaves a zeroed item, whereas an error before this point leaves the caller's item
    // unchanged.
    std::memset(pSmsItem, 0, sizeof(*pSmsItem));
    return trace.result(HCMGR_Set(dMessageIndex, dMode, pSmsItem) == PEM_ERROR_SUCCESS ? PEM_ERROR_SUCCESS
                                                                                          : PEM_ERROR_FALSE);
}

int KVS_GetCdmaPduSMS(s32 storageType, s32 messageIndex, char* pMessageTag, s32* pMessageSize, char* pMessage,
                      char* pSerialNum)
{
    pem::log::Trace trace("KVS_GetCdmaPduSMS");
    trace.in("storageType", storageType);
    trace.in("messageIndex", messageIndex);
    if (const int gate = KVS_CheckSmsInit()) return trace.result(gate);
    if (pMessageTag == nullptr || pMessageSize == nullptr || pMessage == nullptr || pSerialNum == nullptr)
        return trace.result(PEM_ERROR_INVALID_PARAMETER);
    const StoreChoice store(storageType);
    if (!store.chosen()) return trace.result(PEM_ERROR_FALSE);
    // As in KVS_GetSMS, a local takes the answer so that the outputs change only on success.
    AT_CCMGR_ITEM_T item{};
    if (CCMGR_Set(messageIndex, &item) != PEM_ERROR_SUCCESS) return trace.result(PEM_ERROR_FALSE);
    *pMessageSize = item.length;
    // Each output buffer must have the full size of its constant, since the copy is bounded by
    // that and not by a size from the caller. The status is text here, not the number KVS_GetSMS
    // returns.
    copyBounded(item.pdu, sizeof(item.pdu), pMessage, KV_SMS_READ_PDU_SIZE);
    copyBounded(item.trailer, sizeof(item.trailer), pSerialNum, KV_SMS_SERIAL_TEXT_SIZE);
    copyBounded(item.status, sizeof(item.status), pMessageTag, KV_SMS_STATUS_TEXT_SIZE);
    trace.out("pMessageTag", pMessageTag);
    trace.out("pMessage", pMessage);
    return trace.result(PEM_ERROR_SUCCESS);
}
