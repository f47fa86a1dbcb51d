// The push road: push SMS files (encoded by python3-gammu) through
// reassembly and WSP push decoding to the host's notification record, and
// every refusal of input that is malformed or larger than its areas.
#include "MmsTestHost.h"
#include "PushFixtures.h"
#include "TempRoot.h"
#include "TsharkDissect.h"
#include "mms/MMS_Push.h"
#include "mms/MMS_PushHandle.h"
#include "mms/MmsPushDecode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace pem::mms;
using mmstest::join;
using mmstest::octets;

namespace {

// Test fixture around the temporary directory in root. sms turns pairs of header and data into hex
// PDU text, writeParts stores one PDU per file, and parse runs the decoder on the file a test
// names, so a test covers the whole way from SMS text to host record.
class PushFiles : public pemtest::TempRootTest {
protected:
    // Writes the SMS as push files "<stem>0.mms", "<stem>1.mms", ...
    void writeParts(const std::vector<std::string>& pdus, const std::string& stem = "push")
    {
        // A fatal assertion leaves only this helper, not the calling test, which then goes on to
        // its own parse.
        ASSERT_FALSE(pdus.empty()) << "gammu wrote no PDU";
        // The index picks a single hex digit, so the naming works for at most 16 parts. Part 10
        // becomes "pusha.mms", the same stepping that nextPartFileName follows.
        for (size_t i = 0; i < pdus.size(); ++i)
            root.write(stem + "0123456789abcdef"[i] + ".mms", pdus[i] + "\n");
    }
    std::vector<std::string> sms(const std::vector<std::pair<Octets, Octets>>& parts)
    {
        return mmstest::pushSms(root.path(), parts);
    }
    // PushFileParse on "<name>" in a buffer that has just its room.
    int parse(const std::string& name, MMSPushInfo& info, int& kind)
    {
        // The name lives in a member because PushFileParse gets a writable pointer and changes the
        // text in place. A test can read fileName afterwards to see which part was opened last.
        fileName = root.file(name);
        return PushFileParse(fileName.data(), &info, &kind);
    }
    std::string fileName;
};

// Frees the four malloc'd texts when the test's scope ends, also after a failed assertion. It
// holds a reference, so it must be declared after the record and sees whatever the parse stored
// there. The record has to start zeroed: free accepts null but not an uninitialised pointer.
struct InfoTexts {
    MMSPushInfo& info;
    ~InfoTexts()
    {
        std::free(info.transactionId), std::free(info.from), std::free(info.subject), std::free(info.contentLocation);
    }
};

TEST_F(PushFiles, SingleSmsNotificationFillsTheHostsRecord)
{
    writeParts(sms({{mmstest::portsHeader(), mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::notificationInd({}))}}));
    MMSPushInfo info{};
    InfoTexts owner{info};
    int kind = 0;
    ASSERT_EQ(parse("push0.mms", info, kind), kPushParsed);
    EXPECT_EQ(kind, 1);
    EXPECT_STREQ(info.transactionId, "T-0001");
    EXPECT_STREQ(info.from, "+4930123456");
    EXPECT_STREQ(info.subject, L"Holiday");
    EXPECT_STREQ(info.contentLocation, "http://mmsc.example/m/0001");
    // The unary plus hands gtest a promoted temporary instead of a reference to the field, so a
    // char-sized value is also printed as a number.
    EXPECT_EQ(+info.messageSize, 2048u);
    EXPECT_EQ(+info.messageClass, 0x80);
    EXPECT_EQ(+info.expiryToken, 0x81);
    EXPECT_EQ(+info.expiry, 0x02A300u);
    // The date comes from the time stamp of the SMS, not from the MMS notification. The seven
    // fields are gathered in an array so that one comparison covers them.
    const int32_t stamp[] = {info.year, info.month, info.day, info.hour, info.minute, info.second, info.timeZone};
    const int32_t expected[] = {2026, 12, 13, 10, 20, 30, 0};
    EXPECT_TRUE(std::equal(std::begin(stamp), std::end(stamp), std::begin(expected)));
}

