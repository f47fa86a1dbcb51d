// SMS PDUs: the encoder's output read back by the decoder for every alphabet,
// national table and part count, and the decoder on hand-made PDUs.
#include "codec/SmsPduDecoder.h"
#include "codec/SmsPduEncoder.h"
#include "codec/SmsFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns texts into PDUs, reads them back, and compares both written and hand-made PDUs field by
// field. This helper splits and encodes a text with fixed numbers and a fixed time, and decodeAll
// joins the texts of the resulting parts. Some tests cut fields out of the hex by offset, and
// those offsets depend on the length of the numbers used, so a longer number here moves them.
// Tests that need other request fields build their own request. A refused request is reported here
// and gives an empty list.
std::vector<SmsEncodedPart> encode(const std::wstring& text, int language, int type = KV_SMS_TYPE_SUBMIT,
                                   SmsEncodeOptions options = {}) {
    SmsEncodeRequest request;
    request.destination = "+4915551234567";
    request.serviceCentre = "+49171076000";
    request.type = type;
    request.time = {2026, 12, 13, 11, 5, 59, 0, 60};
    const auto parts = SMS_EncodePdu(request, SMS_SplitSmsContent(text, language), options);
    EXPECT_TRUE(parts.has_value());
    return parts.value_or(std::vector<SmsEncodedPart>{});
}

// Texts are joined in the order given, without sorting by sequence number, so the parts must
// already be in order. With infos set, the decoded fields are also appended there, one entry per
// part.
std::wstring decodeAll(const std::vector<SmsEncodedPart>& parts, std::vector<SMS_PDU_INFO_T>* infos = nullptr) {
    std::wstring text;
    for (const auto& p : parts) {
        SMS_PDU_INFO_T info;
        EXPECT_TRUE(SMS_DecodePdu(p.pdu, info)) << p.pdu;
        text += info.text;
        if (infos) infos->push_back(info);
    }
    return text;
}

// The last copy is cut so that the result has exactly n characters. The unit must not be empty,
// because the loop ends only once the text has grown to n.
std::wstring repeat(const std::wstring& unit, size_t n) {
    std::wstring s;
    while (s.size() < n) s += unit;
    s.resize(n);
    return s;
}

struct RoundTrip {
    const char* name;
    int language;
    std::wstring text;
    // Expected number of PDUs, which also checks the splitter's limits, since most long rows are
    // sized to fill their parts.
    size_t parts;
    // Whether the coding scheme octet must be 00 for 7-bit or 08 for UCS-2.
    bool gsm7;
};

