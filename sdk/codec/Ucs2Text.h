#pragma once
// UCS-2 octets (high octet first) and UCS-2 hex text.
#include <pem/PemTypes.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Characters to octets, high octet first; characters above U+FFFF keep their
// low 16 bits.
std::vector<u8> CODE_EncodeUcs2(std::wstring_view text);

// Octet pairs to characters, up to the first zero character (or all of them,
// zeros kept, with wholeLength: a message's user data has an exact length);
// an odd last octet is ignored.
std::wstring CODE_DecodeUcs2(std::span<const u8> octets, bool wholeLength = false);

// Appends each character's low 16 bits as four upper-case hex digits.
void CODE_Stringto2Bytes(std::wstring_view text, std::string& out);

// The text as UCS-2 hex, four upper-case digits a character.
std::string CODE_UCS2toASC(std::wstring_view text);

// Joins each UTF-16 surrogate pair of decoded UCS-2 text into one character
// (senders write characters above U+FFFF so); a lone surrogate stays.
std::wstring CODE_JoinSurrogates(std::wstring_view units);
// Octet pairs up to the first zero character (all of them with wholeLength, as
// CODE_DecodeUcs2) with surrogate pairs joined (as
// CODE_JoinSurrogates(CODE_DecodeUcs2(octets, wholeLength))), appended to `text`.
void CODE_DecodeUcs2Joined(std::span<const u8> octets, std::wstring& text, bool wholeLength = false);