TEST_F(PushFiles, PushInTwoSmsIsReadFromTheNextPartsFile)
{
    // The location is 20 + 150 = 170 octets, more than the 140 octets of user data a single SMS
    // can carry, so the push has to be split.
    mmstest::Notification n;
    n.location = "http://mmsc.example/" + std::string(150, 'l');
    const Octets push = mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::notificationInd(n));
    const auto parts = mmstest::splitPush(push, 120, 0x21);
    ASSERT_EQ(parts.size(), 2u);
    writeParts(sms(parts));
    MMSPushInfo info{};
    InfoTexts owner{info};
    int kind = 0;
    // Only the first file is named here. The parse finds the second by stepping the digit in the
    // name, which is why fileName ends as push1.mms below.
    ASSERT_EQ(parse("push0.mms", info, kind), kPushParsed);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(mmstest::field(info.contentLocation), n.location);
    EXPECT_EQ(fileName, root.file("push1.mms")) << "the caller's buffer names the last part";
}

TEST_F(PushFiles, DeliveryReportLeavesTheRecordUntouched)
{
    writeParts(sms({{mmstest::portsHeader(), mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::deliveryInd(0x81))}}));
    MMSPushInfo info;
    // The record is filled with a pattern so that a single written octet would show. There is no
    // InfoTexts here, because the patterned pointers must never reach free.
    std::memset(&info, 0x5A, sizeof info);
    MMSPushInfo before;
    // Copied as raw memory rather than by assignment, so that padding octets match too and memcmp
    // can compare the full size.
    std::memcpy(&before, &info, sizeof info);
    int kind = 0;
    ASSERT_EQ(parse("push0.mms", info, kind), kPushParsed);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);

    // The file parse reports only the kind for a delivery report, so its fields are checked by
    // handing the bare MMS PDU, without the WSP wrapping, to its own parser.
    const Octets report = mmstest::deliveryInd(0x81);
    MmsDeliveryReport* parsed = fnMMS_ParseDeliveryInd(report.data(), report.size());
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(+parsed->status, 0x81u);
    EXPECT_STREQ(parsed->messageId, "msg-77");
    EXPECT_STREQ(parsed->to, "+4930777");
    EXPECT_EQ(+parsed->date, 0x5B2E8F00u);
    fnMMS_FreeMessageMem(parsed, MMS_KIND_DELIVERY_REPORT);
}

// Files the parse refuses, and what it answers.
TEST_F(PushFiles, RefusesWhatItCannotReadOrDecode)
{
    mmstest::Notification noLocation;
    noLocation.location.clear();
    Octets sendReq = mmstest::notificationInd({});
    // Octet 0 is the field code of the message type and octet 1 its value. Replacing 0x82, the
    // notification's type, with 0x80 leaves the rest well formed, so only the type can cause the
    // refusal.
    sendReq[1] = 0x80;
    const Octets good = mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::notificationInd({}));
    // The table below picks these by index, so their order matters. The third has PDU type 0x07
    // instead of 0x06. The last has a header of 3 octets whose element announces 3 octets of data
    // with only one left, so it yields neither a port nor a concatenation.
    const auto pdus = sms({
        {mmstest::portsHeader(), mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::notificationInd(noLocation))},
        {mmstest::portsHeader(), mmstest::wspPush(mmstest::octets({0xB0}), mmstest::notificationInd({}))},
        {mmstest::portsHeader(), mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::notificationInd({}), 0x07)},
        {mmstest::portsHeader(), mmstest::wspPush(mmstest::kMmsTypeCode, sendReq)},
        {mmstest::portsHeader(), good},
        {octets({0x03, 0x00, 0x03, 0x21}), good},
    });
    ASSERT_EQ(pdus.size(), 6u);
    // With lower-case digits taken as 0, the destination port 0B84 of the good push is read as
    // 0084. The cast to unsigned char is needed because tolower is undefined for negative values.
    std::string lower = pdus[4];
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The header length octet of the good push raised past its user data.
    std::string longHeader = pdus[4];
    // The searched digits are the whole user data header: length 6, element 05 with 4 octets,
    // destination port 0B84 (2948) and source port 23F0 (9200). Finding them all avoids hitting a
    // stray "06" earlier in the PDU.
    const size_t udh = longHeader.find("0605040B8423F0");
    ASSERT_NE(udh, std::string::npos);
    // Only the two digits of the length change. F0 announces 240 octets of header, more than the
    // user data of any SMS.
    longHeader.replace(udh, 2, "F0");

    // The results separate two stages: kPushNotReassembled when no complete push came out of the
    // SMS, and kPushUndecodable when the push was put together but its content was refused. In the
    // last row, FF announces 255 octets of address with a single octet behind it.
    const struct {
        const char* what;
        std::string text; // empty: no file
        int result;
    } cases[] = {
        {"no file", "", kPushNotReassembled},
        {"longer than a push SMS", std::string(1024, '0'), kPushNotReassembled},
        {"header length beyond the user data", longHeader, kPushNotReassembled},
        {"lower-case digits read as 0", lower, kPushNotReassembled},
        {"no port and no concatenation element", pdus[5], kPushNotReassembled},
        {"notification without content location", pdus[0], kPushUndecodable},
        {"another content type", pdus[1], kPushUndecodable},
        {"not a WSP Push PDU", pdus[2], kPushUndecodable},
        {"another MMS message type", pdus[3], kPushUndecodable},
        {"too short for its service-centre address", "FF00", kPushNotReassembled},
    };
    for (const auto& c : cases) {
        // All cases share one file name, so a case without text has to delete the file; otherwise
        // the contents of an earlier case could be parsed.
        if (!c.text.empty())
            root.write("case0.mms", c.text);
        else
            std::remove(root.file("case0.mms").c_str());
        MMSPushInfo info{};
        // An arbitrary value that no successful parse here gives, so the check below proves that a
        // refused parse does not write the kind.
        int kind = -7;
        EXPECT_EQ(parse("case0.mms", info, kind), c.result) << c.what;
        EXPECT_EQ(kind, -7) << c.what;
        EXPECT_EQ(mmstest::field(info.contentLocation), nullptr) << c.what;
    }
}

