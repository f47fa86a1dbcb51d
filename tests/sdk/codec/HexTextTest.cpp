// Hex text, semi-octet numbers and UCS-2 octets.
#include "codec/HexText.h"
#include "codec/Ucs2Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// CODE_StringtoHex appends to its output and does not clear it, so the "80" prefix already there
// stays in front.
TEST(HexText, OctetsToUpperCaseHex) {
    EXPECT_EQ(CODE_Bytes2String(Bytes{0x00, 0xAB, 0x7F, 0xFF}), "00AB7FFF");
    std::string text = "80";
    CODE_StringtoHex(Bytes{0x4E, 0x2D}, text);
    EXPECT_EQ(text, "804E2D");
}

// Empty text is valid and gives an empty vector, which is distinct from the nullopt of a refusal.
// The last three rows have even length, so they are refused for their characters.
TEST(HexText, HexToOctetsAcceptsBothCasesAndRefusesBadText) {
    struct Case {
        const char* hex;
        std::optional<Bytes> octets;
    };
    const Case cases[] = {
        {"", Bytes{}},
        {"00abFF", Bytes{0x00, 0xAB, 0xFF}},
        {"aB", Bytes{0xAB}},
        {"0A1", std::nullopt},   // odd length
        {"0G", std::nullopt},
        {"0 ", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CODE_String2Bytes(c.hex), c.octets) << c.hex;
}

// An odd count is filled with F before the swap: "123" becomes "123F" and then "21F3". The way
// back drops the filler and refuses odd-length input.
TEST(HexText, SemiOctetNumbersSwapAndPad) {
    EXPECT_EQ(CODE_InvertNumbers("8613800138000"), "683108108300F0");
    EXPECT_EQ(CODE_InvertNumbers("12"), "21");
    EXPECT_EQ(CODE_InvertNumbers("123"), "21F3");
    EXPECT_EQ(CODE_InvertNumbers(""), "");
    EXPECT_EQ(CODE_SerializeNumbers("683108108300F0"), "8613800138000");
    EXPECT_EQ(CODE_SerializeNumbers("2143"), "1234");
    EXPECT_EQ(CODE_SerializeNumbers("683"), std::nullopt);
}

TEST(HexText, FriendlyOperatorListReadsInDigitOrder) {
    // Three PLMNs of an EF_SPDI list: 262-01, 262-02, 310-410.
    EXPECT_EQ(CODE_InvertNumbers("62F21062F220130014"), "262F01262F02310041");
}

TEST(Ucs2Text, OctetsHighFirstAndHexText) {
    EXPECT_EQ(CODE_EncodeUcs2(L"A\u4E2D"), (Bytes{0x00, 0x41, 0x4E, 0x2D}));
    // Just the low 16 bits of a character are written, so U+1F600 becomes F600 and not a surrogate
    // pair.
    EXPECT_EQ(CODE_EncodeUcs2(L"\U0001F600"), (Bytes{0xF6, 0x00}));
    EXPECT_EQ(CODE_UCS2toASC(L"A\u4E2D"), "00414E2D");
    std::string hex = "80";
    CODE_Stringto2Bytes(L"B", hex);
    EXPECT_EQ(hex, "800042");
}

TEST(Ucs2Text, DecodingStopsAtZeroAndIgnoresAnOddOctet) {
    EXPECT_EQ(CODE_DecodeUcs2(Bytes{0x00, 0x41, 0x4E, 0x2D}), L"A\u4E2D");
    // The 0x0042 after the zero unit is not read.
    EXPECT_EQ(CODE_DecodeUcs2(Bytes{0x00, 0x41, 0x00, 0x00, 0x00, 0x42}), L"A");
    EXPECT_EQ(CODE_DecodeUcs2(Bytes{0x00, 0x41, 0x00}), L"A");
    EXPECT_EQ(CODE_DecodeUcs2(Bytes{0x00}), L"");
}

}  // namespace