TEST(SmsPdu, EncodedTextsReadBackWhole) {
    const std::wstring euro = L"\u20AC";
    const RoundTrip cases[] = {
        {"empty", 0, L"", 1, true},
        {"five letters", 0, L"Hello", 1, true},
        {"one full 7-bit part", 0, repeat(L"abcdefg", 160), 1, true},
        {"161 septets", 0, repeat(L"abcdefg", 161), 2, true},
        {"three 7-bit parts", 0, repeat(L"The quick brown fox. ", 153 * 3), 3, true},
        {"ten 7-bit parts", 0, repeat(L"0123456789 ", 153 * 10), 10, true},
        {"extension characters", 0, L"{[~]}|\\^\f" + euro, 1, true},
        {"o with grave", 0, L"perch\u00F2 cos\u00EC pi\u00F9", 1, true},
        {"70 UCS-2 characters", 0, repeat(L"\u4E2D\u6587", 70), 1, false},
        {"71 UCS-2 characters", 0, repeat(L"\u4E2D\u6587", 71), 2, false},
        {"three UCS-2 parts", 0, repeat(L"\u041F\u0440\u0438\u0432\u0435\u0442 ", 67 * 3), 3, false},
        {"emoji beyond U+FFFF", 0, L"ok \U0001F600 \U0001F44D", 1, false},
        {"Spanish capitals are sent as UCS-2", 2, L"Canci\u00F3n \u00C1frica", 1, false},
        {"Spanish c cedilla", 2, L"coraz\u00F3n? no: cor\u00E7a {x}", 1, false},
        {"Spanish table", 2, L"cal\u00E7a {x}", 1, true},
        {"Spanish long", 2, repeat(L"\u00E7 {abc} ", 400), 4, true},
        {"Portuguese locking", 3, L"Cora\u00E7\u00E3o \u00EA \u00F5 \u00C3", 1, true},
        {"Portuguese long with escapes", 3, repeat(L"\u00C0 \u03A6 \u00E2 x", 320), 3, true},
        {"language set, default text", 3, L"plain text", 1, true},
    };
    for (const auto& c : cases) {
        const auto parts = encode(c.text, c.language);
        // Stops the test on a wrong count, since the checks below read the first part.
        ASSERT_EQ(parts.size(), c.parts) << c.name;
        std::vector<SMS_PDU_INFO_T> infos;
        EXPECT_EQ(decodeAll(parts, &infos), c.text) << c.name;
        for (size_t i = 0; i < infos.size() && c.parts > 1; ++i) {
            EXPECT_EQ(infos[i].total, c.parts) << c.name;
            EXPECT_EQ(infos[i].sequence, i + 1) << c.name;
        }
        // tpduHexLength leaves out the service centre field at the front, so counting back from
        // the end finds the first octet whatever the centre's length.
        const std::string tpdu = parts[0].pdu.substr(parts[0].pdu.size() - parts[0].tpduHexLength);
        EXPECT_EQ(SMS_DecodePdu(parts[0].pdu, infos[0]) && infos[0].text.size() <= 160, true) << c.name;
        // The destination takes 18 hex characters: 2 for its length, 2 for its type and 14 for 13
        // digits with a filler. This ties the offset to the number in encode().
        EXPECT_EQ(tpdu.substr(2 + 2 + 18 + 2, 2), c.gsm7 ? "00" : "08") << c.name;  // DCS after FO, MR, DA, PID
    }
}

TEST(SmsPdu, EscapePairIsNeverCutAcrossParts) {
    // 152 letters put the escape of the 153rd septet at the end of part 1.
    for (size_t lead : {151u, 152u, 153u}) {
        // With 151 letters the first pair just fits into 153 septets. With 152 the escape would be
        // septet 153, so the part has to end one short and the pair moves on. With 153 the pair
        // starts the second part.
        const std::wstring text = repeat(L"a", lead) + L"{}" + repeat(L"b", 160);
        const SmsSplit split = SMS_SplitSmsContent(text, 0);
        for (const auto& [begin, end] : split.parts) {
            EXPECT_LE(end - begin, 153u);
            // The last code of a part must not be an escape, because the receiver would find the
            // character it belongs to in another PDU.
            EXPECT_NE(split.codes[end - 1], 0x1B) << "lead " << lead;
        }
        EXPECT_EQ(decodeAll(encode(text, 0)), text) << "lead " << lead;
    }
}

TEST(SmsPdu, SplitCountsFollowTheAlphabet) {
    // Here last is the number of codes in the final part and codes the total, both without
    // headers. An extension character counts twice, so 80 braces fill 160 septets. For Portuguese,
    // a 4-octet header takes 5 septets and leaves 155. At 156 the header grows to 9 octets or 11
    // septets, leaving 149 per part, so 7 codes go into the second.
    struct Case {
        std::wstring text;
        int language;
        size_t parts, last, codes;
    } const cases[] = {
        {repeat(L"a", 160), 0, 1, 160, 160},
        {repeat(L"a", 161), 0, 2, 8, 161},
        {repeat(L"{", 80), 0, 1, 160, 160},
        {repeat(L"\u4E2D", 70), 0, 1, 70, 70},
        {repeat(L"\u4E2D", 71), 0, 2, 4, 71},
        {repeat(L"\u00EA", 155), 3, 1, 155, 155},
        {repeat(L"\u00EA", 156), 3, 2, 7, 156},
        {repeat(L"a", 153 * 23), 0, 23, 153, 153 * 23},
    };
    for (const auto& c : cases) {
        const SmsSplit split = SMS_SplitSmsContent(c.text, c.language);
        EXPECT_EQ(split.parts.size(), c.parts);
        EXPECT_EQ(split.lastPartCount(), c.last);
        EXPECT_EQ(split.codeCount(), c.codes);
    }
}

