#include "at/AtQuoteSearch.h"

#include <cstring>

namespace pem::at {

std::size_t findOutsideQuotes(std::string_view text, std::string_view pattern, std::size_t from)
{
    if (pattern.empty() || pattern.size() > text.size()) return npos;
    bool inQuotes = false;
    const std::size_t last = text.size() - pattern.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (!inQuotes && i >= from && text[i] == pattern[0] &&
            text.compare(i, pattern.size(), pattern) == 0) {
            return i;
        }
        if (text[i] == '"') inQuotes = !inQuotes;
    }
    return npos;
}

} // namespace pem::at

const char* _Find_Sub_Str(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr) return nullptr;
    const std::size_t pos = pem::at::findOutsideQuotes(text, pattern);
    return pos == pem::at::npos ? nullptr : text + pos;
}

const char* ATCodec_Find_Sub_Str(const char* text, const char* pattern)
{
    return _Find_Sub_Str(text, pattern);
}
