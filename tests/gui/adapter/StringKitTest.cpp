// The adapter's string kit: formatting, pattern trimming, replace, split,
// hexadecimal and number text, hash.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>

#include "SdkTools/CommonTools.h"
#include "SdkTools/SimpleStlString.h"

namespace {

// The buffer size is a limit held by the string object, counted in characters of the result
// without the terminator: with 3, "abcdef" comes out as "abc". A copy takes the limit along.
TEST(AdapterStringKit, FormatKeepsAtMostTheBufferSize)
{
    CSimpleStlStringA s("abc");
    EXPECT_EQ(s.Format("%d", 5), "5");
    s.SetFormatBufferSize(3);
    EXPECT_EQ(s.Format("%s", "abcdef"), "abc");
    CSimpleStlStringA copy(s);
    EXPECT_EQ(copy.GetFormatBufferSize(), 3u);
    // A size of zero is refused by throwing a plain C string, so a handler for std::exception
    // would not catch it.
    EXPECT_THROW(s.SetFormatBufferSize(0), const char*);
}

TEST(AdapterStringKit, TrimRemovesTheWholePatternRepeatedly)
{
    // The pattern goes as a unit, once per round: "abcxyxy" becomes "abcxy", then "abc".
    EXPECT_EQ(CSimpleStlStringA("abcxyxy").TrimRight("xy"), "abc");
    EXPECT_EQ(CSimpleStlStringA("xyxyabc").TrimLeft("xy"), "abc");
    EXPECT_EQ(CSimpleStlStringA("\nabc\n\n").Trim("\n"), "abc");
    // A trim that took the pattern as a set of characters would empty this text.
    EXPECT_EQ(CSimpleStlStringA("ab").TrimRight("xab"), "ab") << "a pattern longer than the text changes nothing";
    EXPECT_EQ(CSimpleStlStringW(L"abcxy").TrimRight(L"xy"), L"abc");
}

TEST(AdapterStringKit, ReplaceSearchesBehindTheInsertedText)
{
    // Each original "a" is doubled once. Searching the inserted text again would find a new match
    // every time and never end.
    EXPECT_EQ(CSimpleStlStringA("aa").Replace("a", "aa"), "aaaa");
    CSimpleStlStringA s("abcabc");
    // The result is the index just behind the inserted text: match at 1 plus two inserted
    // characters gives 3.
    EXPECT_EQ(s.ReplaceFirst("b", "XY", 0), 3);
    EXPECT_EQ(s, "aXYcabc");
    EXPECT_EQ(s.ReplaceFirst("q", "r", 0), -1);
    // The match ends the text, leaving no position behind it, so -1 alone does not mean that the
    // pattern was missing.
    EXPECT_EQ(CSimpleStlStringA("ab").ReplaceFirst("b", "c", 0), -1) << "behind the end";
    // Only ASCII letters change case; the accented letter stays as it is, here and in the wide
    // variant.
    EXPECT_EQ(CSimpleStlStringA("Ab-Z\xE9").MakeUpper(), "AB-Z\xE9");
    EXPECT_EQ(CSimpleStlStringW(L"Ab-Z\u00C9").MakeLower(), L"ab-z\u00C9");
}

TEST(AdapterStringKit, SpliteKeepsEmptyPieces)
{
    const struct {
        const char* text;
        // Three separators give four pieces, the last one empty. Empty text is the exception: it
        // gives no piece at all, not one empty piece.
        std::vector<std::string> pieces;
    } cases[] = {{"a,,b,", {"a", "", "b", ""}}, {",a", {"", "a"}}, {"", {}}, {"abc", {"abc"}}};
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto& piece : CSimpleStlStringA(c.text).Splite(',')) got.push_back(piece);
        EXPECT_EQ(got, c.pieces) << c.text;
    }
}

TEST(AdapterStringKit, LeftRightAndBuffers)
{
    const CSimpleStlStringW s(L"abcd");
    EXPECT_EQ(s.Left(0), L"");
    EXPECT_EQ(s.Right(0), L"");
    EXPECT_EQ(s.Left(4), L"abcd");
    EXPECT_EQ(s.Left(2), L"ab");
    EXPECT_EQ(s.Right(3), L"bcd");
    wchar_t wide[3] = {L'x', L'x', L'x'};
    // The size counts the terminator, so three elements hold two characters.
    s.CopyToWideCharBuffer(wide, 3);
    EXPECT_STREQ(wide, L"ab");
    char narrow[4] = "zzz";
    // With size 0 nothing is written, not even a terminator.
    CSimpleStlStringA("hello").CopyToCharBuffer(narrow, 0);
    EXPECT_STREQ(narrow, "zzz");
    CSimpleStlStringA("hello").CopyToCharBuffer(narrow, 4);
    EXPECT_STREQ(narrow, "hel");
    const std::basic_string<unsigned char> bytes = {0x41, 0xFF};
    EXPECT_EQ(CSimpleStlStringW::FromByteString(bytes), std::wstring(L"A\u00FF"));
    // Only the low byte of each character is kept: U+01FF becomes 0xFF, so the way back to wide
    // text can lose information.
    EXPECT_EQ(CSimpleStlStringW(L"A\u01FF").AscStringToByteString(), bytes);
}

