// Differential test against tshark's MMS and WSP dissectors: every PDU our
// builders write, and confirmations written by hand from the encapsulation
// tables (checked by tshark before our parsers read them), are wrapped in an
// HTTP POST with text2pcap and decoded field by field. Disagreements that
// are right on our side are listed in kExplained.
#include "MmsTestParts.h"
#include "RunTool.h"
#include "TsharkDissect.h"
#include "TempRoot.h"
#include "mms/MMS_Interface.h"
#include "mms/MMS_Push.h"
#include "mms/MmsBody.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace pem::mms;
using mmstest::join;
using mmstest::octets;

namespace {

using mmstest::Fields;

// Field differences between tshark and us that are right on our side.
const std::map<std::string, std::string> kExplained = {
    {"mmse.subject",
     "tshark reads the text of an Encoded-string-value as ASCII whatever its charset (each octet above 0x7F "
     "shows as U+FFFD) and shows the Quote octet before the text as \\x7f; the charset form carries a "
     "Text-string, whose quote belongs to the encoding, and the octets are the UTF-8 of the subject"},
};

// Compares our codec with tshark in both directions. PDUs from the builders are dissected and
// their fields matched against the values put in; handwritten confirmations are first confirmed by
// tshark and then given to our parsers, so a mistake in the test's own octets shows before a
// parser is blamed. dissect produces the field table, expectFields does the matching and applies
// kExplained, and lists such as part names are compared in order by the tests themselves.
class TsharkOracle : public ::testing::Test {
protected:
    pemtest::TempRoot root;

    // The dissected fields of one PDU posted over HTTP.
    Fields dissect(const Octets& pdu) { return mmstest::dissectPosted(pdu, root.path()); }

    static std::vector<std::string> all(const Fields& fields, const std::string& name)
    {
        return mmstest::allValues(fields, name);
    }

    static std::string one(const Fields& fields, const std::string& name) { return mmstest::oneValue(fields, name); }

