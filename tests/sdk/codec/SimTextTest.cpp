// Phonebook names and SIM toolkit texts to and from their hex forms, and the
// copy into a caller's fixed buffer.
#include "codec/AlphaId.h"
#include "codec/PbCodec.h"
#include "codec/StkCodec.h"
#include "codec/TextOut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the hex forms of names and menu texts with fixed examples, then sends names through
// both encoders and back. Text that cannot be decoded gives an empty optional, while the buffer
// copy answers with false. The size predictions are checked beside the encoders, as callers may
// rely on them before encoding.
TEST(PbCodec, EncodesNamesInBothModes) {
    struct Case {
        const wchar_t* name;
        bool asciiMode;
        const char* hex;
    };
    for (const Case& c : {Case{L"\u4E2D", true, "804E2D"}, Case{L"\u4E2D", false, "4E2D"},
                          Case{L"Bob{", true, "426F621B28"}, Case{L"Bob", false, "0042006F0062"},
                          Case{L"Al \u4E2D", true, "800041006C00204E2D"}, Case{L"", true, ""},
                          Case{L"\u00E9\u20AC", true, "051B65"}}) {
        EXPECT_EQ(PB_EncodeItem(c.name, c.asciiMode), c.hex) << c.hex;
    }
}

// Type 1 reads GSM octets unless a coding prefix such as 80 comes first, so the 00 octets of plain
// UCS-2 turn into "@". Types 0 and 7 both read plain UCS-2.
TEST(PbCodec, DecodeTypeSelectsAlphaOrPlainUcs2) {
    EXPECT_EQ(PB_DecodeItem("00410042", 0), L"AB");
    EXPECT_EQ(PB_DecodeItem("00410042", 1), L"@A@B");
    EXPECT_EQ(PB_DecodeItem("804E2D", 1), L"\u4E2D");
    EXPECT_EQ(PB_DecodeItem("4E2D", 7), L"\u4E2D");
    EXPECT_EQ(PB_DecodeItem("004", 0), std::nullopt);
    EXPECT_EQ(PB_DecodeItem("", 1), std::nullopt);
}

TEST(PbCodec, NamesRoundTripThroughTheirEncoding) {
    for (const wchar_t* name : {L"Alice", L"Bob {work} \u20AC", L"\u0418\u0432\u0430\u043D", L"\u674E\u56DB", L"Zo\u00EB"}) {
        // The decode type has to match the encode mode: 1 for the prefixed or GSM form, 0 for
        // plain UCS-2.
        EXPECT_EQ(PB_DecodeItem(PB_EncodeItem(name, true), 1), name);
        EXPECT_EQ(PB_DecodeItem(PB_EncodeItem(name, false), 0), name);
        EXPECT_EQ(STK_DecodeMenuInfo(STK_EncodeInput(name)), name);
    }
}

TEST(PbCodec, PredictedSizesMatchTheEncoders) {
    // The two predictions count differently. PB_PreEncodeItem gives one per character for GSM text
    // and four per character for UCS-2, without a prefix; CODE_PreEncodeGsmUcs gives the full hex
    // length, here 2 + 4 * 4 = 18 for four characters.
    EXPECT_EQ(PB_PreEncodeItem(L"Alice"), 5u);
    EXPECT_EQ(PB_PreEncodeItem(L"\u4E2Dlice"), 20u);
    for (const wchar_t* text : {L"Alice", L"Bob{", L"\u4E2D\u6587ab", L""}) {
        EXPECT_EQ(STK_EncodeInput(text).size(), CODE_PreEncodeGsmUcs(text)) << STK_EncodeInput(text);
    }
    EXPECT_EQ(CODE_PreEncodeGsmUcs(L"\u4E2D\u6587ab"), 18u);
    EXPECT_EQ(PB_PreDecodeItem("8000410042"), 3u);
}

TEST(PbCodec, KeepsThePhonebookType) {
    PB_SetPBType({'S', 'M', 0});
    EXPECT_EQ(PB_GetPBType(), (PbType{'S', 'M', 0}));
}

TEST(StkCodec, DecodesMenuTextsInAllCodings) {
    EXPECT_EQ(STK_DecodeMenuInfo("4D656E75"), L"Menu");
    EXPECT_EQ(STK_DecodeMenuInfo("80004D0065006E0075"), L"Menu");
    // In the 81 form 04 is the character count and 08 the base, shifted left by 7 to 0x0400.
    // Octets from 0x80 up add their low seven bits, so 98 gives 0x0418.
    EXPECT_EQ(STK_DecodeMenuInfo("81040898B2B0BD"), L"\u0418\u0432\u0430\u043D");
    EXPECT_EQ(STK_DecodeMenuInfo("8104"), std::nullopt);
}

TEST(TextOut, CopiesOnlyWhatFitsWithItsTerminator) {
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    // The capacity includes the terminator, so four characters need five places, and a refused
    // copy leaves the buffer as it was.
    EXPECT_FALSE(CODE_CopyText(std::wstring(L"abcd"), buffer, 4));
    EXPECT_EQ(buffer[0], L'x');
    ASSERT_TRUE(CODE_CopyText(L"abc", buffer, 4));
    EXPECT_EQ(std::wstring(buffer), L"abc");
    char narrow[1] = {'x'};
    ASSERT_TRUE(CODE_CopyText("", narrow, 1));
    EXPECT_EQ(narrow[0], '\0');
    EXPECT_FALSE(CODE_CopyText(std::string(), narrow, 0));
}

}  // namespace
