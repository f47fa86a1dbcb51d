#include "at/AtQuoteSearch.h"

#include <cstring>

namespace pem::at {

std::size_t findOutsideQuotes(std::string_view text, std::string_view pattern, std::size_t from)
{
    if (pattern.empty() || pattern.size() > text.size()) return npos;
    // Only a quote or the pattern's first byte needs a second look.
    const char* const data = text.data();
    const char first = pattern[0];
    const std::size_t rest = pattern.size() - 1;
    const std::size_t last = text.size() - pattern.size();
    bool inQuotes = false;
    for (std::size_t i = 0; i <= last; ++i) {
        const char c = data[i];
        if (c != first && c != '"') continue;
        if (c == first && !inQuotes && i >= from && std::memcmp(data + i + 1, pattern.data() + 1, rest) == 0) {
            return i;
        }
        if (c == '"') inQuotes = !inQuotes;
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
