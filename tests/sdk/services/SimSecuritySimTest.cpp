// PIN state, verify, unblock, change, the PIN lock, facility locks, the kept
// PIN and the network lock through the device management service against the
// simulated SIM.
#include <cstring>
#include <fstream>
#include <string>

#include "Public/CLog.h"
#include "ServiceFixture.h"

namespace {

using namespace pemtest::services;

// Both start at -1, a value no check here expects from a successful read, so a call that leaves
// them alone can be told from one that reports 0 tries left.
struct Counters {
    s32 pin = -1;
    s32 puk = -1;
};

// Adds a PIN state query to the fixture. The query sends commands of its own, so a check on the
// last command received has to allow for any pinState call made before it.
class SimSecurityTest : public ServiceSimTest {
protected:
    // The query itself must succeed, but a failure is only recorded and the test goes on. If the
    // call wrote no state, the caller gets -1.
    s32 pinState(Counters& c)
    {
        s32 state = -1;
        EXPECT_EQ(KVS_GetPINStatus(1, &state, &c.pin, &c.puk), PEM_ERROR_SUCCESS);
        return state;
    }
    s32 pinState()
    {
        Counters c;
        return pinState(c);
    }
};

// Follows one card through both counters. The PIN tries go 3, 2, 1, 0, and the third wrong PIN
// already answers that the PUK is required. A wrong PUK then takes its counter from 10 to 9, and
// the right one sets the new PIN and restores 3 and 10.
TEST_F(SimSecurityTest, WrongPinsCountDownToPukAndThePukSetsANewPin)
{
    startModem(pinLockedProfile());
    ASSERT_EQ(openAndStart(), PEM_ERROR_SIM_PIN_REQUIRED);

    Counters c;
    EXPECT_EQ(pinState(c), KV_PIN_STATE_PIN_REQUIRED);
    EXPECT_EQ(c.pin, 3);
    EXPECT_EQ(c.puk, 10);

    // Fresh counters show that a refused PIN writes nothing to the PIN output: it keeps its -1,
    // and the new count of 2 is learnt only from the state query below.
    Counters untouched;
    EXPECT_EQ(KVS_VerifyPIN(1, "1111", &untouched.pin, &untouched.puk), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(untouched.pin, -1);
    EXPECT_EQ(_KVS_GetKvsState(), static_cast<u32>(KVS_STATE_DEVICE_ONLINE));
    EXPECT_EQ(pinState(c), KV_PIN_STATE_PIN_REQUIRED);
    EXPECT_EQ(c.pin, 2);
    EXPECT_EQ(KVS_VerifyPIN(1, "1111", &c.pin, &c.puk), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(KVS_VerifyPIN(1, "1111", &c.pin, &c.puk), PEM_ERROR_SETTING_CPIN_PUKPASS_REQUIRED);
    EXPECT_EQ(pinState(c), KV_PIN_STATE_PUK_REQUIRED);
    EXPECT_EQ(c.pin, 0);
    // Starting again with the PIN blocked reports the PUK instead of the PIN that the first start
    // asked for.
    EXPECT_EQ(KVS_StartDevice(), PEM_ERROR_SIM_PUK_REQUIRED);

    EXPECT_EQ(KVS_UnblockPIN(1, "11111111", "1357", &c.pin, &c.puk), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(pinState(c), KV_PIN_STATE_PUK_REQUIRED);
    EXPECT_EQ(c.puk, 9);
    EXPECT_EQ(KVS_UnblockPIN(1, kPuk, "1357", &c.pin, &c.puk), PEM_ERROR_SUCCESS);
    EXPECT_EQ(c.pin, 3);
    EXPECT_EQ(c.puk, 10);
    EXPECT_EQ(_KVS_GetKvsState(), static_cast<u32>(KVS_STATE_PIN_READY));
    // Looks at the simulated card itself, so the new PIN is proven to have reached it and not just
    // to have been reported as set.
    EXPECT_EQ(simCard().pin, "1357");
    EXPECT_EQ(KVS_StartDevice(), PEM_ERROR_SUCCESS);
}

TEST_F(SimSecurityTest, RightPinRaisesTheLadder)
{
    startModem(pinLockedProfile());
    ASSERT_EQ(openAndStart(), PEM_ERROR_SIM_PIN_REQUIRED);
    Counters c;
    // The first argument is 7 here and 1 in the other tests, and the result is the same.
    EXPECT_EQ(KVS_VerifyPIN(7, kPin, &c.pin, &c.puk), PEM_ERROR_SUCCESS);
    EXPECT_EQ(c.pin, 3);
    EXPECT_EQ(c.puk, 10);
    EXPECT_EQ(_KVS_GetKvsState(), static_cast<u32>(KVS_STATE_PIN_READY));
    EXPECT_EQ(pinState(), KV_PIN_STATE_ENABLED_VERIFIED);
    EXPECT_EQ(sim->commands().back(), "AT+ZPINPUK=?");
}

TEST_F(SimSecurityTest, CodesAreCheckedBeforeAnythingIsSent)
{
    startModem(pinLockedProfile());
    Counters c;
    // The order matters: this call has to come before the device is opened to meet the not-online
    // error.
    EXPECT_EQ(KVS_VerifyPIN(1, kPin, &c.pin, &c.puk), PEM_ERROR_DEVICE_NOT_ONLINE);
    ASSERT_EQ(openAndStart(), PEM_ERROR_SIM_PIN_REQUIRED);
    // Taken after the start, whose own commands must not count. The calls from here to the size
    // comparison must all be refused without adding a command.
    const size_t sent = sim->commands().size();
    EXPECT_EQ(KVS_VerifyPIN(1, nullptr, &c.pin, &c.puk), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KVS_VerifyPIN(1, "", &c.pin, &c.puk), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KVS_VerifyPIN(1, kPin, nullptr, &c.puk), PEM_ERROR_INVALID_PARAMETER);
    // Eleven digits are too many for a PIN.
    EXPECT_EQ(KVS_VerifyPIN(1, "12345678901", &c.pin, &c.puk), PEM_ERROR_INVALID_PARAMETER);
    // A line break inside the code would end the AT command early and make the rest a command of
    // its own.
    EXPECT_EQ(KVS_VerifyPIN(1, "12\r\nAT+CFUN=0", &c.pin, &c.puk), PEM_ERROR_INVALID_PARAMETER);
    // Ten digits are refused as a PUK, while the eight of kPuk are accepted in the unblocking
    // test.
    EXPECT_EQ(KVS_UnblockPIN(1, "1234567890", "1357", &c.pin, &c.puk), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KVS_UnblockPIN(1, kPuk, "", &c.pin, &c.puk), PEM_ERROR_INVALID_PARAMETER);
    // Both codes are well formed here. The refusal comes from the card, which still waits for its
    // PIN.
    EXPECT_EQ(KVS_ChangePIN(1, kPin, "1357", &c.pin, &c.puk), PEM_ERROR_SIM_NOT_READY);
    s32 state = 0;
    EXPECT_EQ(KVS_GetPINStatus(1, &state, nullptr, &c.puk), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(sim->commands().size(), sent);
    EXPECT_EQ(c.pin, -1);
}

// The empty profile leaves the simulator's defaults in force: the PIN lock is off and the PIN is
// 1234.
TEST_F(SimSecurityTest, ChangeAndProtectionNeedTheRightPin)
{
    startModem("");
    ASSERT_EQ(openAndStart(), PEM_ERROR_SUCCESS);
    Counters c;
    EXPECT_EQ(pinState(c), KV_PIN_STATE_DISABLED);

    s32 lock = -1;
    EXPECT_EQ(KVS_SetPINProtection("SC", 1, "0000", 0, &lock, &c.pin, &c.puk),
              PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(KVS_SetPINProtection("SC", 1, "1234", 0, &lock, &c.pin, &c.puk), PEM_ERROR_SUCCESS);
    EXPECT_EQ(c.pin, 3);
    // Mode 2 asks for the lock instead of setting it, so lock turns from -1 to 1 after the mode 1
    // call above switched it on.
    EXPECT_EQ(KVS_SetPINProtection("SC", 2, "1234", 0, &lock, &c.pin, &c.puk), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lock, 1);
    EXPECT_EQ(pinState(), KV_PIN_STATE_ENABLED_VERIFIED);

    EXPECT_EQ(KVS_ChangePIN(1, "0000", "1357", &c.pin, &c.puk), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(KVS_ChangePIN(1, "1234", "1357", &c.pin, &c.puk), PEM_ERROR_SUCCESS);
    // The wrong 0000 had cost one try, so 3 shows that the successful change restored the counter.
    EXPECT_EQ(c.pin, 3);
    EXPECT_EQ(simCard().pin, "1357");
    // The change is the last command but one, because one more command follows it before the call
    // returns. Reading the card through simCard sends nothing and does not shift this position.
    EXPECT_EQ(sim->commands().end()[-2], "AT+CPWD=\"SC\",\"1234\",\"1357\"");
}

TEST_F(SimSecurityTest, BlockingThePinThroughChangeDropsTheLadder)
{
    startModem("");
    ASSERT_EQ(openAndStart(), PEM_ERROR_SUCCESS);
    Counters c;
    EXPECT_EQ(KVS_ChangePIN(1, "0000", "1357", &c.pin, &c.puk), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(KVS_ChangePIN(1, "0000", "1357", &c.pin, &c.puk), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    // The third wrong old PIN uses up the last of 3 tries, so the error differs from the two
    // before it.
    EXPECT_EQ(KVS_ChangePIN(1, "0000", "1357", &c.pin, &c.puk), PEM_ERROR_SETTING_CPIN_PUKPASS_REQUIRED);
    // A failed change writes nothing and leaves the ladder; the state read shows the block.
    EXPECT_EQ(_KVS_GetKvsState(), static_cast<u32>(KVS_STATE_PIN_READY));
    EXPECT_EQ(pinState(c), KV_PIN_STATE_PUK_REQUIRED);
    EXPECT_EQ(c.pin, 0);
}

// Opening is enough for facility locks; the device is never started here. A wrong password gives
// the general PEM_ERROR_FALSE, not one of the specific PIN errors.
TEST_F(SimSecurityTest, FacilityLockReportsOneForAnyFailure)
{
    startModem("");
    open();
    s32 status = -1;
    EXPECT_EQ(KVS_SetFacilityLock("AO", 2, "", 0, &status), PEM_ERROR_SUCCESS);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(KVS_SetFacilityLock("AO", 1, "1111", 0, &status), PEM_ERROR_FALSE);
    EXPECT_EQ(KVS_SetFacilityLock("AO", 1, "0000", 1, &status), PEM_ERROR_SUCCESS);
    // The fourth argument of the call, 1, ends up as the last field of the command.
    EXPECT_EQ(sim->commands().back(), "AT+CLCK=\"AO\",1,\"0000\",1");
    EXPECT_EQ(KVS_SetFacilityLock("AO", 2, "", 0, &status), PEM_ERROR_SUCCESS);
    EXPECT_EQ(status, 1);
}

TEST_F(SimSecurityTest, KeptPinRoundTrip)
{
    startModem("");
    char kept[KV_ZPSWD_CODE_SIZE];
    EXPECT_EQ(KVS_GetZPSWDCode(kept), PEM_ERROR_DEVICE_NOT_OPENED);
    open();
    EXPECT_EQ(KVS_SetZPSWDCode(""), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KVS_SetZPSWDCode("1234"), PEM_ERROR_SUCCESS);
    // Filled with 'x' so that the string comparison passes only if the call also writes the
    // terminating zero.
    std::memset(kept, 'x', sizeof kept);
    EXPECT_EQ(KVS_GetZPSWDCode(kept), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(kept, "1234");
    EXPECT_EQ(KVS_SetZVPINState(1), PEM_ERROR_SUCCESS);
    s32 pinStatus = -1;
    s32 simStatus = -1;
    EXPECT_EQ(KVS_GetZVPINState(&pinStatus, &simStatus), PEM_ERROR_SUCCESS);
    EXPECT_EQ(pinStatus, 1);
    EXPECT_EQ(KVS_GetZVPINState(nullptr, &simStatus), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(SimSecurityTest, NetworkLockIsOpenedWithItsCode)
{
    startModem("[sim]\nnet_lock = on\nnet_code = 31415926\nnet_retries = 5\n");
    // The network lock has no start result of its own: it comes back as SIM_UNKNOWN, and only the
    // state query names it.
    EXPECT_EQ(openAndStart(), PEM_ERROR_SIM_UNKNOWN);
    Counters c;
    EXPECT_EQ(pinState(c), KV_PIN_STATE_NET_PIN_REQUIRED);
    EXPECT_EQ(c.pin, 0);
    EXPECT_EQ(c.puk, 0);
    // The counters were set to 0 over their initial -1, yet the last command is not the counter
    // query, which is the last one sent for a verified PIN.
    EXPECT_NE(sim->commands().back(), "AT+ZPINPUK=?");

    s32 left = -1;
    EXPECT_EQ(KVS_GetLockLefttimes(&left), PEM_ERROR_SUCCESS);
    EXPECT_EQ(left, 5);
    // A wrong code costs one try, from 5 to 4.
    EXPECT_EQ(KVS_SetLockCode("27182818"), PEM_ERROR_FALSE);
    EXPECT_EQ(KVS_GetLockLefttimes(&left), PEM_ERROR_SUCCESS);
    EXPECT_EQ(left, 4);
    // The right digits followed by a quote and a line break are still refused, since they would
    // close the quoted field and begin another command.
    EXPECT_EQ(KVS_SetLockCode("31415926\"\r\nAT"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KVS_SetLockCode("31415926"), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands().back(), "AT+ZNCK=\"31415926\"");
    EXPECT_EQ(pinState(), KV_PIN_STATE_DISABLED);
    EXPECT_EQ(KVS_StartDevice(), PEM_ERROR_SUCCESS);

    s32 first = -1;
    s32 second = -1;
    EXPECT_EQ(KVS_GetLockStatus(&first, &second), PEM_ERROR_SUCCESS);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(KVS_GetHardLockStatus(&first, &second), PEM_ERROR_SUCCESS);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(KVS_GetHardLockStatus(&first, nullptr), PEM_ERROR_INVALID_PARAMETER);
}

// With no card the counters are written as 0, and the PIN query stays the last command, so no
// counter query follows it.
TEST_F(SimSecurityTest, PinStateOfAnAbsentCardNeedsNoCounters)
{
    startModem("[sim]\ncard = absent\n");
    ASSERT_EQ(openAndStart(), PEM_ERROR_SIM_NOT_INSERTED);
    Counters c;
    EXPECT_EQ(pinState(c), KV_PIN_STATE_NOT_INSERTED);
    EXPECT_EQ(c.pin, 0);
    EXPECT_EQ(c.puk, 0);
    EXPECT_EQ(sim->commands().back(), "AT+CPIN?");
}

// The card is absent as in the test before, but with cmee at 0 the modem answers a bare ERROR
// without a reason. The missing card cannot be recognised then, so the call fails and state keeps
// its -1.
TEST_F(SimSecurityTest, PlainErrorToThePinQueryIsACommFailure)
{
    startModem("[settings]\ncmee = 0\n[sim]\ncard = absent\n");
    open();
    EXPECT_EQ(KVS_SetPower(1), PEM_ERROR_SUCCESS);
    s32 state = -1;
    Counters c;
    EXPECT_EQ(KVS_GetPINStatus(1, &state, &c.pin, &c.puk), PEM_ERROR_COMM_FAILURE);
    EXPECT_EQ(state, -1);
}

// Calls the translation directly, without a simulator. A nonzero cpin decides the state by itself.
// With cpin 0 the code decides, and lock counts only for code 0: {0, 0, 1} is enabled and
// verified, while {2, 0, 1} is still PUK required.
TEST(PinStateTranslation, FollowsTheQueryOutcome)
{
    struct Case {
        int code, cpin, lock, state;
    } cases[] = {
        {0, 0, 0, KV_PIN_STATE_DISABLED},
        {0, 0, 1, KV_PIN_STATE_ENABLED_VERIFIED},
        {1, 0, 0, KV_PIN_STATE_PIN_REQUIRED},
        {2, 0, 1, KV_PIN_STATE_PUK_REQUIRED},
        {6, 0, 0, KV_PIN_STATE_NET_PIN_REQUIRED},
        {3, 0, 0, KV_PIN_STATE_UNKNOWN},
        {0, PEM_ERROR_SETTING_CPIN_SIM_FAILURE, 0, KV_PIN_STATE_SIM_FAILURE},
        {0, PEM_ERROR_SETTING_CPIN_SIM_BUSY, 0, KV_PIN_STATE_SIM_BUSY},
        {0, PEM_ERROR_SETTING_CPIN_SIM_NOT_INSERTED, 0, KV_PIN_STATE_NOT_INSERTED},
        {0, PEM_ERROR_SETTING_UNKNOWN, 0, KV_PIN_STATE_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_TranslatePinStateFromSettingToRax(c.code, c.cpin, c.lock), c.state)
            << c.code << "," << c.cpin << "," << c.lock;
}

} // namespace

namespace {

class SecretLogTest : public SimSecurityTest {
protected:
    // The folder is created before the log path is set, and writing is on before startModem, so
    // the traffic of attaching and opening is logged too.
    void SetUp() override
    {
        root.write("logs/.keep", "");
        KVLOGSETPATH((root.path() + "/logs").c_str());
        KVSETWRITEFLAG(1);
    }
    // The write flag is not held by the fixture, so it would stay on for later tests. The base
    // TearDown must be called by hand, because it closes the device, detaches and stops the
    // simulator.
    void TearDown() override
    {
        KVSETWRITEFLAG(0);
        SimSecurityTest::TearDown();
    }
};

// Sends right and wrong codes through each kind of call and then searches the logs. Most results
// are ignored, since only the passage of the codes matters. The PIN goes from 4826 to 3591 and,
// after the block, to 6284.
TEST_F(SecretLogTest, NoCodeReachesTheLogs)
{
    startModem("[sim]\npin_lock = on\npin = 4826\npuk = 73915064\nnet_lock = on\nnet_code = 61803398\n");
    ASSERT_EQ(openAndStart(), PEM_ERROR_SIM_PIN_REQUIRED);
    Counters c;
    s32 status = 0;
    KVS_VerifyPIN(1, "9173", &c.pin, &c.puk);
    KVS_VerifyPIN(1, "4826", &c.pin, &c.puk);
    KVS_SetLockCode("27182845");
    KVS_SetLockCode("61803398");
    KVS_ChangePIN(1, "4826", "3591", &c.pin, &c.puk);
    KVS_SetPINProtection("SC", 0, "3591", 0, &status, &c.pin, &c.puk);
    KVS_SetFacilityLock("AO", 1, "0000", 0, &status);
    KVS_SetZPSWDCode("3591");
    char kept[KV_ZPSWD_CODE_SIZE] = {};
    EXPECT_EQ(KVS_GetZPSWDCode(kept), PEM_ERROR_SUCCESS);
    // Three wrong old PINs use up the tries, so that the unblock below has a blocked PIN to work
    // on.
    for (int i = 0; i < 3; ++i) KVS_ChangePIN(1, "9173", "6284", &c.pin, &c.puk);
    EXPECT_EQ(KVS_UnblockPIN(1, "73915064", "6284", &c.pin, &c.puk), PEM_ERROR_SUCCESS);
    EXPECT_EQ(simCard().pin, "6284");

    const std::string logs = root.allText("logs");
    // Without these two checks, empty logs would pass the search below. They prove that commands
    // carrying codes were logged.
    EXPECT_NE(logs.find("AT+CPWD="), std::string::npos);
    EXPECT_NE(logs.find("AT+ZNCK="), std::string::npos);
    // 0000 is searched with its quotes, since bare zeros could turn up in unrelated log text.
    for (const char* code : {"4826", "9173", "73915064", "61803398", "27182845", "3591", "6284", "\"0000\""}) {
        const size_t at = logs.find(code);
        // The message is built only when the check fails, so at is a real position there. A code
        // found at 250 shows the 200 characters from 150 on.
        EXPECT_EQ(at, std::string::npos) << code << " in: " << logs.substr(at < 100 ? 0 : at - 100, 200);
    }
}

} // namespace
