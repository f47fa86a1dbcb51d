/*
 * Converts modem text from big-endian 16-bit units to UTF-8 or wide characters, and from UTF-8 to
 * wide characters. The functions share no state: ucs2BeToUtf8 returns a new string, while the two
 * wide converters fill the caller's array and reserve one element for the terminator. Each treats
 * bad input in its own way: a replacement character, a refusal with -1, or the byte taken as a
 * character.
 */
#include "at/AtText.h"

#include <cstdint>

namespace pem::at {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Needs i + 1 inside bytes. The unsigned casts stop a byte such as 0xE9 from being sign-extended
// into the high half.
char16_t unitAt(std::string_view bytes, std::size_t i)
{
    return static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                 static_cast<unsigned char>(bytes[i + 1]));
}

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

std::string ucs2BeToUtf8(std::string_view bytes)
{
    std::string out;
    const std::size_t units = bytes.size() / 2;
    for (std::size_t k = 0; k < units; ++k) {
        char16_t u = unitAt(bytes, 2 * k);
        char32_t c = u;
        if (isHigh(u) && k + 1 < units && isLow(unitAt(bytes, 2 * (k + 1)))) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra ++k then skips
            // the low half.
            c = 0x10000 + ((u - 0xD800) << 10) + (unitAt(bytes, 2 * (k + 1)) - 0xDC00);
            ++k;
        } else if (isHigh(u) || isLow(u)) {
            c = kReplacement;
        }
        if (c != 0) appendUtf8(out, c);
    }
    return out;
}

int ucs2BeToWide(std::string_view bytes, wchar_t* wide, std::size_t capacity)
{
    if (wide == nullptr || capacity == 0 || bytes.size() % 2 != 0) return -1;
    const std::size_t units = bytes.size() / 2;
    if (units >= capacity) return -1;
    // Surrogate halves are copied unit by unit here, not joined.
    for (std::size_t k = 0; k < units; ++k) wide[k] = static_cast<wchar_t>(unitAt(bytes, 2 * k));
    wide[units] = 0;
    return static_cast<int>(units);
}

std::size_t utf8ToWide(std::string_view text, wchar_t* wide, std::size_t capacity)
{
    if (wide == nullptr || capacity == 0) return 0;
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < text.size() && n + 1 < capacity) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
        char32_t c = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        bool valid = len != 0 && i + len <= text.size();
        for (std::size_t k = 1; valid && k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            valid = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // The minimum per length refuses overlong forms: C0 80 decodes to 0, below 0x80.
        // Surrogates and values above 0x10FFFF are refused too.
        if (valid && len > 1) valid = c >= kMin[len] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (len == 1) {
            c = b0;
        } else if (!valid) {
            // Advancing by one byte lets decoding resume at the next: a lone E9 followed by "a"
            // gives U+00E9 and then "a".
            c = b0;
            len = 1;
        }
        wide[n++] = static_cast<wchar_t>(c);
        i += len;
    }
    wide[n] = 0;
    return n;
}

} // namespace pem::at
