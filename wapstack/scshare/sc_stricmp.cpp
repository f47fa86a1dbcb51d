// Compares that ignore the case of ASCII letters (nothing else is folded).
#include "pem/Wapcore.h"

#include <cstring>

namespace {

// A-Z to a-z; every other byte stays.
int fold(char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

int sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

} // namespace

extern "C" {

int fnSC_STRICMP(const char* a, const char* b)
{
    // The result tells only equal from different, so it cannot order strings. Equal lengths let
    // the loop watch just the end of a.
    if (!a || !b || std::strlen(a) != std::strlen(b))
        return -1;
    for (; *a; ++a, ++b)
        if (fold(*a) != fold(*b))
            return -1;
    return 0;
}

int fnSC_STRNICMP(const char* a, const char* b, size_t n)
{
    if (!a || !b)
        return -1;
    // A string shorter than n is settled here, a first, so the loop below can index n bytes of
    // both.
    if (strnlen(a, n) < n)
        return -1;
    if (strnlen(b, n) < n)
        return 1;
    for (size_t i = 0; i < n; ++i)
        if (int d = fold(a[i]) - fold(b[i]))
            return sign(d);
    return 0;
}

int fnSCRTL_strnicmp(const char* a, const char* b, size_t n)
{
    if (!a)
        return -1;
    if (!b)
        return 1;
    for (size_t i = 0; i < n; ++i) {
        const int d = fold(a[i]) - fold(b[i]);
        // A zero difference at a terminator means both strings ended. Otherwise the raw difference
        // is returned: "a" against "C" gives -2.
        if (d || !a[i])
            return d;
    }
    return 0;
}

int fnSCRTL_stricmp(const char* a, const char* b)
{
    // The largest size_t leaves the terminator to end the compare.
    return fnSCRTL_strnicmp(a, b, static_cast<size_t>(-1));
}

} // extern "C"
