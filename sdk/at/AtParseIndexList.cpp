// The message index list of +CMGD=?: "(1,2,5),(0-4)" lists the indexes in
// use; Icera modems give the range of the store, "(1-20),(0-4)".
#include <cstdint>
#include <string_view>

#include "at/AtFieldScanner.h"
#include "at/AtParseCommon.h"
#include "at/AtParsers.h"
#include "at/AtQuoteSearch.h"
#include "pem/PemErrors.h"

using namespace pem::at;

namespace {

void addRange(AT_CMGD_LIST_T& list, s32 first, s32 last)
{
    if (first < 0) return;
    for (int64_t index = first; index <= last && list.count < AT_CMGD_LIST_MAX; ++index) {
        list.indexes[list.count++] = static_cast<s32>(index);
    }
}

// "a" or "a-b".
bool readItem(std::string_view item, s32& first, s32& last)
{
    const std::string text(item);
    FieldScanner s(text);
    if (!s.readInt(first)) return false;
    last = first;
    const std::size_t dash = text.find('-', text.find_first_of("0123456789"));
    if (dash == std::string::npos) return true;
    FieldScanner tail(std::string_view(text).substr(dash + 1));
    return tail.readInt(last);
}

} // namespace

int CMGD_TestATResProcessFor(const AT_RES_T* response, AT_CMGD_LIST_T* list, int isIcera)
{
    if (response == nullptr || list == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    std::string text(resultText(*response));
    rewriteBrackets(text);
    list->count = 0;
    s32 first = 0;
    s32 last = 0;

    if (isIcera != 0) {
        const std::size_t end = findOutsideQuotes(text, ";");
        if (readItem(std::string_view(text).substr(0, end), first, last)) addRange(*list, first, last);
        return PEM_ERROR_SUCCESS;
    }

    const std::size_t end = findOutsideQuotes(text, ";");
    if (end == npos) return PEM_ERROR_SUCCESS;
    std::string_view indexes = std::string_view(text).substr(0, end);
    while (!indexes.empty() && list->count < AT_CMGD_LIST_MAX) {
        const std::size_t comma = indexes.find(',');
        if (readItem(indexes.substr(0, comma), first, last)) addRange(*list, first, last);
        if (comma == std::string_view::npos) break;
        indexes.remove_prefix(comma + 1);
    }
    return PEM_ERROR_SUCCESS;
}
