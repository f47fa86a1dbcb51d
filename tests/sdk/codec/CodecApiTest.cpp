// The exported codec functions: buffer sizes, the reference counter in
// config.ini, long messages through the part store, and the measuring call.
#include "TempRoot.h"
#include "codec/HexText.h"
#include "codec/SeptetPacking.h"
#include "pem/PemCodec.h"
#include "pem/PemErrors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Wraps the buffer-based C calls in functions that return values. Each test works in a temporary
// root, whose config.ini holds the reference counter.
class CodecApiTest : public pemtest::TempRootTest {
protected:
    // The language set by KV_SetSmsLanguage outlasts the call, so it is put back here, where it
    // also happens after an assertion has ended a test early.
    void TearDown() override { KV_SetSmsLanguage(0); }

    struct Encoded {
        s32 result;
        std::vector<std::string> pdus;
        std::vector<s32> lengths;
    };
    // The slot count goes in as the room offered and comes back as the number of parts written.
    // The arrays keep their full size whatever slots says, so a test can offer too few without
    // risking an overrun.
    Encoded encode(const std::wstring& text, s32 slots = KV_SMS_MAX_PARTS, s32 type = KV_SMS_TYPE_SUBMIT,
                   const char* sca = "+4917100000", u8 internationalSca = 0) {
        std::vector<KV_SMS_PDU_ROW> rows(KV_SMS_MAX_PARTS);
        std::memset(rows.data(), 0, rows.size() * sizeof(KV_SMS_PDU_ROW));
        // The -1 entries and the zeroed rows are markers: after a refusal the first of each must
        // be unchanged, which every failing encode in these tests checks.
        std::vector<s32> lengths(KV_SMS_MAX_PARTS, -1);
        s32 count = slots;
        const _KV_RAX_DATE_TIME time{2026, 12, 13, 10, 0, 0, 0, 60};
        Encoded e{KV_EncodeSmsPdu("+4915551234", sca, 0, type, 3, text.c_str(), time, &count, rows.data(),
                                  lengths.data(), internationalSca), {}, {}};
        if (e.result == PEM_ERROR_SUCCESS) {
            for (s32 i = 0; i < count; ++i) {
                e.pdus.emplace_back(rows[i]);
                e.lengths.push_back(lengths[i]);
            }
        } else {
            EXPECT_EQ(rows[0][0], '\0');
            EXPECT_EQ(lengths[0], -1);
        }
        return e;
    }

    struct Decoded {
        s32 result;
        std::string originator, centre;
        std::wstring text;
        LONG_SMS_INFO info;
        u8 mms, report;
    };
    // Decoding a part of a long message also puts it in the part store, so the order and number of
    // calls matter to later results. The buffers start zeroed, so a refused PDU that writes
    // nothing reads as empty strings.
    static Decoded decode(const std::string& pdu) {
        Decoded d{};
        char oa[KV_SMS_NUMBER_SIZE] = {}, sca[KV_SMS_NUMBER_SIZE] = {};
        wchar_t text[KV_SMS_TEXT_SIZE] = {};
        _KV_RAX_DATE_TIME time{};
        d.result = KV_DecodeSmsPdu(pdu.c_str(), oa, sca, text, &time, &d.info, &d.mms, &d.report);
        d.originator = oa;
        d.centre = sca;
        d.text = text;
        return d;
    }
};

