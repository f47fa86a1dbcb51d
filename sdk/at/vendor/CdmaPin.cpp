// CDMA card PIN executors. Codes are checked before they go into a command
// line; the port log masks them, and nothing here logs them.
#include "at/vendor/CdmaPin.h"

#include "at/exec/AtExecutor.h"
#include "at/exec/SettingParamChecks.h"
#include "at/exec/SimAnswers.h"
#include "at/vendor/VendorAnswers.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;
using namespace pem::at::vendor;

namespace {

// Row of the command table.
constexpr u16 kCdmaCpin = 42;

// The first byte of newPin picks the command form for both the check and the printing, so the
// codes are judged by the same rule that decides which line is built.
bool hasNewPin(const AT_PIN_PARA_T& codes) { return codes.newPin[0] != 0; }

bool validEntry(const AT_PIN_PARA_T& codes)
{
    if (!hasNewPin(codes)) return isPin(codes.pin, sizeof(codes.pin));
    // With a new PIN present, the pin field carries the PUK, so it must pass isPuk instead of
    // isPin.
    return isPuk(codes.pin, sizeof(codes.pin)) && isPin(codes.newPin, sizeof(codes.newPin));
}

} // namespace

int CPIN_Read_CDMA(s32* pState, s32* pFirstCounter, s32* pSecondCounter)
{
    if (pState == nullptr || pFirstCounter == nullptr || pSecondCounter == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCdmaCpin, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) {
        // A +CME ERROR gets its own code from its text; a failed transaction or another final
        // result falls through to the general failure.
        if (exchange.answered() && exchange.kind() == AT_KIND_CME_ERROR) return pinQueryError(exchange.data());
        return PEM_ERROR_FALSE;
    }
    CdmaPinAnswer answer;
    // Read into a local first, so that a refused answer leaves the three outputs as they were.
    if (!readCdmaPinAnswer(exchange.data(), answer)) return PEM_ERROR_FALSE;
    *pState = answer.state;
    *pFirstCounter = answer.firstCounter;
    *pSecondCounter = answer.secondCounter;
    return PEM_ERROR_SUCCESS;
}

int CPIN_Set_CDMA(AT_PIN_PARA_T codes)
{
    if (!validEntry(codes)) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCdmaCpin, AT_FORM_SET);
    const int printed = hasNewPin(codes) ? exchange.params("\"%s\",\"%s\"", codes.pin, codes.newPin)
                                         : exchange.params("\"%s\"", codes.pin);
    // A line that could not be printed is reported as a bad parameter before run() is reached.
    if (printed != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    if (exchange.run() == PEM_ERROR_SUCCESS) return PEM_ERROR_SUCCESS;
    return exchange.answered() ? codeEntryError(exchange.kind(), exchange.data()) : PEM_ERROR_FALSE;
}
