// SIM alpha identifiers in the GSM, 0x80, 0x81 and 0x82 codings, through the
// hex alpha text front used for names, toolkit texts and SPNs.
#include "codec/AlphaId.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

struct DecodeCase {
    const char* hex;
    std::optional<std::wstring> text;
};

const DecodeCase kDecodeCases[] = {
    {"80004100420043", L"ABC"},
    {"800041FFFF0042", L"A"},                          // 0xFFFF ends the text
    {"80004100000042", L"A"},                          // so does 0x0000
    {"8000410042FF", L"AB"},                           // a dangling half pair is padding
    {"80", L""},
    {"80004100e9", L"A\u00E9"},                        // lower-case hex
    {"810220C141", L"\u1041A"},                        // N 2, base octet 0x20
    {"820200A08142", L"\u00A1B"},                      // N 2, base 0x00A0
    {"81040898B2B0BDFFFF", L"\u0418\u0432\u0430\u043D"},      // a Cyrillic name, base 0x0400
    {"8204041088A2A0ADFFFF", L"\u0418\u0432\u0430\u043D"},    // the same with a 16-bit base
    {"8105089821B21B28B0", L"\u0418!\u0432{\u0430"},  // GSM codes and an escape among them
    {"8102081B4198", L" A"},                           // escape to a code it does not hold
    {"8101089898", L"\u0418"},                         // characters beyond N are ignored
    {"4F7065726174FFFF", L"Operat  "},                 // GSM form: padding gives spaces
    {"4D79204E6574", L"My Net"},
    {"1B28411B", L"{A\u001B"},
    {"", std::nullopt},
    {"80004", std::nullopt},                           // odd hex
    {"8G00", std::nullopt},
    {"4F70 6572", std::nullopt},                       // a space is not hex
    {"81", std::nullopt},                              // truncated headers
    {"8102", std::nullopt},
    {"820200", std::nullopt},
    {"81050898B2", std::nullopt},                      // five characters announced, two present
    {"820304108841", std::nullopt},
    {"8102008041", L""},                               // base 0 + 0: a zero character ends the text
};

TEST(AlphaId, DecodesHexAlphaTexts) {
    for (const auto& c : kDecodeCases) EXPECT_EQ(CODE_Usc2orGsm7ToAscDecode(c.hex, 0), c.text) << c.hex;
}

TEST(AlphaId, DecodedTextNeverExceedsItsPredictedSize) {
    for (const auto& c : kDecodeCases) {
        if (const auto text = CODE_Usc2orGsm7ToAscDecode(c.hex, 0)) {
            EXPECT_LE(text->size(), CODE_PreDecodeGsmUcs(c.hex)) << c.hex;
        }
    }
}

TEST(AlphaId, GsmFormUsesTheLanguageTables) {
    EXPECT_EQ(CODE_Usc2orGsm7ToAscDecode("09", 0), L"\u00C7");
    EXPECT_EQ(CODE_Usc2orGsm7ToAscDecode("09", 2), L"\u00E7");
}

TEST(AlphaId, DecodeTypeAndPredictedSizes) {
    struct Case {
        const char* hex;
        int type;
        size_t size;
    };
    for (const Case& c : {Case{"", 0, 0}, Case{"4142", 0, 2}, Case{"8000410042", 1, 2}, Case{"810220C141", 2, 3},
                          Case{"820200A08142", 3, 3}, Case{"81", 2, 0}, Case{"82", 3, 0}, Case{"8", 0, 0},
                          Case{"83FF", 0, 2}}) {
        EXPECT_EQ(CODE_GetDecodeType(c.hex), c.type) << c.hex;
        EXPECT_EQ(CODE_PreDecodeGsmUcs(c.hex), c.size) << c.hex;
    }
}

TEST(AlphaId, GsmFormOfTheDispatcherUsesTheSimTables) {
    struct Case {
        Bytes octets;
        std::wstring text;
    };
    const Case cases[] = {
        {{0x41, 0x1B}, L"A "},          // a trailing escape reads a space after it
        {{0x1B, 0x1B, 0x41}, L" A"},    // the escape table turns 0x1B into a space
        {{0x1B, 0x0A}, L" \n"},         // no form feed in the SIM extension table
        {{0x1B, 0x65}, L"\u20AC"},
        {{0x5B, 0x5D, 0x1B, 0x20}, L"[]  "},
        {{0x10, 0x11, 0x1A}, L"\u0394_\u039E"},
        {{0x08}, L"\u00F2"},
    };
    for (const auto& c : cases) EXPECT_EQ(CODE_utAlphaIdToUcs2(c.octets, 160), c.text);
}

TEST(AlphaId, DispatcherBoundsOutputAndIgnoresUnknownCodings) {
    EXPECT_EQ(CODE_utAlphaIdToUcs2(Bytes{0x90, 0x41}, 160), L"");
    EXPECT_EQ(CODE_utAlphaIdToUcs2(Bytes{}, 160), L"");
    EXPECT_EQ(CODE_utAlphaIdToUcs2(Bytes{0x41, 0x42, 0x43}, 2), L"AB");
    EXPECT_EQ(CODE_utAlphaIdToUcs2(Bytes{0x80, 0x00, 0x41, 0x00, 0x42}, 1), L"A");
    EXPECT_EQ(CODE_utAlphaIdToUcs2(Bytes{0x81, 0x03, 0x08, 0x98, 0x98, 0x98}, 2), L"\u0418\u0418");

    // Long texts are cut at the front's limit in both forms.
    std::string ucs2 = "80", gsm;
    for (size_t i = 0; i < CODE_ALPHA_MAX_CHARS + 10; ++i) {
        ucs2 += "0041";
        gsm += "41";
    }
    EXPECT_EQ(CODE_Usc2orGsm7ToAscDecode(ucs2, 0)->size(), CODE_ALPHA_MAX_CHARS);
    EXPECT_EQ(CODE_Usc2orGsm7ToAscDecode(gsm, 0)->size(), CODE_ALPHA_MAX_CHARS);
}

}  // namespace