TEST_F(CodecApiTest, LongMessageIsJoinedOnceAllPartsArrived) {
    std::wstring text;
    // Ten rounds of 30 characters give exactly 300, which would fit two parts of 153 codes. The
    // twenty braces cost two codes each, which makes 320 and forces the third part.
    for (int i = 0; text.size() < 300; ++i) text += L"part of a long message " + std::to_wstring(i) + L" {ok} ";
    const auto sent = encode(text, KV_SMS_MAX_PARTS, KV_SMS_TYPE_DELIVER);
    ASSERT_EQ(sent.result, PEM_ERROR_SUCCESS);
    ASSERT_EQ(sent.pdus.size(), 3u);

    // The parts are decoded in the order 3, 1, 2 to show that storing does not depend on arrival
    // order; storedCount rises by one each time.
    const auto third = decode(sent.pdus[2]);
    const auto first = decode(sent.pdus[0]);
    EXPECT_EQ(third.result, PEM_ERROR_SUCCESS);
    EXPECT_EQ(third.info.isConcatenated, 1u);
    EXPECT_EQ(third.info.storedCount, 1);
    EXPECT_EQ(first.info.storedCount, 2);
    EXPECT_EQ(first.info.totalCount, 3u);
    EXPECT_EQ(first.info.sequence, 1u);
    EXPECT_EQ(first.info.key, third.info.key);

    // Two parts: the joined text has a gap and the parts stay.
    std::vector<wchar_t> joined(KV_SMS_LONG_TEXT_SIZE, L'\0');
    char oa[KV_SMS_NUMBER_SIZE] = {}, sca[KV_SMS_NUMBER_SIZE] = {};
    _KV_RAX_DATE_TIME time{};
    // Success does not mean the message is complete. A caller has to compare storedCount with
    // totalCount to know that.
    EXPECT_EQ(KV_GetDecodeLongSms(first.info.key, oa, sca, joined.data(), &time), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(joined.data()), first.text + third.text);

    const auto second = decode(sent.pdus[1]);
    // A count of 3 shows that the early join removed nothing from the store.
    EXPECT_EQ(second.info.storedCount, 3);
    EXPECT_EQ(KV_GetDecodeLongSms(first.info.key, oa, sca, joined.data(), &time), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(joined.data()), text);
    EXPECT_EQ(std::string(oa), "+4915551234");
    // The centre was given with a plus but internationalSca was 0, so it comes back without one.
    EXPECT_EQ(std::string(sca), "4917100000");
    EXPECT_EQ(time.year, 2026);
    // Complete: the parts are gone.
    joined[0] = L'\0';
    // The buffer was emptied beforehand so that text left from the previous join cannot be taken
    // for a new result.
    KV_GetDecodeLongSms(first.info.key, oa, sca, joined.data(), &time);
    EXPECT_EQ(std::wstring(joined.data()), L"");
}

