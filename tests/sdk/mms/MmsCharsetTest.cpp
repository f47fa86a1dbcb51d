// Character sets of message text: GB 2312 against iconv, UTF-8/UCS-2 against
// Python's codecs, and the Encoded-string-value through the test host.
#include "MmsTestHost.h"
#include "RunTool.h"
#include "TempRoot.h"
#include "mms/MMS_Coder.h"
#include "mms/MMS_Decoder.h"
#include "mms/MmsCharset.h"
#include "mms/MmsGbTable.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <random>
#include <sstream>

using namespace pem::mms;

namespace {

// Checks the text conversions used for MMS messages against independent references. GB 2312 cells
// are compared one by one with iconv, and UTF-8 is compared with a Python script that exchanges
// data through files in a temporary folder, which the small helpers here read and write.
// Hand-picked cases then cover the borders that bulk comparison does not explain. The last tests
// encode and decode header strings, with the host's conversion available and then refused.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the data is on file before
// another program is started to read it.
void writeFile(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

// Writes the low octet first whatever the machine's byte order, to match Python's utf-16-le:
// U+4E2D becomes 2D 4E. No byte-order mark is added.
std::string asBytes(const std::u16string& units)
{
    std::string out;
    for (char16_t u : units) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// One GB 2312 cell through glibc's iconv: its Unicode value, or 0 when unmapped.
uint32_t iconvCell(uint8_t lead, uint8_t trail)
{
    // Naming the byte order in the target keeps iconv from putting a byte-order mark before the
    // character.
    iconv_t cd = iconv_open("UTF-32LE", "GB2312");
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    uint8_t out[8] = {};
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t inLeft = 2, outLeft = sizeof out;
    const size_t rc = iconv(cd, &src, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // One character fills 4 of the 8 octets, so any other remainder means the cell did not give
    // exactly one character.
    if (rc == static_cast<size_t>(-1) || outLeft != 4)
        return 0;
    // The top octet is widened to unsigned before the shift, because shifting it as an int could
    // run into the sign bit.
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
}

} // namespace

// The table comes from Python's codec; glibc's iconv maps every cell the same.
TEST(MmsGb2312, EveryCellBothWaysAgainstIconv)
{
    size_t mapped = 0;
    // 87 lead octets by 94 trail octets, 8178 cells in all, assigned or not.
    for (unsigned lead = 0xA1; lead <= 0xF7; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
            const std::string gb{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string units = GB2312toUCS2(gb);
            ASSERT_EQ(units.size(), 1u);
            const uint32_t reference = iconvCell(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
            EXPECT_EQ(units[0], reference ? reference : 0xFFFD) << std::hex << code;
            // Unmapped cells share U+FFFD, so there is no way back to test for them.
            if (units[0] == 0xFFFD)
                continue;
            ++mapped;
            EXPECT_EQ(UCS2toGB2312(units), gb) << std::hex << code;
        }
    }
    // Equal counts show that the reverse table has no entries beyond those the forward pass
    // reached.
    EXPECT_EQ(mapped, kGbReverseCount);
}

// An octet that cannot start or complete a pair gives one U+FFFD by itself, and reading resumes at
// the next octet, so an ASCII letter after a lone lead survives. An unassigned cell is a valid
// pair, so its two octets together give one U+FFFD. The literals are split before A because a hex
// escape would otherwise swallow it as another digit.
TEST(MmsGb2312, EdgeCasesStayInsideTheTable)
{
    struct Case {
        const char* name;
        std::string gb;
        std::u16string expected;
    } cases[] = {
        {"ascii and C1 octets", "A\x7F\x85", u"A\x7F\x85"},
        {"lead at the end", "A\xB0", u"A\uFFFD"},
        {"lead 0xA0", "\xA0\xA1", u"\uFFFD\uFFFD"},
        {"lead above the rows", "\xF8\xA1", u"\uFFFD\uFFFD"},
        {"lead 0xFF", "\xFF\xFF", u"\uFFFD\uFFFD"},
        {"trail below the cells keeps the ascii", "\xB0" "A", u"\uFFFD" "A"},
        {"trail 0xFF", "\xB0\xFF", u"\uFFFD\uFFFD"},
        {"unassigned cell", "\xA2\xA1", u"\uFFFD"},
        {"first and last assigned", "\xA1\xA1\xF7\xFE", u"\u3000\u9F44"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GB2312toUCS2(c.gb), c.expected) << c.name;

    EXPECT_EQ(UCS2toGB2312(u"\u00A5"), "\xA3\xA4");
    EXPECT_EQ(UCS2toGB2312(u"\u00A3"), "\xA1\xEA");
    EXPECT_EQ(UCS2toGB2312(u"A\u4E2D\U0001F600"), "A\xD6\xD0"); // surrogates have no cell
    // Despite the function's name, the low octet comes first here: 2D 4E is read as U+4E2D. The
    // odd fifth octet is dropped. The explicit length is needed because the text contains a zero.
    EXPECT_EQ(BigEndianUCS2toGB2312(std::string("A\0\x2D\x4E\x01", 5)), "A\xD6\xD0");
    EXPECT_FALSE(unicTogb(0x20AC).has_value());
    EXPECT_FALSE(unicTogb(0x1F600).has_value());
}

// Python's codecs are the reference for UTF-8: well-formed BMP text both
// ways, and random octets (malformed included) decoded with replacement.
// Characters outside the BMP, which UCS-2 cannot hold, are U+FFFD on our side.
TEST(MmsUtf8, AgreesWithPythonOnRandomText)
{
    pemtest::TempRoot root;
    // A fixed seed repeats the same text on each run, so a failure can be reproduced.
    std::mt19937 random(68);
    std::u16string units;
    while (units.size() < 20000) {
        const uint32_t pick = random() % 4;
        // A quarter of the picks need one octet in UTF-8, a quarter fall in U+0080 to U+07FF and
        // need two, and the rest range over the whole BMP. Surrogates are drawn again, since
        // Python's strict decoder would reject unpaired ones.
        uint32_t u = pick == 0 ? random() % 0x80 : pick == 1 ? 0x80 + random() % 0x780 : random() % 0x10000;
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        units.push_back(static_cast<char16_t>(u));
    }
    std::string noise;
    for (int i = 0; i < 20000; ++i) {
        // Continuation octets and lead octets each get a third of the picks, which makes cut,
        // overlong and stray sequences far more frequent than even noise would.
        const uint32_t pick = random() % 3;
        noise.push_back(static_cast<char>(pick == 0 ? 0x80 + random() % 0x40 : pick == 1 ? 0xC0 + random() % 0x40
                                                                                           : random() % 0x100));
    }
    writeFile(root.file("units.bin"), asBytes(units));
    writeFile(root.file("noise.bin"), noise);
    const char* script =
        "import sys\n"
        "d = sys.argv[1]\n"
        "u = open(d + '/units.bin', 'rb').read().decode('utf-16-le')\n"
        "open(d + '/units.utf8', 'wb').write(u.encode('utf-8'))\n"
        "n = open(d + '/noise.bin', 'rb').read().decode('utf-8', 'replace')\n"
        "n = ''.join(c if ord(c) <= 0xFFFF else '\\ufffd' for c in n)\n"
        "open(d + '/noise.utf16', 'wb').write(n.encode('utf-16-le'))\n";
    // Must succeed before the comparisons, because readFile returns an empty string for a file
    // that was not written.
    ASSERT_EQ(mmstest::runTool({"/usr/bin/python3", "-c", script, root.path()}), 0);

    const std::string pythonUtf8 = readFile(root.file("units.utf8"));
    EXPECT_EQ(UCS2toUTF8(units), pythonUtf8);
    EXPECT_EQ(UTF8toUCS2(pythonUtf8), units);
    // Tested in one direction, as replacement loses the original octets.
    EXPECT_EQ(asBytes(UTF8toUCS2(noise)), readFile(root.file("noise.utf16")));
}

// The number of U+FFFD matters as much as their presence. A valid sequence cut short gives one for
// the whole prefix, and a valid four-octet character gives one, while overlong and surrogate forms
// give one per octet.
TEST(MmsUtf8, EdgeCases)
{
    EXPECT_EQ(UCS2toUTF8(u"\u0080\u00FF"), "\xC2\x80\xC3\xBF"); // two octets each
    EXPECT_EQ(UCS2toUTF8(u"\u07FF\u0800"), "\xDF\xBF\xE0\xA0\x80");
    EXPECT_EQ(UTF8toUCS2("\xC2\xA0\xE4\xB8\xAD"), u"\u00A0\u4E2D"); // 0xC2 starts a pair
    EXPECT_EQ(UTF8toUCS2("\xE4\xB8"), u"\uFFFD");                   // cut at the end
    EXPECT_EQ(UTF8toUCS2("\xC0\xAF"), u"\uFFFD\uFFFD");             // overlong
    EXPECT_EQ(UTF8toUCS2("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");   // surrogate
    EXPECT_EQ(UTF8toUCS2("\xF0\x9F\x98\x80" "a"), u"\uFFFD" "a");    // outside the BMP
}

TEST(MmsCharsets, MessageTextOfEachCharset)
{
    EXPECT_EQ(fnCharSet_DecodeString2Local(106, "gr\xC3\xBC\xC3\x9F\0junk"), L"gr\u00FC\u00DF");
    EXPECT_EQ(fnCharSet_DecodeString2Local(3, "plain"), L"plain");
    EXPECT_EQ(fnCharSet_DecodeString2Local(4, "\xE4\xB8\xAD"), L"\u4E2D"); // unknown: as UTF-8
    // UCS-2 becomes terminated wide text: big-endian, or as its byte-order mark says.
    EXPECT_EQ(fnCharSet_DecodeString2Local(1000, std::string("\x4E\x2D\x00\x41\x00", 5)), L"\u4E2DA");
    // The mark FF FE selects low octet first and is not part of the text. The zero unit ends the
    // text, so the 42 00 after it is ignored.
    EXPECT_EQ(fnCharSet_DecodeString2Local(1000, std::string("\xFF\xFE\x2D\x4E\x00\x00\x42\x00", 8)), L"\u4E2D");
    EXPECT_EQ(fnCharSet_DecodeString2Local(1000, std::string("\xFE\xFF\x00\x41", 4)), L"A");
    // Empty input gives no value, as opposed to an empty string.
    EXPECT_FALSE(fnCharSet_DecodeString2Local(106, "").has_value());
}

// The value is 1 charset octet, the 0x7F quote, 125 letters and a zero: 128 octets. That is above
// 30, so the length is written as 0x1F followed by 128 in seven-bit groups, 81 00.
TEST(MmsEncodedString, WritesAndReadsThroughTheHost)
{
    const std::wstring subject(125, L's');
    Octets out;
    EncodeEncodedString(out, subject.c_str());
    ASSERT_EQ(out.size(), 5u + 125u + 1u);
    EXPECT_EQ(Octets(out.begin(), out.begin() + 5), (Octets{0x1F, 0x81, 0x00, 0xEA, 0x7F}));
    EXPECT_EQ(out.back(), 0);
    Cursor back{out.data(), out.data() + out.size()};
    EXPECT_EQ(DecodeEncodedString(back), subject);
    EXPECT_TRUE(back.atEnd());

    Octets nothing;
    // Null text is written as an empty string, a lone zero with no charset or length.
    EncodeEncodedString(nothing, nullptr);
    EXPECT_EQ(nothing, Octets{0});

    Octets wide;
    EncodeEncodedString(wide, L"\u4E2D\u00E9");
    EXPECT_EQ(wide, (Octets{0x08, 0xEA, 0x7F, 0xE4, 0xB8, 0xAD, 0xC3, 0xA9, 0x00}));

    struct Case {
        const char* name;
        std::string wire;
        std::optional<std::wstring> expected;
        // Excludes the terminating zero, unlike the length GetContentType reports. The case "05 EA
        // abc" with its zero gives 5, counting the length octet, the charset and three letters.
        // Charsets other than 3 and 106 in the table are refused, including charset 4, which
        // fnCharSet_DecodeString2Local reads as UTF-8.
        size_t length;
    } cases[] = {
        {"quoted", std::string("\x7F" "abc\0", 5), L"abc", 4},
        {"utf-8 charset", std::string("\x05\xEA" "abc\0", 6), L"abc", 5},
        {"utf-8 charset, quoted", std::string("\x06\xEA\x7F" "abc\0", 7), L"abc", 6},
        {"ascii charset", std::string("\x05\x83" "abc\0", 6), L"abc", 5},
        {"plain", std::string("abc\0", 4), L"abc", 3},
        {"long-integer charset", std::string("\x07\x02\x03\xE8" "ab\0", 7), std::nullopt, 0},
        {"other charset", std::string("\x05\x84" "abc\0", 6), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        Cursor cur{reinterpret_cast<const uint8_t*>(c.wire.data()),
                   reinterpret_cast<const uint8_t*>(c.wire.data()) + c.wire.size()};
        size_t length = 0;
        EXPECT_EQ(DecodeEncodedString(cur, &length), c.expected) << c.name;
        if (c.expected) {
            EXPECT_EQ(length, c.length) << c.name;
        }
    }
}

TEST(MmsEncodedString, HostThatRefusesGivesNothing)
{
    mmstest::setHostPresent(false);
    Octets out;
    EncodeEncodedString(out, L"abc");
    // The same octets decode to "abc" in the test above, so the missing result here comes from the
    // host's refusal.
    const std::string wire("\x05\xEA" "abc\0", 6);
    Cursor cur{reinterpret_cast<const uint8_t*>(wire.data()), reinterpret_cast<const uint8_t*>(wire.data()) + 6};
    const auto decoded = DecodeEncodedString(cur);
    // Restored before the checks so that the refusal does not carry over into other tests.
    mmstest::setHostPresent(true);
    EXPECT_EQ(out, Octets{0});
    EXPECT_FALSE(decoded.has_value());
}