TEST(SmsPdu, SubmitFieldsAreWrittenExactly) {
    SmsEncodeRequest request;
    // The leading 00 is taken as the international prefix: it is dropped, the type becomes 91 and
    // five digits remain, written as 2143F5.
    request.destination = "0012345";
    request.serviceCentre = "";
    request.statusReport = true;
    request.validityIndex = 1;
    const auto one = SMS_EncodePdu(request, SMS_SplitSmsContent(L"Hello", 0), {});
    ASSERT_TRUE(one);
    //            SCA   FO MR DA          PID DCS VP UDL UD
    EXPECT_EQ((*one)[0].pdu, "0181" "31" "00" "0591" "2143F5" "00" "00" "A7" "05" "C8329BFD06");
    // An empty service centre is written as 0181, which is the four hex characters not counted in
    // the TPDU length.
    EXPECT_EQ((*one)[0].tpduHexLength, static_cast<int>((*one)[0].pdu.size()) - 4);

    // The plus sign gives the same address as 00 did. Without the report flag the first octet
    // falls from 31 to 11, and a centre without a plus gets type 81, with a length of 3 that
    // counts the type octet and two digit octets.
    request.destination = "+12345";
    request.statusReport = false;
    request.serviceCentre = "1234";
    EXPECT_EQ((*SMS_EncodePdu(request, SMS_SplitSmsContent(L"Hello", 0), {}))[0].pdu.substr(0, 24),
              "0381" "2143" "11" "00" "0591" "2143F5" "00");
}

TEST(SmsPdu, LongGsm7PartsCarryConcatenationAndPadding) {
    SmsEncodeOptions options;
    options.reference = 0x2A;
    const auto padded = encode(repeat(L"x", 200), 0, KV_SMS_TYPE_SUBMIT, options);
    ASSERT_EQ(padded.size(), 2u);
    SMS_PDU_INFO_T info;
    ASSERT_TRUE(SMS_DecodePdu(padded[1].pdu, info));
    EXPECT_EQ(info.reference, 0x2A);
    // The header length does not count its own octet: five octets of concatenation element follow
    // it.
    EXPECT_EQ(info.headerLength, 5);
    EXPECT_EQ(padded[1].pdu.substr(padded[1].pdu.size() - 4), "0000");  // the two zero octets

    options.padLongGsm7Parts = false;
    const auto bare = encode(repeat(L"x", 200), 0, KV_SMS_TYPE_SUBMIT, options);
    // The length is in hex characters, so the two zero octets make a difference of 4.
    EXPECT_EQ(bare[1].tpduHexLength + 4, padded[1].tpduHexLength);
}

TEST(SmsPdu, ReportOnLastPartOnly) {
    SmsEncodeRequest request;
    request.destination = "123";
    request.statusReport = true;
    SmsEncodeOptions options;
    options.reportOnLastPartOnly = true;
    const auto parts = SMS_EncodePdu(request, SMS_SplitSmsContent(repeat(L"x", 400), 0), options);
    ASSERT_EQ(parts->size(), 3u);
    // Offset 4 skips the empty service centre, 0181. 0x40 marks a user data header and 0x20 asks
    // for a report, so 51 becomes 71 on the last part.
    EXPECT_EQ((*parts)[0].pdu.substr(4, 2), "51");
    EXPECT_EQ((*parts)[1].pdu.substr(4, 2), "51");
    EXPECT_EQ((*parts)[2].pdu.substr(4, 2), "71");
}

