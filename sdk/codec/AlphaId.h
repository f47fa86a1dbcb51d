#pragma once
// SIM alpha identifiers (GSM default alphabet unpacked, or the UCS-2 codings
// 0x80, 0x81 and 0x82) and the hex alpha texts of names, menus and SPNs.
#include <pem/PemTypes.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Room the alpha text front gives the decoders, in characters.
inline constexpr size_t CODE_ALPHA_MAX_CHARS = 512;

// 1 for a hex text starting "80", 2 for "81", 3 for "82", else 0.
int CODE_GetDecodeType(std::string_view hex);

// One GSM code (with the code after it, for escapes) to one character through
// the alpha identifier tables; `consumed` gets 1 or 2.
wchar_t CODE_mapEGsmToUcs2(u8 code, u8 next, int& consumed);

// The coding forms; each takes the identifier's octets from its first octet on
// and writes at most maxOut characters.
std::wstring CODE_utAlphaIdGsmToUcs2(std::span<const u8> octets, size_t maxOut);
std::wstring CODE_utAlphaId80ToUcs2(std::span<const u8> octets, size_t maxOut);
// Nothing when the header is cut or fewer characters follow than it announces.
std::optional<std::wstring> CODE_utAlphaId81ToUcs2(std::span<const u8> octets, size_t maxOut);
std::optional<std::wstring> CODE_utAlphaId82ToUcs2(std::span<const u8> octets, size_t maxOut);

// Dispatches on the first octet; 0x83 and above give an empty text.
std::optional<std::wstring> CODE_utAlphaIdToUcs2(std::span<const u8> octets, size_t maxOut);

// Hex alpha text to wide text: "80", "81" and "82" texts as alpha identifiers
// (up to their first zero character), anything else as one GSM code an octet
// in the given language. At most CODE_ALPHA_MAX_CHARS characters; nothing
// for an empty text or bad hex.
std::optional<std::wstring> CODE_Usc2orGsm7ToAscDecode(std::string_view hex, int language);

// Characters a hex alpha text decodes to at most.
size_t CODE_PreDecodeGsmUcs(std::string_view hex);

// Hex characters an encoded text needs (terminator excluded): two a septet
// when the text fits the default GSM tables, else "80" and four a character.
size_t CODE_PreEncodeGsmUcs(std::wstring_view text);
