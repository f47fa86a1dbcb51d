/*
 * Converts between wide text, UCS-2 octets and hex. The hex functions build on the octet encoder.
 * Surrogate pairs can be joined either while decoding or afterwards on text already decoded, and
 * both ways apply the same pair test and formula.
 */
#include "codec/Ucs2Text.h"

#include "codec/HexText.h"

std::vector<u8> CODE_EncodeUcs2(std::wstring_view text) {
    std::vector<u8> octets;
    octets.reserve(2 * text.size());
    for (const wchar_t c : text) {
        const u32 cp = static_cast<u32>(c);
        // The casts drop everything above 16 bits: U+1F600 is written as F6 00.
        octets.push_back(static_cast<u8>(cp >> 8));
        octets.push_back(static_cast<u8>(cp));
    }
    return octets;
}

std::wstring CODE_DecodeUcs2(std::span<const u8> octets, bool wholeLength) {
    std::wstring text;
    text.reserve(octets.size() / 2);
    for (size_t i = 0; i + 1 < octets.size(); i += 2) {
        const wchar_t c = static_cast<wchar_t>(octets[i] << 8 | octets[i + 1]);
        if (c == 0 && !wholeLength) break;
        text.push_back(c);
    }
    return text;
}

void CODE_Stringto2Bytes(std::wstring_view text, std::string& out) {
    CODE_StringtoHex(CODE_EncodeUcs2(text), out);
}

std::string CODE_UCS2toASC(std::wstring_view text) {
    std::string hex;
    CODE_Stringto2Bytes(text, hex);
    return hex;
}

void CODE_DecodeUcs2Joined(std::span<const u8> octets, std::wstring& text, bool wholeLength) {
    text.reserve(text.size() + octets.size() / 2);
    const size_t pairs = octets.size() / 2;
    for (size_t i = 0; i < pairs; ++i) {
        const u32 high = static_cast<u32>(octets[2 * i] << 8 | octets[2 * i + 1]);
        // Only the terminator is dropped; what was appended before it stays in `text`.
        if (high == 0 && !wholeLength) return;
        if (high >= 0xD800 && high <= 0xDBFF && i + 1 < pairs) {
            const u32 low = static_cast<u32>(octets[2 * i + 2] << 8 | octets[2 * i + 3]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The extra ++i then skips the
                // low half, which would otherwise be appended again.
                text.push_back(static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00)));
                ++i;
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(high));
    }
}

std::wstring CODE_JoinSurrogates(std::wstring_view units) {
    std::wstring text;
    text.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const u32 high = static_cast<u32>(units[i]);
        // Zero stands in for a missing next unit. It fails the low surrogate test, so a high
        // surrogate at the end is kept as it is.
        const u32 low = i + 1 < units.size() ? static_cast<u32>(units[i + 1]) : 0;
        if (high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
            text.push_back(static_cast<wchar_t>(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00)));
            ++i;
        } else {
            text.push_back(static_cast<wchar_t>(high));
        }
    }
    return text;
}
