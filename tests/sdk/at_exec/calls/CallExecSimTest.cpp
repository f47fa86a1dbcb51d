// The call executors against the simulated modem: exact command lines,
// answers read into their records, and the executors that only need an
// answer.
#include <string>
#include <vector>

#include "ExecSimFixture.h"
#include "at/exec/KivWcdma_Call_AtWrapper.h"
#include "modemsim/CallState.h"

namespace {

using Commands = std::vector<std::string>;

class CallExec : public pemtest::exec::ExecSimTest {};

TEST_F(CallExec, CommandLinesOfTheCallCommands)
{
    ASSERT_EQ(ATD_Exec("+4930123"), PEM_ERROR_SUCCESS);
    ASSERT_EQ(VTS_Set('5'), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CHLD_Set(2), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CLIP_Set(1), PEM_ERROR_SUCCESS);
    ASSERT_EQ(IGSC_Set(1), PEM_ERROR_SUCCESS);
    ASSERT_EQ(ICSCALL_Set(0, 0), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CMUT_Set(1), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CLVL_Set(3), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CMVL_Set(4), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CHUP_Exec(), PEM_ERROR_SUCCESS);
    // The transcript is compared as a whole, so the order and the number of commands count as well
    // as their text. The dial line ends in ';', which the executor adds to the plain number.
    EXPECT_EQ(commands(), (Commands{"ATD+4930123;", "AT+VTS=5", "AT+CHLD=2", "AT+CLIP=1", "AT%IGSC=1",
                                    "AT%ICSCALL=0,0", "AT+CMUT=1", "AT+CLVL=3", "AT+CMVL=4", "AT+CHUP"}));
    // The simulated modem keeps what was set above, so the reads must give 1, 3 and 4 again.
    // Starting at -1 shows up a reader that succeeds without storing anything.
    s32 values[4] = {-1, -1, -1, -1};
    ASSERT_EQ(CMUT_Read(&values[0]), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CLVL_Read(&values[1]), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CMVL_Read(&values[2]), PEM_ERROR_SUCCESS);
    ASSERT_EQ(ZDET_Read(&values[3]), PEM_ERROR_SUCCESS);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 3);
    EXPECT_EQ(values[2], 4);
    EXPECT_EQ(values[3], 1);

    // Refused before anything is sent.
    sim->clearTranscript();
    // The transcript was emptied just before, so finding it still empty afterwards proves that
    // these calls failed on their arguments alone and not on an answer from the modem.
    EXPECT_EQ(ATD_Exec("123;H"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ATD_Exec(""), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(VTS_Set('e'), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CMUT_Read(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(commands().empty());
}

// ATA and ATH need only an answer; +CHUP needs "OK".
TEST_F(CallExec, AnswerAndHangUpSucceedOnAnyFinalResult)
{
    EXPECT_EQ(ATA_Exec(), PEM_ERROR_SUCCESS); // an error: nothing rings
    // Both hang-up commands are made to answer with an error, so the same reply shows the
    // difference: CHUP_Exec reports failure, ATH_Exec success.
    sim->setHandler("+CHUP", modemsim::Form::Execute,
                    [](modemsim::ModemState&, const modemsim::Request&) { return modemsim::Reply::error(); });
    sim->setHandler("H", modemsim::Form::Execute,
                    [](modemsim::ModemState&, const modemsim::Request&) { return modemsim::Reply::error(); });
    EXPECT_EQ(CHUP_Exec(), PEM_ERROR_FALSE);
    EXPECT_EQ(ATH_Exec(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), (Commands{"ATA", "AT+CHUP", "ATH"}));
}

TEST_F(CallExec, CallListWaitingForwardingAndEmergencyNumbers)
{
    _KV_RES_CALLSTAT_T list{};
    // The odd start value shows that a failed read leaves the record alone: it must still be 7
    // after the modem lists no call.
    list.count = 7;
    EXPECT_EQ(CLCC_Exec(&list), PEM_ERROR_FALSE); // no call
    EXPECT_EQ(list.count, 7u);
    ASSERT_EQ(ATD_Exec("030111"), PEM_ERROR_SUCCESS);
    // This call is raised inside the simulator, so it leaves no command in the transcript. It
    // comes after the dialled one and is therefore listed second, with state 5 and, for its
    // leading '+', number type 145.
    modemsim::calls::incoming(*sim, "+4940222");
    ASSERT_EQ(CLCC_Exec(&list), PEM_ERROR_SUCCESS);
    ASSERT_EQ(list.count, 2u);
    EXPECT_STREQ(list.calls[0].number, "030111");
    EXPECT_EQ(list.calls[0].state, 0);
    EXPECT_STREQ(list.calls[1].number, "+4940222");
    EXPECT_EQ(list.calls[1].state, 5);
    EXPECT_EQ(list.calls[1].numberType, 145);

    _KV_RES_CCWA_T waiting{};
    ASSERT_EQ(CCWA_Set(1, 2, 1, &waiting), PEM_ERROR_SUCCESS);
    ASSERT_EQ(waiting.count, 1u);
    EXPECT_EQ(waiting.items[0].status, 1);

    _KV_RES_CCFC_T forwarding{};
    // The first request stores a number and passes null because it wants no list back. The second
    // has an empty number and a record to fill, and must return the number just stored, so the
    // order of the two matters.
    _KV_CCFC_PARA_T request{0, 3, "+4930999", 145, 1, nullptr};
    ASSERT_EQ(CCFC_Set(request), PEM_ERROR_SUCCESS);
    request = {0, 2, "", 129, 1, &forwarding};
    ASSERT_EQ(CCFC_Set(request), PEM_ERROR_SUCCESS);
    ASSERT_EQ(forwarding.count, 1u);
    EXPECT_STREQ(forwarding.items[0].number, "+4930999");

    _KV_RES_ZECC_T numbers{};
    ASSERT_EQ(ZECC_Read(&numbers), PEM_ERROR_SUCCESS);
    ASSERT_EQ(numbers.count, 3u);
    EXPECT_STREQ(numbers.numbers[2], "110");
    // The first "AT+CLCC" is listed although its executor returned PEM_ERROR_FALSE: it was sent
    // and answered, unlike a call refused for its arguments. The empty number of the second
    // forwarding request still goes out as a pair of quotes.
    EXPECT_EQ(commands(), (Commands{"AT+CLCC", "ATD030111;", "AT+CLCC", "AT+CCWA=1,2,1",
                                    "AT+CCFC=0,3,\"+4930999\",145,1", "AT+CCFC=0,2,\"\",129,1", "AT+ZECC?"}));
}

} // namespace
