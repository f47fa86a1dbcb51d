// SIM security executors: +CPIN, +CPWD, +CLCK, %ILOCKNUM, +ZVPIN, +ZPSWD.
// Codes are checked before they go into a command line; the port log masks
// them (pem::log::maskModemSecrets), and nothing here logs them.
#include "Public/TextCopy.h"
#include "at/exec/Standard_Setting_AtWrapper.h"

#include "Public/SdkConfig.h"
#include "at/exec/AtExecutor.h"
#include "at/exec/SettingParamChecks.h"
#include "at/exec/SimAnswers.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

// Rows of the command table.
constexpr u16 kCpwd = 40;
constexpr u16 kCpin = 41;
constexpr u16 kClck = 43;
constexpr u16 kIlocknum = 91;
constexpr u16 kZvpin = 4161;
constexpr u16 kZpswd = 4162;

// CLCK_Set branches on this value and clckQuery prints it, so the mode tested and the mode sent
// cannot differ.
constexpr s32 kClckQuery = 2;

// The first byte of newPin alone tells an unblock from a verify, for the check and for the line
// sent. A caller that only verifies must leave it zero, or its PIN is checked as a PUK.
bool hasSecondCode(const AT_PIN_PARA_T& codes) { return codes.newPin[0] != 0; }

// Verify: a PIN. Unblock: a PUK and a new PIN.
bool validPinEntry(const AT_PIN_PARA_T& codes)
{
    // With newPin empty, "1234" passes as a PIN. With newPin "4321" the same pin is refused,
    // because a PUK has 8 digits.
    if (!hasSecondCode(codes)) return isPin(codes.pin, sizeof(codes.pin));
    return isPuk(codes.pin, sizeof(codes.pin)) && isPin(codes.newPin, sizeof(codes.newPin));
}

// The failed exchange's result as a code entry reports it.
int entryFailure(const AtExchange& exchange)
{
    // Kind and data describe a final result, so they are read only when the modem gave one. A
    // failed transaction stays a plain failure and is not taken for a wrong code.
    return exchange.answered() ? codeEntryError(exchange.kind(), exchange.data()) : PEM_ERROR_FALSE;
}

int clckQuery(const char* facility, s32* status)
{
    if (status == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kClck, AT_FORM_SET);
    if (exchange.params("\"%s\",%d", facility, kClckQuery) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    RawFields(exchange.data()).readInt(*status);
    return PEM_ERROR_SUCCESS;
}

int clckChange(const char* facility, s32 mode, const char* password, s32 classFlag)
{
    // The password comes as a bare pointer, so its field size is stated here: 16 digits and the
    // terminator.
    constexpr std::size_t kPasswordField = 17; // a lock code of up to 16 digits
    // The facility picks the rule: an 11-digit code passes for "PN" but is refused for "SC", whose
    // password is a PIN of at most 8 digits.
    const bool valid = facilityTakesPin(facility) ? isPin(password, kPasswordField)
                                                  : isLockCode(password, kPasswordField);
    if (!valid) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kClck, AT_FORM_SET);
    // Only a classFlag of exactly 1 adds the class: "SC",1,"1234",1 against "SC",1,"1234" for any
    // other value.
    const int printed = classFlag == 1 ? exchange.params("\"%s\",%d,\"%s\",%d", facility, mode, password, 1)
                                       : exchange.params("\"%s\",%d,\"%s\"", facility, mode, password);
    if (printed != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    if (exchange.run() == PEM_ERROR_SUCCESS) return PEM_ERROR_SUCCESS;
    // A lock change has its own mapping: other "+CME ERROR: " text gives 29 here, where a code
    // entry gives 1.
    return exchange.answered() ? lockChangeError(exchange.kind(), exchange.data()) : PEM_ERROR_FALSE;
}

} // namespace

int CPIN_Read(s32* state)
{
    if (state == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCpin, AT_FORM_READ);
    if (exchange.run() == PEM_ERROR_SUCCESS) {
        *state = pinStateOfAnswer(exchange.data());
        return PEM_ERROR_SUCCESS;
    }
    // Only a "+CME ERROR: " carries a text that tells the SIM's condition. A plain "ERROR" or no
    // answer falls through to the general failure.
    if (exchange.answered() && exchange.kind() == AT_KIND_CME_ERROR) return pinQueryError(exchange.data());
    return PEM_ERROR_FALSE;
}

