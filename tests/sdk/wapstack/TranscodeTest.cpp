// Text conversions to UTF-8 against Python's codecs, and the malformed input
// the codecs answer differently (the stack never reads past its input).
#include "pem/Wapcore.h"

#include "Program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns each pair of hex digits into one byte; a single digit left at the end is dropped.
std::string bytesOf(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string hexOf(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127; a negative char would
    // index outside digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Python's answer for each "codec hex" line: the UTF-8 of the decoded text, in hex.
std::vector<std::string> pythonDecodes(const std::vector<std::pair<std::string, std::string>>& cases)
{
    // All cases go to one Python process as a single argument. Each ends in ';', so the split
    // leaves an empty last item, which [:-1] drops. Codec names and hex contain neither ';' nor a
    // space, so the separators are unambiguous.
    std::string lines;
    for (const auto& [codec, hex] : cases)
        lines += codec + " " + hex + ";";
    simtest::Program py("/usr/bin/python3",
                        {"-c",
                         "import sys\n"
                         "for item in sys.argv[1].split(';')[:-1]:\n"
                         "    codec, hexdata = item.split(' ')\n"
                         "    text = bytes.fromhex(hexdata).decode(codec, 'replace')\n"
                         "    print(text.encode('utf-8').hex(), flush=True)\n",
                         lines});
    std::vector<std::string> out;
    // Python prints one line per case in the order asked. The hex form keeps line breaks in a
    // decoded text from disturbing that count.
    for (size_t i = 0; i < cases.size(); ++i)
        out.push_back(py.line());
    return out;
}

std::string decode(s32 mib, const std::string& bytes)
{
    // length goes in as the number of input bytes and comes back as the length of the UTF-8 text,
    // which must agree with its terminator.
    s32 length = static_cast<s32>(bytes.size());
    char* text = fnCharSet_DecodeString2Local(mib, bytes.data(), &length);
    if (!text)
        return "<null>";
    std::string out(text);
    EXPECT_EQ(static_cast<size_t>(length), out.size());
    // The text has to go back through the charset code's own free function, after it was copied.
    fnCharSet_CharSetFreeStringBuf(text);
    return out;
}

TEST(WapTranscode, DecodesAsPythonDoes)
{
    struct Case {
        s32 mib;
        // The codec whose answer counts as right for this row. Python's plain utf-16 falls back to
        // the machine's byte order when there is no mark, so rows that expect big-endian by
        // default name utf-16-be instead.
        const char* python;
        const char* hex;
    } cases[] = {
        {4, "latin-1", "48e9ffa0"},
        {4, "latin-1", "c3a9"},
        {1000, "utf-16", "feff00410108263a"},
        {1000, "utf-16", "fffe41000801"},
        {1000, "utf-16", "feffd80000410042"},     // a lone surrogate
        {1015, "utf-16-be", "0041d83dde00ac00"},  // a surrogate pair, big-endian by default
        {1015, "utf-16", "fffe3dd800de4100"},     // little-endian by its mark
        {1015, "utf-16", "feff0041"},
        {1015, "utf-16-be", "dc000041d83d0042"},  // unpaired low and high surrogates
        {106, "utf-8", "e282ac41"},
    };
    std::vector<std::pair<std::string, std::string>> ask;
    for (const auto& c : cases)
        ask.emplace_back(c.python, c.hex);
    const auto want = pythonDecodes(ask);
    // Checked before the loop, which indexes both arrays together.
    ASSERT_EQ(want.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(hexOf(decode(cases[i].mib, bytesOf(cases[i].hex))), want[i]) << cases[i].mib << " " << cases[i].hex;
}

TEST(WapTranscode, Utf8ToUcs2AgreesWithPythonOnStrayBytes)
{
    // Stray and cut sequences have to give as many U+FFFD as Python does: e2824142 becomes one for
    // the two bytes e2 82, then "AB".
    const char* hexes[] = {"41c3a9e282ac", "8041", "c341", "41bfbf42", "e2824142"};
    std::vector<std::pair<std::string, std::string>> ask;
    for (const char* h : hexes)
        ask.emplace_back("utf-8", h);
    const auto want = pythonDecodes(ask);
    for (size_t i = 0; i < std::size(hexes); ++i) {
        const std::string in = bytesOf(hexes[i]);
        // A byte gives at most one unit, so the input size is enough, with one to spare.
        std::vector<u16> units(in.size() + 1);
        const s32 n = UTF8toUCS2(reinterpret_cast<const u8*>(in.data()), static_cast<s32>(in.size()), units.data());
        // A 16-bit unit takes at most three bytes in UTF-8, plus one for the terminator.
        std::vector<char> out(static_cast<size_t>(n) * 3 + 1);
        UCS2toUTF8(units.data(), n, out.data());
        EXPECT_EQ(hexOf(out.data()), want[i]) << hexes[i];
    }
}

TEST(WapTranscode, EdgesOfTheInput)
{
    // This set needs a mark to be decoded at all, whereas 1015 takes big-endian without one.
    EXPECT_EQ(decode(1000, bytesOf("0041")), "<null>"); // no byte-order mark
    EXPECT_EQ(decode(1000, bytesOf("fffe4100")), "A");
    // Plain ASCII comes through unchanged for both of these numbers.
    EXPECT_EQ(decode(3, "plain"), "plain");
    EXPECT_EQ(decode(2026, "as is"), "as is");
    // An input length of zero gives null, not an empty text.
    s32 zero = 0;
    EXPECT_EQ(fnCharSet_DecodeString2Local(106, "x", &zero), nullptr);
    EXPECT_EQ(fnCharSet_DecodeString2Local(106, nullptr, &zero), nullptr);
    // An odd last byte and a high surrogate cut by the end: nothing past the input.
    EXPECT_EQ(hexOf(decode(1015, bytesOf("004100"))), "41");
    // The high surrogate d83d has no partner before the end, so it becomes U+FFFD, efbfbd in
    // UTF-8.
    EXPECT_EQ(hexOf(decode(1015, bytesOf("0041d83d"))), "41efbfbd");

    u16 units[8];
    const u8 cut[] = {0x41, 0xE2, 0x82};
    EXPECT_EQ(UTF8toUCS2(cut, 3, units), 1); // a sequence cut by the end ends the text
    const u8 four[] = {0xF0, 0x9F, 0x98, 0x80, 0x41};
    // The four-byte sequence becomes a single U+FFFD and the 'A' after it is kept, hence two
    // units.
    ASSERT_EQ(UTF8toUCS2(four, 5, units), 2); // no UCS-2 form
    EXPECT_EQ(units[0], 0xFFFD);
    EXPECT_EQ(units[1], 0x41);

    char out[16];
    const u8 ucs2[] = {0x00, 0x41, 0xD8, 0x00};
    EXPECT_STREQ(BigEndianUCS2toUTF8(ucs2, 4, out), "A\xEF\xBF\xBD");
    // Without input the output is still terminated.
    EXPECT_STREQ(LitEndianUCS2toUTF8(ucs2, 0, out), "");
    // 0x110000 is one past the last code point and becomes U+FFFD; 0x7F is the largest that takes
    // a single byte.
    const u32 points[] = {0x1F600, 0x110000, 0x7F};
    EXPECT_STREQ(UCS4toUTF8(points, 3, out), "\xF0\x9F\x98\x80\xEF\xBF\xBD\x7F");
    u32 swapped[8];
    // Neither mark is counted. Read big-endian, FF FE is the swapped mark, so the 42 00 after it
    // is taken as little-endian 0x42.
    const u8 marks[] = {0xFE, 0xFF, 0x00, 0x41, 0xFF, 0xFE, 0x42, 0x00};
    ASSERT_EQ(UTF16toUCS4(marks, 8, swapped), 2); // a swapped mark turns the order
    EXPECT_EQ(swapped[1], 0x42u);
}

} // namespace
