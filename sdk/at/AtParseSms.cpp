// Stored messages: +CMGR, +CCMGR, +CMGL/+CCMGL and ^HCMGL answers.
#include <algorithm>

#include "at/AtFieldScanner.h"
#include "at/AtParseCommon.h"
#include "at/AtParsers.h"
#include "pem/PemErrors.h"

using namespace pem::at;

namespace {

// A status of 5 marks a message whose status field the modem left empty.
constexpr s32 kStatusEmpty = 5;
constexpr std::size_t kAlphaWidth = 32;
// One less than pdu[504], which leaves room for the terminating zero.
constexpr std::size_t kPduWidth = 503;
constexpr std::size_t kListPduWidth = 500;
constexpr std::size_t kTrailerWidth = 8;

int result(const FieldScanner& s)
{
    // Only an overflow counts as a failure; a line that ends before its last field still gives
    // PEM_ERROR_SUCCESS.
    return s.overflowed() ? PEM_ERROR_FALSE : PEM_ERROR_SUCCESS;
}

bool startsWithEmptyField(const std::string& line)
{
    // Expects the line after rewritten(), where blanks separate the fields: a blank at the very
    // start means nothing stands before the first separator.
    return !line.empty() && line[0] == ' ';
}

} // namespace

int CMGR_SetATResProcess(const AT_RES_T* response, AT_SMS_ITEM_T* item)
{
    if (response == nullptr || item == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    const std::string line = rewritten(resultText(*response));
    FieldScanner s(line);
    if (startsWithEmptyField(line)) {
        // No readInt here: the first field is empty, and the next thing to read is alpha.
        item->status = kStatusEmpty;
    } else {
        s.readInt(item->status);
    }
    // Starts at alpha whatever came of the status, which is not part of this chain.
    s.readText(item->alpha, sizeof(item->alpha), kAlphaWidth) && s.readInt(item->length) &&
        s.readText(item->pdu, sizeof(item->pdu), kPduWidth) &&
        s.readText(item->trailer, sizeof(item->trailer), kTrailerWidth);
    // Comes before restore(), so it sees the PDU still in its rewritten form, and it runs even if
    // the chain never reached the trailer.
    splitPduTrailer(item->pdu, item->trailer, sizeof(item->trailer));
    restore(item->alpha);
    restore(item->pdu);
    return result(s);
}

int CCMGR_SetATResProcess(const AT_RES_T* response, AT_CCMGR_ITEM_T* item)
{
    if (response == nullptr || item == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    const std::string line = rewritten(resultText(*response));
    FieldScanner s(line);
    if (startsWithEmptyField(line)) {
        // The status is text in this record, so an empty one needs no marker value such as
        // kStatusEmpty.
        item->status[0] = 0;
    } else {
        // No width is given, so sizeof(item->status), 15 with the terminator, is the only limit
        // passed.
        s.readText(item->status, sizeof(item->status));
    }
    s.readText(item->alpha, sizeof(item->alpha), kAlphaWidth) && s.readInt(item->length) &&
        s.readText(item->pdu, sizeof(item->pdu), kPduWidth) &&
        s.readText(item->trailer, sizeof(item->trailer), kTrailerWidth);
    splitPduTrailer(item->pdu, item->trailer, sizeof(item->trailer));
    restore(item->status);
    restore(item->alpha);
    restore(item->pdu);
    return result(s);
}

int CMGL_SetATResProcess(const AT_RES_T* response, AT_SMS_LIST_T* list)
{
    if (response == nullptr || list == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    const auto items = splitItems(resultText(*response), ";");
    // Messages past AT_SMS_LIST_MAX (80) are left out, and the result does not show it.
    const int count = std::min<int>(items->count, AT_SMS_LIST_MAX);
    int rc = PEM_ERROR_SUCCESS;
    for (int i = 0; i < count; ++i) {
        AT_SMS_ITEM_T& item = list->items[i];
        const std::string line = rewritten(items->items[i]);
        FieldScanner s(line);
        // The index comes first in a list line, so status is the second field and belongs to the
        // chain: if it cannot be read, nothing after it is.
        s.readInt(item.index) && s.readInt(item.status) &&
            s.readText(item.alpha, sizeof(item.alpha), kAlphaWidth) && s.readInt(item.length) &&
            s.readText(item.pdu, sizeof(item.pdu), kListPduWidth) &&
            s.readText(item.trailer, sizeof(item.trailer));
        splitPduTrailer(item.pdu, item.trailer, sizeof(item.trailer));
        restore(item.alpha);
        restore(item.pdu);
        restore(item.trailer);
        // Remembers an overflow in any message while the remaining ones are still read.
        if (s.overflowed()) rc = PEM_ERROR_FALSE;
    }
    list->count = count;
    return rc;
}

int HCMGL_SetATResProcess(const AT_RES_T* response, AT_HCMGL_LIST_T* list)
{
    if (response == nullptr || list == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    const auto items = splitItems(resultText(*response), ";");
    const int count = std::min<int>(items->count, AT_SMS_LIST_MAX);
    for (int i = 0; i < count; ++i) {
        const std::string line = rewritten(items->items[i]);
        FieldScanner s(line);
        // A status is written only after its index was read; an entry without either still takes
        // its place in the count.
        s.readInt(list->items[i].index) && s.readInt(list->items[i].status);
    }
    list->count = count;
    // Only integers are read, so there is no text buffer to overflow and no scanner check as in
    // the other parsers.
    return PEM_ERROR_SUCCESS;
}