    // Each expected field has exactly that value; nothing is malformed.
    static void expectFields(const Fields& fields, const std::map<std::string, std::string>& expected,
                             const char* name)
    {
        // Only the fields named by the caller are compared; others that tshark reports pass
        // without notice.
        for (const auto& [field, value] : expected) {
            std::string seen = one(fields, field), want = value;
            // For a field with an explained difference both sides are brought to tshark's view.
            // The wanted text gets one U+FFFD for each octet from 0x80 up, so a u-umlaut becomes
            // two and a Chinese character three; plain ASCII stays the same.
            if (kExplained.count(field)) {
                // tshark prints the quote octet as the four visible characters \x7f, which is why
                // four are erased.
                if (seen.rfind("\\x7f", 0) == 0)
                    seen.erase(0, 4);
                want.clear();
                for (char c : value)
                    want += static_cast<uint8_t>(c) >= 0x80 ? std::string("\uFFFD") : std::string(1, c);
            }
            EXPECT_EQ(seen, want) << name << ": " << field;
        }
        EXPECT_EQ(fields.count("_ws.malformed"), 0u) << name;
        // Expert notes of severity warning (0x600000) or error (0x800000); chat notes are fine.
        for (const auto& severity : all(fields, "_ws.expert.severity"))
            EXPECT_LT(std::stoul(severity), 0x600000ul) << name << ": tshark warns";
    }
};

using Pdu = mmstest::OwnedOctets;

TEST_F(TsharkOracle, SendRequestsWithAndWithoutPresentation)
{
    const std::string smilDoc = "<smil><body><par dur=\"5000ms\"><text src=\"t.txt\"/></par></body></smil>";
    // The UCS-2 text contains a zero octet, so its length of 4 is given; without it the string
    // would end after two octets.
    const std::string text = "hello", ascii = "plain", ucs2("\x4E\x2D\x00\x41", 4), gif = "GIF89a";
    MmsMediaPart image = mmstest::mediaPart("image/gif", "i.gif", gif);
    MmsMediaPart wide = mmstest::mediaPart("text/plain", "u.txt", ucs2, 1000);
    MmsMediaPart plain = mmstest::mediaPart("text/plain", "a.txt", ascii, 3);
    // The charset numbers are the IANA ones: 106 is UTF-8, 3 US-ASCII and 1000 ISO-10646-UCS-2, as
    // the names expected below show.
    MmsMediaPart utf8 = mmstest::mediaPart("text/plain", "t.txt", text, 106);
    // The parts form a linked list in the order UTF-8, ASCII, UCS-2, image. The expected types,
    // names and charsets below follow this order and must change with it.
    utf8.next = &plain;
    plain.next = &wide;
    wide.next = &image;
    MmsSmilPart smil{const_cast<char*>("application/smil"), reinterpret_cast<uint8_t*>(const_cast<char*>(smilDoc.data())),
                     static_cast<int32_t>(smilDoc.size())};

    // The two rounds also switch the delivery time and the sender's visibility, so both forms of
    // each are covered.
    for (const bool withSmil : {false, true}) {
        MmsContent content{withSmil ? &smil : nullptr, &utf8};
        Pdu body;
        // The builder allocates the buffer and reports its length; Pdu frees it at the end of the
        // round. The request below only points at it.
        body.data = fnMMS_MakeContentBodyPdu(&content, &body.length);
        MmsSendRequest request{};
        request.transactionId = const_cast<char*>("KIV_MMS_-126-11-11-18:13:41-7");
        request.to = const_cast<char*>("+4930123");
        request.cc = const_cast<char*>("cc@example.org");
        request.subject = const_cast<wchar_t*>(L"Gr\u00FC\u00DFe \u4E2D");
        request.expiry = 3600;
        // The flag decides how the number is read: 7200 as seconds from now, 1800000000 as a point
        // in time.
        request.deliveryTime = withSmil ? 7200 : 1800000000;
        request.deliveryTimeRelative = withSmil ? 1 : 0;
        request.senderVisible = withSmil ? 0 : 1;
        // Wanting a read report is written as 0x80. The delivery report is left at zero and goes
        // out as 0x81.
        request.readReport = 1;
        request.body = body.data;
        request.bodyLength = body.length;
        Pdu pdu;
        pdu.data = fnMMS_MakeSendMessagePdu(&request, &pdu.length);
        const Fields fields = dissect(pdu.octets());
        std::map<std::string, std::string> expected = {
            {"mmse.message_type", "0x80"},
            {"mmse.transaction_id", "KIV_MMS_-126-11-11-18:13:41-7"},
            {"mmse.mms_version", "1.0"},
            {"mmse.from", "<insert address>"},
            {"mmse.to", "+4930123/TYPE=PLMN"},
            {"mmse.cc", "cc@example.org"},
            {"mmse.subject", "Gr\u00FC\u00DFe \u4E2D"},
            {"mmse.message_class.id", "0x80"},
            {"mmse.expiry.rel", "3600.000000000"},
            {"mmse.priority", "0x81"},
            {"mmse.sender_visibility", withSmil ? "0x80" : "0x81"},
            {"mmse.delivery_report", "0x81"},
            {"mmse.read_report", "0x80"},
        };
        if (withSmil)
            expected["mmse.delivery_time.rel"] = "7200.000000000";
        const char* name = withSmil ? "with presentation" : "without presentation";
        expectFields(fields, expected, name);
        if (!withSmil) {
            // Only the presence of the absolute time is checked, not how tshark prints it.
            EXPECT_EQ(fields.count("mmse.delivery_time.abs"), 1u);
        }
        // The first content type is that of the whole body, then one follows for each part. A
        // presentation turns mixed into related and comes before the media.
        const auto types = all(fields, "wsp.header.content_type");
        std::vector<std::string> expectedTypes = {withSmil ? "application/vnd.wap.multipart.related"
                                                           : "application/vnd.wap.multipart.mixed"};
        if (withSmil)
            expectedTypes.push_back("application/smil");
        for (const char* t : {"text/plain", "text/plain", "text/plain", "image/gif"})
            expectedTypes.push_back(t);
        EXPECT_EQ(types, expectedTypes) << name;
        std::vector<std::string> names;
        // The presentation record was given no name here; the builder supplies this one.
        if (withSmil)
            names.push_back("mms.smil");
        for (const char* n : {"t.txt", "a.txt", "u.txt", "i.gif"})
            names.push_back(n);
        EXPECT_EQ(all(fields, "wsp.parameter.name"), names) << name;
        std::vector<std::string> charsets;
        if (withSmil)
            charsets.push_back("UTF-8");
        for (const char* c : {"UTF-8", "US-ASCII", "ISO-10646-UCS-2"})
            charsets.push_back(c);
        // The image has no charset and adds nothing, so this list is one shorter than the names.
        EXPECT_EQ(all(fields, "wsp.parameter.charset"), charsets) << name;
        // Four media parts, and one more for the presentation.
        EXPECT_EQ(all(fields, "wsp.multipart").size(), withSmil ? 5u : 4u) << name;
    }
}

TEST_F(TsharkOracle, SmallPdusWeSend)
{
    Pdu notify, ack, report;
    // The 0 refuses a delivery report and is written as 0x81; the status is passed through as
    // given.
    notify.data = fnMMS_MakeNotifyRespPdu("T-1", 0, 0x83, &notify.length);
    expectFields(dissect(notify.octets()),
                 {{"mmse.message_type", "0x83"}, {"mmse.transaction_id", "T-1"}, {"mmse.mms_version", "1.2"},
                  {"mmse.report_allowed", "0x81"}, {"mmse.status", "0x83"}},
                 "notification response");
    // Here the flag is 1, and the same field becomes 0x80.
    ack.data = fnMMS_MakeAcknowledgePdu("T-2", 1, &ack.length);
    expectFields(dissect(ack.octets()),
                 {{"mmse.message_type", "0x85"}, {"mmse.transaction_id", "T-2"}, {"mmse.mms_version", "1.2"},
                  {"mmse.report_allowed", "0x80"}},
                 "acknowledgement");
    // A read report travels as an ordinary send request, type 0x80, set apart by message class
    // 0x83 and carrying its text in a multipart body.
    report.data = fnMMS_MakeReadReportPdu("T-3", "+4930", "Read: hello", &report.length);
    const Fields fields = dissect(report.octets());
    expectFields(fields,
                 {{"mmse.message_type", "0x80"}, {"mmse.transaction_id", "T-3"}, {"mmse.to", "+4930/TYPE=PLMN"},
                  {"mmse.subject", "Read: hello"}, {"mmse.message_class.id", "0x83"},
                  {"mmse.delivery_report", "0x81"}, {"mmse.read_report", "0x81"}},
                 "read report");
    EXPECT_EQ(one(fields, "wsp.header.content_type"), "application/vnd.wap.multipart.mixed");
}

TEST_F(TsharkOracle, ConfirmationsWeRead)
{
    // The zero at the head of a group ends the text before it; the codes of the next fields
    // follow.
    const Octets sendConf = join({octets({0x8C, 0x81, 0x98}), octets("T-4"), octets({0, 0x8D, 0x90, 0x92, 0x82, 0x93}),
                                  octets("denied"), octets({0, 0x8B}), octets("MID-1"), octets({0})});
    expectFields(dissect(sendConf),
                 {{"mmse.message_type", "0x81"}, {"mmse.transaction_id", "T-4"}, {"mmse.response_status", "0x82"},
                  {"mmse.response_text", "denied"}, {"mmse.message_id", "MID-1"}},
                 "send confirmation");
    MmsSendConf* conf = fnMMS_ParseSendConf(sendConf.data(), static_cast<int32_t>(sendConf.size()));
    ASSERT_NE(conf, nullptr);
    // The unary plus yields the member's value as a temporary, since the test macros would
    // otherwise bind a reference to a packed field.
    EXPECT_STREQ(+conf->transactionId, "T-4");
    EXPECT_STREQ(+conf->responseText, "denied");
    EXPECT_STREQ(+conf->messageId, "MID-1");
    EXPECT_EQ(+conf->responseStatus, 0x82);
    // The parser allocated the record with its texts; the kind tells the release which record it
    // is given, so it must match the parser used.
    fnMMS_FreeMessageMem(conf, MMS_KIND_SEND_CONF);

    const std::string gif = "GIF89a";
    MmsMediaPart image = mmstest::mediaPart("image/gif", "i.gif", gif);
    MmsContent content{nullptr, &image};
    Pdu body;
    body.data = fnMMS_MakeContentBodyPdu(&content, &body.length);
    // The lengths are counted by hand and must follow any change of the texts. The sender's 0x0F
    // is 15: one token octet, 13 characters and the closing zero. The subject's 0x05 is one
    // charset octet, "Hi!" and the zero. The date is announced as four octets, 69 5C 2A 80.
    const Octets retrieveConf = join({octets({0x8C, 0x84, 0x98}), octets("T-5"), octets({0, 0x8D, 0x92, 0x8B}),
                                      octets("MID-2"), octets({0, 0x85, 0x04, 0x69, 0x5C, 0x2A, 0x80, 0x89, 0x0F, 0x80}),
                                      octets("+49/TYPE=PLMN"), octets({0, 0x97}), octets("me@example.org"),
                                      octets({0, 0x96, 0x05, 0xEA}), octets("Hi!"), octets({0, 0x8A, 0x80, 0x8F, 0x82}),
                                      body.octets()});
    const Fields fields = dissect(retrieveConf);
    expectFields(fields,
                 {{"mmse.message_type", "0x84"}, {"mmse.transaction_id", "T-5"}, {"mmse.message_id", "MID-2"},
                  {"mmse.from", "+49/TYPE=PLMN"}, {"mmse.to", "me@example.org"}, {"mmse.subject", "Hi!"},
                  {"mmse.message_class.id", "0x80"}, {"mmse.priority", "0x82"}},
                 "retrieve confirmation");
    EXPECT_EQ(all(fields, "wsp.parameter.name"), std::vector<std::string>{"i.gif"});
    MmsRetrieveConf* retrieved = fnMMS_ParseRetrieveConf(retrieveConf.data(), static_cast<int32_t>(retrieveConf.size()));
    ASSERT_NE(retrieved, nullptr);
    // Our parser takes the address type off the sender, while tshark shows it as sent.
    EXPECT_STREQ(+retrieved->from, "+49");
    EXPECT_STREQ(+retrieved->to, "me@example.org");
    // The parser delivers the subject as wide characters, decoded from the charset named in the
    // PDU.
    EXPECT_STREQ(+retrieved->subject, L"Hi!");
    EXPECT_EQ(+retrieved->date, 0x695C2A80u);
    // The body must be the builder's output in full, with no header octets counted in.
    EXPECT_EQ(+retrieved->bodyLength, body.length);
    fnMMS_FreeMessageMem(retrieved, MMS_KIND_RETRIEVE_CONF);
}

} // namespace