TEST_F(CodecApiTest, SinglePartsStatusReportsAndRefusals) {
    const auto single = decode(encode(L"hello", 1, KV_SMS_TYPE_DELIVER).pdus.at(0));
    EXPECT_EQ(single.result, PEM_ERROR_SUCCESS);
    EXPECT_EQ(single.text, L"hello");
    // A message that is not concatenated still fills the info with these fixed values. Comparing
    // the whole struct means a field added later is checked too.
    const LONG_SMS_INFO none{0, 0, 1, 1, 1, 1};
    EXPECT_EQ(std::memcmp(&single.info, &none, sizeof none), 0);

    const auto report = decode("0006D60B911326880736F4111011719551401110117195714000");
    EXPECT_EQ(report.result, PEM_ERROR_SUCCESS);
    EXPECT_EQ(report.report, 1);
    EXPECT_EQ(report.text, L"");  // status 0: delivered

    // Regression: the text after a NUL was lost at the caller's NUL-terminated buffer.
    const auto withNul = decode("00040B919461581136F2000862211311509540" "06004100000042");
    EXPECT_EQ(withNul.result, PEM_ERROR_SUCCESS);
    // The literal is split because B is a hex digit and would otherwise be read as part of the \x
    // escape.
    EXPECT_EQ(withNul.text, L"A\xFFFD" L"B");

    EXPECT_EQ(decode("0003").result, PEM_ERROR_FALSE);
    EXPECT_EQ(KV_DecodeSmsPdu(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              PEM_ERROR_FALSE);
}

// The counter v gives the reference v mod 256 and is written back as v + 1.
TEST_F(CodecApiTest, ConcatenationReferenceComesFromTheCounter) {
    // 200 characters exceed the 160 of a single message, so there are two parts, 153 and 47, and
    // hence a reference to look at.
    const std::wstring text(200, L'z');
    struct Case {
        int stored;
        const char* reference;
    } const cases[] = {{0, "00"}, {254, "FE"}, {255, "FF"}, {256, "00"}, {510, "FE"}};
    // Only the reference wraps at 256; the stored counter keeps growing, so 256 gives "00" and is
    // written back as 257. It moves by one per message, not per part.
    for (const auto& c : cases) {
        root.write("config.ini", "[SMS_FEATURE]\nConcatenateReferenceIndex=" + std::to_string(c.stored) + "\n");
        const auto e = encode(text);
        ASSERT_EQ(e.pdus.size(), 2u);
        // SCA (7 octets), FO, MR, DA (7 octets), PID, DCS, VP, UDL, UDHL, IEI, IEL, then the reference.
        EXPECT_EQ(e.pdus[0].substr(14 + 4 + 14 + 6 + 8, 2), c.reference) << c.stored;
        EXPECT_NE(root.read("config.ini").find("ConcatenateReferenceIndex=" + std::to_string(c.stored + 1)),
                  std::string::npos);
    }
}

// Encodings running at once each take their own reference.
TEST_F(CodecApiTest, ReferenceCounterIsTakenUnderALock) {
    // Forty encodings stay below 256, so no reference may repeat. Two threads reading the same
    // counter value would show up as a duplicate.
    constexpr int kThreads = 4, kEach = 10;
    std::vector<std::string> references[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Position 46 is the reference octet, the sum 14 + 4 + 14 + 6 + 8 of the previous
            // test. Each thread fills only its own vector, so the test needs no lock.
            for (int i = 0; i < kEach; ++i) references[t].push_back(encode(std::wstring(200, L'q')).pdus.at(0).substr(46, 2));
        });
    }
    for (auto& t : threads) t.join();
    std::set<std::string> distinct;
    for (const auto& r : references) distinct.insert(r.begin(), r.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_NE(root.read("config.ini").find("ConcatenateReferenceIndex=40"), std::string::npos);
}

// A message announcing 60 full parts joins to more than the caller's buffer
// holds: the text is cut and terminated.
TEST_F(CodecApiTest, JoinedTextIsBoundedByTheCallersBuffer) {
    constexpr int kParts = 60;
    u32 key = 0;
    for (int seq = 1; seq <= kParts; ++seq) {
        // All parts carry the same reference 7, total and sender, which makes them one message;
        // only the sequence number changes.
        const std::vector<u8> header{5, 0, 3, 7, kParts, static_cast<u8>(seq)};
        // The six header octets take up the room of 7 septets, so 153 remain of the 160 that the
        // length octet A0 announces.
        const std::vector<u8> septets(153, 'a');
        const std::string pdu = "00" "44" "038121F3" "0000" "62211311509540" "A0" +
                                CODE_Bytes2String(CODE_PackUserData(header, septets));
        const auto d = decode(pdu);
        ASSERT_EQ(d.result, PEM_ERROR_SUCCESS);
        ASSERT_EQ(d.info.storedCount, seq);
        key = d.info.key;
    }
    // The sixteen extra elements lie beyond the size the call may use, and the first of them is
    // checked for an overrun. Filling with '#' instead of zeros keeps the buffer itself from
    // supplying a terminator.
    std::vector<wchar_t> joined(KV_SMS_LONG_TEXT_SIZE + 16, L'#');
    char oa[KV_SMS_NUMBER_SIZE] = {}, sca[KV_SMS_NUMBER_SIZE] = {};
    _KV_RAX_DATE_TIME time{};
    EXPECT_EQ(KV_GetDecodeLongSms(key, oa, sca, joined.data(), &time), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::wcslen(joined.data()), static_cast<size_t>(KV_SMS_LONG_TEXT_SIZE - 1));
    EXPECT_EQ(joined[KV_SMS_LONG_TEXT_SIZE], L'#');
}

