// The messaging family through PemSdk.so against the simulated modem, with
// PDUs from the codec functions the library also exports: the road of a
// message out and back in, the notices, a full store and a refused send.
#include <sstream>

#include "SmsLibrary.h"

namespace {

using namespace pemtest::sms;
using modemsim::ModemState;

// These tests drive SmsApi, the exported function table, and check both ends of each call: return
// codes and decoded values at the caller, AT lines and stored messages in the simulated modem.
// start() comes first, then registerCallbacks() where notices matter. The callbacks go through
// record(), which turns a call into one line such as sms(2,1,1) in the shared Calls list, and the
// tests take those lines with next() in the order they arrived. PDUs come from encode() or from
// the two constants, and withState() reaches the modem's memory without an AT line.
template <typename... T>
void record(const char* name, T... values)
{
    // The arguments are written out while the callback runs, so no pdu pointer is kept after it
    // returns.
    std::ostringstream out;
    out << name << "(";
    // The fold puts a comma before each value but the first: n is 0 for the first, so
    // record("sms", 0, 0, 1) gives sms(0,0,1) and a call without values gives after().
    int n = 0;
    ((out << (n++ > 0 ? "," : "") << values), ...);
    out << ")";
    Calls::instance().add(out.str());
}

// The lambdas capture nothing, as they must to become plain function pointers, so they can reach
// the test only through the Calls singleton.
void registerCallbacks(const SmsApi& api)
{
    // Lines left by an earlier test would otherwise be the first that next() returns.
    Calls::instance().clear();
    ASSERT_EQ(api.SetNewSMSCallback([](u32 store, u32 type, u32 index) { record("sms", store, type, index); }), 0);
    ASSERT_EQ(api.SetNewSmsReportCallback([](s32 n, char* pdu) { record("report", n, pdu); }), 0);
    ASSERT_EQ(api.SetNewClass0SmsCallback([](s32 n, char* pdu) { record("class0", n, pdu); }), 0);
    ASSERT_EQ(api.SetCellBroadcastCallback([](s32 n, char* pdu) { record("cbm", n, pdu); }), 0);
}

// A SMS-DELIVER from +27838890001, "hellohello", and the same as class 0.
const std::string kDeliver = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";
// Both PDUs have 72 hex digits, 36 octets. The first octet counts the 7 service centre octets
// after it, so the message proper starts at digit 16 and is 28 octets long.
const std::string kClass0 = "07917283010010F5040BC87238880900F10010993092516195800AE8329BFD4697D9EC37";

// A failed decode is reported with its PDU, but the test goes on with whatever is in the buffers,
// which start out zeroed. isReport may be left null.
std::wstring decodedText(const SmsApi& api, const std::string& pdu, u8* isReport = nullptr)
{
    char oa[KV_SMS_NUMBER_SIZE] = {}, sca[KV_SMS_NUMBER_SIZE] = {};
    wchar_t text[KV_SMS_TEXT_SIZE] = {};
    _KV_RAX_DATE_TIME time{};
    LONG_SMS_INFO info{};
    u8 mms = 0, report = 0;
    EXPECT_EQ(api.DecodeSmsPdu(pdu.c_str(), oa, sca, text, &time, &info, &mms, &report), PEM_ERROR_SUCCESS) << pdu;
    if (isReport != nullptr) *isReport = report;
    return text;
}

class SmsLibrarySimTest : public SmsLibraryTest {};

// The steps build on each other: the settings come before the sends, and the saved message is
// read, changed and deleted through the index that SaveSMS returned.
TEST_F(SmsLibrarySimTest, SendWriteListReadChangeAndDelete)
{
    start();
    registerCallbacks(*api);
    // The fourth value, 2, has status reports stored and announced by their index, which the
    // sms(2,1,1) notice below depends on.
    _KV_NEW_SMS_INDICATION_T indication{2, 1, 2, 2, 0};
    ASSERT_EQ(api->SetNewSmsIndication(&indication), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->SetSMSCAddress(const_cast<char*>("+8613800200500"), const_cast<char*>("145")), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands(),
              (std::vector<std::string>{"AT+CNMI=?", "AT+CNMI=2,1,2,2,0", "AT+CSCA=\"+8613800200500\",145"}));

    // One part with a status report: the modem holds the exact PDU, and the
    // report arrives stored in SR.
    const auto single = encode(L"Hello from pemdash", true);
    ASSERT_EQ(single.size(), 1u);
    ASSERT_EQ(api->SendSMS(0, single[0].second, const_cast<char*>(single[0].first.c_str())), PEM_ERROR_SUCCESS);
    // Waiting for the notice first makes sure the report is in its store before it is read at
    // index 1, the last number of the notice.
    EXPECT_EQ(Calls::instance().next(), "sms(2,1,1)");
    const StoredMessage report = read(KV_SMS_LOCATION_REPORTS, 1);
    u8 isReport = 0;
    decodedText(*api, report.pdu, &isReport);
    EXPECT_EQ(isReport, 1);

    // Three parts of a long text, each sent as the codec made it.
    const auto parts = encode(std::wstring(400, L'x'));
    // A part of a joined message holds at most 153 characters of the 7-bit alphabet; two parts
    // carry 306, so 400 need a third.
    ASSERT_EQ(parts.size(), 3u);
    for (const auto& [pdu, length] : parts)
        ASSERT_EQ(api->SendSMS(0, length, const_cast<char*>(pdu.c_str())), PEM_ERROR_SUCCESS);
    std::vector<std::string> sent;
    sim->withState([&](ModemState& s) { sent = s.sms.sent; });
    // One single message and three parts; sent[0] is the single one, hence the i + 1 below.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], single[0].first);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sent[i + 1], parts[i].first);
    EXPECT_EQ(sim->commands().back(), "AT+CMGS=" + std::to_string(parts[2].second));

    // Written to the SIM as unsent, listed, read, marked sent, deleted.
    s32 index = -1;
    ASSERT_EQ(api->SaveSMS(0, 0, 2, single[0].second, const_cast<char*>(single[0].first.c_str()), &index),
              PEM_ERROR_SUCCESS);
    EXPECT_EQ(indexes(KV_SMS_LOCATION_SIM), std::vector<s32>{index});
    StoredMessage m = read(KV_SMS_LOCATION_SIM, index);
    EXPECT_EQ(m.tag, 2);
    EXPECT_EQ(m.format, 6);
    EXPECT_EQ(m.size, single[0].second);
    EXPECT_EQ(m.pdu, single[0].first);
    // The index goes in by address because a changed message may end up at another place; the read
    // after it must use the updated value.
    ASSERT_EQ(api->ModifySMSStatus(0, &index, 3), PEM_ERROR_SUCCESS);
    EXPECT_EQ(read(KV_SMS_LOCATION_SIM, index).tag, 3);
    // One entry left means that the rewrite did not leave the old message beside the new one.
    EXPECT_EQ(indexes(KV_SMS_LOCATION_SIM).size(), 1u);
    ASSERT_EQ(api->DeleteSMS(0, index, 0), PEM_ERROR_SUCCESS);
    EXPECT_TRUE(indexes(KV_SMS_LOCATION_SIM).empty());
    // AT+CMGD knows the delete flags 0 to 4, so 5 is refused as a parameter.
    EXPECT_EQ(api->DeleteSMS(0, index, 5), PEM_ERROR_INVALID_PARAMETER);

    char address[20] = {}, type[12] = {};
    // The sizes passed are one less than the arrays, which leaves room for the closing zero.
    ASSERT_EQ(api->GetSMSCAddress(19, address, 11, type), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(address, "+8613800200500");
}

TEST_F(SmsLibrarySimTest, NewMessagesClassZeroAndBroadcastsReachTheCallbacks)
{
    start();
    registerCallbacks(*api);
    // A message arrives while the store query's answer is on its way.
    std::vector<std::string> notice;
    // receive() stores the message and hands back the notice lines instead of sending them, so the
    // test chooses the moment they reach the port.
    sim->withState([&](ModemState& s) { notice = s.sms.receive(kDeliver); });
    ASSERT_EQ(notice, std::vector<std::string>{"+CMTI: \"SM\",1"});
    // The notice cuts into the answer to AT+CPMS?; the usage must still be read properly and the
    // callback must still run.
    sim->injectMidAnswer("+CPMS?", notice[0]);
    _KV_SMS_STOREBILITY_T usage{};
    ASSERT_EQ(api->GetSmsStorebility(0, &usage), PEM_ERROR_SUCCESS);
    EXPECT_EQ(usage.used1, 1);
    EXPECT_EQ(usage.total1, 30);
    EXPECT_EQ(Calls::instance().next(), "sms(0,0,1)");
    EXPECT_EQ(decodedText(*api, read(KV_SMS_LOCATION_SIM, 1).pdu), L"hellohello");

    // Class 0 is shown, not stored.
    sim->withState([&](ModemState& s) { notice = s.sms.receive(kClass0); });
    ASSERT_EQ(notice.size(), 2u);
    sim->injectUnsolicited(notice[0] + "\r\n" + notice[1]);
    // Cuts off the 16 digits of the service centre: (72 - 16) / 2 gives the 28 in the expected
    // line.
    const std::string tpdu = kClass0.substr(16);
    EXPECT_EQ(Calls::instance().next(), "class0(28," + tpdu + ")");
    char oa[KV_SMS_NUMBER_SIZE] = {};
    wchar_t text[KV_SMS_TEXT_SIZE] = {};
    _KV_RAX_DATE_TIME time{};
    ASSERT_EQ(api->DecodeSmsPdu_Class0(tpdu.c_str(), oa, text, &time), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(text), L"hellohello");

    const std::string page = modemsim::pdu::broadcastPage("Road works on the A1");
    // Sets the third +CNMI value straight in the modem, so that broadcast pages are passed on with
    // their content.
    sim->withState([&](ModemState& s) { s.sms.cnmi[2] = 2; notice = s.sms.broadcast(page); });
    sim->injectUnsolicited(notice[0] + "\r\n" + notice[1]);
    EXPECT_EQ(Calls::instance().next(), "cbm(88," + page + ")");
    std::vector<wchar_t> content(1024);
    ASSERT_EQ(api->DecodePdu_CellBroadcast(page.c_str(), content.data()), PEM_ERROR_SUCCESS);
    // The text is 20 characters long; what fills the rest of the page is not compared.
    EXPECT_EQ(std::wstring(content.data()).substr(0, 20), L"Road works on the A1");

    // A null callback silences the notice.
    ASSERT_EQ(api->SetNewSMSCallback(nullptr), PEM_ERROR_SUCCESS);
    sim->injectUnsolicited("+CMTI: \"SM\",2");
    // Silence cannot be waited for, so a marker is sent after the silenced notice: if the next
    // line is after(), nothing was recorded for the +CMTI.
    ASSERT_EQ(api->SetCellBroadcastCallback([](s32, char*) { record("after"); }), PEM_ERROR_SUCCESS);
    sim->injectUnsolicited(notice[0] + "\r\n" + notice[1]);
    EXPECT_EQ(Calls::instance().next(), "after()");
}

TEST_F(SmsLibrarySimTest, AFullStoreAndARefusedSend)
{
    start("[sms]\nsm_capacity = 2\n");
    sim->withState([](ModemState& s) {
        // Puts the messages straight into the store, filling both places without any AT line.
        s.sms.store("SM")->messages[1] = {1, kDeliver};
        s.sms.store("SM")->messages[2] = {1, kDeliver};
    });
    const auto single = encode(L"Full?");
    s32 index = -1;
    EXPECT_EQ(api->SaveSMS(0, 0, 2, single[0].second, const_cast<char*>(single[0].first.c_str()), &index),
              PEM_ERROR_MEMORY_FULL);
    // rfind() with position 0 matches only at the start of the line. No write command may go out,
    // so the full store has to be noticed beforehand.
    for (const auto& c : sim->commands()) EXPECT_EQ(c.rfind("AT+CMGW", 0), std::string::npos) << c;

    sim->withState([](ModemState& s) { s.sms.sendError = 38; });
    EXPECT_EQ(api->SendSMS(0, single[0].second, const_cast<char*>(single[0].first.c_str())), PEM_ERROR_FALSE);
    // Unlike the write above, the send did reach the modem, and the refusal is its answer.
    EXPECT_EQ(sim->commands().back(), "AT+CMGS=" + std::to_string(single[0].second));
}

} // namespace