TEST(SmsPdu, NationalHeaderNamesTheTable) {
    const auto withEscape = encode(L"\u00E7{", 2);  // Spanish table with an escape
    const auto locking = encode(L"\u00EA", 3);      // Portuguese locking shift
    SMS_PDU_INFO_T info;
    ASSERT_TRUE(SMS_DecodePdu(withEscape[0].pdu, info));
    EXPECT_EQ(info.elementId, 0x24);
    EXPECT_EQ(info.languageOctet, 2);
    ASSERT_TRUE(SMS_DecodePdu(locking[0].pdu, info));
    EXPECT_EQ(info.elementId, 0x25);
    EXPECT_EQ(info.firstOctet & 0x40, 0x40);
    // The header takes 4 octets and the single septet ends at bit 42, so the user data is 6 octets
    // or 12 hex characters, of which the header is the first 8.
    EXPECT_EQ(locking[0].pdu.substr(locking[0].pdu.size() - 12, 8), "03250103");  // UDHL, IEI, length, language

    // Portuguese base codes come from its locking table: a receiver is told so
    // even when an escape also needs the single shift element.
    const auto both = encode(L"\u00EA {", 3);
    ASSERT_TRUE(SMS_DecodePdu(both[0].pdu, info));
    // Two national elements of three octets each. elementId can name just one of them, and here it
    // is the single shift, which stands second in the header.
    EXPECT_EQ(info.headerLength, 6);
    EXPECT_EQ(info.elementId, 0x24);
    EXPECT_EQ(info.text, L"\u00EA {");
    EXPECT_NE(both[0].pdu.find("06250103240103"), std::string::npos);
    const SmsSplit split = SMS_SplitSmsContent(std::wstring(152, L'\u00EA') + L"{", 3);
    EXPECT_EQ(split.parts.size(), 2u);  // 154 septets exceed the 152 that two elements leave
    // Two elements and the length octet are 7 octets, or 8 septets, so 152 remain. The brace takes
    // two, so 150 letters and the brace fill the part exactly.
    EXPECT_EQ(SMS_SplitSmsContent(std::wstring(150, L'\u00EA') + L"{", 3).parts.size(), 1u);
}

// Index values outside the table, negative ones included, get the longest period, FF.
TEST(SmsPdu, ValidityPeriodForms) {
    struct Case {
        int index;
        const char* vp;
    } const cases[] = {{0, "8F"}, {1, "A7"}, {2, "AD"}, {3, "FF"}, {9, "FF"}, {-1, "FF"}};
    for (const auto& c : cases) {
        SmsEncodeRequest request;
        request.destination = "123";
        request.validityIndex = c.index;
        const auto pdu = SMS_EncodePdu(request, SMS_SplitSmsContent(L"Hi", 0), {}).value()[0].pdu;
        // The period follows 4 characters of service centre, 4 of first octet and message
        // reference, 8 of the address 123, and 4 of protocol and coding scheme.
        EXPECT_EQ(pdu.substr(4 + 4 + 8 + 4, 2), c.vp) << c.index;
    }
    // Read back from a store: no, relative, enhanced and absolute periods.
    const char* stored[] = {"000100038121F30000" "02C834", "001100038121F30000A7" "02C834",
                            "000900038121F3000001000000000000" "02C834", "001900038121F3000062211311509540" "02C834"};
    // Bits 0x18 of the first octet give the period's size: none for 01, one octet for 11, and
    // seven for both 09 and 19. A wrong size would make the decoder take the text length from the
    // wrong place, so getting "Hi" back proves the skip.
    for (const char* pdu : stored) {
        SMS_PDU_INFO_T info;
        EXPECT_TRUE(SMS_DecodePdu(pdu, info)) << pdu;
        EXPECT_EQ(info.text, L"Hi") << pdu;
        EXPECT_EQ(info.originator, "123") << pdu;
    }
}

TEST(SmsPdu, InvalidRequestsAreRefused) {
    SmsEncodeRequest request;
    const SmsSplit split = SMS_SplitSmsContent(L"x", 0);
    // Refused are a letter among the digits, a plus without digits, control characters at the end,
    // and a number of 33 digits.
    for (const char* number : {"12a4", "+", "+1\r", "123\x1A", "123456789012345678901234567890123"}) {
        request.destination = number;
        EXPECT_FALSE(SMS_EncodePdu(request, split, {})) << number;
    }
    // The number is made valid again so that the refusal below can come only from the message
    // type.
    request.destination = "123";
    request.type = 2;
    EXPECT_FALSE(SMS_EncodePdu(request, split, {}));
}

