#pragma once
// Conversion between wide characters (UCS-2 code points in wchar_t) and GSM
// 7-bit codes through the bundle of a national language.
#include <pem/PemTypes.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

// True when every character can be written with the language's tables.
bool CODE_FindFromCodecTable(std::wstring_view text, int language);

// GSM 7-bit test: the default tables first (their answer goes to
// *defaultOnly when given), then the language's tables when it is not 0.
bool CODE_IsPureGsm7Code(std::wstring_view text, int language, bool* defaultOnly = nullptr);

// Characters to GSM codes; an extension character gives the escape and its
// code, a character without a code gives 0x20.
std::vector<u8> CODE_Ucs2ToGsm7(std::wstring_view text, int language);

// GSM codes to characters; an escape pair gives one character.
std::wstring CODE_Gsm7ToUcs2(std::span<const u8> codes, int language);
// The same appended to `text` (its buffer kept from one message to the next).
void CODE_Gsm7ToUcs2(std::span<const u8> codes, int language, std::wstring& text);
