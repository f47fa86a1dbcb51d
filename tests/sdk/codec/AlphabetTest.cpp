// GSM 7-bit conversion through the default, Spanish and Portuguese tables.
#include "codec/CodecTable.h"
#include "codec/Gsm7Alphabet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Codes = std::vector<u8>;

// The two conversion tests share this type and read it in opposite directions: the encode test
// feeds in text and expects codes, the decode test feeds in codes and expects text.
struct EncodeCase {
    int language;
    std::wstring text;
    Codes codes;
};

// Several rows hold in this direction only. A character without a code of its own is either folded
// onto a relative, as U+00D2 onto 0x08, or written as 0x20, so decoding the result does not give
// the original text back.
TEST(Gsm7Alphabet, EncodesCharactersPerLanguage) {
    const EncodeCase cases[] = {
        {0, L"{", {0x1B, 0x28}},
        {0, L"\u20AC", {0x1B, 0x65}},
        {2, L"\u20AC", {0x1B, 0x65}},
        {3, L"\u20AC", {0x18}},
        {0, L"\u00F2", {0x08}},           // 0x08 is o with grave
        {0, L"\u00D2", {0x08}},           // and the capital, without a code of its own, shares it
        {2, L"\u00D2", {0x08}},
        {0, L"\u00A0", {0x20}},           // no-break space is written as a space
        {2, L"\u00A0", {0x20}},
        {0, L"\u0394\u039E", {0x10, 0x1A}},
        {0, L"\u4E2D", {0x20}},
        {0, L"\U00010394", {0x20}},       // not folded onto U+0394
        {2, L"\u00E7\u00C7", {0x09, 0x20}},
        {2, L"\u00C1", {0x1B, 0x41}},     // Spanish single shift
        {2, L"\u00A4", {0x24}},           // the Latin table wins over the extension pair
        {3, L"\u00B0\u00BA", {0x24, 0x24}},
        {3, L"\u221E", {0x15}},
        {3, L"\u03A6", {0x1B, 0x12}},
        {3, L"\u000C", {0x1B, 0x0A}},
        {3, L"\u00EA", {0x04}},
        {3, L"\u00C0", {0x14}},
        {0, L"A b", {0x41, 0x20, 0x62}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CODE_Ucs2ToGsm7(c.text, c.language), c.codes) << "language " << c.language;
}

// An escape pair that the table lacks is used up whole and gives a single U+001B: 0x1B 0x41 0x41
// becomes that character and one A, not two. A code with bit 7 set reads as a space.
TEST(Gsm7Alphabet, DecodesCodesPerLanguage) {
    const EncodeCase cases[] = {
        {0, L"\u00C7", {0x09}},
        {2, L"\u00E7", {0x09}},
        {0, L"\u00F2", {0x08}},           // an Italian o with grave arrives intact
        {2, L"\u00F2", {0x08}},
        {0, L"A\u001B", {0x41, 0x1B}},           // lone escape at the end
        {0, L"\u001BA", {0x1B, 0x41, 0x41}},     // escape to a code the table lacks
        {0, L"\u001B", {0x1B, 0xC1}},            // escape to a code above 0x7F
        {0, L"{A", {0x1B, 0x28, 0x41}},
        {0, L" A", {0x80, 0x41}},                // bit 7 set
        {2, L"\u20AC\u00C1\r", {0x1B, 0x65, 0x1B, 0x41, 0x1B, 0x0D}},
        {3, L"\u20AC\u221E`\u001B", {0x18, 0x15, 0x7D, 0x1B}},
        {3, L"\n\u03A9|", {0x1B, 0x0A, 0x1B, 0x15, 0x1B, 0x40}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CODE_Gsm7ToUcs2(c.codes, c.language), c.text) << "language " << c.language;
}

// The trip from code to character and back can only hold while no two single codes of a language
// decode to the same character, so a duplicate entry in a base table fails here.
TEST(Gsm7Alphabet, EverySingleCodeRoundTripsInEveryLanguage) {
    for (int language : {0, 2, 3}) {
        for (int code = 0; code < 128; ++code) {
            // The escape opens a two-code pair and has no character of its own to bring back.
            if (code == CODE_GSM_ESCAPE) continue;
            const Codes one{static_cast<u8>(code)};
            const std::wstring text = CODE_Gsm7ToUcs2(one, language);
            ASSERT_EQ(text.size(), 1u);
            EXPECT_EQ(CODE_Ucs2ToGsm7(text, language), one) << "language " << language << " code " << code;
        }
    }
}

TEST(Gsm7Alphabet, DefaultExtensionRoundTrips) {
    const std::wstring text = L"{[]}|\\^~\u20AC\f";
    const Codes codes = CODE_Ucs2ToGsm7(text, 0);
    // Each of the ten characters takes 0x1B and a second code, twenty in all. One that fell back
    // to a space would take a single code and break the count.
    EXPECT_EQ(codes.size(), 2 * text.size());
    EXPECT_EQ(CODE_Gsm7ToUcs2(codes, 0), text);

    const std::wstring mixed = L"Price: 5\u20AC [ok] caf\u00E9 \u00C5ngstr\u00F6m \u03A3";
    EXPECT_EQ(CODE_Gsm7ToUcs2(CODE_Ucs2ToGsm7(mixed, 0), 0), mixed);
}

// The base tables hold a blank in the escape's slot, while decoding a lone escape gives U+001B, so
// the decoder's result for it is not this entry.
TEST(Gsm7Alphabet, TablesKeepTheirStatedQuirks) {
    EXPECT_EQ(CODE_GetCodecTable(0).gsmToUcs2[0x1B], 0x0020);
    EXPECT_EQ(CODE_GetCodecTable(0).gsmToUcs2[0x08], 0x00F2);
    EXPECT_EQ(CODE_GetCodecTable(3).gsmToUcs2[0x1B], 0x00A0);
    EXPECT_EQ(CODE_GetCodecTable(7).extPairs.size(), 10u);   // unknown languages use the default
    EXPECT_EQ(CODE_GetCodecTable(3).highExtPairs.size(), 8u);

    const auto& spanish = CODE_GetCodecTable(CODE_LANGUAGE_SPANISH);
    EXPECT_EQ(spanish.extPairs.size(), 19u);
    // The second argument gives the direction: 1 looks up a character by its code, 0 a code by its
    // character, and -1 means not found. The pair list says U+00A4 for 0x65, although decoding
    // 0x1B 0x65 in Spanish gives U+20AC.
    EXPECT_EQ(CODE_GetCodecTableValue(spanish.extPairs, 1, 0x65), 0x00A4);
    EXPECT_EQ(CODE_GetCodecTableValue(spanish.extPairs, 0, 0x00C1), 0x41);
    EXPECT_EQ(CODE_GetCodecTableValue(spanish.extPairs, 1, 0x0D), -1);
    EXPECT_EQ(CODE_GetAlphabetTableValue(spanish.gsmToUcs2, 0x09), 0x00E7u);
    EXPECT_EQ(CODE_GetAlphabetTableValue(spanish.gsmToUcs2, 200), 200u);
}

struct FitCase {
    int language;
    std::wstring text;
    bool fits;
};

// The answer can be stricter than the encoder: Spanish U+00C1 encodes as 0x1B 0x41 but does not
// count as fitting. Characters that are merely folded, such as U+00D2 and U+00A0, do count.
TEST(Gsm7Alphabet, RepresentabilityFollowsTheLanguageTables) {
    const FitCase cases[] = {
        {0, L"", true},
        {0, L"Hello {you} \u20AC\u0394", true},
        {0, L"\u00F2\u00D2\u00A0", true},
        {0, L"\u00FF", false},
        {0, L"\u221E", false},
        {0, L"\u4E2D", false},
        {2, L"\u00C1", false},   // Spanish accented capitals are escapes the test does not know
        {3, L"\u00C1\u00EA\u221E", true},
        {3, L"\u03A6\u20AC", true},
        {3, L"\u039B", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CODE_FindFromCodecTable(c.text, c.language), c.fits) << "language " << c.language;
}

TEST(Gsm7Alphabet, PureGsm7TriesDefaultTablesFirst) {
    // The flag starts out true so that the first call has to clear it: U+00EA is missing from the
    // default table and only fits through the Portuguese one.
    bool defaultOnly = true;
    EXPECT_TRUE(CODE_IsPureGsm7Code(L"\u00EAtre", 3, &defaultOnly));
    EXPECT_FALSE(defaultOnly);
    EXPECT_FALSE(CODE_IsPureGsm7Code(L"\u00EAtre", 0, &defaultOnly));
    // Language 3 is asked for, but the default table already holds the whole text, so the flag
    // must read true again.
    EXPECT_TRUE(CODE_IsPureGsm7Code(L"plain", 3, &defaultOnly));
    EXPECT_TRUE(defaultOnly);
}

}  // namespace
