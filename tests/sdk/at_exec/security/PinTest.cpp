// +CPIN and +CPWD against the simulated SIM: command lines, answers, the
// PIN state and the error codes 24 to 29.
#include "SecurityFixture.h"

#include "at/transport/AtTransportTiming.h"
#include "pem/PemErrors.h"

namespace pemtest::security {
namespace {

using Sim = modemsim::SimSecurity;
using Change = std::function<void(modemsim::ModemState&)>;

// Start value of the state in each read. It is expected back wherever the read fails, so it must
// differ from the PIN states.
constexpr s32 kUntouched = -1;

TEST_F(SecuritySimTest, PinStateReadFromEachAnswer)
{
    struct Case {
        const char* what;
        Change change;
        int rc;
        s32 state;
    };
    // Most changes set one property of a fresh SIM. The PUK case needs no PIN lock: having no PIN
    // attempts left is enough to make the modem ask for the PUK.
    const Case cases[] = {
        {"READY", [](auto&) {}, PEM_ERROR_SUCCESS, AT_PIN_STATE_READY},
        {"SIM PIN", [](auto& s) { s.security.sim.pinLock = true; }, PEM_ERROR_SUCCESS, AT_PIN_STATE_PIN},
        {"SIM PUK", [](auto& s) { s.security.sim.pinRetries = 0; }, PEM_ERROR_SUCCESS, AT_PIN_STATE_PUK},
        {"PH-NET PIN", [](auto& s) { s.security.sim.netLock = true; }, PEM_ERROR_SUCCESS, AT_PIN_STATE_PH_NET},
        // The second codes guard a few services only: the SIM stays usable.
        {"SIM PIN2", [](auto& s) { s.security.sim.pin2Requested = true; }, PEM_ERROR_SUCCESS, AT_PIN_STATE_READY},
        {"SIM PUK2", [](auto& s) { s.security.sim.pin2Retries = 0; }, PEM_ERROR_SUCCESS, AT_PIN_STATE_READY},
        {"SIM not inserted", [](auto& s) { s.security.sim.card = Sim::Card::Absent; },
         PEM_ERROR_SETTING_CPIN_SIM_NOT_INSERTED, kUntouched},
        {"SIM busy", [](auto& s) { s.security.sim.card = Sim::Card::Busy; }, PEM_ERROR_SETTING_CPIN_SIM_BUSY,
         kUntouched},
        {"SIM failure", [](auto& s) { s.security.sim.card = Sim::Card::Failure; },
         PEM_ERROR_SETTING_CPIN_SIM_FAILURE, kUntouched},
        {"+CME ERROR: 10 (numeric mode) is an unlisted text",
         [](auto& s) {
             // The same missing card as above gives another result here: in numeric mode the modem
             // sends a number where the mapping expects a text, so the code is unknown and not
             // "SIM not inserted".
             s.security.sim.card = Sim::Card::Absent;
             s.security.settings.errorMode = 1;
         },
         PEM_ERROR_SETTING_UNKNOWN, kUntouched},
        {"plain ERROR", [](auto& s) {
             // A plain ERROR carries no text to map, which leaves the plain failure.
             s.security.sim.card = Sim::Card::Absent;
             s.security.settings.errorMode = 0;
         },
         PEM_ERROR_FALSE, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The changes stay in the modem, so an absent card or an error mode from one case would
        // otherwise reach the next.
        resetModem();
        modem(c.change);
        s32 state = kUntouched;
        EXPECT_EQ(CPIN_Read(&state), c.rc);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(lastCommand(), "AT+CPIN?");
    }
}

// The shapes real modems give the PIN state in.
TEST_F(SecuritySimTest, PinStateInTheShapesModemsSend)
{
    struct Case {
        const char* line;
        s32 state;
    };
    // Quotes and any number of blanks after the colon are dropped before the state is compared.
    // The whole name has to match: a comparison by prefix would take "SIM PIN2" for "SIM PIN" and
    // report a locked SIM.
    const Case cases[] = {
        {"+CPIN: \"SIM PIN\"", AT_PIN_STATE_PIN},
        {"+CPIN:   SIM PUK", AT_PIN_STATE_PUK},
        {"+CPIN:SIM PIN", AT_PIN_STATE_PIN},
        {"+CPIN: \"READY\"", AT_PIN_STATE_READY},
        {"+CPIN: SIM PIN2", AT_PIN_STATE_READY},
        {"+CPIN: \"SIM PUK2\"", AT_PIN_STATE_READY},
        {"+CPIN: PH-NET PIN", AT_PIN_STATE_PH_NET},
        {"+CPIN: READY,\"SIM PIN\"", AT_PIN_STATE_READY}, // only the first field counts
    };
    for (const Case& c : cases) {
        // The line by value: the simulator's thread answers from the handler, and
        // nothing but the port orders its reads with this test's stack.
        sim->setHandler("+CPIN", modemsim::Form::Read,
                        [line = c.line](auto&, auto&) { return modemsim::Reply::ok({line}); });
        s32 state = kUntouched;
        EXPECT_EQ(CPIN_Read(&state), PEM_ERROR_SUCCESS) << c.line;
        EXPECT_EQ(state, c.state) << c.line;
    }
}

TEST_F(SecuritySimTest, PinQueryWithoutAnswerFails)
{
    pem::at::TransportTiming timing;
    // Shortens the transport's unit of waiting to 20 ms, so the query that gets no answer times
    // out quickly.
    timing.second = std::chrono::milliseconds(20);
    pem::at::setTransportTiming(timing);
    sim->setNoAnswer("+CPIN?");
    s32 state = kUntouched;
    EXPECT_EQ(CPIN_Read(&state), PEM_ERROR_FALSE);
    EXPECT_EQ(state, kUntouched);
    // The timing is a setting outside the fixture, so the default has to be put back or later
    // tests would time out early. The checks above are EXPECTs, so a failing one still reaches
    // this line.
    pem::at::setTransportTiming({});
}

// Three wrong PINs block the PIN; a wrong PUK costs a PUK attempt; the right
// PUK sets the new PIN and the SIM is ready.
TEST_F(SecuritySimTest, WrongPinsCountDownToPukAndPukUnblocksWithNewPin)
{
    modem([](auto& s) { s.security.sim.pinLock = true; });

    EXPECT_EQ(CPIN_Set(pinCodes("0000")), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(lastCommand(), "AT+CPIN=0000");
    EXPECT_EQ(state().sim.pinRetries, 2);
    EXPECT_EQ(CPIN_Set(pinCodes("0001")), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    // The counter went from 3 to 2 and 1 with the first two entries. This one takes it to 0, so
    // the modem now asks for the PUK and the code differs from the two before.
    EXPECT_EQ(CPIN_Set(pinCodes("0002")), PEM_ERROR_SETTING_CPIN_PUKPASS_REQUIRED);

    s32 pinState = kUntouched;
    ASSERT_EQ(CPIN_Read(&pinState), PEM_ERROR_SUCCESS);
    EXPECT_EQ(pinState, AT_PIN_STATE_PUK);
    // A single code is no PUK entry. It costs no PUK attempt either, as the count after the next
    // entry shows.
    EXPECT_EQ(CPIN_Set(pinCodes("1234")), PEM_ERROR_FALSE) << "a PIN alone while the PUK is asked for";

    // A wrong PUK gives the same code as a wrong PIN. To tell them apart a caller needs the PIN
    // state read before.
    EXPECT_EQ(CPIN_Set(pinCodes("11111111", "4321")), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(lastCommand(), "AT+CPIN=11111111,4321");
    EXPECT_EQ(state().sim.pukRetries, Sim::kPukAttempts - 1);

    EXPECT_EQ(CPIN_Set(pinCodes("12345678", "4321")), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CPIN=12345678,4321");
    ASSERT_EQ(CPIN_Read(&pinState), PEM_ERROR_SUCCESS);
    EXPECT_EQ(pinState, AT_PIN_STATE_READY);
    // One copy of the SIM state for the three checks. The right PUK sets the new PIN and puts both
    // counters back to their full number.
    const auto after = state().sim;
    EXPECT_EQ(after.pin, "4321");
    EXPECT_EQ(after.pinRetries, Sim::kPinAttempts);
    EXPECT_EQ(after.pukRetries, Sim::kPukAttempts);
}

TEST_F(SecuritySimTest, PinEntryResults)
{
    struct Case {
        const char* what;
        Change change;
        AT_PIN_PARA_T codes;
        int rc;
    };
    // Code entry has fewer results than the query: a missing card gives the plain failure here,
    // though CPIN_Read has a code of its own for it. A wrong PIN is recognised by its error text,
    // so in numeric mode or with a plain ERROR it cannot be told from other failures. A network
    // code goes through the same command as a PIN.
    const Case cases[] = {
        {"right PIN", [](auto& s) { s.security.sim.pinLock = true; }, pinCodes("1234"), PEM_ERROR_SUCCESS},
        {"nothing asked for: operation not allowed", [](auto&) {}, pinCodes("1234"), PEM_ERROR_FALSE},
        {"SIM not inserted", [](auto& s) { s.security.sim.card = Sim::Card::Absent; }, pinCodes("1234"),
         PEM_ERROR_FALSE},
        {"wrong PIN, numeric error mode", [](auto& s) {
             s.security.sim.pinLock = true;
             s.security.settings.errorMode = 1;
         },
         pinCodes("0000"), PEM_ERROR_FALSE},
        {"wrong PIN, plain ERROR", [](auto& s) {
             s.security.sim.pinLock = true;
             s.security.settings.errorMode = 0;
         },
         pinCodes("0000"), PEM_ERROR_FALSE},
        {"network personalisation code", [](auto& s) { s.security.sim.netLock = true; }, pinCodes("12345678"),
         PEM_ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wrong entries use up attempts and an accepted PIN unlocks the SIM, so each case starts
        // from a fresh modem.
        resetModem();
        modem(c.change);
        EXPECT_EQ(CPIN_Set(c.codes), c.rc);
    }
}

TEST_F(SecuritySimTest, IceraDevicesQuoteTheCodes)
{
    modem([](auto& s) { s.security.sim.pinLock = true; });
    // The 1 selects the quoted form of the line. CPIN_Set above sends the same kind of code
    // without quotes.
    EXPECT_EQ(CPIN_SetFor(pinCodes("1234"), 1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CPIN=\"1234\"");

    // Takes the modem straight to the PUK state without three wrong entries.
    modem([](auto& s) { s.security.sim.pinRetries = 0; });
    EXPECT_EQ(CPIN_SetFor(pinCodes("12345678", "5678"), 1), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CPIN=\"12345678\",\"5678\"");
    EXPECT_EQ(state().sim.pin, "5678");
}

TEST_F(SecuritySimTest, ChangePin)
{
    // The old PIN goes first and the new one second. The PIN lock is not switched on here, and the
    // change is accepted all the same.
    EXPECT_EQ(CPWD_Set(pinCodes("1234", "9876")), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CPWD=\"SC\",\"1234\",\"9876\"");
    EXPECT_EQ(state().sim.pin, "9876");

    // 1234 stopped being the PIN with the change above, so it is now wrong and costs one attempt.
    EXPECT_EQ(CPWD_Set(pinCodes("1234", "5555")), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(state().sim.pinRetries, Sim::kPinAttempts - 1);
    // One attempt is left, so the same wrong entry now blocks the PIN and gives the PUK code.
    modem([](auto& s) { s.security.sim.pinRetries = 1; });
    EXPECT_EQ(CPWD_Set(pinCodes("1234", "5555")), PEM_ERROR_SETTING_CPIN_PUKPASS_REQUIRED);

    modem([](auto& s) { s.security.sim.card = Sim::Card::Busy; });
    // Even the current PIN gets the plain failure while the card is busy, and the stored PIN stays
    // as it was.
    EXPECT_EQ(CPWD_Set(pinCodes("9876", "5555")), PEM_ERROR_FALSE);
    EXPECT_EQ(state().sim.pin, "9876");
}

} // namespace
} // namespace pemtest::security

namespace pemtest::security {
namespace {

TEST_F(SecuritySimTest, LastWrongPukKillsTheCard)
{
    // The PIN is blocked and a single PUK attempt remains, so the next wrong PUK is the last.
    modem([](auto& s) {
        s.security.sim.pinRetries = 0;
        s.security.sim.pukRetries = 1;
    });
    EXPECT_EQ(CPIN_Set(pinCodes("11111111", "4321")), PEM_ERROR_FALSE) << "+CME ERROR: SIM failure";
    s32 pinState = -1;
    // The dead card reports the same SIM failure to both calls. Code entry does not map that text
    // and returns the plain failure; the query has a code for it.
    EXPECT_EQ(CPIN_Read(&pinState), PEM_ERROR_SETTING_CPIN_SIM_FAILURE);
    EXPECT_EQ(pinState, -1);
}

TEST_F(SecuritySimTest, ProfileSetsTheSimAndTheSettings)
{
    // Replaces the modem with one built from this profile text. The checks below read back the PIN
    // lock, the PIN, the functionality level, the own number and the context's APN.
    startModem(modemsim::Profile::parse("[sim]\npin_lock = on\npin = 2468\nown_number = +8613800000009\n"
                                        "[settings]\ncfun = 4\n[pdp]\n1 = IP,cmnet\n"));
    s32 value = -1;
    ASSERT_EQ(CPIN_Read(&value), PEM_ERROR_SUCCESS);
    EXPECT_EQ(value, AT_PIN_STATE_PIN);
    // Has to come before the own number is read, since the modem refuses AT+CNUM while the PIN is
    // still asked for.
    EXPECT_EQ(CPIN_Set(pinCodes("2468")), PEM_ERROR_SUCCESS);
    ASSERT_EQ(CFUN_Read(&value), PEM_ERROR_SUCCESS);
    EXPECT_EQ(value, 4);
    char number[32] = {};
    ASSERT_EQ(CNUM_Exec(number, sizeof(number)), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(number, "\"+8613800000009\"");
    EXPECT_EQ(state().settings.contexts.at(1).apn, "cmnet");
}

} // namespace
} // namespace pemtest::security