// Time stamps: the zone's sign bit marks a zone west of Greenwich.
TEST(SmsPdu, TimeStampZones) {
    // Zones are in minutes and the field counts quarter hours with its digits swapped: 330 is 22
    // quarters. For -600, 40 quarters swap to 04 and the sign bit 8 makes it 0C; for -60, 04 swaps
    // to 40 and becomes 48.
    struct Case {
        s32 zone;
        const char* field;
    } const cases[] = {{0, "62211131509500"}, {60, "62211131509540"}, {-60, "62211131509548"},
                       {330, "62211131509522"}, {-600, "6221113150950C"}};
    for (const auto& c : cases) {
        const _KV_RAX_DATE_TIME t{2026, 12, 11, 13, 5, 59, 0, c.zone};
        EXPECT_EQ(SMS_EncodeTimeStamp(t), c.field) << c.zone;
    }
}

// Regression: a time stamp of "99" read as 2099. Two-digit years fall in the hundred
// years that end five years after the current one.
TEST(SmsPdu, TwoDigitYearsSlideWithTheClock) {
    // For 2026 the window runs from 1932 to 2031, so 31 and 32 land at its opposite ends. For 2098
    // it runs from 2004 to 2103, which puts 3 after the turn of the century and 4 before it.
    struct Case {
        unsigned twoDigits;
        int thisYear;
        int year;
    } const cases[] = {{99, 2026, 1999}, {26, 2026, 2026}, {31, 2026, 2031}, {32, 2026, 1932},
                       {0, 2026, 2000},  {27, 2026, 2027}, {2, 2098, 2102},  {3, 2098, 2103},
                       {4, 2098, 2004},  {98, 2098, 2098}, {95, 1999, 1995}, {4, 1999, 2004}};
    for (const auto& c : cases)
        EXPECT_EQ(SMS_FullYear(c.twoDigits, c.thisYear), c.year) << c.twoDigits << " in " << c.thisYear;

    // The decoder places the stamp against the clock: "99" is never ahead of today.
    const u8 stamp99[7] = {0x99, 0x21, 0x13, 0x11, 0x50, 0x95, 0x40};
    // This call and the decode below use the real clock, so 1999 is the expected year as long as
    // the current one is before 2094.
    EXPECT_EQ(SMS_DecodeTimeStamp(stamp99).year, 1999);
    SMS_PDU_INFO_T info;
    ASSERT_TRUE(SMS_DecodePdu("00040B919461581136F2000099211311509540" "05C8329BFD06", info));
    EXPECT_EQ(info.time.year, 1999);
    EXPECT_EQ(info.time.month, 12);
}

struct PduDecodeCase {
    const char* name;
    const char* pdu;
    const char* originator;
    std::wstring text;
};

TEST(SmsPdu, DecodesReceivedMessages) {
    // Address type 91 puts a plus before the digits and A1 does not. In the alphanumeric row the
    // length 0D counts 13 semi-octets, which are 52 bits and so 7 septets of name. 8-bit data is
    // accepted as a valid PDU although its text is empty.
    const PduDecodeCase cases[] = {
        {"deliver, international originator",
         "07919471060040F3040B919461581136F2000062211311509540" "05C8329BFD06", "+49168511632", L"Hello"},
        {"alphanumeric originator", "0791448720003023240DD0E474D81C0EBB010000111011315214000BE474D81C0EBB5DE3771B",
         "diafaan", L"diafaan.com"},
        {"UCS-2 deliver", "00040B919461581136F20008622113115095400400410042", "+49168511632", L"AB"},
        {"DCS 0xD8 (message waiting) is 7-bit", "000403A121F300D862211311509540" "05C8329BFD06", "123",
         L"Hello"},
        {"8-bit data has no text", "000403A121F3000462211311509540" "0548656C6C6F", "123", L""},
        {"submit read back with enhanced validity",
         "00090003A121F300000100000000000005C8329BFD06", "123", L"Hello"},
    };
    for (const auto& c : cases) {
        SMS_PDU_INFO_T info;
        EXPECT_TRUE(SMS_DecodePdu(c.pdu, info)) << c.name;
        EXPECT_EQ(info.originator, c.originator) << c.name;
        EXPECT_EQ(info.text, c.text) << c.name;
    }
}

