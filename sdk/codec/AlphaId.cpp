/*
 * Turns SIM alpha identifiers into wide text and sizes the buffers for both directions.
 * CODE_Usc2orGsm7ToAscDecode converts the hex to octets, then picks a path by the leading "80",
 * "81" or "82": those go through CODE_utAlphaIdToUcs2, other texts through the language tables of
 * CODE_Gsm7ToUcs2. The 0x81 and 0x82 forms differ in their header only and share decodeWithBase.
 * Single GSM codes in alpha identifiers are mapped by CODE_mapEGsmToUcs2, which tells its callers
 * how many octets to step over.
 */
#include "codec/AlphaId.h"

#include "codec/CodecTable.h"
#include "codec/Gsm7Alphabet.h"
#include "codec/HexText.h"

#include <algorithm>

namespace {

constexpr u8 kSpace = 0x20;

// The characters of the 0x81 and 0x82 forms: an octet with bit 8 set is an
// offset from the base, anything else a GSM code.
std::optional<std::wstring> decodeWithBase(std::span<const u8> body, size_t count, u32 base) {
    std::wstring text;
    size_t pos = 0;
    while (text.size() < count && pos < body.size()) {
        const u8 octet = body[pos];
        if (octet & 0x80) {
            // With base 0x0400, octet 0x90 gives 0x0400 + 0x10 = U+0410. The mask wraps a sum past
            // U+FFFF, which a 0x82 base near the top can reach.
            text.push_back(static_cast<wchar_t>((base + (octet & 0x7F)) & 0xFFFF));
            ++pos;
            continue;
        }
        int consumed = 1;
        // A space stands in for the code after the last octet. It is never an extension code, so a
        // final escape consumes one octet and pos cannot pass the end.
        const u8 next = pos + 1 < body.size() ? body[pos + 1] : kSpace;
        text.push_back(CODE_mapEGsmToUcs2(octet, next, consumed));
        pos += consumed;
    }
    if (text.size() < count) return std::nullopt;  // fewer characters than announced
    return text;
}

}  // namespace

int CODE_GetDecodeType(std::string_view hex) {
    if (hex.size() < 2 || hex[0] != '8') return 0;
    switch (hex[1]) {
    case '0': return 1;
    case '1': return 2;
    case '2': return 3;
    default: return 0;
    }
}

// An escape with an unknown code after it gives a space and consumes only itself, so the next code
// is decoded on its own: 1B 65 is the euro sign, but 1B 41 is a space and then 'A'.
wchar_t CODE_mapEGsmToUcs2(u8 code, u8 next, int& consumed) {
    consumed = 1;
    if (code == CODE_GSM_ESCAPE) {
        if (next != kSpace && !(next & 0x80)) {
            if (const u16 ext = CODE_AlphaIdExtChar(next); ext != 0) {
                consumed = 2;
                return static_cast<wchar_t>(ext);
            }
        }
        return L' ';
    }
    return static_cast<wchar_t>(CODE_AlphaIdChar(code));
}

std::wstring CODE_utAlphaIdGsmToUcs2(std::span<const u8> octets, size_t maxOut) {
    std::wstring text;
    for (size_t pos = 0; pos < octets.size() && text.size() < maxOut;) {
        int consumed = 1;
        const u8 next = pos + 1 < octets.size() ? octets[pos + 1] : kSpace;
        text.push_back(CODE_mapEGsmToUcs2(octets[pos], next, consumed));
        pos += consumed;
    }
    return text;
}

std::wstring CODE_utAlphaId80ToUcs2(std::span<const u8> octets, size_t maxOut) {
    std::wstring text;
    // Starts after the 0x80 octet and reads big-endian pairs, so 80 04 10 gives U+0410. An odd
    // last octet is ignored, and 0x0000 or 0xFFFF ends the text.
    for (size_t pos = 1; pos + 1 < octets.size() && text.size() < maxOut; pos += 2) {
        const u16 c = static_cast<u16>(octets[pos] << 8 | octets[pos + 1]);
        if (c == 0x0000 || c == 0xFFFF) break;
        text.push_back(static_cast<wchar_t>(c));
    }
    return text;
}

std::optional<std::wstring> CODE_utAlphaId81ToUcs2(std::span<const u8> octets, size_t maxOut) {
    if (octets.size() < 3) return std::nullopt;
    // Capping the count here makes a text longer than maxOut a cut, not a failure, in
    // decodeWithBase.
    const size_t count = std::min<size_t>(octets[1], maxOut);
    const u32 base = static_cast<u32>(octets[2]) << 7;
    return decodeWithBase(octets.subspan(3), count, base);
}

std::optional<std::wstring> CODE_utAlphaId82ToUcs2(std::span<const u8> octets, size_t maxOut) {
    if (octets.size() < 4) return std::nullopt;
    const size_t count = std::min<size_t>(octets[1], maxOut);
    const u32 base = static_cast<u32>(octets[2]) << 8 | octets[3];
    return decodeWithBase(octets.subspan(4), count, base);
}

std::optional<std::wstring> CODE_utAlphaIdToUcs2(std::span<const u8> octets, size_t maxOut) {
    if (octets.empty()) return std::wstring();
    switch (octets[0]) {
    case 0x80: return CODE_utAlphaId80ToUcs2(octets, maxOut);
    case 0x81: return CODE_utAlphaId81ToUcs2(octets, maxOut);
    case 0x82: return CODE_utAlphaId82ToUcs2(octets, maxOut);
    default: return octets[0] < 0x80 ? CODE_utAlphaIdGsmToUcs2(octets, maxOut) : std::wstring();
    }
}

std::optional<std::wstring> CODE_Usc2orGsm7ToAscDecode(std::string_view hex, int language) {
    if (hex.empty()) return std::nullopt;
    const auto octets = CODE_String2Bytes(hex);
    if (!octets) return std::nullopt;
    // Texts starting "83" or higher also come here, not to the empty result of
    // CODE_utAlphaIdToUcs2; their octets with bit 8 set become spaces.
    if (CODE_GetDecodeType(hex) == 0) {
        std::wstring text = CODE_Gsm7ToUcs2(*octets, language);
        text.resize(std::min(text.size(), CODE_ALPHA_MAX_CHARS));
        return text;
    }
    auto text = CODE_utAlphaIdToUcs2(*octets, CODE_ALPHA_MAX_CHARS);
    // A 0x81 text with base 0 and octet 0x80 yields U+0000. Without a zero, find gives npos and
    // the minimum keeps the full length.
    if (text) text->resize(std::min(text->size(), text->find(L'\0')));
    return text;
}

size_t CODE_PreDecodeGsmUcs(std::string_view hex) {
    const size_t n = hex.size();
    // Stops the unsigned subtraction from wrapping when the text is shorter than the header.
    auto minus = [n](size_t header) { return n > header ? n - header : 0; };
    switch (CODE_GetDecodeType(hex)) {
    case 1: return minus(2) / 4;
    case 2: return minus(4) / 2;
    case 3: return minus(6) / 2;
    default: return n / 2;
    }
}

size_t CODE_PreEncodeGsmUcs(std::wstring_view text) {
    if (CODE_IsPureGsm7Code(text, CODE_LANGUAGE_DEFAULT))
        return 2 * CODE_Ucs2ToGsm7(text, CODE_LANGUAGE_DEFAULT).size();
    return 4 * text.size() + 2;
}