TEST_F(CodecApiTest, EncoderChecksItsArguments) {
    EXPECT_EQ(encode(std::wstring(200, L'a'), 1).result, PEM_ERROR_FALSE);         // two parts, one slot
    EXPECT_EQ(encode(std::wstring(3524, L'a')).result, PEM_ERROR_FALSE);           // too long
    // These 3520 characters are within the length limit of 3523, so it is the number of parts that
    // gets them refused.
    EXPECT_EQ(encode(std::wstring(153 * 23 + 1, L'a')).result, PEM_ERROR_FALSE);   // 24 parts
    EXPECT_EQ(encode(L"x", 1, 2).result, PEM_ERROR_FALSE);                          // no such type
    EXPECT_EQ(encode(L"x", 1, 0, "+49\r1").result, PEM_ERROR_FALSE);               // not a number

    // The number has no plus in either call, so the flag alone decides the type octet, 81 or 91.
    // The 06 before it counts that octet and five octets of digits.
    const auto plain = encode(L"x", 1, 0, "4917100000", 0);
    const auto international = encode(L"x", 1, 0, "4917100000", 1);
    EXPECT_EQ(plain.pdus.at(0).substr(0, 4), "0681");
    EXPECT_EQ(international.pdus.at(0).substr(0, 4), "0691");
    // The reported length counts hex digits, not octets, and leaves out the service centre field:
    // 7 octets, or 14 digits.
    EXPECT_EQ(plain.lengths.at(0) + 14, static_cast<s32>(plain.pdus.at(0).size()));
}

TEST_F(CodecApiTest, MeasuringFollowsTheLanguage) {
    s32 parts = -1, last = -1, codes = -1;
    // A refused text must leave the outputs as they were, which the -1 shows.
    EXPECT_EQ(KV_TestSmsLength(std::wstring(3524, L'a').c_str(), &parts, &last, &codes), PEM_ERROR_NOT_SUPPORTED);
    EXPECT_EQ(parts, -1);
    // Measuring accepts more than encoding does: 3523 characters measure successfully, while the
    // encoder already refuses 3520.
    EXPECT_EQ(KV_TestSmsLength(std::wstring(3523, L'a').c_str(), &parts, &last, &codes), PEM_ERROR_SUCCESS);
    EXPECT_EQ(codes, 3523);

    // With the Portuguese table a part holds 149 codes, four fewer than with the default alphabet,
    // so 300 splits into 149, 149 and 2. In UCS-2 a part holds 67 characters, which gives five
    // parts.
    const std::wstring portuguese(300, L'\u00EA');
    KV_SetSmsLanguage(3);
    EXPECT_EQ(KV_TestSmsLength(portuguese.c_str(), &parts, &last, &codes), PEM_ERROR_SUCCESS);
    EXPECT_EQ(parts, 3);
    EXPECT_EQ(last, 300 - 2 * 149);
    KV_SetSmsLanguage(0);
    EXPECT_EQ(KV_TestSmsLength(portuguese.c_str(), &parts, &last, &codes), PEM_ERROR_SUCCESS);
    EXPECT_EQ(parts, 5);  // UCS-2 without the table
}

