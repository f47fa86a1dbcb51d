// Message records: sizes, initial values and what each kind owns.
#include "mms/MMS_Push.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace pem::mms {
namespace {

// Sizes are those of a 32-bit build plus the wider pointers here.
constexpr size_t kPtrGrowth = sizeof(void*) - 4;
// kPtrGrowth is 4 with 8-byte pointers, so this record takes 50 + 6 * 4 = 74 octets. In each
// assertion the multiplier equals the number of pointers fnMMS_FreeMessageMem releases for that
// kind; a new owned pointer must be added in both places.
static_assert(sizeof(MmsSendRequest) == 50 + 6 * kPtrGrowth);
static_assert(sizeof(MmsSendConf) == 16 + 3 * kPtrGrowth);
static_assert(sizeof(MMSPushInfo) == 54 + 4 * kPtrGrowth);
static_assert(sizeof(MmsRetrieveConf) == 48 + 7 * kPtrGrowth);
static_assert(sizeof(MmsDeliveryReport) == 16 + 2 * kPtrGrowth);
static_assert(sizeof(MmsNotifyResp) == 8 + kPtrGrowth);
static_assert(sizeof(MmsAcknowledge) == 8 + kPtrGrowth);
static_assert(sizeof(wchar_t) == 4, "wide text is 32-bit");

// Packed fields cannot be bound to references; the record goes right after.
void release(void* field) { std::free(field); }

} // namespace

// Also serves as the test for a known kind: allocation and release both take a size of 0 to mean
// there is no such record.
size_t messageRecordSize(int kind)
{
    switch (kind) {
    case MMS_KIND_SEND_REQUEST: return sizeof(MmsSendRequest);
    case MMS_KIND_SEND_CONF: return sizeof(MmsSendConf);
    case MMS_KIND_NOTIFICATION: return sizeof(MMSPushInfo);
    case MMS_KIND_RETRIEVE_CONF: return sizeof(MmsRetrieveConf);
    case MMS_KIND_DELIVERY_REPORT: return sizeof(MmsDeliveryReport);
    case MMS_KIND_NOTIFY_RESP: return sizeof(MmsNotifyResp);
    case MMS_KIND_ACKNOWLEDGE: return sizeof(MmsAcknowledge);
    default: return 0;
    }
}

void* fnMMS_AllocMessageMem(int kind)
{
    const size_t size = messageRecordSize(kind);
    if (size == 0)
        return nullptr;
    // Zeroed memory leaves every text and body pointer null, so a record filled only in part can
    // still go to fnMMS_FreeMessageMem, because freeing null does nothing.
    void* record = std::calloc(1, size);
    if (!record)
        return nullptr;
    switch (kind) {
    case MMS_KIND_SEND_REQUEST:
        static_cast<MmsSendRequest*>(record)->senderVisible = 1;
        break;
    case MMS_KIND_SEND_CONF: {
        auto* conf = static_cast<MmsSendConf*>(record);
        conf->messageType = 0x81;
        conf->version = 0x90;
        break;
    }
    case MMS_KIND_NOTIFY_RESP:
        static_cast<MmsNotifyResp*>(record)->messageType = 0x83;
        static_cast<MmsNotifyResp*>(record)->version = 0x90;
        break;
    case MMS_KIND_ACKNOWLEDGE:
        static_cast<MmsAcknowledge*>(record)->messageType = 0x85;
        static_cast<MmsAcknowledge*>(record)->version = 0x90;
        break;
    // Notification, retrieve confirmation and delivery report records stay all zero.
    default:
        break;
    }
    return record;
}

// The kind must be the one the record was allocated with, since it alone decides which fields are
// read as pointers. Those fields must hold malloc'd memory or null.
void fnMMS_FreeMessageMem(void* record, int kind)
{
    // Null is accepted, so callers can pass on the result of a failed parse without a check. With
    // an unknown kind nothing is released, not even the record.
    if (!record || messageRecordSize(kind) == 0)
        return;
    switch (kind) {
    case MMS_KIND_SEND_REQUEST: {
        auto* r = static_cast<MmsSendRequest*>(record);
        release(r->transactionId), release(r->to), release(r->cc), release(r->bcc);
        release(r->subject), release(r->body);
        break;
    }
    case MMS_KIND_SEND_CONF: {
        auto* r = static_cast<MmsSendConf*>(record);
        release(r->transactionId), release(r->responseText), release(r->messageId);
        break;
    }
    case MMS_KIND_NOTIFICATION: {
        auto* r = static_cast<MMSPushInfo*>(record);
        release(r->transactionId), release(r->from), release(r->subject), release(r->contentLocation);
        break;
    }
    case MMS_KIND_RETRIEVE_CONF: {
        auto* r = static_cast<MmsRetrieveConf*>(record);
        release(r->body), release(r->transactionId), release(r->messageId), release(r->from);
        release(r->to), release(r->cc), release(r->subject);
        break;
    }
    case MMS_KIND_DELIVERY_REPORT: {
        auto* r = static_cast<MmsDeliveryReport*>(record);
        release(r->messageId), release(r->to);
        break;
    }
    case MMS_KIND_NOTIFY_RESP:
        release(static_cast<MmsNotifyResp*>(record)->text);
        break;
    case MMS_KIND_ACKNOWLEDGE:
        release(static_cast<MmsAcknowledge*>(record)->text);
        break;
    }
    // The record goes last because the pointers above are read out of it.
    std::free(record);
}

char* copyText(const char* text)
{
    // strdup must not be given null. Its result is released with free, so it can be stored in a
    // record field.
    return text ? strdup(text) : nullptr;
}

wchar_t* copyWide(const wchar_t* text)
{
    if (!text)
        return nullptr;
    // The count includes the terminator, so the copy below brings it along: a text of two
    // characters gives n = 3 and 12 octets.
    const size_t n = std::wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text, n);
    return copy;
}

} // namespace pem::mms
