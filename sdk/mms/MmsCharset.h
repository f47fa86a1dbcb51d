#pragma once
// Character sets of MMS message text: UTF-8, UCS-2, GB 2312 and the host's
// local code page. Every reader is bounded by the length it is given; wide
// text comes back terminated (std::wstring), "nothing" as an empty optional.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pem::mms {

constexpr uint32_t kCharsetAscii = 3;
constexpr uint32_t kCharsetUtf8 = 106;
constexpr uint32_t kCharsetUcs2 = 1000;

// Text before the first 0 octet.
inline std::string_view untilNul(std::string_view bytes)
{
    const size_t nul = bytes.find('\0');
    return nul == std::string_view::npos ? bytes : bytes.substr(0, nul);
}

// Wide text to UTF-8 through the host (code page 65001); nothing without a host.
std::optional<std::string> UnicodeToUtf8(std::wstring_view wide);
std::optional<std::string> fnCharSet_EncodeLocalString2UTF8(std::wstring_view wide);
// UTF-8 octets to wide text through the host (code page 65001).
std::optional<std::wstring> UTF8ToUnicode(std::string_view bytes);
// Octets of the host's local code page (code page 0) to wide text.
std::optional<std::wstring> LocalToUnicode(std::string_view bytes);

// Message text of a charset to wide text. 106 is UTF-8; 3 the local code
// page; 1000 UCS-2 (big-endian unless a byte-order mark says otherwise);
// anything else is read as UTF-8. The text ends at its first 0 (UCS-2: at
// its first 0 unit). Empty input gives nothing.
std::optional<std::wstring> fnCharSet_DecodeString2Local(uint32_t charset, std::string_view bytes);

// GB 2312 octets to 16-bit units: octets below 0xA0 are units by themselves;
// a lead octet 0xA1..0xF7 with a trail 0xA1..0xFE is looked up in the table.
// A lead without a valid trail, or a cell without a character, gives U+FFFD.
std::u16string GB2312toUCS2(std::string_view gb);
// 16-bit units to GB 2312; units without a cell are dropped.
std::string UCS2toGB2312(std::u16string_view units);
// Octet pairs, first octet the low half, to GB 2312; an odd last octet is ignored.
std::string BigEndianUCS2toGB2312(std::string_view bytes);
// One Unicode value to its GB 2312 pair, or nothing when it has no cell.
std::optional<std::array<uint8_t, 2>> unicTogb(uint32_t unicode);

// UTF-8 to 16-bit units per RFC 3629. Malformed sequences and characters
// outside the BMP become U+FFFD.
std::u16string UTF8toUCS2(std::string_view bytes);
// 16-bit units to UTF-8 (one, two or three octets each).
std::string UCS2toUTF8(std::u16string_view units);

} // namespace pem::mms
