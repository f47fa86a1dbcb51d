#pragma once
// The GSM 7-bit alphabets: the default alphabet with its extension table and
// the Spanish and Portuguese national tables, as conversion bundles, plus the
// fixed tables used for SIM alpha identifiers.
#include <pem/PemTypes.h>

#include <array>
#include <cstdint>
#include <span>

// National language codes that select a bundle; any other value is the default.
inline constexpr int CODE_LANGUAGE_DEFAULT = 0;
inline constexpr int CODE_LANGUAGE_SPANISH = 2;
inline constexpr int CODE_LANGUAGE_PORTUGUESE = 3;

// The escape code that announces a code of the extension table.
inline constexpr u8 CODE_GSM_ESCAPE = 0x1B;
// Marks a code point that a Latin table does not hold.
inline constexpr u8 CODE_LATIN_ABSENT = 0xFF;

// One (code point, GSM code) pair.
struct CodePair {
    u16 ucs2;
    u8 gsm;
};

// One alphabet bundle.
struct CODEC_TABLE_T {
    std::array<u16, 128> gsmToUcs2;      // indexed by GSM code
    std::array<u8, 256> latinToGsm;      // U+0000..U+00FF -> GSM code, or CODE_LATIN_ABSENT
    std::array<u16, 128> gsmToUcs2Ext;   // indexed by the code after the escape
    std::span<const CodePair> highPairs;     // code points above U+00FF
    std::span<const CodePair> extPairs;      // written as escape + code
    std::span<const CodePair> highExtPairs;  // escape pairs above U+00FF (Portuguese only)
};

// The bundle for a language code (2 Spanish, 3 Portuguese, else the default).
const CODEC_TABLE_T& CODE_GetCodecTable(int language);

// The default extension pairs (ten, including U+20AC), which the
// representability test uses for every language but Portuguese.
std::span<const CodePair> CODE_DefaultExtensionPairs();

// SIM alpha identifier tables (no language): the character of a GSM code and
// of an extension code; 0 where the extension table holds nothing.
u16 CODE_AlphaIdChar(u8 code);
u16 CODE_AlphaIdExtChar(u8 code);

// table[code] for a code inside the table, else the code itself.
u32 CODE_GetAlphabetTableValue(std::span<const u16> table, u32 code);

// Searches (code point, GSM code) pairs. Direction 0 matches either side and
// returns the other; direction 1 matches the GSM code and returns the code
// point. -1 when absent.
int CODE_GetCodecTableValue(std::span<const CodePair> pairs, int direction, u32 key);
