// The video-telephony layer's reading of the modem port's lines: each final result or
// notice in each phase of a call, and the numbers it dials.
#include "VtLineRules.h"
#include "vtlib/VtLib.h"

#include <gtest/gtest.h>

namespace {

using vtlib::VtPhase;

// Feeds single modem lines to stepForLine together with a phase and checks the step that comes
// back, with no port or call involved. The function is given the phase and returns the next one,
// so a call is followed by passing that result in with the next line. The same text therefore
// means different things: NO CARRIER cancels a call being dialled or offered but closes a
// connected one. A message of 0 means nothing is reported, and in those rows the phase stays as it
// was.
TEST(VtLineRules, LinesOfEachPhaseGiveTheirMessageAndNextPhase)
{
    const struct {
        const char *line;
        VtPhase phase;
        unsigned long message;
        VtPhase next;
        bool withLine;
    } rows[] = {
        {"OK", VtPhase::SettingBearer, VT_MSG_ALERT, VtPhase::Dialling, false},
        {"+CME ERROR: 4", VtPhase::SettingBearer, VT_MSG_CALL_FAILED, VtPhase::Idle, false},
        {"CONNECT 64000", VtPhase::Dialling, VT_MSG_CONNECTED, VtPhase::Connected, false},
        {"BUSY", VtPhase::Dialling, VT_MSG_REMOTE_REJECT, VtPhase::Idle, false},
        {"NO ANSWER", VtPhase::Dialling, VT_MSG_NO_ANSWER, VtPhase::Idle, false},
        {"NO CARRIER", VtPhase::Dialling, VT_MSG_REMOTE_CANCEL, VtPhase::Idle, false},
        {"ERROR", VtPhase::Dialling, VT_MSG_CALL_FAILED, VtPhase::Idle, false},
        {"+CRING: SYNC", VtPhase::Idle, VT_MSG_RING, VtPhase::Offered, true},
        {"+CLIP: \"+4917012345\",145", VtPhase::Offered, VT_MSG_CLIP, VtPhase::Offered, true},
        {"NO CARRIER", VtPhase::Offered, VT_MSG_REMOTE_CANCEL, VtPhase::Idle, false},
        {"CONNECT", VtPhase::Answering, VT_MSG_CONNECTED, VtPhase::Connected, false},
        {"ERROR", VtPhase::Answering, VT_MSG_ANSWER_FAILED, VtPhase::Idle, false},
        {"NO CARRIER", VtPhase::Connected, VT_MSG_CLOSED, VtPhase::Idle, false},
        {"OK", VtPhase::HangingUp, VT_MSG_LOCAL_CANCEL, VtPhase::Idle, false},
        // Nothing to hand over: stray results and rings during a call.
        {"OK", VtPhase::Idle, 0, VtPhase::Idle, false},
        {"+CRING: SYNC", VtPhase::Connected, 0, VtPhase::Connected, false},
        {"RING", VtPhase::Offered, 0, VtPhase::Offered, false},
    };
    for (const auto &row : rows) {
        const vtlib::VtStep step = vtlib::stepForLine(row.line, row.phase);
        EXPECT_EQ(step.message, row.message) << row.line << " in " << int(row.phase);
        EXPECT_EQ(step.next, row.next) << row.line << " in " << int(row.phase);
        EXPECT_EQ(step.withLine, row.withLine) << row.line;
    }
    // The OK that accepts the bearer setting is also the cue to send the dial command.
    EXPECT_TRUE(vtlib::stepForLine("OK", VtPhase::SettingBearer).dialNow);
}

TEST(VtLineRules, OnlyPlainNumbersAreDialled)
{
    // A leading plus is optional, and 31 digits still pass.
    for (const char *good : {"+4930123456", "112", "0123456789012345678901234567890"})
        EXPECT_TRUE(vtlib::isDialableNumber(good)) << good;
    // A plus needs digits after it and may only come first. A carriage return ends an AT command
    // line, so "12\rATH" would send ATH as a second command. The last entry has 33 digits.
    for (const char *bad : {"", "+", "*99#", "123;", "12\rATH", "+49 30", "1+2", "012345678901234567890123456789012"})
        EXPECT_FALSE(vtlib::isDialableNumber(bad)) << bad;
}

} // namespace
