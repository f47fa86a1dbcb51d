// Tokenising helpers of the URL and response parsers.
#include "pem/Wapcore.h"

#include <cstring>

extern "C" {

// The copy runs from *position to the next delimiter, and *position is left on that delimiter, not
// past it: "a=b" with "=" from 0 gives "a" and position 1. Calling again without stepping over it
// gives an empty token.
char* fnSCStack_StrArraySplit(const char* text, const char* delimiters, s32* position)
{
    if (!text || !delimiters || !position)
        return nullptr;
    const size_t length = std::strlen(text);
    if (*position < 0 || static_cast<size_t>(*position) >= length)
        return fnSC_MEMSTRCOPY("");
    const char* start = text + *position;
    const size_t k = std::strcspn(start, delimiters);
    auto* out = static_cast<char*>(fnSC_Malloc_Local(k + 1));
    if (!out)
        return nullptr;
    // Only k bytes are written, so the terminator depends on the allocator returning zeroed
    // memory.
    std::memcpy(out, start, k);
    *position += static_cast<s32>(k);
    return out;
}

const char* fnSCStack_StrArraySkip(const char* text, const char* set)
{
    if (!text || !set || !*text || !*set)
        return text;
    return text + std::strspn(text, set);
}

// A prefix test, not an ordering: 0 when text begins with prefix, however long text is, else 1.
int fnSCStack_StrCMPI(const char* text, const char* prefix)
{
    if (!text && !prefix)
        return 0;
    if (!text || !prefix)
        return 1;
    const size_t k = std::strlen(prefix);
    if (strnlen(text, k) < k)
        return 1;
    return fnSC_STRNICMP(text, prefix, k) == 0 ? 0 : 1;
}

} // extern "C"
