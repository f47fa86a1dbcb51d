/*
 * Converts IPv4 addresses between a u32 and dotted text by handling each of the four bytes as a
 * decimal number.
 */
#include "Public/CommonTools.h"

#include <cstdio>
#include <cwchar>

namespace {

// Reads one decimal number 0..255 at p; advances p. False when there is none.
bool readOctet(const char*& p, unsigned& out) {
    unsigned v = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        // Stopping at the fourth digit keeps v from overflowing; it also rejects "0001".
        if (++digits > 3) return false;
        ++p;
    }
    if (digits == 0 || v > 255) return false;
    out = v;
    return true;
}

} // namespace

int IPToChar(u32 address, char* buffer) {
    if (!buffer) return 0;
    std::snprintf(buffer, 16, "%u.%u.%u.%u", (address >> 24) & 0xFFu, (address >> 16) & 0xFFu,
                  (address >> 8) & 0xFFu, address & 0xFFu);
    return 1;
}

int IPToWchar(u32 address, wchar_t* buffer) {
    if (!buffer) return 0;
    std::swprintf(buffer, 16, L"%u.%u.%u.%u", (address >> 24) & 0xFFu, (address >> 16) & 0xFFu,
                  (address >> 8) & 0xFFu, address & 0xFFu);
    return 1;
}

int CharToIP(const char* text, u8* bytes) {
    if (!text || !bytes) return 0;
    unsigned n[4];
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && *p++ != '.') return 0;
        if (!readOctet(p, n[i])) return 0;
    }
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<u8>(n[3 - i]);
    return 1;
}
