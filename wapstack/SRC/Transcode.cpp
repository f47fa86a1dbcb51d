// Text in UTF-8, US-ASCII, ISO-8859-1, UCS-2 and UTF-16 to UTF-8, selected by
// IANA MIBenum. Every conversion stays within its input; what cannot be a
// character (an unpaired surrogate, a stray continuation byte) becomes U+FFFD.
#include "pem/Wapcore.h"

#include <cstring>

namespace {

constexpr u32 kReplacement = 0xFFFD;

enum Mib : s32 { kAscii = 3, kLatin1 = 4, kUtf8 = 106, kUcs2 = 1000, kUtf16 = 1015 };

bool isSurrogate(u32 c) { return c >= 0xD800 && c <= 0xDFFF; }

// One code point as UTF-8; returns the bytes written (1 to 4).
size_t putUtf8(u32 c, char* out)
{
    auto* o = reinterpret_cast<unsigned char*>(out);
    // U+FFFD itself takes three bytes, so a replaced surrogate is as long as any other character
    // from U+0800 to U+FFFF.
    if (isSurrogate(c) || c > 0x10FFFF)
        c = kReplacement;
    if (c < 0x80) {
        o[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        o[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    // Four, six and six bits: U+20AC becomes E2 82 AC.
    if (c < 0x10000) {
        o[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    // Three, six, six and six bits: U+1F600 becomes F0 9F 98 80.
    o[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    o[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    o[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    o[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

// n bytes of 16-bit units in the given order (an odd last byte is dropped).
char* ucs2Bytes(const u8* bytes, s32 n, char* out, bool bigEndian)
{
    if (!out)
        return out;
    // The caller's buffer needs three bytes for each 16-bit unit and one for the terminator. Null
    // input gives an empty string.
    char* o = out;
    for (s32 i = 0; bytes && i + 1 < n; i += 2) {
        // Units are converted one by one, so a surrogate pair is not joined but becomes two
        // U+FFFD.
        const u32 unit = bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
        o += putUtf8(unit, o);
    }
    *o = 0;
    return out;
}

// count native units (16-bit or code points), each as UTF-8.
template <typename Unit>
char* unitsToUtf8(const Unit* units, s32 count, char* out)
{
    if (!out)
        return out;
    // Room needed in out: three bytes for each 16-bit unit, or four for each code point, plus the
    // terminator.
    char* o = out;
    for (s32 i = 0; units && i < count; ++i)
        o += putUtf8(units[i], o);
    *o = 0;
    return out;
}

char* newCopy(const char* data, s32 n)
{
    auto* out = static_cast<char*>(fnSC_Malloc_Local(static_cast<size_t>(n) + 1));
    if (out)
        std::memcpy(out, data, static_cast<size_t>(n));
    return out;
}

} // namespace

extern "C" {

char* BigEndianUCS2toUTF8(const u8* bytes, s32 n, char* out) { return ucs2Bytes(bytes, n, out, true); }
char* LitEndianUCS2toUTF8(const u8* bytes, s32 n, char* out) { return ucs2Bytes(bytes, n, out, false); }

char* UCS2toUTF8(const u16* units, s32 count, char* out)
{
    return unitsToUtf8(units, count, out);
}

// Returns the number of units without the closing zero. Each unit uses up at least one input byte,
// so n + 1 units of room are enough.
s32 UTF8toUCS2(const u8* bytes, s32 n, u16* out)
{
    if (!out)
        return 0;
    s32 k = 0;
    for (s32 i = 0; bytes && i < n;) {
        const u8 lead = bytes[i];
        // Counts the continuation bytes the lead announces: 0 for 0xxxxxxx, 1 for 110xxxxx, 2 for
        // 1110xxxx, 3 for 11110xxx.
        s32 extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) { // a continuation byte or an invalid lead
            out[k++] = kReplacement;
            ++i;
            continue;
        }
        // The incomplete character is dropped without a replacement.
        if (i + extra >= n)
            break; // cut off by the end of the input
        // The shift leaves the lead's payload bits: mask 0x1F for one extra byte, 0x0F for two,
        // 0x07 for three.
        u32 c = extra == 0 ? lead : lead & (0x3F >> extra);
        bool good = true;
        for (s32 j = 1; j <= extra; ++j) {
            if ((bytes[i + j] & 0xC0) != 0x80) {
                good = false;
                // Only the bytes that fitted are skipped, and the offending one is read again as a
                // lead. E2 82 41 gives one U+FFFD and then "A".
                extra = j - 1;
                break;
            }
            c = c << 6 | (bytes[i + j] & 0x3F);
        }
        // Four-byte characters have no UCS-2 form; surrogates are no characters.
        const bool shortest = extra == 0 || (extra == 1 && c >= 0x80) || (extra == 2 && c >= 0x800);
        // Overlong forms fail the shortest test: C0 80 decodes to 0, which is below 0x80, and
        // becomes U+FFFD.
        out[k++] = good && extra < 3 && shortest && !isSurrogate(c) ? static_cast<u16>(c) : kReplacement;
        i += extra + 1;
    }
    out[k] = 0;
    return k;
}

// The caller provides n / 2 + 1 entries: one for each pair of bytes at most, and the closing zero.
s32 UTF16toUCS4(const u8* bytes, s32 n, u32* out)
{
    if (!out)
        return 0;
    // Big-endian is the default without a byte order mark. The mark itself is skipped in the loop.
    bool bigEndian = !(bytes && n >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE);
    s32 k = 0;
    auto unitAt = [&](s32 i) -> u32 {
        return bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
    };
    for (s32 i = 0; bytes && i + 1 < n; i += 2) {
        const u32 unit = unitAt(i);
        if (unit == 0xFEFF)
            continue;
        // A mark that reads as FFFE shows that the bytes are in the other order. unitAt captures
        // bigEndian by reference, so the following units are read the new way.
        if (unit == 0xFFFE) {
            bigEndian = !bigEndian;
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < n) {
            const u32 low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600.
                out[k++] = (unit - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
                i += 2;
                continue;
            }
        }
        out[k++] = isSurrogate(unit) ? kReplacement : unit;
    }
    out[k] = 0;
    return k;
}

char* UCS4toUTF8(const u32* points, s32 count, char* out)
{
    return unitsToUtf8(points, count, out);
}

// length is the byte count on entry and the length of the UTF-8 text on success; a null result
// leaves it unchanged. The caller releases the text with fnCharSet_CharSetFreeStringBuf.
char* fnCharSet_DecodeString2Local(s32 mib, const char* data, s32* length)
{
    if (!data || !length || *length < 1)
        return nullptr;
    const s32 n = *length;
    const auto* bytes = reinterpret_cast<const u8*>(data);
    char* out = nullptr;
    switch (mib) {
    case kLatin1: {
        // No byte needs more than two in UTF-8: E9 becomes C3 A9.
        out = static_cast<char*>(fnSC_Malloc_Local(static_cast<size_t>(n) * 2 + 1));
        char* o = out;
        for (s32 i = 0; out && i < n; ++i)
            o += putUtf8(bytes[i], o);
        break;
    }
    case kUcs2: {
        // Without a byte order mark the order is unknown and the text is refused, whereas UTF-16
        // falls back to big-endian.
        if (n < 2 || !((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE)))
            return nullptr;
        // Three UTF-8 bytes at most per two input bytes.
        out = static_cast<char*>(fnSC_Malloc_Local(static_cast<size_t>(n) / 2 * 3 + 1));
        if (out)
            ucs2Bytes(bytes + 2, n - 2, out, bytes[0] == 0xFE);
        break;
    }
    case kUtf16: {
        auto* points = static_cast<u32*>(fnSC_Malloc_Local((static_cast<size_t>(n) / 2 + 1) * sizeof(u32)));
        if (!points)
            return nullptr;
        const s32 count = UTF16toUCS4(bytes, n, points);
        // Sized by the characters found, at four bytes each at most, plus the terminator.
        out = static_cast<char*>(fnSC_Malloc_Local(static_cast<size_t>(count) * 4 + 1));
        if (out)
            UCS4toUTF8(points, count, out);
        fnSC_Free(&points);
        break;
    }
    default: // UTF-8, US-ASCII and anything unknown: copied as is
        out = newCopy(data, n);
        break;
    }
    // A U+0000 in the input becomes a zero byte, so the length reported below ends there.
    if (!out)
        return nullptr;
    *length = static_cast<s32>(std::strlen(out));
    return out;
}

void fnCharSet_CharSetFreeStringBuf(char* text)
{
    // Works on the parameter's own copy of the pointer; the caller's variable keeps its old value
    // and must not be used again.
    fnSC_Free(&text);
}

} // extern "C"
