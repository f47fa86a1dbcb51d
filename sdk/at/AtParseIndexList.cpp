// The message index list of +CMGD=?: "(1,2,5),(0-4)" lists the indexes in
// use; Icera modems give the range of the store, "(1-20),(0-4)".
#include <algorithm>
#include <cstdint>
#include <vector>
#include <string_view>

#include "at/AtFieldScanner.h"
#include "at/AtParseCommon.h"
#include "at/AtParsers.h"
#include "at/AtQuoteSearch.h"
#include "pem/PemErrors.h"

using namespace pem::at;

namespace {

// Adds nothing for a negative start or when last is below first. The 64-bit index can step past
// the largest s32 without overflow, and limit stops a huge range from filling memory.
void addRange(std::vector<s32>& list, s32 first, s32 last, std::size_t limit)
{
    if (first < 0) return;
    for (int64_t index = first; index <= last && list.size() < limit; ++index) list.push_back(static_cast<s32>(index));
}

// "a" or "a-b".
bool readItem(std::string_view item, s32& first, s32& last)
{
    const std::string text(item);
    FieldScanner s(text);
    if (!s.readInt(first)) return false;
    last = first;
    // Searching from the first digit keeps a leading minus sign from being taken as the range
    // dash. In 1-20 the dash is at 1, so the tail reads 20.
    const std::size_t dash = text.find('-', text.find_first_of("0123456789"));
    if (dash == std::string::npos) return true;
    FieldScanner tail(std::string_view(text).substr(dash + 1));
    return tail.readInt(last);
}

} // namespace

namespace pem::at {

// After the bracket rewrite (1,2,5),(0-4) is 1,2,5;0-4 and only the part before the semicolon is
// used. Without a semicolon the Icera branch reads the whole text, while the other returns an
// empty list.
std::vector<s32> messageIndexes(std::string_view answer, bool isIcera, std::size_t limit)
{
    std::string text(answer);
    rewriteBrackets(text);
    std::vector<s32> list;
    s32 first = 0;
    s32 last = 0;
    const std::size_t end = findOutsideQuotes(text, ";");
    if (isIcera) {
        if (readItem(std::string_view(text).substr(0, end), first, last)) addRange(list, first, last, limit);
        return list;
    }
    if (end == npos) return list;
    std::string_view indexes = std::string_view(text).substr(0, end);
    while (!indexes.empty() && list.size() < limit) {
        const std::size_t comma = indexes.find(',');
        // An unreadable item is skipped and the rest still count.
        if (readItem(indexes.substr(0, comma), first, last)) addRange(list, first, last, limit);
        if (comma == std::string_view::npos) break;
        indexes.remove_prefix(comma + 1);
    }
    return list;
}

} // namespace pem::at

int CMGD_TestATResProcessFor(const AT_RES_T* response, AT_CMGD_LIST_T* list, int isIcera)
{
    if (response == nullptr || list == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    // The limit keeps the copy below within list->indexes; entries past count keep their old
    // values.
    const std::vector<s32> indexes = messageIndexes(resultText(*response), isIcera != 0, AT_CMGD_LIST_MAX);
    list->count = static_cast<s32>(indexes.size());
    std::copy(indexes.begin(), indexes.end(), list->indexes);
    return PEM_ERROR_SUCCESS;
}