TEST_F(PushFiles, ReassemblyTakesPartsOnlyInOrderAndWithinItsArea)
{
    // Both parts carry the same octet, so a complete push must be 200 times 0x42. A header octet
    // left in the data would break the length or the comparison.
    const Octets data(100, 0x42);
    // The arguments are reference, announced count and part number. Index 2 differs from index 1
    // only in its reference, and index 3 is part 3 of an announced 2.
    const auto pdus = sms({{mmstest::concatHeader(7, 2, 1), data},
                           {mmstest::concatHeader(7, 2, 2), data},
                           {mmstest::concatHeader(8, 2, 2), data},
                           {mmstest::concatHeader(7, 2, 3), data}});
    ASSERT_EQ(pdus.size(), 4u);
    auto feed = [](PushConcatenateContext& context, const std::string& pdu) {
        const Octets o = ConvertAscIIToHex(pdu);
        return mmiPushConcatenate(context, o.data(), o.size());
    };
    // order lists indexes into pdus, and results holds the expected answer for each step, so both
    // lists must have the same length.
    const struct {
        const char* what;
        std::vector<int> order;
        std::vector<int> results;
    } cases[] = {
        {"in order", {0, 1}, {kPushMorePartsExpected, kPushComplete}},
        {"second part first", {1}, {kPushError}},
        {"another reference", {0, 2}, {kPushMorePartsExpected, kPushError}},
        {"beyond the announced count", {0, 1, 3}, {kPushMorePartsExpected, kPushComplete, kPushError}},
        {"a first part starts afresh", {0, 0, 1}, {kPushMorePartsExpected, kPushMorePartsExpected, kPushComplete}},
    };
    for (const auto& c : cases) {
        // A fresh context for each case, since it carries the reference, the expected part and the
        // gathered data from one call to the next.
        PushConcatenateContext context;
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(feed(context, pdus[static_cast<size_t>(c.order[i])]), c.results[i]) << c.what << " step " << i;
        // Sequences that end in an error are not checked for data. In the last row the repeated
        // first part must drop the 100 octets already held, or the length would be 300 instead of
        // 200.
        if (c.results.back() == kPushComplete) {
            EXPECT_EQ(context.dataLength, 200) << c.what;
            EXPECT_TRUE(std::all_of(context.data.begin(), context.data.begin() + 200, [](uint8_t b) { return b == 0x42; }));
        }
    }

    // Nine parts of 128 octets do not fit in 1024: the ninth is refused.
    std::vector<std::pair<Octets, Octets>> nine;
    for (int i = 1; i <= 9; ++i)
        nine.emplace_back(mmstest::concatHeader(9, 9, static_cast<uint8_t>(i)), Octets(128, static_cast<uint8_t>(i)));
    const auto big = sms(nine);
    ASSERT_EQ(big.size(), 9u);
    PushConcatenateContext context;
    // Eight parts give 8 * 128 = 1024 octets and fill the area exactly, so the limit itself is
    // still accepted.
    for (size_t i = 0; i < 8; ++i)
        ASSERT_EQ(feed(context, big[i]), kPushMorePartsExpected) << i;
    EXPECT_EQ(feed(context, big[8]), kPushError);
    // The refused part leaves the length as it was: nothing of it is stored, not even partly.
    EXPECT_EQ(context.dataLength, 1024);
}

