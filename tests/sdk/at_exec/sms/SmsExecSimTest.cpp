// Short-message executors through the real serial port and AT transport
// against the simulated modem: exact command lines, the prompted bodies, the
// answers read into the caller's records, and each error form.
#include <cstring>
#include <string>
#include <vector>

#include "VendorSimFixture.h"
#include "at/exec/Standard_SMS_AtWrapper.h"

namespace {

using modemsim::Form;
using modemsim::ModemState;
using modemsim::Reply;
using pemtest::vendor::Marked;
using pemtest::vendor::VendorSimTest;

// A submit to +46708251358 asking for no report (TPDU 23 octets) and the same
// asking for one; a deliver from +27838890001.
const std::string kSubmit = "0011000B916407281553F80000AA0AE8329BFD4697D9EC37";
const std::string kSubmitReport = "0031000B916407281553F80000AA0AE8329BFD4697D9EC37";
// The first octet, 07, counts the service centre octets after it. Of the 36 octets in all, those 8
// are not part of the TPDU, which leaves the length of 28 expected below.
const std::string kDeliver = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";

// The length is passed in, not worked out from the text, so a test can pair any text with any
// length. It counts octets without the service centre part: kSubmit has 24 octets, the first being
// an empty service centre, hence 23.
AT_CMGS_BLOCK_T sendBlock(const std::string& pdu, s32 length)
{
    AT_CMGS_BLOCK_T b{};
    b.pduLength = length;
    // Copying one byte less than the field into a zeroed struct keeps the last byte NUL, even when
    // the text is too long.
    std::strncpy(b.pdu, pdu.c_str(), sizeof(b.pdu) - 1);
    return b;
}

AT_CMGW_BLOCK_T writeBlock(const std::string& pdu, s32 length, s32 stat)
{
    AT_CMGW_BLOCK_T b{};
    b.pduLength = length;
    b.stat = stat;
    std::strncpy(b.pdu, pdu.c_str(), sizeof(b.pdu) - 1);
    return b;
}

// The names are copied without a bound, so each must fit its field with its terminator. The result
// pointer is only stored, so the caller's record must outlive the CPMS_Set call.
AT_CPMS_PARA_T storeRequest(const char* m1, const char* m2, const char* m3, _KV_SMS_STOREBILITY_T* out)
{
    AT_CPMS_PARA_T r{};
    std::strcpy(r.mem1, m1);
    std::strcpy(r.mem2, m2);
    std::strcpy(r.mem3, m3);
    r.result = out;
    return r;
}

class SmsExec : public VendorSimTest {
protected:
    void store(const std::string& mem, int index, int stat, const std::string& pdu)
    {
        // Writes straight into the simulator's state, so no command is added to its list and
        // lastCommand() is not disturbed. A message already at that index is replaced.
        modem([&](ModemState& s) { s.sms.store(mem)->messages[index] = {stat, pdu}; });
    }
};

TEST_F(SmsExec, SendAnswersThePromptWithThePduAndReadsTheReference)
{
    AT_SMS_PROMPT_RES_T res{};
    const AT_CMGS_BLOCK_T block = sendBlock(kSubmit, 23);
    ASSERT_EQ(CMGS_Set(&block, &res), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CMGS=23");
    ASSERT_FALSE(sim->bodies().empty());
    EXPECT_EQ(sim->bodies().back(), kSubmit);
    // The simulator numbers its sends from 0, so the second send below has to return 1. That shows
    // the reference is read afresh from each answer.
    EXPECT_EQ(res.number, 0);
    ASSERT_EQ(CMGS_Set(&block, &res), PEM_ERROR_SUCCESS);
    EXPECT_EQ(res.number, 1);

    // The network refuses the next send.
    modem([](ModemState& s) { s.sms.sendError = 38; });
    res = {};
    // A value that no send returns, so that finding it again after the failure shows the record
    // was not written.
    res.number = -7;
    EXPECT_EQ(CMGS_Set(&block, &res), PEM_ERROR_FALSE);
    EXPECT_EQ(res.number, -7);
}

TEST_F(SmsExec, PduThatIsNotHexIsRefusedBeforeAnythingIsWritten)
{
    AT_SMS_PROMPT_RES_T res{};
    // In turn: Ctrl-Z, which would end the body early at the modem's prompt, a CR, an ESC, which
    // would abandon the prompt, an odd count of 47 digits, a blank between digits, and an empty
    // text. The length stays 23 throughout, so the text is what differs.
    for (const std::string& bad : {kSubmit.substr(0, 10) + "\x1A" + "00", kSubmit + "\r", kSubmit + "\x1B",
                                   kSubmit.substr(1), std::string("00 11"), std::string()}) {
        const AT_CMGS_BLOCK_T s = sendBlock(bad, 23);
        EXPECT_EQ(CMGS_Set(&s, &res), PEM_ERROR_INVALID_PARAMETER);
        const AT_CMGW_BLOCK_T w = writeBlock(bad, 23, 2);
        EXPECT_EQ(CMGW_Set(&w, &res), PEM_ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(CMGS_Set(nullptr, &res), PEM_ERROR_INVALID_PARAMETER);
    // No baseline is needed here, because the list holds no commands from starting the service.
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(sim->bodies().empty());
}

TEST_F(SmsExec, WriteStoresWithTheStatusAndReturnsTheIndex)
{
    AT_SMS_PROMPT_RES_T res{};
    // Status 2 marks a stored message that has not been sent.
    const AT_CMGW_BLOCK_T block = writeBlock(kSubmit, 23, 2);
    ASSERT_EQ(CMGW_Set(&block, &res), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CMGW=23,2");
    EXPECT_EQ(res.number, 1);
    // The check looks into the simulator's own store, so it does not depend on the read executors.
    modem([](ModemState& s) {
        EXPECT_EQ(s.sms.store("SM")->messages.at(1).stat, 2);
        EXPECT_EQ(s.sms.store("SM")->messages.at(1).pdu, kSubmit);
        // One message is already stored, so a capacity of 1 makes the next write find the store
        // full.
        s.sms.store("SM")->capacity = 1;
    });
    // A full store answers +CMS ERROR: 322.
    EXPECT_EQ(CMGW_Set(&block, &res), PEM_ERROR_FALSE);
}

TEST_F(SmsExec, StoreSelectionSendsTwoOrThreeNamesAndReadsTheCounts)
{
    // One message is read (1) and one unread (0), at indexes with a gap between them. Both count
    // as used, which gives the 2 expected below.
    store("SM", 1, 1, kDeliver);
    store("SM", 4, 0, kDeliver);
    _KV_SMS_STOREBILITY_T out{};
    ASSERT_EQ(CPMS_Set(storeRequest("SR", "SR", "", &out)), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CPMS=\"SR\",\"SR\"");
    EXPECT_STREQ(out.mem1, "SR");
    // An empty third name is left out of the command and stays empty in the result, although the
    // count for the third store is still filled in.
    EXPECT_STREQ(out.mem3, "");
    EXPECT_EQ(out.total1, 20);
    EXPECT_EQ(out.used3, 2); // mem3 stays SM
    // A set leaves the third total at 0, although SM holds 30. The read further down does report
    // it, as 100 for ME.
    EXPECT_EQ(out.total3, 0);

    // Cleared so that no count from the first selection can pass for one from the second.
    out = {};
    ASSERT_EQ(CPMS_Set(storeRequest("SM", "SM", "ME", &out)), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CPMS=\"SM\",\"SM\",\"ME\"");
    EXPECT_EQ(std::vector<s32>({out.used1, out.total1, out.used2, out.total2, out.used3}),
              (std::vector<s32>{2, 30, 2, 30, 0}));

    _KV_SMS_STOREBILITY_T read{};
    ASSERT_EQ(CPMS_Read(&read), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CPMS?");
    EXPECT_STREQ(read.mem1, "SM");
    EXPECT_STREQ(read.mem3, "ME");
    EXPECT_EQ(std::vector<s32>({read.used1, read.total1, read.used2, read.total2, read.used3, read.total3}),
              (std::vector<s32>{2, 30, 2, 30, 0, 100}));

    // "XX" is well formed, so it goes out and the modem refuses it. The name with a quote in the
    // next call is stopped before sending, hence the different code.
    EXPECT_EQ(CPMS_Set(storeRequest("XX", "SM", "", &out)), PEM_ERROR_FALSE); // +CMS ERROR: 302
    EXPECT_EQ(CPMS_Set(storeRequest("S\"M", "SM", "", &out)), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CPMS_Test(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CPMS=?");
}

TEST_F(SmsExec, ServiceCentreSetAndRead)
{
    AT_CSCA_PARA_T c{};
    std::strcpy(c.address, "+491710760000");
    // With -1 the address type is left out of the command; with 0, further down, it is sent after
    // the number.
    c.typeFlag = -1;
    ASSERT_EQ(CSCA_Set(c), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CSCA=\"+491710760000\"");
    std::strcpy(c.address, "0171076");
    std::strcpy(c.type, "129");
    c.typeFlag = 0;
    ASSERT_EQ(CSCA_Set(c), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CSCA=\"0171076\",129");

    AT_CSCA_PARA_T read{};
    ASSERT_EQ(CSCA_Read(&read), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(read.address, "0171076");
    EXPECT_STREQ(read.type, "129");

    // The type and flag are still the valid ones from above, so only the address is at fault. Its
    // quote would close the string early and turn the rest into a second parameter.
    std::strcpy(c.address, "+49\",1");
    EXPECT_EQ(CSCA_Set(c), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(SmsExec, ReadListAndDeleteStoredMessages)
{
    store("SM", 2, 0, kDeliver);
    store("SM", 5, 3, kSubmit);
    AT_SMS_ITEM_T item{};
    ASSERT_EQ(CMGR_Set(2, &item), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CMGR=2");
    EXPECT_EQ(item.status, 0);
    // 36 octets of PDU text less the 8 of the service centre part.
    EXPECT_EQ(item.length, 28);
    EXPECT_EQ(std::string(item.pdu), kDeliver);

    auto list = std::make_unique<AT_SMS_LIST_T>();
    std::memset(list.get(), 0, sizeof(AT_SMS_LIST_T));
    // In PDU mode the value 4 asks for messages of every status, so both the received and the
    // stored outgoing one are listed.
    ASSERT_EQ(CMGL_Set(4, list.get()), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CMGL=4");
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->items[0].index, 2);
    EXPECT_EQ(list->items[0].status, 1); // read by the +CMGR above
    EXPECT_EQ(list->items[1].index, 5);
    EXPECT_EQ(list->items[1].length, 23);
    EXPECT_EQ(std::string(list->items[1].pdu), kSubmit);

    AT_CMGD_LIST_T indexes{};
    ASSERT_EQ(CMGD_Test(&indexes), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CMGD=?");
    // The indexes are those in use, 2 and 5, not the range the store could hold.
    EXPECT_EQ(std::vector<s32>(indexes.indexes, indexes.indexes + indexes.count), (std::vector<s32>{2, 5}));

    // The second value, 0, limits the deletion to the given index. Reading that index again must
    // then fail.
    ASSERT_EQ(CMGD_Set(2, 0), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CMGD=2,0");
    // Lends its memory as the output record and afterwards tells whether anything was written
    // there.
    Marked m;
    EXPECT_EQ(CMGR_Set(2, m.as<AT_SMS_ITEM_T>()), PEM_ERROR_FALSE); // +CMS ERROR: 321
    EXPECT_TRUE(m.untouched());
}

TEST_F(SmsExec, SettingsCommandsSendTheirLinesAndReadTheirValues)
{
    ASSERT_EQ(CMGF_Set(0), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CMGF=0");
    // Starts at -1 so that the 0 checked below must come from the modem's answer.
    s32 v = -1;
    ASSERT_EQ(CMGF_Read(&v), PEM_ERROR_SUCCESS);
    EXPECT_EQ(v, 0);

    // The values are in the order mode, mt, bm, ds, bfr. The read below has to return the same
    // five in the same order.
    _KV_NEW_SMS_INDICATION_T n{2, 1, 2, 1, 0};
    ASSERT_EQ(CNMI_Set(n), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CNMI=2,1,2,1,0");
    _KV_NEW_SMS_INDICATION_T r{};
    ASSERT_EQ(CNMI_Read(&r), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::vector<s32>({r.mode, r.mt, r.bm, r.ds, r.bfr}), (std::vector<s32>{2, 1, 2, 1, 0}));

    ASSERT_EQ(CGSMS_Set(3), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CGSMS=3");
    // v still holds the 0 from the format read, so a 3 here can only be newly read.
    ASSERT_EQ(CGSMS_Read(&v), PEM_ERROR_SUCCESS);
    EXPECT_EQ(v, 3);

    AT_CSMS_PARA_T csms{};
    ASSERT_EQ(CSMS_Set(1, &csms), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CSMS=1");
    EXPECT_EQ(std::vector<s32>({csms.service, csms.mt, csms.mo, csms.bm}), (std::vector<s32>{1, 1, 1, 1}));
    // Cleared so that the service value has to come from the read, not from the set before it.
    csms = {};
    ASSERT_EQ(CSMS_Read(&csms), PEM_ERROR_SUCCESS);
    EXPECT_EQ(csms.service, 1);

    ASSERT_EQ(CNMA_Exec(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CNMA");

    store("SM", 3, 0, kDeliver);
    // The message was stored unread; the check after this looks in the simulator for its status
    // having become 1.
    ASSERT_EQ(ZTAG_Set(3, 1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZTAG=3,1");
    modem([](ModemState& s) { EXPECT_EQ(s.sms.store("SM")->messages.at(3).stat, 1); });
}

TEST_F(SmsExec, EveryErrorFormFailsAndLeavesTheOutputAlone)
{
    // No answer at all is the transport's time-out (a send waits 120 "seconds").
    const Reply replies[] = {Reply::error(), Reply::cme("SIM busy"), Reply::cms(500), Reply::none()};
    for (const Reply& reply : replies) {
        answerWith("+CPMS", Form::Read, reply);
        answerWith("+CSCA", Form::Read, reply);
        // One marked record per reply serves every call in the pass, so a single check at the end
        // shows whether any of them wrote to it.
        Marked m;
        EXPECT_EQ(CPMS_Read(m.as<_KV_SMS_STOREBILITY_T>()), PEM_ERROR_FALSE);
        EXPECT_EQ(CSCA_Read(m.as<AT_CSCA_PARA_T>()), PEM_ERROR_FALSE);
        // The send is tried with the three replies that do answer, while the two reads are tried
        // with all four.
        if (reply.final != Reply::Final::None) {
            answerWith("+CMGS", Form::Set, reply);
            const AT_CMGS_BLOCK_T block = sendBlock(kSubmit, 23);
            EXPECT_EQ(CMGS_Set(&block, m.as<AT_SMS_PROMPT_RES_T>()), PEM_ERROR_FALSE);
        }
        EXPECT_TRUE(m.untouched());
    }
    EXPECT_EQ(CPMS_Read(nullptr), PEM_ERROR_INVALID_PARAMETER);
}

} // namespace
