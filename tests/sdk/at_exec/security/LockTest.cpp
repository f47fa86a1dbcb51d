// +CLCK, %ILOCKNUM, +ZVPIN and +ZPSWD against the simulated SIM.
#include "SecurityFixture.h"

#include "pem/PemErrors.h"

namespace pemtest::security {
namespace {

using Sim = modemsim::SimSecurity;
using Change = std::function<void(modemsim::ModemState&)>;

TEST_F(SecuritySimTest, FacilityLockQuery)
{
    s32 status = -1;
    // Mode 2 is the query. Its line carries neither password nor class, so the null password and
    // the class 7 have no effect on it.
    EXPECT_EQ(CLCK_Set("SC", 2, nullptr, 7, &status), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CLCK=\"SC\",2");
    EXPECT_EQ(status, 0);

    modem([](auto& s) { s.security.sim.netLock = true; });
    // An empty password does as well as a null one for a query. The network lock set above shows
    // up under "PN".
    EXPECT_EQ(CLCK_Set("PN", 2, "", 0, &status), PEM_ERROR_SUCCESS);
    EXPECT_EQ(status, 1);

    // A query maps no error: every failure is 1.
    for (const int mode : {0, 2}) {
        // The same missing card is reported once as plain ERROR and once with an error text, to
        // show that both give the same code and leave status alone.
        modem([mode](auto& s) {
            s.security.sim.card = Sim::Card::Absent;
            s.security.settings.errorMode = mode;
        });
        status = -1;
        EXPECT_EQ(CLCK_Set("SC", 2, nullptr, 0, &status), PEM_ERROR_FALSE);
        EXPECT_EQ(status, -1);
    }
}

TEST_F(SecuritySimTest, FacilityLockChangeLinesAndResults)
{
    struct Case {
        const char* what;
        // Brings the freshly reset modem into the state the case needs, before the command is
        // sent.
        Change change;
        const char* facility;
        s32 mode;
        const char* password;
        s32 classFlag;
        const char* line;
        int rc;
    };
    // Class 1 is appended to the line, while 7 and 0 are left out. A wrong PIN gives the
    // wrong-password code as long as attempts remain; with pinRetries at 1 the same entry uses up
    // the last one and gives the PUK code. A plain ERROR is taken for a wrong password too, and an
    // error text that is not listed becomes the unknown code.
    const Case cases[] = {
        {"PIN lock on", [](auto&) {}, "SC", 1, "1234", 7, "AT+CLCK=\"SC\",1,\"1234\"", PEM_ERROR_SUCCESS},
        {"class 1 added", [](auto&) {}, "AO", 1, "0000", 1, "AT+CLCK=\"AO\",1,\"0000\",1", PEM_ERROR_SUCCESS},
        {"wrong PIN", [](auto&) {}, "SC", 0, "9999", 0, "AT+CLCK=\"SC\",0,\"9999\"",
         PEM_ERROR_SETTING_CPIN_INCORRECT_PASS},
        {"plain ERROR", [](auto& s) { s.security.settings.errorMode = 0; }, "SC", 0, "9999", 0,
         "AT+CLCK=\"SC\",0,\"9999\"", PEM_ERROR_SETTING_CPIN_INCORRECT_PASS},
        {"last PIN attempt", [](auto& s) { s.security.sim.pinRetries = 1; }, "SC", 1, "9999", 0,
         "AT+CLCK=\"SC\",1,\"9999\"", PEM_ERROR_SETTING_CPIN_PUKPASS_REQUIRED},
        {"unlisted text", [](auto&) {}, "ZZ", 1, "0000", 0, "AT+CLCK=\"ZZ\",1,\"0000\"", PEM_ERROR_SETTING_UNKNOWN},
        {"network lock code", [](auto& s) { s.security.sim.netLock = true; }, "PN", 0, "12345678", 0,
         "AT+CLCK=\"PN\",0,\"12345678\"", PEM_ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A wrong PIN costs an attempt and the error mode stays set, so without the reset a case
        // would change the results of those after it.
        resetModem();
        modem(c.change);
        s32 status = -1;
        EXPECT_EQ(CLCK_Set(c.facility, c.mode, c.password, c.classFlag, &status), c.rc);
        EXPECT_EQ(lastCommand(), c.line);
        // A change does not write the status, not even when it succeeds.
        EXPECT_EQ(status, -1);
    }
    // Looks at the modem as the last case left it, so the network lock case has to stay last in
    // the table.
    EXPECT_FALSE(state().sim.netLock);
}

TEST_F(SecuritySimTest, PinLockTurnedOnAsksForThePinAfterRestart)
{
    // A change works without a place for the status. The PIN 1234 was accepted in this session, so
    // the restart that follows is what makes the SIM ask for it.
    ASSERT_EQ(CLCK_Set("SC", 1, "1234", 0, nullptr), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CFUN_ReSet(1, 1), PEM_ERROR_SUCCESS);
    s32 pinState = -1;
    ASSERT_EQ(CPIN_Read(&pinState), PEM_ERROR_SUCCESS);
    EXPECT_EQ(pinState, AT_PIN_STATE_PIN);
}

TEST_F(SecuritySimTest, NetworkLockAttemptsOnIcera)
{
    // The command belongs to the Icera family, so the test starts a modem with its own profile.
    // The 4 attempts set there are what the read must return.
    modemsim::Profile icera;
    icera.set("device.family", "icera");
    icera.set("sim.net_retries", "4");
    startModem(icera);
    s32 left = -1;
    EXPECT_EQ(ILOCKNUM_Read(&left), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT%ILOCKNUM=\"PN\",2");
    EXPECT_EQ(left, 4);

    // Replaces the modem's own handling of the command with a plain ERROR, to check that a failed
    // read leaves the value untouched.
    modem([](auto& s) { s.security.settings.errorMode = 0; });
    sim->setHandler("%ILOCKNUM", modemsim::Form::Set, [](auto&, auto&) { return modemsim::Reply::error(); });
    left = -1;
    EXPECT_EQ(ILOCKNUM_Read(&left), PEM_ERROR_FALSE);
    EXPECT_EQ(left, -1);
}

// The modem keeps a PIN and enters it by itself after a restart.
TEST_F(SecuritySimTest, AutomaticPinVerification)
{
    modem([](auto& s) { s.security.sim.pinLock = true; });
    EXPECT_EQ(ZPSWD_Set("1234"), PEM_ERROR_SUCCESS);
    // The PIN goes out without quotes, unlike the password in AT+CLCK.
    EXPECT_EQ(lastCommand(), "AT+ZPSWD=1234");
    EXPECT_EQ(ZVPIN_Set(1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZVPIN=1");

    s32 verification = -1, simState = -1;
    EXPECT_EQ(ZVPIN_Read(&verification, &simState), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZVPIN?");
    EXPECT_EQ(verification, 1);
    // Storing the PIN and switching verification on does not enter it at once: the SIM state still
    // asks for it until the restart below.
    EXPECT_EQ(simState, 1) << "PIN still required";

    char stored[AT_STORED_PIN_TEXT_SIZE] = {};
    EXPECT_EQ(ZPSWD_Read(stored), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZPSWD?");
    EXPECT_STREQ(stored, "1234");

    // No CPIN_Set follows this restart. READY can therefore come only from the modem entering the
    // stored 1234 by itself.
    ASSERT_EQ(CFUN_ReSet(1, 1), PEM_ERROR_SUCCESS);
    s32 pinState = -1;
    ASSERT_EQ(CPIN_Read(&pinState), PEM_ERROR_SUCCESS);
    EXPECT_EQ(pinState, AT_PIN_STATE_READY);
}

} // namespace
} // namespace pemtest::security
