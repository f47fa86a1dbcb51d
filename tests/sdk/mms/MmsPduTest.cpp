// PDU builders, the confirmation parsers and the message records.
#include "MmsTestParts.h"
#include "mms/MMS_Interface.h"
#include "mms/MMS_Push.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

using namespace pem::mms;
using mmstest::join;
using mmstest::octets;

namespace {

using Pdu = mmstest::OwnedOctets;

} // namespace

// Checks the PDU builders octet by octet, then feeds hand-made confirmations to the parsers and
// exercises the allocation of the message records. Builders take a filled record or plain values
// and return a buffer with its length, or null when a required input is missing. Parsers return a
// record that must be released with the kind it was made as, and return null for input they cannot
// read to its end.
TEST(MmsPdu, SendRequestHeaders)
{
    // Filled with literals and a stack array, so this record must never go to
    // fnMMS_FreeMessageMem, which releases the fields it holds.
    MmsSendRequest request{};
    request.senderVisible = 1;
    request.transactionId = const_cast<char*>("T1");
    request.to = const_cast<char*>("+4930");
    uint8_t body[] = {0x84, 0xA3, 0x00};
    // The body carries its own leading 0x84 content type header and is appended as it stands,
    // which is why it forms the last three octets of the expected PDU.
    request.body = body;
    request.bodyLength = 3;
    Pdu plain;
    plain.data = fnMMS_MakeSendMessagePdu(&request, &plain.length);
    EXPECT_EQ(plain.octets(),
              join({octets({0x8C, 0x80, 0x98, 0x7F}), octets("T1"), octets({0, 0x8D, 0x90, 0x89, 0x01, 0x81, 0x97}),
                    octets("+4930/TYPE=PLMN"),
                    octets({0, 0x8A, 0x80, 0x8F, 0x81, 0x94, 0x81, 0x86, 0x81, 0x90, 0x81, 0x84, 0xA3, 0x00})}));

    // Times are written as a length, 0x81 for relative, then a counted integer: 3600 is 14 * 256 +
    // 16, so 0x0E 0x10 with count 2 and total length 4. The delivery time 60 fits one octet, 0x3C,
    // and gives length 3.
    request.expiry = 3600;
    request.deliveryTime = 60;
    request.deliveryTimeRelative = 1;
    request.senderVisible = 0;
    // Yes is 0x80 and no is 0x81 on the wire, so setting these flags lowers the octet.
    request.deliveryReport = request.readReport = 1;
    request.cc = const_cast<char*>("a@b.c");
    Pdu full;
    full.data = fnMMS_MakeSendMessagePdu(&request, &full.length);
    const Octets all = full.octets();
    // Each piece may stand anywhere in the PDU; its octets are fixed here, its position is not.
    for (const Octets& piece : {octets({0x88, 0x04, 0x81, 0x02, 0x0E, 0x10}), octets({0x87, 0x03, 0x81, 0x01, 0x3C}),
                                join({octets({0x82}), octets("a@b.c"), octets({0})}),
                                octets({0x8F, 0x81, 0x94, 0x80, 0x86, 0x80, 0x90, 0x80})})
        EXPECT_NE(std::search(all.begin(), all.end(), piece.begin(), piece.end()), all.end());

    // A long address or subject only makes the PDU longer.
    const std::string longTo(5000, '1');
    request.to = const_cast<char*>(longTo.c_str());
    Pdu big;
    big.data = fnMMS_MakeSendMessagePdu(&request, &big.length);
    EXPECT_GT(big.length, 5000);
    EXPECT_EQ(fnMMS_MakeSendMessagePdu(nullptr, &big.length), nullptr);
}