int CPIN_Set(AT_PIN_PARA_T codes)
{
    return CPIN_SetFor(codes, SDKCFG_DeviceTypeIsIcera());
}

int CPIN_SetFor(AT_PIN_PARA_T codes, int isIcera)
{
    // This check must come before printing: the codes go out unquoted on most devices, where a
    // stray comma would be read as a further parameter.
    if (!validPinEntry(codes)) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCpin, AT_FORM_SET);
    int printed = PEM_ERROR_SUCCESS;
    // PUK 12345678 with new PIN 4321 goes out as 12345678,4321, or with each code in quotes on
    // Icera.
    if (hasSecondCode(codes)) {
        printed = isIcera ? exchange.params("\"%s\",\"%s\"", codes.pin, codes.newPin)
                          : exchange.params("%s,%s", codes.pin, codes.newPin);
    } else {
        printed = isIcera ? exchange.params("\"%s\"", codes.pin) : exchange.params("%s", codes.pin);
    }
    if (printed != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    if (exchange.run() == PEM_ERROR_SUCCESS) return PEM_ERROR_SUCCESS;
    return entryFailure(exchange);
}

int CPWD_Set(AT_PIN_PARA_T codes)
{
    // Both codes are required here, unlike in CPIN_SetFor: an empty newPin is too short for a PIN
    // and is refused.
    if (!isPin(codes.pin, sizeof(codes.pin)) || !isPin(codes.newPin, sizeof(codes.newPin)))
        return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCpwd, AT_FORM_SET);
    if (exchange.params("\"%s\",\"%s\",\"%s\"", "SC", codes.pin, codes.newPin) != PEM_ERROR_SUCCESS)
        return PEM_ERROR_INVALID_PARAMETER;
    if (exchange.run() == PEM_ERROR_SUCCESS) return PEM_ERROR_SUCCESS;
    return entryFailure(exchange);
}

int CLCK_Set(const char* facility, s32 mode, const char* password, s32 classFlag, s32* status)
{
    // Checked ahead of the branch because both paths print the facility between quotes.
    if (!isFacility(facility)) return PEM_ERROR_INVALID_PARAMETER;
    if (mode == kClckQuery) return clckQuery(facility, status);
    return clckChange(facility, mode, password, classFlag);
}

int ILOCKNUM_Read(s32* attemptsLeft)
{
    if (attemptsLeft == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    // A query in the set form, since it has to carry parameters.
    AtExchange exchange(kIlocknum, AT_FORM_SET);
    if (exchange.params("\"%s\",%d", "PN", 2) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    RawFields(exchange.data()).readInt(*attemptsLeft);
    return PEM_ERROR_SUCCESS;
}

int ZVPIN_Set(s32 enable)
{
    return runCommandWith(kZvpin, AT_FORM_SET, "%d", enable);
}

int ZVPIN_Read(s32* pinVerification, s32* simState)
{
    if (pinVerification == nullptr || simState == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kZvpin, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields fields(exchange.data());
    // The fields are read in order, and the second only if the first parsed, so simState never
    // takes a value after a failed first read.
    fields.readInt(*pinVerification) && fields.readInt(*simState);
    return PEM_ERROR_SUCCESS;
}

int ZPSWD_Set(const char* pin)
{
    // The size bounds how far the text is read; isPin itself limits the digits to 8.
    if (!isPin(pin, AT_STORED_PIN_TEXT_SIZE)) return PEM_ERROR_INVALID_PARAMETER;
    return runCommandWith(kZpswd, AT_FORM_SET, "%s", pin);
}

int ZPSWD_Read(char* text)
{
    if (text == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kZpswd, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // The answer's text is copied whole, without splitting it into fields.
    pem::copyCut(exchange.data(), text, AT_STORED_PIN_TEXT_SIZE);
    return PEM_ERROR_SUCCESS;
}