TEST(PushDecode, ContentTypeInEachOfItsForms)
{
    const Octets body = mmstest::notificationInd({});
    // A short code has its high bit set, as in 0xBE. A first octet up to 30 gives the length of
    // what follows, so 0x02 covers the code and one more octet. 0x1F says that the length comes
    // next as a uintvar.
    const struct {
        const char* what;
        Octets contentType;
        bool decoded;
    } cases[] = {
        {"well-known code", octets({0xBE}), true},
        {"name", join({octets("application/vnd.wap.mms-message"), octets({0})}), true},
        {"value length and code", octets({0x02, 0xBE, 0x81}), true},
        {"length quote, uintvar and code", octets({0x1F, 0x02, 0xBE, 0x81}), true},
        {"length quote and name", join({octets({0x1F, 0x21}), octets("application/vnd.wap.mms-message"), octets({0})}), true},
        {"value length and a name", join({octets({0x05}), octets("abcd"), octets({0})}), false},
        {"another well-known type", octets({0xB0}), false},
    };
    for (const auto& c : cases) {
        const Octets push = mmstest::wspPush(c.contentType, body);
        int kind = 0;
        void* record = mmiDecodePushData(push.data(), push.size(), kind);
        EXPECT_EQ(record != nullptr, c.decoded) << c.what;
        // The two refused cases come here with a null record, so the release function has to
        // accept null.
        fnMMS_FreeMessageMem(record, MMS_KIND_NOTIFICATION);
    }
}

TEST(PushDecode, UintvarAndHeadersLengthStayInsideThePdu)
{
    // A uintvar carries 7 bits per octet, and a set high bit means another octet follows: 0x81
    // 0x02 is 1 * 128 + 2 = 130. The refused rows are one that ends with the high bit still set
    // and one of six octets, where five are the most accepted.
    const struct {
        Octets in;
        bool ok;
        uint32_t value;
    } cases[] = {
        {octets({0x81, 0x02}), true, 130},
        {octets({0x7F}), true, 127},
        {octets({0x81, 0x80, 0x80, 0x80, 0x00}), true, 1u << 28},
        {octets({0x81, 0x82}), false, 0},
        {octets({0x81, 0x80, 0x80, 0x80, 0x80, 0x00}), false, 0},
    };
    for (const auto& c : cases) {
        const uint8_t* pos = c.in.data();
        uint32_t value = 0;
        EXPECT_EQ(mmiPushOctets2Uintvar(pos, c.in.data() + c.in.size(), value), c.ok) << mmstest::hex(c.in);
        // After a refusal the output value is not specified by this test, so it is compared only
        // on success.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
    // A headers length of 130 with fewer octets behind it.
    const Octets push = join({octets({0x01, 0x06, 0x81, 0x02, 0xBE}), mmstest::notificationInd({})});
    int kind = 0;
    EXPECT_EQ(mmiDecodePushData(push.data(), push.size(), kind), nullptr);
}

TEST(PushDecode, TimeStampKeepsTheZonesSign)
{
    // Service centre "00", first octet, originator of 4 digits, PID, DCS, then the stamp.
    const std::string head = "0004" "04" "91" "1032" "00" "F5" "622131010203";
    // The two digits are swapped as in the rest of the stamp, and the top bit of the second one is
    // the sign. "23" is +32 quarters of an hour. In "69" the 9 is the sign bit plus a ten of 1,
    // giving -16; in "8A" the A is the sign plus 2, giving -28.
    const struct {
        const char* zone;
        int32_t quarters;
    } cases[] = {{"00", 0}, {"40", 4}, {"23", 32}, {"69", -16}, {"8A", -28}};
    for (const auto& c : cases) {
        PushTimeStamp stamp;
        ASSERT_TRUE(GetTimeStamp(head + c.zone, stamp));
        EXPECT_EQ(stamp.timeZone, c.quarters) << c.zone;
        // The stamp begins with "62", which swapped is 26, and 2000 is added. The last pair, "03",
        // gives 30 seconds.
        EXPECT_EQ(stamp.year, 2026);
        EXPECT_EQ(stamp.second, 30);
    }
    PushTimeStamp stamp;
    // Without the zone the stamp is one octet short and is refused as a whole.
    EXPECT_FALSE(GetTimeStamp(head, stamp));
}

TEST(PushDecode, NextPartsFileKeepsTheNamesLength)
{
    // The character before ".mms" is stepped as one hex digit and written in lower case, so B
    // becomes c. The result is empty after f, without a digit, or when the extension differs in
    // case. An unchanged length is what lets the caller's buffer be rewritten in place.
    const struct {
        const char* name;
        const char* next;
    } cases[] = {
        {"push0.mms", "push1.mms"}, {"/tmp/p9.mms", "/tmp/pa.mms"}, {"pushe.mms", "pushf.mms"},
        {"pushB.mms", "pushc.mms"}, {"pushf.mms", ""},  {"push.mms", ""}, {"push0.MMS", ""}, {".mms", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextPartFileName(c.name), c.next) << c.name;
}

} // namespace

namespace {

// Regression: a subject the host cannot convert ended the parse before the
// content location, so the notification was refused.
TEST(PushDecode, SubjectWithoutHostConversionIsSkippedNotFatal)
{
    mmstest::setHostPresent(false);
    const Octets push = mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::notificationInd({}));
    int kind = 0;
    auto* info = static_cast<MMSPushInfo*>(mmiDecodePushData(push.data(), push.size(), kind));
    // The host switch is shared by all tests in the program, so it is restored before the first
    // assertion that can leave the test early.
    mmstest::setHostPresent(true);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(mmstest::field(info->subject), nullptr);
    EXPECT_STREQ(info->contentLocation, "http://mmsc.example/m/0001");
    fnMMS_FreeMessageMem(info, MMS_KIND_NOTIFICATION);
}

} // namespace

