// Voice calls through PemSdk.so against the simulated modem: an outgoing
// call to active and hang-up, an incoming call with caller id answered,
// hold and resume, a waiting call, DTMF, call waiting and forwarding
// settings, emergency numbers and the speaker.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CallsLibrary.h"
#include "modemsim/CallState.h"

namespace {

using namespace pemtest::calls;
using Reported = std::vector<std::string>;

// The numeric value is kept as it came, so state 2 becomes "state 2". The tests compare these
// strings exactly.
void onState(u32 state) { reports().add("state " + std::to_string(state)); }
void onEvent(u32 event) { reports().add("event " + std::to_string(event)); }

class CallsTest : public CallsLibraryTest {
protected:
    void startVoice(const std::string& profile = {})
    {
        start(profile);
        // The callbacks are set before the service starts, because starting it produces a report.
        // That report is awaited and cleared below, so it cannot turn up among those of the test.
        ASSERT_EQ(api->SetCallStateCallback(onState), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->SetCallEventCallback(onEvent), PEM_ERROR_SUCCESS);
        ASSERT_EQ(api->InitVoiceService(), PEM_ERROR_SUCCESS);
        ASSERT_TRUE(reports().waitFor(1));
        reports().clear();
    }

    s32 state() const
    {
        // If the call fails, -1 is returned and matches no expected state. EXPECT is used because
        // ASSERT does not compile in a function that returns a value.
        s32 s = -1;
        EXPECT_EQ(api->GetCallState(&s), PEM_ERROR_SUCCESS);
        return s;
    }

