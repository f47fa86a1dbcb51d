/*
 * Builds the GSM alphabets at compile time and hands them out as read-only bundles. Each decoding
 * alphabet is the standard one with a list of changes, and its Latin encoding table is computed
 * from it by latinInverse. The escape tables and the pair lists for encoding are written
 * separately, so a change to an escape code has to be made in both. The accessors at the end pick
 * a bundle by language, look up the alpha identifier tables or search a pair list.
 */
#include "codec/CodecTable.h"

#include <initializer_list>

namespace {

using Alphabet = std::array<u16, 128>;

// The code comes first here, while CodePair has the code point first. Swapped values that both fit
// an octet would still compile.
struct CodeChar {
    u8 code;
    u16 ucs2;
};

// The 3GPP TS 23.038 default alphabet as the standard gives it.
constexpr Alphabet standardAlphabet() {
    constexpr u16 controls[32] = {
        0x0040, 0x00A3, 0x0024, 0x00A5, 0x00E8, 0x00E9, 0x00F9, 0x00EC,
        0x00F2, 0x00C7, 0x000A, 0x00D8, 0x00F8, 0x000D, 0x00C5, 0x00E5,
        0x0394, 0x005F, 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8,
        0x03A3, 0x0398, 0x039E, 0x001B, 0x00C6, 0x00E6, 0x00DF, 0x00C9};
    Alphabet a{};
    // Codes from 0x20 up start as their ASCII values; the assignments below replace those where
    // GSM differs. Code 0x24, for instance, becomes U+00A4, while the dollar sign sits at 0x02.
    for (int c = 0; c < 128; ++c) a[c] = static_cast<u16>(c < 32 ? controls[c] : c);
    a[0x24] = 0x00A4;
    a[0x40] = 0x00A1;
    a[0x5B] = 0x00C4;
    a[0x5C] = 0x00D6;
    a[0x5D] = 0x00D1;
    a[0x5E] = 0x00DC;
    a[0x5F] = 0x00A7;
    a[0x60] = 0x00BF;
    a[0x7B] = 0x00E4;
    a[0x7C] = 0x00F6;
    a[0x7D] = 0x00F1;
    a[0x7E] = 0x00FC;
    a[0x7F] = 0x00E0;
    return a;
}

// Works on a copy, so standardAlphabet stays the common start. A later change to the same code
// wins, and a code above 127 fails to compile in these constant tables.
constexpr Alphabet withChanges(Alphabet a, std::initializer_list<CodeChar> changes) {
    for (const auto& c : changes) a[c.code] = c.ucs2;
    return a;
}

// An escape table: listed codes give their character, the rest `absent`.
constexpr Alphabet escapeTable(std::initializer_list<CodeChar> entries, u16 absent) {
    Alphabet a{};
    for (auto& v : a) v = absent;
    for (const auto& c : entries) a[c.code] = c.ucs2;
    return a;
}

// Inverse of a decoding table over U+0000..U+00FF. The escape code is never
// produced for a character: U+00A0 is written as a space instead.
constexpr std::array<u8, 256> latinInverse(const Alphabet& decode, std::initializer_list<CodePair> extra) {
    std::array<u8, 256> latin{};
    for (auto& v : latin) v = CODE_LATIN_ABSENT;
    for (int code = 0; code < 128; ++code) {
        // The default alphabet decodes 0x1B as a space. Since 0x1B comes before 0x20 and the first
        // code found is kept, a space would be encoded as an escape without this skip.
        if (code == CODE_GSM_ESCAPE) continue;
        const u16 cp = decode[code];
        // Characters from U+0100 up do not fit this table and are encoded through the highPairs
        // lists instead.
        if (cp < 0x100 && latin[cp] == CODE_LATIN_ABSENT) latin[cp] = static_cast<u8>(code);
    }
    latin[0xA0] = 0x20;
    // Applied last, so an extra pair overrides what the loop found.
    for (const auto& p : extra) latin[p.ucs2] = p.gsm;
    return latin;
}

constexpr Alphabet kDefaultAlphabet = withChanges(standardAlphabet(), {{0x1B, 0x0020}});

// 0x08 is o with grave; the capital, which has no code of its own, is written
// with it too.
constexpr CodePair kCapitalOGrave{0x00D2, 0x08};

// Unlisted codes decode to the character U+001B, so in CODE_Gsm7ToUcs2 the pair 1B 41 gives that
// one character.
constexpr Alphabet kDefaultExtension = escapeTable(
    {{0x0A, 0x000C}, {0x14, '^'}, {0x28, '{'}, {0x29, '}'}, {0x2F, '\\'}, {0x3C, '['}, {0x3D, '~'},
     {0x3E, ']'}, {0x40, '|'}, {0x65, 0x20AC}},
    0x001B);

// Code 0x09 turns from the capital to the small c with cedilla, which leaves U+00C7 without a
// Spanish code.
constexpr Alphabet kSpanishAlphabet = withChanges(standardAlphabet(), {{0x09, 0x00E7}, {0x1B, 0x00A0}});

constexpr Alphabet kSpanishExtension = escapeTable(
    {{0x09, 0x00E7}, {0x0A, 0x000C}, {0x0D, 0x000D}, {0x14, '^'},    {0x28, '{'},    {0x29, '}'},    {0x2F, '\\'},
     {0x3C, '['},    {0x3D, '~'},    {0x3E, ']'},    {0x40, '|'},    {0x41, 0x00C1}, {0x49, 0x00CD}, {0x4F, 0x00D3},
     {0x55, 0x00DA}, {0x61, 0x00E1}, {0x65, 0x20AC}, {0x69, 0x00ED}, {0x6F, 0x00F3}, {0x75, 0x00FA}},
    0x001B);

// Many Greek capitals lose their single codes here and are reached through the escape table
// instead. U+039B and U+039E are in neither, so CODE_Ucs2ToGsm7 writes them as 0x20 in Portuguese.
constexpr Alphabet kPortugueseAlphabet = withChanges(
    standardAlphabet(),
    {{0x04, 0x00EA}, {0x06, 0x00FA}, {0x07, 0x00ED}, {0x08, 0x00F3}, {0x09, 0x00E7}, {0x0B, 0x00D4}, {0x0C, 0x00F4},
     {0x0E, 0x00C1}, {0x0F, 0x00E1}, {0x12, 0x00AA}, {0x13, 0x00C7}, {0x14, 0x00C0}, {0x15, 0x221E}, {0x16, '^'},
     {0x17, '\\'},   {0x18, 0x20AC}, {0x19, 0x00D3}, {0x1A, '|'},    {0x1B, 0x00A0}, {0x1C, 0x00C2}, {0x1D, 0x00E2},
     {0x1E, 0x00CA}, {0x24, 0x00BA}, {0x40, 0x00CD}, {0x5B, 0x00C3}, {0x5C, 0x00D5}, {0x5D, 0x00DA}, {0x60, '~'},
     {0x7B, 0x00E3}, {0x7C, 0x00F5}, {0x7D, 0x0060}});

constexpr Alphabet kPortugueseExtension = escapeTable(
    {{0x05, 0x00EA}, {0x09, 0x00E7}, {0x0A, 0x000A}, {0x0B, 0x00D4}, {0x0C, 0x00F4}, {0x0D, 0x000D}, {0x0E, 0x00C1},
     {0x0F, 0x00E1}, {0x12, 0x03A6}, {0x13, 0x0393}, {0x14, '^'},    {0x15, 0x03A9}, {0x16, 0x03A0}, {0x17, 0x03A8},
     {0x18, 0x03A3}, {0x19, 0x0398}, {0x1A, '|'},    {0x1F, 0x00CA}, {0x28, '{'},    {0x29, '}'},    {0x2F, '\\'},
     {0x3C, '['},    {0x3D, '~'},    {0x3E, ']'},    {0x40, '|'},    {0x41, 0x00C0}, {0x49, 0x00CD}, {0x4F, 0x00D3},
     {0x55, 0x00DA}, {0x5B, 0x00C3}, {0x5C, 0x00D5}, {0x61, 0x00C2}, {0x65, 0x20AC}, {0x69, 0x00ED}, {0x6F, 0x00F3},
     {0x75, 0x00FA}, {0x7B, 0x00E3}, {0x7C, 0x00F5}, {0x7F, 0x00E2}},
    0x001B);

// Shared by the default and Spanish bundles; the codes must match those in standardAlphabet.
constexpr CodePair kGreekCapitals[] = {
    {0x0394, 0x10}, {0x03A6, 0x12}, {0x0393, 0x13}, {0x039B, 0x14}, {0x03A9, 0x15},
    {0x03A0, 0x16}, {0x03A8, 0x17}, {0x03A3, 0x18}, {0x0398, 0x19}, {0x039E, 0x1A}};

// Also the list that CODE_DefaultExtensionPairs returns. CODE_Ucs2ToGsm7 searches extPairs for
// Latin characters only, so it writes the euro sign by a separate rule and not from this entry.
constexpr CodePair kDefaultExtPairs[] = {
    {0x000C, 0x0A}, {'^', 0x14}, {'{', 0x28}, {'}', 0x29}, {'\\', 0x2F},
    {'[', 0x3C},    {'~', 0x3D}, {']', 0x3E}, {'|', 0x40}, {0x20AC, 0x65}};

// The Spanish single shift table inverted; U+00A4 takes the euro's code.
constexpr CodePair kSpanishExtPairs[] = {
    {0x00E7, 0x09}, {0x000C, 0x0A}, {'^', 0x14},    {'{', 0x28},    {'}', 0x29},    {'\\', 0x2F}, {'[', 0x3C},
    {'~', 0x3D},    {']', 0x3E},    {'|', 0x40},    {0x00C1, 0x41}, {0x00CD, 0x49}, {0x00D3, 0x4F}, {0x00DA, 0x55},
    {0x00E1, 0x61}, {0x00A4, 0x65}, {0x00ED, 0x69}, {0x00F3, 0x6F}, {0x00FA, 0x75}};

// The euro sign has a single code in Portuguese. This list is searched before the escape pairs, so
// it is written as 0x18 and not as 1B 65.
constexpr CodePair kPortugueseHighPairs[] = {{0x0394, 0x10}, {0x221E, 0x15}, {0x20AC, 0x18}};

constexpr CodePair kPortugueseExtPairs[] = {
    {0x00EA, 0x05}, {0x00E7, 0x09}, {0x000C, 0x0A}, {0x00D4, 0x0B}, {0x00F4, 0x0C}, {0x000D, 0x0D},
    {0x00C1, 0x0E}, {0x00E1, 0x0F}, {'^', 0x14},    {0x00CA, 0x1F}, {'{', 0x28},    {'}', 0x29},
    {'\\', 0x2F},   {'[', 0x3C},    {'~', 0x3D},    {']', 0x3E},    {'|', 0x40},    {0x00C0, 0x41},
    {0x00CD, 0x49}, {0x00D3, 0x4F}, {0x00DA, 0x55}, {0x00C3, 0x5B}, {0x00D5, 0x5C}, {0x00C2, 0x61},
    {0x00ED, 0x69}, {0x00F3, 0x6F}, {0x00FA, 0x75}, {0x00E3, 0x7B}, {0x00F5, 0x7C}, {0x00E2, 0x7F}};

// Kept apart from kPortugueseExtPairs because the encoder searches one list for Latin characters
// and the other for those above.
constexpr CodePair kPortugueseHighExtPairs[] = {
    {0x03A6, 0x12}, {0x0393, 0x13}, {0x03A9, 0x15}, {0x03A0, 0x16},
    {0x03A8, 0x17}, {0x03A3, 0x18}, {0x0398, 0x19}, {0x20AC, 0x65}};

// Catches a row lost or added by accident; adjust the counts when a list is changed on purpose.
static_assert(std::size(kSpanishExtPairs) == 19 && std::size(kPortugueseExtPairs) == 30);

// The spans in a bundle only point at the pair arrays, so those must keep static storage.
constexpr CODEC_TABLE_T g_DefaultTable{
    kDefaultAlphabet, latinInverse(kDefaultAlphabet, {kCapitalOGrave}), kDefaultExtension, kGreekCapitals, kDefaultExtPairs, {}};

constexpr CODEC_TABLE_T g_SpanishTable{
    kSpanishAlphabet, latinInverse(kSpanishAlphabet, {kCapitalOGrave}), kSpanishExtension, kGreekCapitals, kSpanishExtPairs, {}};

// Code 0x08 is o with acute here, so the capital O with grave is not mapped to it. The degree sign
// U+00B0 borrows 0x24 and therefore decodes back as U+00BA.
constexpr CODEC_TABLE_T g_PortugueseTable{kPortugueseAlphabet,
                                                latinInverse(kPortugueseAlphabet, {{0x00B0, 0x24}}),
                                                kPortugueseExtension,
                                                kPortugueseHighPairs,
                                                kPortugueseExtPairs,
                                                kPortugueseHighExtPairs};

// SIM alpha identifiers: the default alphabet with 0x1B as a space and
// 0x5B/0x5D as the square brackets; the extension table without form feed.
constexpr Alphabet kAlphaIdAlphabet =
    withChanges(standardAlphabet(), {{0x1B, 0x0020}, {0x5B, '['}, {0x5D, ']'}});

// Absent codes are 0, which tells CODE_mapEGsmToUcs2 to leave the second octet unconsumed. Because
// 0x1B is listed, a doubled escape is one space and takes both octets.
constexpr Alphabet kAlphaIdExtension = escapeTable(
    {{0x14, '^'}, {0x1B, 0x0020}, {0x28, '{'}, {0x29, '}'}, {0x2F, '\\'}, {0x3C, '['}, {0x3D, '~'},
     {0x3E, ']'}, {0x40, '|'}, {0x65, 0x20AC}},
    0);

static_assert(kDefaultAlphabet[0x08] == 0x00F2 && kSpanishAlphabet[0x08] == 0x00F2);
// Both letters are written as 0x08, but decoding gives only the small one back.
static_assert(g_DefaultTable.latinToGsm[0xD2] == 0x08 && g_DefaultTable.latinToGsm[0xF2] == 0x08);

}  // namespace

