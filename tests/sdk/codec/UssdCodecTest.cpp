// USSD response text by data coding scheme.
#include "codec/UssdCodec.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <optional>
#include <string>

namespace {

// Runs the test thread under a UTF-8 character-type locale.
class UssdCodec : public ::testing::Test {
protected:
    void SetUp() override {
        // The mask covers character types only, so number formats and messages keep the settings
        // they had.
        utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        ASSERT_NE(utf8_, locale_t{}) << "C.UTF-8 locale missing";
        // uselocale affects only the calling thread; the locale it replaces is kept so that
        // TearDown can put it back.
        previous_ = uselocale(utf8_);
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp failed, hence the null check. The thread
        // has to leave the locale before freelocale, since freeing one still in use is undefined.
        if (utf8_) {
            uselocale(previous_);
            freelocale(utf8_);
        }
    }

private:
    locale_t utf8_{};
    locale_t previous_{};
};

struct Case {
    int dcs;
    std::string text;
    // nullopt means the text was refused; an empty string is a valid result, as for "en" under
    // 0x10.
    std::optional<std::wstring> decoded;
    // An upper bound, not an exact length: six bytes of Cyrillic give 6 but decode to 3
    // characters, and the refused "00410" still gives 1.
    size_t size;
};

TEST_F(UssdCodec, DecodesByCodingGroup) {
    const Case cases[] = {
        {0x0F, "Balance: 5.00", L"Balance: 5.00", 13},                 // GSM 7-bit, language unspecified
        {0x00, "Hi", L"Hi", 2},
        {0x0F, "\xD0\x9F\xD1\x80\xD0\xB8", L"\u041F\u0440\u0438", 6},   // locale multibyte text
        {0x0F, "\xFFok", L"\uFFFDok", 3},                               // invalid byte
        {0x10, "en Hello", L"Hello", 5},                                // language in three characters
        {0x10, "en", L"", 0},
        {0x11, "enXYZ", L"XYZ", 3},                                     // language in two characters
        {0x12, "abc", L"abc", 3},
        {0x48, "004100420043", L"ABC", 3},                              // general coding, UCS-2
        {0x4B, "4E2D00000041", L"\u4E2D", 3},
        {0x148, "0041", L"A", 1},                                       // only the low 8 bits count
        {0x48, "00410", std::nullopt, 1},                               // odd hex
        {0x48, "00Z1", std::nullopt, 1},
        {0x44, "8-bit", L"8-bit", 5},
        {0x40, "7-bit", L"7-bit", 5},
        {0x4C, "rsvd", L"rsvd", 4},
        {0x90, "x", L"x", 1},
        {0xE0, "wap", L"", 0},
        {0xF0, "class 0", L"class 0", 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(USSD_DecodeUssdResponse(c.text, c.dcs), c.decoded) << std::hex << c.dcs << " " << c.text;
        EXPECT_EQ(USSD_PreDecodeUssdResponse(c.text, c.dcs), c.size) << std::hex << c.dcs << " " << c.text;
        if (c.decoded) {
            EXPECT_LE(c.decoded->size(), c.size);
        }
    }
}

TEST_F(UssdCodec, Ucs2ResponseIsCutAt800Octets) {
    // 450 units of four hex digits are 900 octets; the cut at 800 leaves 800 / 2 = 400 characters.
    std::string hex;
    for (int i = 0; i < 450; ++i) hex += "0041";
    const auto text = USSD_DecodeUssdResponse(hex, 0x48);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 400u);
}

}  // namespace
