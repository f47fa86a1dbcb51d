// Feeds arbitrary bytes to the character-set decoders under every MIBenum
// they know and checks that converted text is well-formed UTF-8 of a bounded
// size (sanitizers catch any read past the input).
#include "pem/Wapcore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Well-formed UTF-8 (RFC 3629): shortest forms, no surrogates, at most U+10FFFF.
bool wellFormed(const unsigned char* s, size_t n)
{
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (extra == 9 || i + extra >= n)
            return false;
        uint32_t cp = extra ? c & (0x3F >> extra) : c;
        for (size_t j = 1; j <= extra; ++j) {
            if ((s[i + j] & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (s[i + j] & 0x3F);
        }
        static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    // An exact-size copy, so reading past the input is caught.
    std::vector<char> in(data, data + size);
    for (s32 mib : {4, 1000, 1015}) {
        s32 length = static_cast<s32>(size);
        char* text = fnCharSet_DecodeString2Local(mib, in.data(), &length);
        if (!text)
            continue;
        check(static_cast<size_t>(length) == std::strlen(text));
        check(static_cast<size_t>(length) <= size * 2);
        check(wellFormed(reinterpret_cast<unsigned char*>(text), static_cast<size_t>(length)));
        fnCharSet_CharSetFreeStringBuf(text);
    }
    std::vector<u16> units(size + 1);
    const s32 n = UTF8toUCS2(data, static_cast<s32>(size), units.data());
    check(n >= 0 && static_cast<size_t>(n) <= size);
    std::vector<char> utf8(static_cast<size_t>(n) * 3 + 1);
    UCS2toUTF8(units.data(), n, utf8.data());
    check(wellFormed(reinterpret_cast<unsigned char*>(utf8.data()), std::strlen(utf8.data())));
    return 0;
}
