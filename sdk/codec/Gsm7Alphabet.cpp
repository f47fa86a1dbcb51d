/*
 * Converts wide text to GSM 7-bit codes and back, and tests whether a text can be written that way
 * at all. All of it works from the bundle that CODE_GetCodecTable returns for the language. The
 * encoder never fails: a character without a code becomes a space, so a caller who must not lose
 * characters has to run CODE_IsPureGsm7Code first. Codes are held one to an octet here, not
 * packed.
 */
#include "codec/Gsm7Alphabet.h"

#include "codec/CodecTable.h"

#include <algorithm>
#include <optional>

namespace {

constexpr u32 kEuro = 0x20AC;
constexpr u8 kEuroExtCode = 0x65;
constexpr u32 kLastLatin = 0xFE;  // code points up to here go through the Latin table

bool inPairs(std::span<const CodePair> pairs, u32 cp) {
    return std::any_of(pairs.begin(), pairs.end(), [cp](const CodePair& p) { return p.ucs2 == cp; });
}

std::optional<u8> codeOf(std::span<const CodePair> pairs, u32 cp) {
    for (const auto& p : pairs)
        if (p.ucs2 == cp) return p.gsm;
    return std::nullopt;
}

// The euro sign passes for every language because CODE_Ucs2ToGsm7 can always write it as 1B 65.
// The kLastLatin check also keeps the index inside latinToGsm.
bool representable(const CODEC_TABLE_T& table, std::span<const CodePair> extPairs, u32 cp) {
    if (cp == kEuro || cp == 0x20) return true;
    if (cp <= kLastLatin) return table.latinToGsm[cp] != CODE_LATIN_ABSENT || inPairs(extPairs, cp);
    return inPairs(table.highPairs, cp) || inPairs(table.highExtPairs, cp);
}

}  // namespace

// Spanish is tested with the default pairs, so U+00C1 fails here although CODE_Ucs2ToGsm7 would
// write it as 1B 41. An empty text passes.
bool CODE_FindFromCodecTable(std::wstring_view text, int language) {
    const CODEC_TABLE_T& table = CODE_GetCodecTable(language);
    // Only Portuguese brings its own escape characters into this test.
    const auto extPairs = language == CODE_LANGUAGE_PORTUGUESE ? table.extPairs : CODE_DefaultExtensionPairs();
    return std::all_of(text.begin(), text.end(),
                       [&](wchar_t c) { return representable(table, extPairs, static_cast<u32>(c)); });
}

bool CODE_IsPureGsm7Code(std::wstring_view text, int language, bool* defaultOnly) {
    // Runs for every language, since *defaultOnly tells the caller whether the national tables are
    // needed.
    const bool byDefault = CODE_FindFromCodecTable(text, CODE_LANGUAGE_DEFAULT);
    if (defaultOnly) *defaultOnly = byDefault;
    if (byDefault) return true;
    return language != CODE_LANGUAGE_DEFAULT && CODE_FindFromCodecTable(text, language);
}

std::vector<u8> CODE_Ucs2ToGsm7(std::wstring_view text, int language) {
    const CODEC_TABLE_T& table = CODE_GetCodecTable(language);
    std::vector<u8> codes;
    codes.reserve(text.size());
    for (const wchar_t c : text) {
        const u32 cp = static_cast<u32>(c);
        if (cp == 0x20) {
            codes.push_back(0x20);
            continue;
        }
        if (cp <= kLastLatin) {
            // The single code is tried before the escape pair, which saves a septet where a
            // character has both, such as '|' in Portuguese.
            if (const u8 code = table.latinToGsm[cp]; code != CODE_LATIN_ABSENT) {
                codes.push_back(code);
                continue;
            }
            if (const auto ext = codeOf(table.extPairs, cp)) {
                codes.insert(codes.end(), {CODE_GSM_ESCAPE, *ext});
                continue;
            }
        } else {
            if (const auto code = codeOf(table.highPairs, cp)) {
                codes.push_back(*code);
                continue;
            }
            if (const auto ext = codeOf(table.highExtPairs, cp)) {
                codes.insert(codes.end(), {CODE_GSM_ESCAPE, *ext});
                continue;
            }
        }
        // Reached for the euro sign in the default and Spanish bundles, whose high lists lack it;
        // Portuguese has already matched 0x18.
        if (cp == kEuro)
            codes.insert(codes.end(), {CODE_GSM_ESCAPE, kEuroExtCode});
        else
            codes.push_back(0x20);
    }
    return codes;
}

std::wstring CODE_Gsm7ToUcs2(std::span<const u8> codes, int language) {
    std::wstring text;
    CODE_Gsm7ToUcs2(codes, language, text);
    return text;
}

void CODE_Gsm7ToUcs2(std::span<const u8> codes, int language, std::wstring& text) {
    const CODEC_TABLE_T& table = CODE_GetCodecTable(language);
    // A code gives at most one character, so this reservation is enough for the whole loop.
    text.reserve(text.size() + codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        const u8 code = codes[i];
        if (code == CODE_GSM_ESCAPE) {
            // An escape with nothing after it is kept as the character U+001B.
            if (i + 1 == codes.size()) {
                text.push_back(static_cast<wchar_t>(CODE_GSM_ESCAPE));
                break;
            }
            // The second code is consumed even when it is unknown, unlike in CODE_mapEGsmToUcs2,
            // so the pair still gives one character.
            const u8 ext = codes[++i];
            if (ext == kEuroExtCode)
                text.push_back(static_cast<wchar_t>(kEuro));
            else
                text.push_back(static_cast<wchar_t>(ext < 128 ? table.gsmToUcs2Ext[ext] : CODE_GSM_ESCAPE));
        } else if (code & 0x80) {
            text.push_back(L' ');
        } else {
            text.push_back(static_cast<wchar_t>(table.gsmToUcs2[code]));
        }
    }
}
