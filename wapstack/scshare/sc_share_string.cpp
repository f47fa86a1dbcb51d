// C-string helpers of the WAP stack's runtime. A missing argument never
// crashes; the bounded copies never read past the source's terminator nor
// write past the destination's size.
#include "pem/Wapcore.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

extern "C" {

size_t fnSC_STRLEN(const char* s)
{
    return s ? std::strlen(s) : 0;
}

char* fnSC_STRCPY(char* d, const char* s)
{
    return d && s ? std::strcpy(d, s) : d;
}

char* fnSC_STRCAT(char* d, const char* s)
{
    return d && s ? std::strcat(d, s) : d;
}

char* fnSC_STRNCPY(char* d, const char* s, size_t n)
{
    // No terminator is written when s has n or more characters; a shorter s is padded with zeros
    // up to n.
    return d && s ? std::strncpy(d, s, n) : d;
}

char* fnSC_STRNCAT(char* d, const char* s, size_t n)
{
    // Here n limits the characters taken from s, not the size of d, which also needs room for the
    // terminator.
    return d && s ? std::strncat(d, s, n) : d;
}

int fnSC_STRLCPY(char* d, const char* s, size_t n)
{
    if (!d || !s || n == 0)
        return 0;
    // One byte is held back for the terminator: n = 4 turns "abcdef" into "abc".
    const size_t k = strnlen(s, n - 1);
    std::memcpy(d, s, k);
    d[k] = 0;
    return 0;
}

int fnSC_STRLCAT(char* d, const char* s, size_t n)
{
    if (!d || !s || n == 0)
        return 0;
    const size_t used = strnlen(d, n);
    if (used >= n)
        return -1; // no terminator within the area: nothing is safe to append
    const size_t room = n - 1 - used;
    // Looking one byte past the room tells an exact fit from a cut. With "ab" in d and n = 6, room
    // is 3: "cde" fits and returns 0, while "cdef" gives k = 4, appends "cde" and returns -1.
    const size_t k = strnlen(s, room + 1);
    const size_t copy = k > room ? room : k;
    std::memcpy(d + used, s, copy);
    d[used + copy] = 0;
    return k > room ? -1 : 0;
}

int fnSC_STRCMP(const char* a, const char* b)
{
    return a && b ? std::strcmp(a, b) : -1;
}

int fnSC_STRNCMP(const char* a, const char* b, size_t n)
{
    return a && b ? std::strncmp(a, b, n) : -1;
}

int fnSC_STRBEGINS(const char* a, const char* b)
{
    if (!a || !b)
        return 0;
    // An empty b counts as a prefix of a.
    return std::strncmp(a, b, std::strlen(b)) == 0 ? 1 : 0;
}

char* fnSC_STRSTR(const char* h, const char* n)
{
    return h && n ? const_cast<char*>(std::strstr(h, n)) : nullptr;
}

char* fnSC_STRISTR(const char* h, const char* n)
{
    if (!h || !n)
        return nullptr;
    const size_t k = std::strlen(n);
    for (const char* p = h;; ++p) {
        // Comparing before the end test lets an empty n match even an empty h. The compare stops
        // at the terminator, so it does not run past h.
        if (fnSCRTL_strnicmp(p, n, k) == 0)
            return const_cast<char*>(p);
        if (!*p)
            return nullptr;
    }
}

char* fnSC_STRCHR(const char* s, int c)
{
    return s ? const_cast<char*>(std::strchr(s, c)) : nullptr;
}

char* fnSC_STRRCHR(const char* s, int c)
{
    return s ? const_cast<char*>(std::strrchr(s, c)) : nullptr;
}

char* fnSC_STRDUP(const char* s)
{
    // Null stays null here, whereas fnSC_MEMSTRCOPY would allocate an empty string.
    return s ? fnSC_MEMSTRCOPY(s) : nullptr;
}

void fnSC_STRLOWER(char* s)
{
    for (; s && *s; ++s)
        if (*s >= 'A' && *s <= 'Z')
            *s = static_cast<char>(*s - 'A' + 'a');
}

int fnSC_ATOI(const char* s)
{
    // Parsing stops at the first non-digit: "12px" gives 12, "px" gives 0.
    return s ? static_cast<int>(std::strtol(s, nullptr, 10)) : 0;
}

char* fnSC_StrDup(const char* s)
{
    return fnSC_STRDUP(s);
}

} // extern "C"