TEST(SmsPdu, DecodesHeadersStatusReportsClass0AndBroadcast) {
    // One object is reused for the decodes below, so the checks after each call also depend on
    // that call replacing the fields they read.
    SMS_PDU_INFO_T info;
    // Concatenation after another element; 16-bit reference form.
    ASSERT_TRUE(SMS_DecodePdu("00440381214300006221131150954010"
                              "0B" "050415820000" "00032A0302" "0000", info));
    // The element 05 with its 4 octets has to be stepped over by its length before 00 03 2A 03 02
    // is reached, which gives reference 42, total 3 and sequence 2.
    EXPECT_EQ(info.total, 3);
    EXPECT_EQ(info.sequence, 2);
    EXPECT_EQ(info.reference, 42);
    ASSERT_TRUE(SMS_DecodePdu("0044038121430000622113115095400A" "060804ABCD0201" "0000", info));
    EXPECT_EQ(info.reference, 0xABCD);
    // WAP push: 16-bit application ports.
    ASSERT_TRUE(SMS_DecodePdu("0044038121430004622113115095400A" "0605040B8423F0" "000000", info));
    // The first port, 0B84, is 2948, the registered port for WAP push.
    EXPECT_TRUE(SMS_IsWapPush(info));
    // Status report: recipient, discharge time, TP-Status as first character.
    ASSERT_TRUE(SMS_DecodePdu("0006D60B911326880736F4111011719551401110117195714030", info));
    EXPECT_TRUE(SMS_IsStatusReport(info));
    EXPECT_EQ(info.originator, "+31628870634");
    EXPECT_EQ(info.time.year, 2011);
    EXPECT_EQ(info.time.minute, 59);
    // The text is one character whose value is the status octet itself, 0x30, the last octet of
    // the PDU.
    EXPECT_EQ(info.text, std::wstring(1, wchar_t(0x30)));
    // Class 0.
    ASSERT_TRUE(SMS_DecodePdu_Class0("0403A121F3001062211311509540" "05C8329BFD06", info));
    EXPECT_EQ(info.text, L"Hello");
    // This decoder takes a PDU that starts at the first octet, with no service centre field.
    // Coding scheme 10 is class 0 with 7-bit text; 14 is class 0 with 8-bit data and is refused.
    EXPECT_FALSE(SMS_DecodePdu_Class0("0403A121F3001462211311509540" "05C8329BFD06", info));
    // Cell broadcast, GSM 7-bit and UCS-2 by the coding scheme.
    std::string page = "011000320111C8329BFD06";
    // Six header octets come before the text, and the fifth is the coding scheme: 01 for 7-bit and
    // 48 for UCS-2.
    EXPECT_EQ(SMS_DecodePdu_CellBroadcast(page).value().substr(0, 5), L"Hello");
    std::string full = "011000320111" + std::string(164, '0');
    // The page has 82 octets of text, or 656 bits, which hold 93 whole septets. A header with
    // nothing after it is refused below.
    EXPECT_EQ(SMS_DecodePdu_CellBroadcast(full).value().size(), 93u);
    EXPECT_EQ(SMS_DecodePdu_CellBroadcast("011000324811" "00410042").value(), L"AB");
    EXPECT_FALSE(SMS_DecodePdu_CellBroadcast("011000320111"));
}

TEST(SmsPdu, MalformedPdusAreRefused) {
    // Lengths are checked even where no text would result: the short 8-bit row fails, while
    // complete 8-bit data is accepted with an empty text. A header of 5 octets plus its length
    // octet needs 6, so a TP-UDL of 3 ends inside it.
    const char* cases[] = {
        "",                                    // nothing
        "00",                                  // no TPDU
        "0703",                                // centre field cut
        "0003",                                // TP-MTI 3
        "00040B91946158",                      // originator cut
        "000403A121F30000622113",              // time stamp cut
        "00440381214300006221131150954010FF",  // header longer than the user data
        // User data shorter than TP-UDL claims: 7-bit, UCS-2 and 8-bit.
        "000403A121F300006221131150954005" "C8329BFD",
        "000403A121F300086221131150954004" "0041",
        "000403A121F300046221131150954005" "48656C6C",
        // TP-UDL ending inside the user data header.
        "00440381214300046221131150954003" "0500032A0302",
        "00440381214300006221131150954003" "0500032A0302",
        "0G",                                  // not hex
    };
    for (const char* pdu : cases) {
        SMS_PDU_INFO_T info;
        EXPECT_FALSE(SMS_DecodePdu(pdu, info)) << pdu;
    }
}

}  // namespace