namespace {

// The pushes these tests are built from are what tshark's WSP and MMS
// dissectors read too, and the decoder agrees with them field by field.
TEST_F(PushFiles, FixturesAndDecoderAgreeWithTshark)
{
    const struct {
        const char* what;
        Octets push;
    } cases[] = {
        {"notification", mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::notificationInd({}))},
        {"notification, type by name",
         mmstest::wspPush(join({octets("application/vnd.wap.mms-message"), octets({0})}), mmstest::notificationInd({}))},
        {"delivery report", mmstest::wspPush(mmstest::kMmsTypeCode, mmstest::deliveryInd(0x81))},
    };
    for (const auto& c : cases) {
        const mmstest::Fields fields = mmstest::dissectWspPush(c.push, root.path());
        EXPECT_EQ(mmstest::oneValue(fields, "wsp.pdu_type"), "0x06") << c.what;
        // tshark adds this field when a dissector runs into octets it cannot make sense of, so its
        // absence shows that the fixture is well formed.
        EXPECT_EQ(fields.count("_ws.malformed"), 0u) << c.what;
        int kind = 0;
        void* record = mmiDecodePushData(c.push.data(), c.push.size(), kind);
        ASSERT_NE(record, nullptr) << c.what;
        // The record comes back as an untyped pointer, and kind alone tells which struct it is.
        // The cast and the release constant both have to follow it.
        if (kind == kPushKindNotification) {
            auto* info = static_cast<MMSPushInfo*>(record);
            EXPECT_EQ(mmstest::oneValue(fields, "mmse.message_type"), "0x82") << c.what;
            EXPECT_EQ(mmstest::oneValue(fields, "mmse.transaction_id"), mmstest::field(info->transactionId)) << c.what;
            EXPECT_EQ(mmstest::oneValue(fields, "mmse.content_location"), mmstest::field(info->contentLocation)) << c.what;
            EXPECT_EQ(mmstest::oneValue(fields, "mmse.message_size"), std::to_string(info->messageSize)) << c.what;
            // The decoder removes the address type suffix from the sender, while tshark shows the
            // field as sent, so the suffix is added again for the comparison.
            EXPECT_EQ(mmstest::oneValue(fields, "mmse.from"), std::string(info->from) + "/TYPE=PLMN") << c.what;
            fnMMS_FreeMessageMem(record, MMS_KIND_NOTIFICATION);
        } else {
            auto* report = static_cast<MmsDeliveryReport*>(record);
            EXPECT_EQ(mmstest::oneValue(fields, "mmse.message_type"), "0x86") << c.what;
            EXPECT_EQ(mmstest::oneValue(fields, "mmse.message_id"), mmstest::field(report->messageId)) << c.what;
            // This checks the fixture only; the status that the decoder reads is compared in
            // DeliveryReportLeavesTheRecordUntouched.
            EXPECT_EQ(mmstest::oneValue(fields, "mmse.status"), "0x81") << c.what;
            fnMMS_FreeMessageMem(record, MMS_KIND_DELIVERY_REPORT);
        }
    }
}

} // namespace
