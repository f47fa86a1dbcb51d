// Numbers to text: integers in any radix from 2 to 36, and a short decimal
// form of floating-point values (at most 12 characters).
#include "pem/Wapcore.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t kFloatTextMax = 12;

} // namespace

extern "C" {

// The caller's buffer needs up to 33 bytes: 32 digits in radix 2 and the terminator. A radix out
// of range gives an empty string.
char* fnSCRTL_itoa(s32 value, char* text, s32 radix)
{
    if (!text)
        return text;
    text[0] = 0;
    if (radix < 2 || radix > 36)
        return text;
    char digits[40];
    size_t n = 0;
    // Only decimal shows a sign; other radices print the 32-bit pattern, so -1 in radix 16 is
    // "ffffffff".
    const bool negative = radix == 10 && value < 0;
    // Negated as unsigned because -2147483648 has no positive s32 counterpart.
    u32 v = negative ? 0u - static_cast<u32>(value) : static_cast<u32>(value);
    // Digits come out lowest first and are reversed below; the loop runs at least once so that 0
    // gives "0".
    do {
        const u32 d = v % static_cast<u32>(radix);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        v /= static_cast<u32>(radix);
    } while (v);
    size_t at = 0;
    if (negative)
        text[at++] = '-';
    while (n)
        text[at++] = digits[--n];
    text[at] = 0;
    return text;
}

char* fnSCRTL_ftoa(double value, char* text, s32 radix)
{
    if (!text)
        return text;
    text[0] = 0;
    if (std::isnan(value))
        return text;
    // Keeps the cast to s32 in range; infinities end up at the limits.
    const double clamped = std::fmax(std::fmin(value, 2147483647.0), -2147483648.0);
    const double whole = std::trunc(clamped);
    char intText[40];
    fnSCRTL_itoa(static_cast<s32>(whole), intText, radix);
    std::string out;
    // Between -1 and 0 the integer part is "0": the sign goes in front of it.
    if (clamped < 0 && whole == 0)
        out = "-";
    out += intText;
    out += '.';
    double fraction = std::fabs(clamped - whole);
    if (fraction == 0) {
        out += '0';
    } else {
        // Digits are cut off, not rounded, and are decimal whatever the radix: 1.75 gives "1.75".
        for (int i = 0; i < 4 && fraction > 0 && out.size() < kFloatTextMax; ++i) {
            fraction *= 10;
            const double digit = std::trunc(fraction);
            out += static_cast<char>('0' + static_cast<int>(digit));
            fraction -= digit;
        }
    }
    // A long integer part pushes out the fraction: -2147483648 builds "-2147483648.0", 13
    // characters, and is stored as "-2147483648.". The caller needs 13 bytes.
    const size_t n = std::min(out.size(), kFloatTextMax);
    std::memcpy(text, out.data(), n);
    text[n] = 0;
    return text;
}

} // extern "C"