// The flag given to the notify response and the acknowledgement is turned into 0x91 0x81 for 0 and
// 0x91 0x80 for 1, while the status 0x83 goes out unchanged. A read report takes no body from the
// caller and ends with a fixed one of zero entries.
TEST(MmsPdu, SmallPdus)
{
    Pdu notify, ack, report, longReport;
    notify.data = fnMMS_MakeNotifyRespPdu("T9", 0, 0x83, &notify.length);
    EXPECT_EQ(notify.octets(), join({octets({0x8C, 0x83, 0x98, 0x7F}), octets("T9"),
                                     octets({0, 0x8D, 0x92, 0x91, 0x81, 0x95, 0x83})}));
    ack.data = fnMMS_MakeAcknowledgePdu("T9", 1, &ack.length);
    EXPECT_EQ(ack.octets(), join({octets({0x8C, 0x85, 0x98, 0x7F}), octets("T9"), octets({0, 0x8D, 0x92, 0x91, 0x80})}));
    report.data = fnMMS_MakeReadReportPdu("T9", "+1", "Read", &report.length);
    EXPECT_EQ(report.octets(),
              join({octets({0x8C, 0x80, 0x98, 0x7F}), octets("T9"), octets({0, 0x8D, 0x90, 0x89, 0x01, 0x81, 0x97}),
                    octets("+1/TYPE=PLMN"), octets({0, 0x96}), octets("Read"),
                    octets({0, 0x8A, 0x83, 0x86, 0x81, 0x90, 0x81, 0x84, 0xA3, 0x00})}));
    const std::string subject(3000, 's');
    longReport.data = fnMMS_MakeReadReportPdu("T9", "+1", subject.c_str(), &longReport.length);
    EXPECT_GT(longReport.length, 3000);
    EXPECT_EQ(fnMMS_MakeReadReportPdu("T9", nullptr, "x", &report.length), nullptr);
}