const CODEC_TABLE_T& CODE_GetCodecTable(int language) {
    switch (language) {
    case CODE_LANGUAGE_SPANISH: return g_SpanishTable;
    case CODE_LANGUAGE_PORTUGUESE: return g_PortugueseTable;
    default: return g_DefaultTable;
    }
}

std::span<const CodePair> CODE_DefaultExtensionPairs() { return kDefaultExtPairs; }

// The bound keeps octets with bit 8 set out of the 128-entry table; they read as spaces.
u16 CODE_AlphaIdChar(u8 code) { return code < 128 ? kAlphaIdAlphabet[code] : 0x0020; }

u16 CODE_AlphaIdExtChar(u8 code) { return code < 128 ? kAlphaIdExtension[code] : 0; }

u32 CODE_GetAlphabetTableValue(std::span<const u16> table, u32 code) {
    return code < table.size() ? table[code] : code;
}

// Rows are tried in order and the first match on either side wins in direction 0. In
// kPortugueseExtPairs, 0x5B is both '[' and the code of U+00C3: direction 0 meets the '[' row
// first and returns 0x3C, while direction 1 returns 0x00C3.
int CODE_GetCodecTableValue(std::span<const CodePair> pairs, int direction, u32 key) {
    for (const auto& p : pairs) {
        if (direction == 0 && p.ucs2 == key) return p.gsm;
        if (p.gsm == key) return p.ucs2;
    }
    return -1;
}
