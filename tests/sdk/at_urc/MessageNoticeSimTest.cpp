// Call, message, USSD and toolkit notices sent by the simulated modem reach
// the registered functions through the transport's unsolicited-result
// thread, whole or split across reads, between answers or inside one.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "NoticeRecorder.h"
#include "TransportFixture.h"
#include "at/AtStk.h"
#include "at/urc/AtNotifyMessages.h"

namespace {

using namespace std::chrono_literals;

using urctest::g_calls;
using urctest::record;

// The toolkit event with what its record holds.
void catEvent(s32 event)
{
    // The callback receives just the event number; the contents sit in the g_..._para globals,
    // which a later notice can overwrite, so they are turned into text here, inside the callback.
    // The order of fields differs by event: display text gives number then text, as in
    // cat(16,1,Welcome home), a key request text then number, as in cat(18,Continue?,4).
    switch (event) {
    case AT_CAT_EVENT_DISPLAY_TEXT: record("cat", event, g_DisplayText_para.value, g_DisplayText_para.text); break;
    case AT_CAT_EVENT_NOTICE_TEXT:
        record("cat", event, g_DisplayTextZSMSR_para.value, g_DisplayTextZSMSR_para.text);
        break;
    case AT_CAT_EVENT_GET_KEY: record("cat", event, g_GetInputKey_para.text, g_GetInputKey_para.value); break;
    case AT_CAT_EVENT_GET_INPUT:
        record("cat", event, g_GetInput_para.text, g_GetInput_para.value1, g_GetInput_para.value2,
               g_GetInput_para.value3);
        break;
    case AT_CAT_EVENT_MAIN_MENU:
        // The second item is recorded because a correct value there means the list was read past
        // its first entry. The "My SIM" row sends two items for this reason and must keep at least
        // two.
        record("cat", event, g_MainMenu_para.itemCount, g_MainMenu_para.title, g_MainMenu_para.items[1].itemId,
               g_MainMenu_para.items[1].itemText);
        break;
    case AT_CAT_EVENT_SELECT_ITEM:
        record("cat", event, g_SubMenu_para.itemCount, g_SubMenu_para.title, g_SubMenu_para.items[0].itemText);
        break;
    // Events without a record end up here, so +ZEND gives cat(22) and nothing more.
    default: record("cat", event);
    }
}

void registerMessageNotices()
{
    RegCallEventCallBack([](s32 e) { record("call", e); });
    RegCallIncomingCallBack([](s32 n, char* number) { record("incoming", n, number); });
    RegSaveHangupIdCallBack([](s32 id) { record("hangup", id); });
    RegNewSmsCallBack([](s32 store, s32 type, s32 index) { record("sms", store, type, index); });
    RegNewClass0SmsCallBack([](s32 n, char* pdu) { record("class0", n, pdu); });
    RegCellBroadcastCallBack([](s32 n, char* pdu) { record("cbm", n, pdu); });
    RegNewSmsReportCallBack([](s32 n, char* pdu) { record("report", n, pdu); });
    // Seven texts, seven numbers and the message, in the order of the notice's header. In the
    // ^HCMT row the length field says 9 while "Hello, all" has ten characters: the number is
    // passed on as sent, and the text runs up to the 0x1A.
    RegCdmaNewSmsCallBack([](char* caller, char* y, char* mo, char* d, char* h, char* mi, char* s, s32 lang,
                             s32 format, s32 length, s32 prt, s32 prv, s32 type, s32 tag, char* msg) {
        record("hcmt", caller, y, mo, d, h, mi, s, lang, format, length, prt, prv, type, tag, msg);
    });
    // Three of the fifteen arguments are recorded. The ^HCDS row ends its header with 1 and has an
    // empty message, hence hcds(13912345678,1,) with nothing after the last comma.
    RegCdmaNewSmsReportCallBack([](char* caller, char*, char*, char*, char*, char*, char*, s32, s32, s32, s32, s32,
                                   s32, s32 tag, char* msg) { record("hcds", caller, tag, msg); });
    RegCdmaSendSmsSuccessfullyCallBack([](s32 mr) { record("sent", mr); });
    RegCdmaSendSmsFailedCallBack([](s32 e) { record("failed", e); });
    RegCdmaSmsFullCallBack([](char* mem) { record("full", mem); });
    RegUSSDCallBack([](s32 status, s32 n, char* text, s32 dcs) { record("ussd", status, n, text, dcs); });
    RegCATCallBack(catEvent);
}

// 72 hex digits, which is 36 octets, the length that the +CBM and +ZCLAS rows announce; a PDU of
// another size would no longer agree with them.
const std::string kPdu = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";

class MessageNoticeSimTest : public pemtest::at::TransportSimTest {
protected:
    void SetUp() override
    {
        TransportSimTest::SetUp();
        // Registering before each test restores what an earlier test took away: one of them sets
        // the USSD and toolkit functions to null and puts back just the first.
        registerMessageNotices();
    }
    void expectCalls(const std::string& notice, const std::vector<std::string>& calls)
    {
        // The outer line ends are added here, so a table row holds only what lies between them,
        // including the inner line ends of two-line notices.
        sim->injectRaw(atPort(), "\r\n" + notice + "\r\n");
        for (const std::string& c : calls) EXPECT_EQ(g_calls.next(), c) << notice;
    }
};

TEST_F(MessageNoticeSimTest, EachNoticeReachesItsFunctionWithItsFields)
{
    // The counts follow different rules. The incoming-call number is the plain text length (5 for
    // 12345, 0 for an empty number), the USSD count is one more than the text (13 for the twelve
    // characters of "Balance 5.00", 1 for none), and the PDU count is the one written in the
    // notice.
    const struct {
        std::string notice;
        // More than one entry where a notice leads to several calls: the specific function comes
        // first, then the general call event, as in incoming(5,12345) followed by call(6).
        std::vector<std::string> calls;
    } cases[] = {
        // Calls.
        {"RING\r\n\r\n+CLIP: \"12345\",129,,,", {"incoming(5,12345)", "call(6)"}},
        {"RING\r\n+CLIP: \"+4915112345678\",145", {"incoming(14,+4915112345678)", "call(6)"}},
        {"+CRING: VOICE", {"incoming(5,VOICE)", "call(6)"}},
        {"+CLIP: \"\",128", {"incoming(0,)", "call(6)"}},
        {"HANGUP: 3", {"hangup(3)", "call(5)"}},
        {"VOICE NO CARRIER", {"call(0)"}},
        {"VOICE CONNECT", {"call(1)"}},
        {"STOPRING", {"call(2)"}},
        {"RINGBACK", {"call(3)"}},
        {"ANSWER", {"call(4)"}},
        {"^CONN:1,0", {"call(1)"}},
        {"^CEND:1,35,16,16", {"call(5)"}},
        // Messages.
        {"+CMTI: \"SM\",3", {"sms(0,0,3)"}},
        {"+CMTI: \"ME\",3", {"sms(1,0,3)"}},
        {"+CDSI: \"SR\",5", {"sms(2,1,5)"}},
        {"+CDSI: \"ME\",7", {"sms(1,1,7)"}},
        {"+CDS: 25\r\n0006A30B916407281553F862211311000000622113110000000000",
         {"report(25,0006A30B916407281553F862211311000000622113110000000000)"}},
        {"+CBM: 36\r\n" + kPdu, {"cbm(36," + kPdu + ")"}},
        {"+CBM: 36," + kPdu, {"cbm(36," + kPdu + ")"}},
        {"+ZCLAS: 36\r\n" + kPdu, {"class0(36," + kPdu + ")"}},
        {"^HCMT: 13912345678,2026,12,13,10,30,05,1,1,9,0,0,0,0\r\nHello, all\x1A",
         {"hcmt(13912345678,2026,12,13,10,30,05,1,1,9,0,0,0,0,Hello, all)"}},
        {"^HCDS: 13912345678,2026,12,13,10,30,05,1,1,0,0,0,0,1\r\n\x1A", {"hcds(13912345678,1,)"}},
        {"^HCMGSS: 4", {"sent(4)"}},
        {"^HCMGSF: 96", {"failed(96)"}},
        {"^SMMEMFULL: \"SM\"", {"full(SM)"}},
        // USSD.
        {"+CUSD: 0,\"Balance 5.00\",15", {"ussd(0,13,Balance 5.00,15)"}},
        {"+CUSD: 2", {"ussd(2,1,,0)"}},
        {"+CUSD: 1,\"1. Top up, 2. Exit\",72", {"ussd(1,19,1. Top up, 2. Exit,72)"}},
        // SIM toolkit, standard family.
        {"+ZDIST: 1,\"Welcome home\"", {"cat(16,1,Welcome home)"}},
        {"+ZSMSR: \"Sending\"", {"cat(17,1,Sending)"}},
        {"+ZGINK: \"Continue?\",4", {"cat(18,Continue?,4)"}},
        {"+ZGINP: \"Your PIN\",1,4,8", {"cat(19,Your PIN,1,4,8)"}},
        {"+ZPSTM: 2,\"My SIM\";1,\"News\";2,\"Games & fun\"", {"cat(20,2,My SIM,2,Games & fun)"}},
        {"+ZSTI: 1,\"Pick one\";7,\"First\"", {"cat(21,1,Pick one,First)"}},
        {"+ZEND", {"cat(22)"}},
        // SIM toolkit, star-command family.
        {"+TSTC: 15", {"cat(16,1,Welcome home)"}},
        {"+TSTC: 17", {"cat(19,Your PIN,1,4,8)"}},
        {"+TSTC: 18", {"cat(21,1,Pick one,First)"}},
        {"+TSTC: 19", {"cat(20,2,My SIM,2,Games & fun)"}},
        {"+TSTUD: 0D,\"Calling *100#\",0,0", {"cat(17,1,Calling *100#)"}},
        {"+TSTUD: 2B,1,\"alpha\",\"DTMF tones\",0,0", {"cat(17,1,DTMF tones)"}},
    };
    // The +TSTC rows carry a bare number and no text. They expect the same contents as the +Z rows
    // further up, so a text changed in one group has to be looked at in the other.
    for (const auto& c : cases) expectCalls(c.notice, c.calls);
}

TEST_F(MessageNoticeSimTest, SplitNoticesAndNoticesInsideAnAnswerArriveWhole)
{
    // With one byte per read, every boundary is hit, including those inside a line end and between
    // the two lines of +CDS and RING, where acting on the first line alone would lose the second.
    sim->setChunkSize(1);
    expectCalls("+CMTI: \"SM\",12", {"sms(0,0,12)"});
    expectCalls("+CDS: 25\r\n0006A30B916407281553F862211311000000622113110000000000",
                {"report(25,0006A30B916407281553F862211311000000622113110000000000)"});
    expectCalls("RING\r\n\r\n+CLIP: \"12345\",129", {"incoming(5,12345)", "call(6)"});
    sim->setChunkSize(0);

    // A new message while another command's answer is on its way.
    sim->injectMidAnswer("+CSQ", "+CMTI: \"SM\",4");
    // Id 9 in its execute form is the +CSQ command named in the injection above, so the notice
    // lands inside this very answer.
    pemtest::at::Exchange x(9, AT_FORM_EXEC);
    ASSERT_EQ(run(x), 0);
    EXPECT_EQ(x.kind(), AT_KIND_OK);
    EXPECT_EQ(x.text(), "20,99");
    // Both halves matter: the answer text above must not contain the notice, and the notice must
    // still reach its function.
    EXPECT_EQ(g_calls.next(), "sms(0,0,4)");
}

TEST_F(MessageNoticeSimTest, ABurstOfNoticesInOneReadIsHandedOverWhole)
{
    // A modem that stored many messages at once may report them in one write.
    std::string burst;
    // Each index occurs once, so a lost, doubled or reordered notice shows at the exact number.
    // The queue drops its oldest waiting entries when full, so this also needs a capacity that can
    // take the burst.
    for (int i = 1; i <= 100; ++i) burst += "\r\n+CMTI: \"SM\"," + std::to_string(i) + "\r\n";
    sim->injectRaw(atPort(), burst);
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(g_calls.next(), "sms(0,0," + std::to_string(i) + ")");
}

// Notices one line after the other with a single line end between them (no empty
// line) are each a notice too: every second one of such a burst was lost.
TEST_F(MessageNoticeSimTest, ABurstOfNoticesOnConsecutiveLinesIsHandedOverWhole)
{
    // One leading line end for the whole burst: after that, the line end closing one notice is
    // also the one that opens the next, and must not be used up by the first.
    std::string burst = "\r\n";
    for (int i = 1; i <= 100; ++i) burst += "+CMTI: \"SM\"," + std::to_string(i) + "\r\n";
    sim->injectRaw(atPort(), burst);
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(g_calls.next(), "sms(0,0," + std::to_string(i) + ")");
}

TEST_F(MessageNoticeSimTest, NoticesThatDoNotFitAreDroppedAndLeaveTheNextAnswerAlone)
{
    // No function registered: the values are dropped.
    RegUSSDCallBack(nullptr);
    RegCATCallBack(nullptr);
    sim->injectUnsolicited("+CUSD: 0,\"unheard\",15");
    sim->injectUnsolicited("+ZEND");
    // Fields longer than their buffers fail the notice.
    sim->injectUnsolicited("+CMTI: \"" + std::string(300, 'S') + "\",1");
    sim->injectUnsolicited("+CDS: 999," + std::string(800, 'A'));
    sim->injectUnsolicited("RING\r\n+CLIP: \"" + std::string(40, '1') + "\",129");
    sim->injectUnsolicited("^HCMT: " + std::string(25, '9') + ",2026,12,13,10,30,05,1,1,9,0,0,0,0\r\nHi\x1A");

    // An ordinary exchange after the oversized notices shows that none of their remains are taken
    // for part of an answer.
    pemtest::at::Exchange x(9, AT_FORM_EXEC);
    ASSERT_EQ(run(x), 0);
    EXPECT_EQ(x.text(), "20,99");
    sim->injectUnsolicited("+CMTI: \"SM\",9");
    // This wait also orders the steps: notices are handled in sequence, so once index 9 has
    // arrived, "unheard" has been dealt with and cannot reach the function registered next.
    EXPECT_EQ(g_calls.next(), "sms(0,0,9)"); // nothing came before it
    RegUSSDCallBack([](s32 status, s32 n, char* text, s32 dcs) { record("ussd", status, n, text, dcs); });
    sim->injectUnsolicited("+CUSD: 0,\"heard\",15");
    EXPECT_EQ(g_calls.next(), "ussd(0,6,heard,15)");
}

TEST(MessageNotice, HandlersWithoutRecordOrWithUnknownToolkitTypes)
{
    using Handler = int (*)(AT_RES_T*);
    const Handler withRecord[] = {HANGUP_Notify, CRING_Notify, RING_Notify,  CONN_Notify,  CEND_Notify,
                                  CMTI_Notify,   CDSI_Notify,  ZCLAS_Notify, CBM_Notify,   CDS_Notify,
                                  HCMT_Notify,   HCDS_Notify,  HCMGSS_Notify, HCMGSF_Notify, SMMEMFULL_Notify,
                                  CUSD_Notify,   ZDIST_Notify, ZSMSR_Notify, ZGINK_Notify, ZGINP_Notify,
                                  ZPSTM_Notify,  ZSTI_Notify,  TSTC_Notify,  TSTUD_Notify};
    for (Handler h : withRecord) EXPECT_EQ(h(nullptr), 1);
    // These two accept a missing record and report success, unlike the handlers in the list above.
    EXPECT_EQ(CMT_Notify(nullptr), 0);
    EXPECT_EQ(ZEND_Notify(nullptr), 0);

    auto r = std::make_unique<AT_RES_T>();
    auto set = [&](const char* text) {
        // The whole record is cleared first so that nothing from the previous text remains behind
        // a shorter one.
        std::memset(r.get(), 0, sizeof(AT_RES_T));
        std::strcpy(r->text, text);
        r->length = std::strlen(text);
    };
    set("21");
    EXPECT_EQ(TSTC_Notify(r.get()), 1);
    set("17");
    EXPECT_EQ(TSTC_Notify(r.get()), 0);
    // A copy, since the buffer itself would change along with a wrong write; the unknown type 7F
    // must fail before it touches the stored text.
    const std::string before = g_DisplayTextZSMSR_para.text;
    set("7F,\"x\"");
    EXPECT_EQ(TSTUD_Notify(r.get()), 1);
    EXPECT_EQ(g_DisplayTextZSMSR_para.text, before);
}

} // namespace
