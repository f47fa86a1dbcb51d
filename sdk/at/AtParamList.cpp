/*
 * Cuts joined answers at separators outside quotes, either into a fixed-size list or as a view of
 * one item. The list functions append from the current count, so a record must be cleared before
 * its first use and can then collect several texts. The C entry points check for null and pick the
 * separator. The counting function is the exception: it ignores quotes, so its result can differ
 * from the number of items a split gives.
 */
#include "at/AtParamList.h"

#include <algorithm>
#include <cstring>

#include "at/AtQuoteSearch.h"
#include "pem/PemErrors.h"

namespace pem::at {
namespace {

constexpr std::string_view kIceraMarker = "*STGC:";

bool addItem(AT_PARA_LIST_T& list, std::string_view piece)
{
    if (list.count >= AT_PARA_LIST_MAX) return false;
    // Cutting affects only the last piece, since the splitter stops at an overlong piece that has
    // a separator after it.
    const std::size_t n = std::min<std::size_t>(piece.size(), AT_PARA_ITEM_SIZE - 1);
    std::memcpy(list.items[list.count], piece.data(), n);
    list.items[list.count][n] = 0;
    ++list.count;
    return true;
}

} // namespace

// Empty pieces between separators are kept but an empty rest is not: a;;b gives three items, a;
// gives one.
void splitParaList(AT_PARA_LIST_T& list, std::string_view text, std::string_view separator)
{
    if (list.count < 0 || list.count > AT_PARA_LIST_MAX) list.count = 0;
    for (;;) {
        const std::size_t at = findOutsideQuotes(text, separator);
        if (at == npos) break;
        if (at >= AT_PARA_ITEM_SIZE || !addItem(list, text.substr(0, at))) return;
        text.remove_prefix(at + separator.size());
    }
    if (!text.empty()) addItem(list, text);
}

void splitIceraParaList(AT_PARA_LIST_T& list, std::string_view text)
{
    const std::size_t first = findOutsideQuotes(text, kIceraMarker);
    // Done before the marker test so that the count is valid even when no marker is found.
    if (list.count < 0 || list.count > AT_PARA_LIST_MAX) list.count = 0;
    if (first == npos) return;
    splitParaList(list, text.substr(first + kIceraMarker.size()), kIceraMarker);
}

// The item is a view into text and lives only as long as it. With a,b and n = 5 the search runs
// out at the second piece and yields b.
bool subStrByIndex(std::string_view text, int n, std::string_view separator, std::string_view& item)
{
    if (n < 1 || n > 99 || separator.empty()) return false;
    for (int k = 1;; ++k) {
        const std::size_t at = findOutsideQuotes(text, separator);
        if (k == n || at == npos) {
            item = text.substr(0, at);
            return item.size() < AT_PARA_ITEM_SIZE;
        }
        text.remove_prefix(at + separator.size());
    }
}

} // namespace pem::at

int ATCodec_PreProc_Res_ParaList(AT_PARA_LIST_T* list, const char* text)
{
    if (list == nullptr || text == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    pem::at::splitParaList(*list, text, ";");
    return PEM_ERROR_SUCCESS;
}

int ATCodec_PreProc_Res_ParaList_Special(AT_PARA_LIST_T* list, const char* text)
{
    if (list == nullptr || text == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    pem::at::splitParaList(*list, text, ",");
    return PEM_ERROR_SUCCESS;
}

int ATCodec_PreProc_Res_Icera_ParaList(AT_PARA_LIST_T* list, const char* text)
{
    if (list == nullptr || text == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    pem::at::splitIceraParaList(*list, text);
    return PEM_ERROR_SUCCESS;
}

int ATCodec_FindSubStrByIndex(const char* text, char* item, int n, const char* separator)
{
    if (text == nullptr || item == nullptr || separator == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    std::string_view found;
    if (!pem::at::subStrByIndex(text, n, separator, found)) return PEM_ERROR_FALSE;
    // Copying at most 1023 bytes leaves room for the zero; on failure item is not touched.
    std::memcpy(item, found.data(), found.size());
    item[found.size()] = 0;
    return PEM_ERROR_SUCCESS;
}

int ATCodec_GetSubStrCountByToken(const char* text, const char* separator)
{
    if (text == nullptr || separator == nullptr || *separator == 0) return 0;
    const std::string_view t(text);
    const std::string_view sep(separator);
    int count = 0;
    std::size_t rest = 0;
    for (std::size_t at = t.find(sep); at != std::string_view::npos; at = t.find(sep, at + sep.size())) {
        ++count;
        rest = at + sep.size();
    }
    // A trailing separator adds nothing: a,b, counts 2, while a quoted "a,b",c counts 3.
    return rest < t.size() ? count + 1 : count;
}
