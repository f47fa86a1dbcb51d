#include "codec/HexText.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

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

std::optional<std::vector<u8>> CODE_String2Bytes(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::vector<u8> octets;
    octets.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        octets.push_back(static_cast<u8>(high << 4 | low));
    }
    return octets;
}

std::string CODE_InvertNumbers(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + 1);
    for (size_t i = 0; i < digits.size(); i += 2) {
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
    if (!out.empty() && (out.back() == 'F' || out.back() == 'f')) out.pop_back();
    return out;
}
