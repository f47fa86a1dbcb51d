// Vendor SIM settings and lock executors against the simulated modem: the
// settings round trip, the attempt counters follow the card, and the network
// unlock code is checked before it is sent.
#include <string>
#include <vector>

#include "VendorSimFixture.h"
#include "at/vendor/VendorSimSettings.h"

namespace {

using modemsim::ModemState;
using pemtest::vendor::VendorSimTest;

class SimSettings : public VendorSimTest {};

TEST_F(SimSettings, SettingsRoundTrip)
{
    // Starting at -1, a value the simulator never answers here, makes a read that reports success
    // without writing its output fail the comparison.
    s32 mode = -1;
    ASSERT_EQ(Zppdl_Set(1), PEM_ERROR_SUCCESS);
    ASSERT_EQ(Zppdl_Read(&mode), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mode, 1);

    // The first read runs before any set, so the 5 comes from the simulator's initial state. The
    // second read must then give the 6 that was just set.
    s32 operMode = -1;
    ASSERT_EQ(ZOPRT_Read(&operMode), PEM_ERROR_SUCCESS);
    EXPECT_EQ(operMode, 5);
    ASSERT_EQ(ZOPRT_Set(6), PEM_ERROR_SUCCESS);
    ASSERT_EQ(ZOPRT_Read(&operMode), PEM_ERROR_SUCCESS);
    EXPECT_EQ(operMode, 6);

    s32 card = -1;
    ASSERT_EQ(ZUSIM_Test(&card), PEM_ERROR_SUCCESS);
    EXPECT_EQ(card, 1);

    // SetUp clears the transcript after opening the service, so the list holds just the six calls
    // above. It is compared before the refused set below, which would otherwise belong in it.
    EXPECT_EQ(commands(), (std::vector<std::string>{"AT+Zppdl=1", "AT+Zppdl?", "AT+ZOPRT?", "AT+ZOPRT=6", "AT+ZOPRT?",
                                                    "AT+ZUSIM=?"}));
    // A value the modem refuses.
    EXPECT_EQ(Zppdl_Set(7), PEM_ERROR_FALSE);
}

TEST_F(SimSettings, LockStatusReads)
{
    s32 status = -1, items = -1, hard = -1, imsi = -1;
    ASSERT_EQ(ZSEC_Read(&status, &items), PEM_ERROR_SUCCESS);
    ASSERT_EQ(ZLOCK_Read(&hard, &imsi), PEM_ERROR_SUCCESS);
    EXPECT_EQ(commands(), (std::vector<std::string>{"AT+ZSEC?", "AT+ZLOCK?"}));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(items, 0);
    EXPECT_EQ(hard, 2);
    EXPECT_EQ(imsi, 1);

    // One value where two are due: neither output is written.
    answer("+ZSEC", modemsim::Form::Read, {"+ZSEC: 3"});
    // Fresh variables are needed because status and items already hold 2 and 0 from the good read.
    // The replaced handler answers the read form of +ZSEC alone.
    s32 partial[2] = {-1, -1};
    EXPECT_EQ(ZSEC_Read(&partial[0], &partial[1]), PEM_ERROR_FALSE);
    EXPECT_EQ(partial[0], -1);
    EXPECT_EQ(partial[1], -1);
}

TEST_F(SimSettings, PinAndPukAttemptsFollowTheCard)
{
    s32 pin = -1, puk = -1;
    ASSERT_EQ(ZPINPUK_Test(&pin, &puk), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZPINPUK=?");
    EXPECT_EQ(pin, 3);
    EXPECT_EQ(puk, 10);
    // The change goes straight into the modem's state, with no AT command. As pin and puk still
    // hold 3 and 10, the new values show that the counters are asked for again on each call.
    modem([](ModemState& s) {
        s.security.sim.pinRetries = 1;
        s.security.sim.pukRetries = 7;
    });
    ASSERT_EQ(ZPINPUK_Test(&pin, &puk), PEM_ERROR_SUCCESS);
    EXPECT_EQ(pin, 1);
    EXPECT_EQ(puk, 7);
}

TEST_F(SimSettings, NetworkUnlockCode)
{
    // The lock is set first, so finding it cleared at the end proves that the right code had an
    // effect.
    modem([](ModemState& s) { s.security.sim.netLock = true; });
    s32 left = -1;
    ASSERT_EQ(ZNCK_Read(&left), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZNCK?");
    EXPECT_EQ(left, 5);

    // A wrong code is answered with an error and costs an attempt.
    EXPECT_EQ(ZNCK_Set("11111111"), PEM_ERROR_FALSE);
    EXPECT_EQ(lastCommand(), "AT+ZNCK=\"11111111\"");
    ASSERT_EQ(ZNCK_Read(&left), PEM_ERROR_SUCCESS);
    EXPECT_EQ(left, 4);

    ASSERT_EQ(ZNCK_Set("12345678"), PEM_ERROR_SUCCESS);
    bool locked = true;
    modem([&](ModemState& s) { locked = s.security.sim.netLock; });
    EXPECT_FALSE(locked);
}

// Codes that are not 4 to 16 digits ending within their buffer never reach
// the modem.
TEST_F(SimSettings, UnlockCodesAreCheckedBeforeSending)
{
    // 17 digits are one more than the longest accepted code.
    const std::string tooLong(17, '1');
    const std::string unterminated(KV_LOCK_CODE_SIZE, '1');
    const char* refused[] = {"", "123", "12\"34", "1234\r", "1234\x1A", "12 34", "abcd", tooLong.c_str(), nullptr};
    for (const char* code : refused)
        EXPECT_EQ(ZNCK_Set(code), PEM_ERROR_INVALID_PARAMETER) << (code ? code : "(null)");
    // A std::string ends its c_str() with a zero, so the digits are copied into a bare array of
    // exactly KV_LOCK_CODE_SIZE bytes. The executor has to give up at that size instead of
    // searching on for a terminator.
    char buffer[KV_LOCK_CODE_SIZE];
    std::copy(unterminated.begin(), unterminated.end(), buffer);
    EXPECT_EQ(ZNCK_Set(buffer), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(ZNCK_Read(nullptr), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(commands().empty());
}

class IceraSimSettings : public VendorSimTest {
protected:
    // SetUp calls this to choose the profile file, here icera.ini, before the simulator starts.
    std::string family() const override { return "icera"; }
};

TEST_F(IceraSimSettings, PinAndPukAttempts)
{
    // Only the PIN counter is changed, so 2 and 10 also show that the two outputs are not swapped.
    modem([](ModemState& s) { s.security.sim.pinRetries = 2; });
    s32 pin = -1, puk = -1;
    ASSERT_EQ(PINNUM_Read(&pin, &puk), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT%PINNUM?");
    EXPECT_EQ(pin, 2);
    EXPECT_EQ(puk, 10);
}

} // namespace