    // The call list as "<id>:<state>:<number>".
    std::vector<std::string> callList() const
    {
        _KV_RES_CALLSTAT_T list{};
        std::vector<std::string> out;
        // A failed read gives an empty list too, so an empty result does not by itself tell the
        // two cases apart.
        if (api->GetClccPara(&list) != PEM_ERROR_SUCCESS) return out;
        // Call 1, active, to 030111 becomes "1:0:030111". The state numbers are those of AT+CLCC:
        // 0 active, 1 held, 5 waiting.
        for (u32 i = 0; i < list.count; ++i)
            out.push_back(std::to_string(list.calls[i].id) + ":" + std::to_string(list.calls[i].state) + ":" +
                          list.calls[i].number);
        return out;
    }
};

TEST_F(CallsTest, OutgoingCallToActiveThenHangUp)
{
    startVoice();
    // The semicolon would end the number and let H follow as a further command on the dial line,
    // so the number is refused before anything is sent.
    EXPECT_EQ(api->StartCall("+4930123;H"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(commandsStartingWith("ATD").empty());

    ASSERT_EQ(api->StartCall("+4930123"), PEM_ERROR_SUCCESS);
    // The SDK appends the semicolon itself; in ATD it asks for a voice call.
    EXPECT_EQ(commandsStartingWith("ATD"), Reported{"ATD+4930123;"});
    // Dialing on the caller's thread; ring-back and connect from the modem's
    // notices, which may come before the dial's own answer is handled: then
    // the older dialing state is not reported over the newer connected one.
    // The ring-back notice changes no state, so the dialing state may come
    // before or after it, but never after the connected one.
    ASSERT_TRUE(reports().waitFor(3));
    // Tells whether the dialing state has been recorded so far; it takes a fresh copy on each
    // call.
    const auto dialing = [] {
        const Reported all = reports().all();
        return std::find(all.begin(), all.end(), "state 1") != all.end();
    };
    // The result is ignored on purpose, since three reports are a valid outcome as well. The pause
    // gives a late "state 1" 300 ms to arrive. If it did, four reports are required on the next
    // line, otherwise three.
    reports().waitFor(4, std::chrono::milliseconds(300));
    ASSERT_TRUE(reports().waitFor(dialing() ? 4 : 3));
    Reported seen = reports().all();
    // For "event 3, state 1, state 3, event 1" the positions are 1 and 2, so the order check
    // passes. Removing "state 1" leaves the same three entries as a run without it, and one
    // comparison serves both.
    if (const auto at = std::find(seen.begin(), seen.end(), "state 1"); at != seen.end()) {
        EXPECT_LT(at - seen.begin(), std::find(seen.begin(), seen.end(), "state 3") - seen.begin());
        seen.erase(at);
    }
    EXPECT_EQ(seen, (Reported{"event 3", "state 3", "event 1"}));
    EXPECT_EQ(state(), KV_CALL_CONNECTED);
    EXPECT_EQ(callList(), Reported{"1:0:+4930123"});
    // The number is valid here; it is the existing call that makes the dial fail, hence a
    // different error from the one for the malformed number.
    EXPECT_EQ(api->StartCall("555"), PEM_ERROR_INVALID_STATE);

    ASSERT_EQ(api->SetNumWhenCall('5'), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->SetNumWhenCall('#'), PEM_ERROR_SUCCESS);
    // Neither refused key reaches the modem: the command list below holds just the two accepted
    // tones.
    EXPECT_EQ(api->SetNumWhenCall('E'), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(api->SetNumWhenCall('a'), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(commandsStartingWith("AT+VTS="), (Reported{"AT+VTS=5", "AT+VTS=#"}));
    sim->withState([](modemsim::ModemState& s) { EXPECT_EQ(s.calls.tones, "5#"); });

    reports().clear();
    ASSERT_EQ(api->Hangup(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commandsStartingWith("AT+CHUP"), Reported{"AT+CHUP"});
    // There is no wait, so Hangup() has to report the idle state before it returns. Unlike a
    // hang-up by the far end, it gives no "event 5".
    EXPECT_EQ(reports().all(), Reported{"state 0"});
    EXPECT_EQ(callList(), Reported{});
    EXPECT_EQ(api->Hangup(), PEM_ERROR_INVALID_STATE);
    EXPECT_EQ(api->AcceptCall(), PEM_ERROR_INVALID_STATE);
}

TEST_F(CallsTest, IncomingCallWithCallerIdIsAnsweredAndEndsByTheFarEnd)
{
    startVoice();
    char number[KV_INCOMING_NUMBER_SIZE] = {};
    // Without an incoming call there is no number to hand out, even though buffer and size are
    // valid.
    EXPECT_EQ(api->GetIncomingNumber(sizeof number, number), PEM_ERROR_INVALID_STATE);

    modemsim::calls::incoming(*sim, "+4917012345");
    ASSERT_TRUE(reports().waitFor(3));
    EXPECT_EQ(reports().all(), (Reported{"state 2", "event 6", "event 6"}));
    ASSERT_EQ(api->GetIncomingNumber(sizeof number, number), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(number, "+4917012345");
    EXPECT_EQ(api->StartCall("555"), PEM_ERROR_INVALID_STATE);

    // Cleared before answering, so the "state 3" of AcceptCall() is the first of the three reports
    // awaited after the far end hangs up.
    reports().clear();
    ASSERT_EQ(api->AcceptCall(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commandsStartingWith("ATA"), Reported{"ATA"});
    EXPECT_EQ(state(), KV_CALL_CONNECTED);
    EXPECT_EQ(callList(), Reported{"1:0:+4917012345"});

    modemsim::calls::hungUp(*sim);
    ASSERT_TRUE(reports().waitFor(3));
    EXPECT_EQ(reports().all(), (Reported{"state 3", "state 0", "event 5"}));
    // Starts at 0, so the 1 must have been written. It is the id the call had in the list above.
    s32 id = 0;
    ASSERT_EQ(api->GetHangupId(&id), PEM_ERROR_SUCCESS);
    EXPECT_EQ(id, 1);
}

TEST_F(CallsTest, ARefusedDialEndsAtOnceAsAFailure)
{
    // The network's refusal is the dial's final result: the call fails without
    // waiting for the dial's time-out, stays idle, and the next command works.
    startVoice("[calls]\nrefuse = BUSY\n");
    for (const char* refusal : {"BUSY", "NO CARRIER", "NO ANSWER"}) {
        SCOPED_TRACE(refusal);
        // Replaces the refusal given in the profile, so one running service goes through the three
        // texts in turn.
        sim->withState([&](modemsim::ModemState& s) { s.calls.refusal = refusal; });
        // Without this the ATD list would grow by one entry per pass and the comparison below
        // would fail from the second pass on.
        sim->clearTranscript();
        EXPECT_EQ(api->StartCall("030111"), PEM_ERROR_FALSE);
        EXPECT_EQ(state(), KV_CALL_IDLE);
        EXPECT_EQ(callList(), Reported{});
        EXPECT_EQ(commandsStartingWith("ATD"), Reported{"ATD030111;"});
    }
    // With no refusal set the modem takes the dial again, so this also shows that three failed
    // calls leave nothing behind that blocks a new one.
    sim->withState([](modemsim::ModemState& s) { s.calls.refusal.clear(); });
    EXPECT_EQ(api->StartCall("030111"), PEM_ERROR_SUCCESS);
}

TEST_F(CallsTest, HoldResumeAndAWaitingCall)
{
    startVoice();
    ASSERT_EQ(api->StartCall("030111"), PEM_ERROR_SUCCESS);
    // The connect arrives as a notice after StartCall() may have returned, and the hold below
    // needs an active call.
    ASSERT_TRUE(eventually([&] { return state() == KV_CALL_CONNECTED; }));
    reports().clear();

    // With a single call, 2 works as a toggle: the active call is held (state 0 to 1), and the
    // same request resumes it (1 to 0).
    ASSERT_EQ(api->SetCallHoldPara(2), PEM_ERROR_SUCCESS);
    EXPECT_EQ(callList(), Reported{"1:1:030111"});
    ASSERT_EQ(api->SetCallHoldPara(2), PEM_ERROR_SUCCESS);
    EXPECT_EQ(callList(), Reported{"1:0:030111"});

    // A second caller waits while the first call is up.
    s32 waiting = -1;
    ASSERT_EQ(api->GetCallWaitingPara(&waiting), PEM_ERROR_SUCCESS);
    EXPECT_EQ(waiting, 1);
    modemsim::calls::incoming(*sim, "040222");
    ASSERT_TRUE(reports().waitFor(3));
    EXPECT_EQ(callList(), (Reported{"1:0:030111", "2:5:040222"}));
    // Hold the first and take the waiting one; then drop it and resume.
    ASSERT_EQ(api->SetCallHoldPara(2), PEM_ERROR_SUCCESS);
    // With two calls the same 2 swaps them: call 1 goes from active to held, and call 2 from
    // waiting to active.
    EXPECT_EQ(callList(), (Reported{"1:1:030111", "2:0:040222"}));
    // 1 releases the active call and takes up the other, so call 2 disappears and call 1 goes back
    // to state 0.
    ASSERT_EQ(api->SetCallHoldPara(1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(callList(), Reported{"1:0:030111"});
    EXPECT_EQ(commandsStartingWith("AT+CHLD="), (Reported{"AT+CHLD=2", "AT+CHLD=2", "AT+CHLD=2", "AT+CHLD=1"}));

    // Waiting switched off is reported off (status 0 with all classes).
    ASSERT_EQ(api->SetCallWaitingPara(0, 0), PEM_ERROR_SUCCESS);
    ASSERT_EQ(api->GetCallWaitingPara(&waiting), PEM_ERROR_SUCCESS);
    EXPECT_EQ(waiting, 0);
    // The first and last commands are the two reads, with mode 2 as the query. The middle one is
    // the set, where both zeros are passed on and class 1, voice, is added.
    EXPECT_EQ(commandsStartingWith("AT+CCWA="), (Reported{"AT+CCWA=1,2,1", "AT+CCWA=0,0,1", "AT+CCWA=1,2,1"}));
}

TEST_F(CallsTest, ForwardingIsSetAndReadBack)
{
    startVoice();
    _KV_RES_CCFC_T entries{};
    // The second argument is the mode: 2 queries and 3 registers a number. A query with no
    // forwarding set still returns one entry, with status 0.
    ASSERT_EQ(api->SetCcfcPara(0, 2, "", 129, 1, &entries), PEM_ERROR_SUCCESS);
    ASSERT_EQ(entries.count, 1u);
    EXPECT_EQ(entries.items[0].status, 0);

    // Type 145 marks an international number with a leading plus, 129 is the type for other
    // numbers. A registration returns no entries, so the output may be null.
    ASSERT_EQ(api->SetCcfcPara(0, 3, "+4930999", 145, 1, nullptr), PEM_ERROR_SUCCESS);
    // Zeroed again, so values left from the first query cannot satisfy the checks.
    entries = {};
    ASSERT_EQ(api->SetCcfcPara(0, 2, "", 129, 1, &entries), PEM_ERROR_SUCCESS);
    ASSERT_EQ(entries.count, 1u);
    EXPECT_EQ(entries.items[0].status, 1);
    EXPECT_EQ(entries.items[0].serviceClass, 1);
    EXPECT_STREQ(entries.items[0].number, "+4930999");
    EXPECT_EQ(entries.items[0].numberType, 145);
    EXPECT_EQ(commandsStartingWith("AT+CCFC="), (Reported{"AT+CCFC=0,2,\"\",129,1", "AT+CCFC=0,3,\"+4930999\",145,1",
                                                          "AT+CCFC=0,2,\"\",129,1"}));

    sim->clearTranscript();
    EXPECT_EQ(api->SetCcfcPara(0, 3, std::string(26, '1').c_str(), 129, 1, nullptr), PEM_ERROR_INVALID_PARAMETER);
    // The quote would close the number inside the command and turn the 9 into an argument of its
    // own.
    EXPECT_EQ(api->SetCcfcPara(0, 3, "12\",9", 129, 1, nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(sim->commands().empty());
}

TEST_F(CallsTest, EmergencyNumbersAndAudioSettings)
{
    startVoice();
    char numbers[2][KV_EMERGENCY_NUMBER_SIZE] = {};
    // The count goes both ways: it passes in the room in the array and comes back as the number of
    // entries filled. With room for 2 the third number is left out; with room for 10 the count
    // drops to 3.
    u8 count = 2;
    ASSERT_EQ(api->GetEmergencyCall(&count, numbers), PEM_ERROR_SUCCESS);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(numbers[0], "112");
    EXPECT_STREQ(numbers[1], "911");
    char many[10][KV_EMERGENCY_NUMBER_SIZE] = {};
    count = 10;
    ASSERT_EQ(api->GetEmergencyCall(&count, many), PEM_ERROR_SUCCESS);
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(many[2], "110");

    ASSERT_EQ(api->SetEarphoneVolume(7), PEM_ERROR_SUCCESS);
    s32 level = -1;
    ASSERT_EQ(api->GetEarphoneVolume(&level), PEM_ERROR_SUCCESS);
    EXPECT_EQ(level, 7);
    EXPECT_EQ(api->SetEarphoneVolume(70), PEM_ERROR_FALSE);
    ASSERT_EQ(api->SetDevMicphoneStatus(1), PEM_ERROR_SUCCESS);
    // The variable still holds the volume 7, so reading 1 shows that the microphone status was
    // written.
    ASSERT_EQ(api->GetDevMicphoneStatus(&level), PEM_ERROR_SUCCESS);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(api->GetDevMicphoneStatus(nullptr), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(CallsTest, RequestsNeedTheInitialisedService)
{
    // Uses start() and not startVoice(), because the service must still be uninitialised here.
    start();
    EXPECT_EQ(api->StartCall("555"), PEM_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(api->UninitVoiceService(), PEM_ERROR_NOT_INITIALIZED);
    ASSERT_EQ(api->InitVoiceService(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(api->InitVoiceService(), PEM_ERROR_INITIALIZED);
    // Neither the refused requests nor the successful initialisation sends an AT command.
    EXPECT_TRUE(sim->commands().empty());
}

} // namespace

namespace {

// Call notices that arrive in one read each reach the host, in order.
TEST_F(CallsTest, ABurstOfCallNoticesReachesTheHostWhole)
{
    startVoice();
    // One write carries six notices, and no command is sent, so the reports stem from the notices
    // alone. RINGBACK gives "event 3", VOICE CONNECT "state 3" and "event 1", HANGUP "state 0" and
    // "event 5". The caller id and RING together give "state 2" and two times "event 6", and
    // STOPRING ends with "state 0" and "event 2".
    sim->injectRaw(sim->ports().front(), "\r\nRINGBACK\r\n\r\nVOICE CONNECT\r\n\r\nHANGUP: 1\r\n\r\n"
                                         "+CLIP: \"+4930111\",145,,,,0\r\n\r\nRING\r\n\r\nSTOPRING\r\n");
    // The result is not checked: if a notice is lost the wait runs out, and the comparison below
    // then shows which reports are missing.
    reports().waitFor(10);
    EXPECT_EQ(reports().all(), (Reported{"event 3", "state 3", "event 1", "state 0", "event 5", "state 2", "event 6",
                                         "event 6", "state 0", "event 2"}));
}

} // namespace
