/*
 * Converts between octets and hex text, and swaps the digit pairs of semi-octet numbers.
 * CODE_Bytes2String and CODE_String2Bytes allocate their results, while CODE_StringtoHex and
 * CODE_HexToOctets do the work on a buffer of the caller. The two number functions only move
 * characters and do not check that they are digits.
 */
#include "codec/HexText.h"

#include <array>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Each character's value as a hex digit, 0xFF for any other character: one
// load a character on the PDU decoder's path.
constexpr auto kHexValues = [] {
    std::array<u8, 256> values{};
    for (auto& v : values) v = 0xFF;
    for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<u8>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<u8>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<u8>(c - 'a' + 10);
    return values;
}();

}  // namespace

void CODE_StringtoHex(std::span<const u8> octets, std::string& out) {
    out.reserve(out.size() + 2 * octets.size());
    for (const u8 o : octets) {
        out.push_back(kHexDigits[o >> 4]);
        out.push_back(kHexDigits[o & 0x0F]);
    }
}

std::string CODE_Bytes2String(std::span<const u8> octets) {
    std::string text;
    CODE_StringtoHex(octets, text);
    return text;
}

// Checks validity once at the end, so `out` has been written even when the result is false: "4G"
// stores 0x4F and then fails.
bool CODE_HexToOctets(std::string_view hex, u8* out) {
    if (hex.size() % 2 != 0) return false;
    unsigned bad = 0;  // any non-digit leaves its high bits set
    for (size_t i = 0; i < hex.size(); i += 2) {
        // The cast keeps a char with a negative value from indexing before the table.
        const u8 high = kHexValues[static_cast<u8>(hex[i])];
        const u8 low = kHexValues[static_cast<u8>(hex[i + 1])];
        bad |= high | low;
        out[i / 2] = static_cast<u8>(high << 4 | (low & 0x0F));
    }
    return (bad & 0xF0) == 0;
}

std::optional<std::vector<u8>> CODE_String2Bytes(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    // An empty text passes and gives an empty vector, not nothing.
    std::vector<u8> octets(hex.size() / 2);
    if (!CODE_HexToOctets(hex, octets.data())) return std::nullopt;
    return octets;
}

std::string CODE_InvertNumbers(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + 1);
    for (size_t i = 0; i < digits.size(); i += 2) {
        // The filler goes in front of the odd digit, so "123" becomes "21F3".
        out.push_back(i + 1 < digits.size() ? digits[i + 1] : 'F');
        out.push_back(digits[i]);
    }
    return out;
}

std::optional<std::string> CODE_SerializeNumbers(std::string_view semiOctets) {
    if (semiOctets.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(semiOctets.size());
    for (size_t i = 0; i < semiOctets.size(); i += 2) {
        out.push_back(semiOctets[i + 1]);
        out.push_back(semiOctets[i]);
    }
    // After the swap the filler is the last character: "21F3" becomes "123F" and then "123". Only
    // one is dropped, and an 'F' elsewhere stays.
    if (!out.empty() && (out.back() == 'F' || out.back() == 'f')) out.pop_back();
    return out;
}
