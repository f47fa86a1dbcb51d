#include "at/AtQuoteSearch.h"

#include <cstring>

namespace pem::at {

namespace {

constexpr std::size_t kShortText = 64;

// Whether the pattern's bytes after its first stand at `at`: the searches
// look for two-byte line ends mostly, which need no call to memcmp.
bool restMatches(const char* at, std::string_view pattern)
{
    if (pattern.size() == 2) return at[1] == pattern[1];
    return std::memcmp(at + 1, pattern.data() + 1, pattern.size() - 1) == 0;
}

// The byte-by-byte walk: for a short text, or a pattern that begins with a quote.
std::size_t walkOutsideQuotes(std::string_view text, std::string_view pattern, std::size_t from)
{
    const char* const data = text.data();
    const char first = pattern[0];
    const std::size_t last = text.size() - pattern.size();
    bool inQuotes = false;
    for (std::size_t i = 0; i <= last; ++i) {
        const char c = data[i];
        if (c != first && c != '"') continue;
        if (c == first && !inQuotes && i >= from && restMatches(data + i, pattern)) {
            return i;
        }
        if (c == '"') inQuotes = !inQuotes;
    }
    return npos;
}

} // namespace

std::size_t findOutsideQuotes(std::string_view text, std::string_view pattern, std::size_t from)
{
    if (pattern.empty() || pattern.size() > text.size()) return npos;
    const char first = pattern[0];
    // A short text is walked byte by byte: cheaper than calls to memchr.
    if (first == '"' || text.size() <= kShortText) return walkOutsideQuotes(text, pattern, from);
    // Jumps from one candidate (the pattern's first byte) to the next, and
    // from one quote to the next, with memchr: most text holds few of either.
    const char* const data = text.data();
    const std::size_t end = text.size() - pattern.size() + 1; // candidates stand before this
    const auto nextQuote = [&](std::size_t at) {
        const void* q = at < end ? std::memchr(data + at, '"', end - at) : nullptr;
        return q != nullptr ? static_cast<std::size_t>(static_cast<const char*>(q) - data) : end;
    };
    std::size_t quote = nextQuote(0);
    bool inQuotes = false;
    for (std::size_t i = from; i < end;) {
        const void* hit = std::memchr(data + i, first, end - i);
        if (hit == nullptr) return npos;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        while (quote < at) { // the quotes before the candidate
            inQuotes = !inQuotes;
            quote = nextQuote(quote + 1);
        }
        if (!inQuotes && restMatches(data + at, pattern)) return at;
        i = at + 1;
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
