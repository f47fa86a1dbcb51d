// CDMA executors against the simulated CDMA modem: system information, mode
// preference, the one-number queries, hardware version, flash and reset, and
// the card PIN state and entry through ^CPIN.
#include <cstring>
#include <string>
#include <vector>

#include "VendorSimFixture.h"
#include "at/vendor/CdmaExecutors.h"
#include "at/vendor/CdmaPin.h"

namespace {

using modemsim::ModemState;
using modemsim::SimSecurity;
using pemtest::vendor::VendorSimTest;

AT_PIN_PARA_T codes(const char* pin, const char* newPin = "")
{
    // Zeroed first, so an omitted new PIN stays empty. That selects the one-code form of ^CPIN;
    // with a new PIN given, the first code is the PUK.
    AT_PIN_PARA_T c{};
    std::strncpy(c.pin, pin, sizeof(c.pin));
    std::strncpy(c.newPin, newPin, sizeof(c.newPin));
    return c;
}

class Cdma : public VendorSimTest {
protected:
    std::string family() const override { return "cdma"; }
};

TEST_F(Cdma, SystemInformationAndModePreference)
{
    // None of the expected values is -1, so an output that was never written stands out. The
    // second answer below differs from the first in all five places, which keeps leftovers from
    // passing as results.
    s32 v[5] = {-1, -1, -1, -1, -1};
    ASSERT_EQ(SYSINFO_Exec(&v[0], &v[1], &v[2], &v[3], &v[4]), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT^SYSINFO");
    EXPECT_EQ(std::vector<s32>(v, v + 5), (std::vector<s32>{2, 3, 0, 5, 1}));

    // Some firmware puts a blank after the colon; the values read alike.
    answer("^SYSINFO", modemsim::Form::Execute, {"^SYSINFO: 1,2,1,4,255"});
    ASSERT_EQ(SYSINFO_Exec(&v[0], &v[1], &v[2], &v[3], &v[4]), PEM_ERROR_SUCCESS);
    EXPECT_EQ(std::vector<s32>(v, v + 5), (std::vector<s32>{1, 2, 1, 4, 255}));

    s32 mode = -1;
    ASSERT_EQ(PREFMODE_Read(&mode), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mode, 8);
    ASSERT_EQ(PREFMODE_Set(4), PEM_ERROR_SUCCESS);
    ASSERT_EQ(PREFMODE_Read(&mode), PEM_ERROR_SUCCESS);
    // Reading back shows that the set command changed the modem's state and did not merely return
    // success.
    EXPECT_EQ(mode, 4);
    // The result differs from PEM_ERROR_INVALID_PARAMETER, which the flash and PIN calls give for
    // arguments they refuse.
    EXPECT_EQ(PREFMODE_Set(3), PEM_ERROR_FALSE);
}

TEST_F(Cdma, OneNumberQueriesAndHardwareVersion)
{
    struct Row {
        int (*call)(s32*);
        const char* line;
        s32 value;
    };
    const Row rows[] = {
        {HDRCSQ_Exec, "AT^HDRCSQ", 40},
        {DSDORMANT_Exec, "AT^DSDORMANT", 0},
        {MEID_Exec, "AT^MEID", 270113177},
        {VOLT_Exec, "AT^VOLT", 3800},
    };
    for (const Row& row : rows) {
        s32 value = -1;
        ASSERT_EQ(row.call(&value), PEM_ERROR_SUCCESS) << row.line;
        EXPECT_EQ(lastCommand(), row.line);
        EXPECT_EQ(value, row.value) << row.line;
    }
    char text[KV_HWVER_TEXT_SIZE];
    // Filled with a visible character so that a missing terminator makes the comparison below
    // fail.
    std::memset(text, 'x', sizeof(text));
    ASSERT_EQ(HWVER_Exec(text), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT^HWVER");
    EXPECT_STREQ(text, "PC150A");

    // An answer longer than the buffer arrives cut and terminated.
    answer("^HWVER", modemsim::Form::Execute, {std::string(300, 'H')});
    ASSERT_EQ(HWVER_Exec(text), PEM_ERROR_SUCCESS);
    // One place is kept for the terminator, and the shortened text still counts as success. The
    // 300 characters have to stay more than the buffer holds for this to test anything.
    EXPECT_EQ(std::string(text), std::string(KV_HWVER_TEXT_SIZE - 1, 'H'));
}

TEST_F(Cdma, FlashAndReset)
{
    ASSERT_EQ(FLASH_Set("1234"), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT^FLASH=1234;");
    // A semicolon separates commands on an AT line, so this text would append a second command,
    // +CFUN=0, to the flash.
    EXPECT_EQ(FLASH_Set("1;+CFUN=0"), PEM_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(FLASH_Set(""), PEM_ERROR_INVALID_PARAMETER);

    // The no-wait commands return once written; the modem sees them (and,
    // restarting, answers nothing).
    ASSERT_EQ(FLASH_Exec(), PEM_ERROR_SUCCESS);
    ASSERT_EQ(RESET_Exec(), PEM_ERROR_SUCCESS);
    // The two calls above return before the modem has read their commands, so without this wait
    // the list could still be short. The exact list also shows that neither refused flash text was
    // sent.
    ASSERT_TRUE(sim->waitForCommands(3));
    EXPECT_EQ(commands(), (std::vector<std::string>{"AT^FLASH=1234;", "AT^FLASH", "AT^RESET"}));
}

TEST_F(Cdma, PinStateAndCounters)
{
    struct Row {
        const char* what;
        void (*setup)(SimSecurity&);
        s32 state, pinLeft, pukLeft;
    };
    const Row rows[] = {
        {"ready", [](SimSecurity&) {}, 0, 3, 10},
        {"PIN asked", [](SimSecurity& s) { s.pinLock = true; s.pinRetries = 2; }, 1, 2, 10},
        {"PUK asked", [](SimSecurity& s) { s.pinRetries = 0; s.pukRetries = 9; }, 2, 0, 9},
    };
    for (const Row& row : rows) {
        modem([&](ModemState& s) {
            // A fresh SimSecurity for each row keeps one row's retries out of the next; its
            // defaults give the 3 and 10 of the "ready" row.
            s.security.sim = SimSecurity{};
            row.setup(s.security.sim);
        });
        s32 state = -1, first = -1, second = -1;
        ASSERT_EQ(CPIN_Read_CDMA(&state, &first, &second), PEM_ERROR_SUCCESS) << row.what;
        EXPECT_EQ(lastCommand(), "AT^CPIN?");
        EXPECT_EQ(state, row.state) << row.what;
        EXPECT_EQ(first, row.pinLeft) << row.what;
        EXPECT_EQ(second, row.pukLeft) << row.what;
    }
}

TEST_F(Cdma, PinStateErrors)
{
    struct Row {
        SimSecurity::Card card;
        int errorMode;
        int result;
    };
    // The same absent card gives three results depending on the error mode: only the worded form
    // of mode 2 is mapped to a specific PIN error, while the numeric form gives the
    // unknown-setting error and a bare ERROR gives PEM_ERROR_FALSE.
    const Row rows[] = {
        {SimSecurity::Card::Failure, 2, PEM_ERROR_SETTING_CPIN_SIM_FAILURE},
        {SimSecurity::Card::Absent, 2, PEM_ERROR_SETTING_CPIN_SIM_NOT_INSERTED},
        {SimSecurity::Card::Busy, 2, PEM_ERROR_SETTING_CPIN_SIM_BUSY},
        {SimSecurity::Card::Absent, 1, PEM_ERROR_SETTING_UNKNOWN}, // "+CME ERROR: 10"
        {SimSecurity::Card::Absent, 0, PEM_ERROR_FALSE},           // plain "ERROR"
    };
    for (const Row& row : rows) {
        modem([&](ModemState& s) {
            s.security.sim.card = row.card;
            s.security.settings.errorMode = row.errorMode;
        });
        s32 state = -1, first = -1, second = -1;
        EXPECT_EQ(CPIN_Read_CDMA(&state, &first, &second), row.result);
        // A failed read leaves the caller's three outputs as they were.
        EXPECT_EQ(state, -1);
        EXPECT_EQ(first, -1);
        EXPECT_EQ(second, -1);
    }
}

TEST_F(Cdma, PinEntry)
{
    modem([](ModemState& s) { s.security.sim.pinLock = true; });
    EXPECT_EQ(CPIN_Set_CDMA(codes("0000")), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(lastCommand(), "AT^CPIN=\"0000\"");
    EXPECT_EQ(CPIN_Set_CDMA(codes("1234")), PEM_ERROR_SUCCESS);

    // The last wrong PIN blocks the card: "SIM PUK required".
    modem([](ModemState& s) {
        // The correct PIN above has unlocked the card, so this is undone first. With one try left,
        // the wrong code uses it up and the same call already reports that the PUK is needed.
        s.security.sim.pinVerified = false;
        s.security.sim.pinRetries = 1;
    });
    EXPECT_EQ(CPIN_Set_CDMA(codes("9999")), PEM_ERROR_SETTING_CPIN_PUKPASS_REQUIRED);
    ASSERT_EQ(CPIN_Set_CDMA(codes("12345678", "4321")), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT^CPIN=\"12345678\",\"4321\"");
    std::string pin;
    // The modem's own state is read, because a success result alone would not show that 4321 was
    // stored.
    modem([&](ModemState& s) { pin = s.security.sim.pin; });
    EXPECT_EQ(pin, "4321");
}

TEST_F(Cdma, PinCodesAreCheckedBeforeSending)
{
    // The cases surround the accepted forms: three and nine digits around the PIN length, seven
    // digits for a PUK that needs eight, and a new PIN that is too short. A quote or carriage
    // return would end the quoted argument or the command line early.
    const AT_PIN_PARA_T refused[] = {
        codes(""), codes("123"), codes("12a4"), codes("12\"4"), codes("123456789"),
        codes("1234567", "1234"), codes("12345678", "12"), codes("12345678", "12\r4"),
    };
    for (const AT_PIN_PARA_T& c : refused) EXPECT_EQ(CPIN_Set_CDMA(c), PEM_ERROR_INVALID_PARAMETER) << c.pin;
    AT_PIN_PARA_T unterminated;
    // No terminator anywhere in the struct, so the length check has to stop at the array's size
    // and not search for the end of the text.
    std::memset(&unterminated, '1', sizeof(unterminated));
    EXPECT_EQ(CPIN_Set_CDMA(unterminated), PEM_ERROR_INVALID_PARAMETER);
    // An empty command list proves that the refusals come from the check itself and not from the
    // modem's answer.
    EXPECT_TRUE(commands().empty());
}

} // namespace
