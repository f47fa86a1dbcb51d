// Byte-range helpers of the WAP stack's runtime.
#include "pem/Wapcore.h"

#include <cstring>

extern "C" {

void* fnSC_MEMSET(void* d, int c, size_t n)
{
    return d ? std::memset(d, c, n) : d;
}

void* fnSC_MEMCPY(void* d, const void* s, size_t n)
{
    // memmove lets the two ranges overlap.
    return d && s ? std::memmove(d, s, n) : d;
}

void* fnSC_MEMCHR(const void* s, int c, size_t n)
{
    return s ? const_cast<void*>(std::memchr(s, c, n)) : nullptr;
}

int fnSC_MEMCMP(const void* a, const void* b, size_t n)
{
    if (n == 0)
        return 0;
    // With bytes to compare, a missing a sorts first, even when b is missing too.
    if (!a || !b)
        return a ? 1 : -1;
    int r = std::memcmp(a, b, n);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// The search covers the whole range: a match that ends on its last byte counts.
char* fnSC_MEMSTR(const char* mem, const char* str, size_t n)
{
    if (!mem || !str)
        return nullptr;
    const size_t k = std::strlen(str);
    if (k == 0 || k > n)
        return nullptr;
    // Last start at which str still fits: n = 10 and k = 3 give mem + 7, so a match may end on
    // mem[9].
    const char* end = mem + n - k;
    for (const char* p = mem; p <= end; ++p) {
        // Jumps to the next byte equal to str[0]; the + 1 keeps end itself among the candidates.
        p = static_cast<const char*>(std::memchr(p, str[0], static_cast<size_t>(end - p) + 1));
        if (!p)
            return nullptr;
        if (std::memcmp(p, str, k) == 0)
            return const_cast<char*>(p);
    }
    return nullptr;
}

char* fnSC_MEMSTRCOPY(const char* str)
{
    const size_t n = str ? std::strlen(str) : 0;
    // The zero-filled block supplies the terminator, and a null str yields an empty string.
    auto* copy = static_cast<char*>(fnSC_Malloc_Local(n + 1));
    if (copy && n)
        std::memcpy(copy, str, n);
    return copy;
}

} // extern "C"