// Status 0x80 gives 0, 0x82 gives 2 and 0xE0, outside the individually mapped values, gives 9. An
// accepted status alone is not enough: when the transaction id is missing or has no closing NUL,
// the result is 10 even though 0x92 0x80 was read before it.
TEST(MmsPdu, SendConfirmation)
{
    struct Case {
        const char* name;
        Octets pdu;
        int result;
    } cases[] = {
        {"accepted", join({octets({0x8C, 0x81, 0x98}), octets("T1"), octets({0, 0x8D, 0x90, 0x92, 0x80, 0x8B}),
                           octets("mid"), octets({0})}),
         0},
        {"other status", join({octets({0x8C, 0x81, 0x98}), octets("T1"), octets({0, 0x92, 0xE0})}), 9},
        {"service denied", join({octets({0x98}), octets("T1"), octets({0, 0x92, 0x82, 0x93}), octets("no"), octets({0})}),
         2},
        {"no transaction id", octets({0x92, 0x80, 0xF0, 0x98, 'T', 0}), 10},
        {"transaction id cut", join({octets({0x92, 0x80, 0x98}), octets("T1")}), 10},
        {"empty", Octets{}, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnMMS_RecvSendConfData(c.pdu.data(), static_cast<int32_t>(c.pdu.size())), c.result) << c.name;

    const Octets& accepted = cases[0].pdu;
    MmsSendConf* conf = fnMMS_ParseSendConf(accepted.data(), static_cast<int32_t>(accepted.size()));
    ASSERT_NE(conf, nullptr);
    // The unary plus yields a copy of the field, so the macro never binds a reference to the field
    // itself, and a one-octet value is compared and printed as a number.
    EXPECT_STREQ(+conf->transactionId, "T1");
    EXPECT_STREQ(+conf->messageId, "mid");
    EXPECT_EQ(+conf->responseStatus, 0x80);
    fnMMS_FreeMessageMem(conf, MMS_KIND_SEND_CONF);
}

TEST(MmsPdu, RetrieveConfirmation)
{
    const Octets body = octets({0x84, 0xA3, 0x00});
    // The counted fields must add up: From has length 0x0F, which is one token, 13 characters and
    // a NUL, and the subject has 4, which is the charset octet, two characters and a NUL.
    const Octets pdu = join({octets({0x8C, 0x84, 0x98}), octets("T2"), octets({0, 0x8D, 0x92, 0x8B}), octets("M"),
                             octets({0, 0x85, 0x04, 0x5F, 0x00, 0x00, 0x01, 0x89, 0x0F, 0x80}), octets("+49/TYPE=PLMN"),
                             octets({0}), octets({0x97}), octets("+1/TYPE=PLMN"), octets({0, 0x97}),
                             octets("+2/TYPE=PLMN"), octets({0, 0x82}), octets("c@d"), octets({0, 0x81}), octets("b@d"),
                             octets({0, 0x96, 0x04, 0xEA}), octets("hi"), octets({0, 0x8A, 0x81, 0x8F, 0x82, 0x86, 0x80,
                                                                                   0x90, 0x81}),
                             body});
    MmsRetrieveConf* conf = fnMMS_ParseRetrieveConf(pdu.data(), static_cast<int32_t>(pdu.size()));
    ASSERT_NE(conf, nullptr);
    EXPECT_STREQ(+conf->transactionId, "T2");
    EXPECT_STREQ(+conf->messageId, "M");
    EXPECT_EQ(+conf->date, 0x5F000001u);
    // The /TYPE=PLMN ending is removed from phone addresses; the mail address in cc has none and
    // stays whole.
    EXPECT_STREQ(+conf->from, "+49");
    EXPECT_STREQ(+conf->to, "+2"); // the later To replaces the earlier
    EXPECT_STREQ(+conf->cc, "c@d");
    EXPECT_STREQ(+conf->subject, L"hi");
    EXPECT_EQ(+conf->messageClass, 0x81);
    EXPECT_EQ(+conf->priority, 0x82);
    EXPECT_EQ(+conf->deliveryReport, 1);
    EXPECT_EQ(+conf->readReport, 0);
    // The body starts at the 0x84 octet itself, not after it.
    EXPECT_EQ(Octets(conf->body, conf->body + conf->bodyLength), body);
    fnMMS_FreeMessageMem(conf, MMS_KIND_RETRIEVE_CONF);

    // From may hold the token 0x81 with no address behind it, and the PDU may stop before any
    // content type. Both are accepted and leave null fields.
    const Octets insert = octets({0x8C, 0x84, 0x89, 0x01, 0x81});
    conf = fnMMS_ParseRetrieveConf(insert.data(), static_cast<int32_t>(insert.size()));
    ASSERT_NE(conf, nullptr);
    EXPECT_EQ(+conf->from, nullptr);
    EXPECT_EQ(+conf->body, nullptr);
    fnMMS_FreeMessageMem(conf, MMS_KIND_RETRIEVE_CONF);

    // In order: a header the parser does not accept, the wrong message type, a length cut inside
    // its uintvar, a From of 5 octets with two present, an id without NUL, and a four-octet date
    // with one octet.
    for (const Octets& bad : {octets({0x8C, 0x84, 0x99, 0x80}), octets({0x8C, 0x80}), octets({0x89, 0x1F, 0x81}),
                              octets({0x89, 0x05, 0x80, 'a'}), octets({0x98, 'T'}), octets({0x85, 0x04, 0x01})})
        EXPECT_EQ(fnMMS_ParseRetrieveConf(bad.data(), static_cast<int32_t>(bad.size())), nullptr);
}

TEST(MmsRecords, KindsAndInitialValues)
{
    EXPECT_EQ(fnMMS_AllocMessageMem(8), nullptr);
    EXPECT_EQ(fnMMS_AllocMessageMem(0), nullptr);
    auto* request = static_cast<MmsSendRequest*>(fnMMS_AllocMessageMem(MMS_KIND_SEND_REQUEST));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(+request->senderVisible, 1);
    request->body = static_cast<uint8_t*>(std::malloc(10)); // released with the record (checked under ASan)
    // Must be a heap copy, since freeing the record frees its subject as well.
    request->subject = copyWide(L"s");
    fnMMS_FreeMessageMem(request, MMS_KIND_SEND_REQUEST);

    auto* conf = static_cast<MmsSendConf*>(fnMMS_AllocMessageMem(MMS_KIND_SEND_CONF));
    EXPECT_EQ(+conf->messageType, 0x81);
    EXPECT_EQ(+conf->version, 0x90);
    // An unknown kind must leave the record intact, or the next call would free it twice.
    fnMMS_FreeMessageMem(conf, 0); // nothing happens
    fnMMS_FreeMessageMem(conf, MMS_KIND_SEND_CONF);
    auto* push = static_cast<MMSPushInfo*>(fnMMS_AllocMessageMem(MMS_KIND_NOTIFICATION));
    EXPECT_EQ(+push->transactionId, nullptr);
    fnMMS_FreeMessageMem(push, MMS_KIND_NOTIFICATION);
    for (int kind : {5, 6, 7})
        fnMMS_FreeMessageMem(fnMMS_AllocMessageMem(kind), kind);
}

TEST(MmsPdu, TransactionId)
{
    char id[64];
    mmiMmsGetTransationID(id, sizeof id);
    EXPECT_TRUE(std::regex_match(id, std::regex(R"(KIV_MMS_-1\d\d-\d+-\d+-\d+:\d+:\d+-\d+)"))) << id;
    char small[8];
    mmiMmsGetTransationID(small, sizeof small);
    // Eight octets hold seven characters and the NUL, so the id is cut but still terminated.
    EXPECT_STREQ(small, "KIV_MMS");
}