TEST(AdapterStringKit, HexAndNumberText)
{
    EXPECT_EQ(CCSimpleStlStringATools::StringToHex("A\x01"), "4101");
    EXPECT_EQ(CCSimpleStlStringATools::ByteArrayToHexString(reinterpret_cast<const unsigned char*>("z"), 0), "");
    // An odd last digit is dropped here, while HexStringToByteArray below turns a single digit
    // into a byte.
    EXPECT_EQ(CCSimpleStlStringATools::HexToString("414"), "A");
    EXPECT_EQ(CCSimpleStlStringATools::HexToString("4"), "");
    EXPECT_EQ(CCSimpleStlStringATools::SimpleDecryptExtendString(CCSimpleStlStringATools::SimpleEncryptExtendString("k1")), "k1");
    // The caller owns the returned array and frees it with delete[]. A zero byte follows the data,
    // and empty input gives null instead of an array.
    std::unique_ptr<unsigned char[]> one(CCSimpleStlStringATools::HexStringToByteArray("4"));
    EXPECT_EQ(one[0], 4);
    EXPECT_EQ(one[1], 0);
    std::unique_ptr<unsigned char[]> two(CCSimpleStlStringATools::HexStringToByteArray("4142"));
    EXPECT_EQ(two[0], 0x41);
    EXPECT_EQ(two[1], 0x42);
    EXPECT_EQ(two[2], 0);
    EXPECT_EQ(CCSimpleStlStringATools::HexStringToByteArray(""), nullptr);

    EXPECT_EQ(CCSimpleStlStringWTools::StringToHex(L"A\u0101"), L"4110") << "first two digits of 101";
    EXPECT_EQ(CCSimpleStlStringWTools::HexToString(L"41F"), std::wstring(L"A"));
    EXPECT_EQ(CCSimpleStlStringWTools::FormatKV_DWORDToStringInRadix10(10), L"10");
    EXPECT_EQ(CCSimpleStlStringWTools::FormatKV_DWORDToStringInRadix10(0), L"0");
    EXPECT_EQ(CCSimpleStlStringWTools::FormatKV_DWORDToStringInRadix16(16), L"10");
    EXPECT_EQ(CCSimpleStlStringWTools::FormatKV_DWORDToStringInRadix16(256), L"100");
    EXPECT_EQ(CCSimpleStlStringWTools::FormatKV_DWORDToStringInRadix16(0xABCDEF12u), L"ABCDEF12");
    EXPECT_EQ(CCSimpleStlStringWTools::GetHashCode(L""), 0u);
    EXPECT_EQ(CCSimpleStlStringWTools::GetHashCode(L"abc"), 994051u);

    EXPECT_EQ(ParseDwordString("1f", RADIX_16), 31u);
    EXPECT_EQ(ParseDwordString("12", RADIX_10), 12u);
    EXPECT_EQ(ParseDwordString(nullptr, RADIX_10), 0u);
    // Nine digits exceed 32 bits; the top digit falls out and the low eight, FFFFFFF1, remain.
    EXPECT_EQ(ParsewstringToDword(L"FFFFFFFF1", RADIX_16), 0xFFFFFFF1u) << "wraps";
}

TEST(AdapterStringKit, ConversionsUnderTheLocale)
{
    // These conversions depend on the process-wide locale, so it is set back to "C" at the end for
    // the tests that run afterwards.
    std::setlocale(LC_ALL, "C.UTF-8");
    // The limit counts bytes, not characters: three bytes are "h" and the two-byte "é", giving two
    // wide characters.
    EXPECT_EQ(CharToWstring("h\xC3\xA9llo", 3), L"h\u00E9") << "at most max bytes";
    EXPECT_EQ(WstringToString(L"h\u00E9"), "h\xC3\xA9");
    char field[4];
    EXPECT_TRUE(WstringToField(L"abc", field, sizeof field));
    EXPECT_STREQ(field, "abc");
    EXPECT_FALSE(WstringToField(L"abcd", field, sizeof field)) << "no room for the terminator";
    wchar_t out[4] = {};
    // Text that is too long is cut to fit here, where WstringToField reports failure instead.
    WstringToKvwchar(L"abcdef", out, 4);
    EXPECT_EQ(std::wstring(out, 3), L"abc");
    std::setlocale(LC_ALL, "C");
}

} // namespace
