// Phonebook entries: +CPBR, +CPBF, +ZCPBR and ^CPBR answers, one entry per
// ";"-joined line.
#include <algorithm>

#include "at/AtFieldScanner.h"
#include "at/AtParseCommon.h"
#include "at/AtParsers.h"
#include "pem/PemErrors.h"

using namespace pem::at;

namespace {

// These widths go to readText next to the buffer size and are smaller than it: 40 and 80 for
// number[100], 64 for name[128].
constexpr std::size_t kNumberWidth = 40;
constexpr std::size_t kIceraNumberWidth = 80;
constexpr std::size_t kIceraNameWidth = 64;
// Limits only the search for the third blank; the name behind it is taken from the whole line.
constexpr std::size_t kNameSearch = 399;

// Reads every entry of the answer with readEntry(scanner, item, line).
template <typename ReadEntry>
int parseEntries(const AT_RES_T* response, AT_PB_LIST_T* list, ReadEntry readEntry)
{
    if (response == nullptr || list == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    const auto items = splitItems(resultText(*response), ";");
    // Entries past AT_PB_LIST_MAX are dropped without changing the result: 300 entries give a
    // count of 250 and, if their fields fit, PEM_ERROR_SUCCESS.
    const int count = std::min<int>(items->count, AT_PB_LIST_MAX);
    int rc = PEM_ERROR_SUCCESS;
    for (int i = 0; i < count; ++i) {
        const std::string line = rewritten(items->items[i]);
        FieldScanner s(line);
        readEntry(s, list->items[i], line);
        // One overflow marks the whole answer, but the loop goes on, and a later entry that fits
        // does not reset rc.
        if (s.overflowed()) rc = PEM_ERROR_FALSE;
    }
    // Entries whose reading stopped early count too, so items[i] stays the i-th entry of the
    // answer.
    list->count = count;
    return rc;
}

// The name of a standard +CPBR entry is the rest of the line after the third
// blank, so it may hold anything (cut to its field).
void copyNameAfterThirdBlank(const std::string& line, AT_PB_ITEM_T& item)
{
    const std::string_view head = std::string_view(line).substr(0, kNameSearch);
    std::size_t at = std::string_view::npos;
    for (int blanks = 0; blanks < 3; ++blanks) {
        // In "7 12345 129 Front Desk" the blanks found are at 1, 7 and 11, so the name starts at
        // 12 and keeps its own blank.
        at = head.find(' ', at == std::string_view::npos ? 0 : at + 1);
        if (at == std::string_view::npos) return;
    }
    const std::string_view rest = std::string_view(line).substr(at + 1);
    // At most 127 bytes are kept. The scanner takes no part in this copy, so a cut name is not
    // reported as an overflow.
    const std::size_t n = std::min(rest.size(), sizeof(item.name) - 1);
    std::copy_n(rest.data(), n, item.name);
    item.name[n] = 0;
}

} // namespace

int CPBR_SetATResProcessFor(const AT_RES_T* response, AT_PB_LIST_T* list, int isIcera)
{
    return parseEntries(response, list, [isIcera](FieldScanner& s, AT_PB_ITEM_T& item, const std::string& line) {
        if (isIcera != 0) {
            // The && chain stops at the first field that cannot be read; the fields after it keep
            // what the caller put there.
            s.readInt(item.index) && s.readText(item.number, sizeof(item.number), kIceraNumberWidth) &&
                s.readInt(item.type) && s.readText(item.name, sizeof(item.name), kIceraNameWidth);
        } else if (s.readInt(item.index) && s.readText(item.number, sizeof(item.number), kNumberWidth) &&
                   s.readInt(item.type)) {
            copyNameAfterThirdBlank(line, item);
        }
        // Runs even when the chain stopped early, so it relies on the caller having zeroed the
        // record.
        restore(item.number);
        restore(item.name);
    });
}

int CPBF_SetATResProcess(const AT_RES_T* response, AT_PB_LIST_T* list)
{
    return parseEntries(response, list, [](FieldScanner& s, AT_PB_ITEM_T& item, const std::string&) {
        // Unlike the standard +CPBR entry, the name is read by the scanner and is not the rest of
        // the line.
        s.readInt(item.index) && s.readText(item.number, sizeof(item.number), kNumberWidth) &&
            s.readInt(item.type) && s.readText(item.name, sizeof(item.name), 49);
        restore(item.number);
        restore(item.name);
    });
}

int ZCPBR_SetATResProcess(const AT_RES_T* response, AT_PB_LIST_T* list)
{
    return parseEntries(response, list, [](FieldScanner& s, AT_PB_ITEM_T& item, const std::string&) {
        // No type of address is read here, so item.type keeps the caller's value. text4 is read
        // before text5, as their order in the line requires.
        s.readInt(item.index) && s.readText(item.number, sizeof(item.number), kNumberWidth) &&
            s.readText(item.name, sizeof(item.name), 60) && s.readText(item.text2, sizeof(item.text2), 40) &&
            s.readText(item.text3, sizeof(item.text3), 40) && s.readText(item.text4, sizeof(item.text4), 128) &&
            s.readText(item.text5, sizeof(item.text5));
        restore(item.number);
        restore(item.name);
        restore(item.text2);
        restore(item.text3);
        restore(item.text4);
        restore(item.text5);
    });
}

int CDMA_CPBR_SetATResProcess(const AT_RES_T* response, AT_PB_LIST_T* list)
{
    return parseEntries(response, list, [](FieldScanner& s, AT_PB_ITEM_T& item, const std::string&) {
        // coding stands last, so it is set only when all the fields before it were read.
        s.readInt(item.index) && s.readText(item.number, sizeof(item.number), kNumberWidth) &&
            s.readInt(item.type) && s.readText(item.name, sizeof(item.name), 64) && s.readInt(item.coding);
        restore(item.number);
        restore(item.name);
    });
}