TEST_F(CodecApiTest, TextOutputsNeedRoomForTheTerminator) {
    char hex[32] = {};
    // Nine is the number of octets: the leading 80 and four characters of two octets each. As hex
    // text they need 18 digits and a terminator, so 19 is the smallest size accepted.
    EXPECT_EQ(KV_EncodeStkInfo(L"\u4E2D\u6587AB", hex, 9), PEM_ERROR_FALSE);
    EXPECT_EQ(hex[0], '\0');
    EXPECT_EQ(KV_EncodeStkInfo(L"\u4E2D\u6587AB", hex, 19), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(hex, "804E2D658700410042");
    u32 size = 0;
    EXPECT_EQ(KV_PreEncodeStkInfo(L"\u4E2D\u6587AB", &size), PEM_ERROR_SUCCESS);
    EXPECT_EQ(size, 19u);

    s32 length = 0;
    // The unit depends on the coding: GSM text counts one per character, though its hex form takes
    // two digits each, while UCS-2 counts four hex digits per character, so five characters give
    // 20.
    KV_PreEncodePBItem(L"Alice", &length);
    EXPECT_EQ(length, 5);
    KV_PreEncodePBItem(L"\u4E2Dbcde", &length);
    EXPECT_EQ(length, 20);

    wchar_t name[8] = {};
    // Neither 0 nor 1, so the call has to write the flag itself for the check to pass.
    u8 isGsm = 9;
    EXPECT_EQ(KV_EncodePBItem(L"AB", hex, sizeof hex, &isGsm, 1), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(hex, "4142");
    EXPECT_EQ(isGsm, 1);
    // The room is judged from the input length before the text is known: eight hex digits count as
    // four characters plus a terminator, so 5 is needed although only two characters come out.
    EXPECT_EQ(KV_DecodePBItem("00410042", name, 3, 0), PEM_ERROR_FALSE);  // sized for four octets of GSM
    EXPECT_EQ(KV_DecodePBItem("00410042", name, 5, 0), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(name, L"AB");

    wchar_t ussd[8] = {};
    // Here the decoded text decides: two UCS-2 characters and a terminator need exactly 3.
    EXPECT_EQ(KV_DecodeUssdResponse("004F004B", 0x48, ussd, 2), PEM_ERROR_FALSE);
    EXPECT_EQ(KV_DecodeUssdResponse("004F004B", 0x48, ussd, 3), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(ussd, L"OK");

    std::vector<wchar_t> spn(KV_SPN_TEXT_SIZE);
    EXPECT_EQ(KV_ParseSPNName("4F70657261746F72", spn.data()), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(spn.data(), L"Operator");
    char plmn[8] = {};
    // The two digits of each octet are swapped: 62 F2 10 becomes 26 2F 01.
    EXPECT_EQ(KV_SpnFriendOperlistInvert("62F210", plmn), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(plmn, "262F01");
    EXPECT_EQ(KV_SetPBType(_KV_PB_TYPE_T{{1, 2, 3}}), PEM_ERROR_SUCCESS);
}

TEST_F(CodecApiTest, CellBroadcastAndClass0) {
    wchar_t text[KV_SMS_TEXT_SIZE] = {};
    // The 164 digits are 82 octets or 656 bits, which hold 93 whole septets. Septet 0 is '@' in
    // the GSM alphabet, not a terminator, so wcslen sees them all.
    EXPECT_EQ(KV_DecodePdu_CellBroadcast(("011000320111" + std::string(164, '0')).c_str(), text), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::wcslen(text), 93u);
    EXPECT_EQ(KV_DecodePdu_CellBroadcast("011000320111", text), PEM_ERROR_FALSE);

    char oa[KV_SMS_NUMBER_SIZE] = {};
    _KV_RAX_DATE_TIME time{};
    // This call returns no service centre, and its PDU starts directly with the message, without
    // the centre field that leads the PDUs given to KV_DecodeSmsPdu.
    EXPECT_EQ(KV_DecodeSmsPdu_Class0("0403A121F3001062211311509540" "05C8329BFD06", oa, text, &time),
              PEM_ERROR_SUCCESS);
    EXPECT_STREQ(text, L"Hello");
    EXPECT_STREQ(oa, "123");
    EXPECT_EQ(time.year, 2026);
}

}  // namespace
