// Call executors of the WCDMA/LTE and CDMA command sets.
#include "at/exec/KivWcdma_Call_AtWrapper.h"

#include <cstring>

#include "at/exec/AtExecutor.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

// Rows of the command table.
constexpr u16 kDial = 67;
constexpr u16 kCdv = 68;
constexpr u16 kAnswer = 69;
constexpr u16 kChup = 70;
constexpr u16 kHangup = 71;
constexpr u16 kChv = 72;
constexpr u16 kClip = 81;
constexpr u16 kVts = 82;
constexpr u16 kCmut = 83;
constexpr u16 kClvl = 84;
constexpr u16 kCmvl = 85;
constexpr u16 kZecc = 86;
constexpr u16 kZdet = 88;
constexpr u16 kIcscall = 89;
constexpr u16 kIgsc = 90;
constexpr u16 kClcc = 92;
constexpr u16 kCcfc = 93;
constexpr u16 kCcwa = 94;
constexpr u16 kChld = 95;
constexpr u16 kOrig = 8198;
constexpr u16 kDtmf = 8199;
constexpr u16 kCvoice = 8200;
constexpr u16 kDdsetex = 8201;

// These time-outs are in seconds and replace the command's own one when they are passed to run().
constexpr u32 kDialTimeout = 50;
constexpr u32 kToneTimeout = 20;
constexpr u32 kForwardingTimeout = 25;

bool isTone(char c)
{
    // Only capital A to D pass; a lower-case letter is refused.
    return (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D');
}

// A command that only has to be answered, whatever the final result.
int runAnswered(u16 id)
{
    AtExchange exchange(id, AT_FORM_EXEC);
    // The result is dropped on purpose, since run() gives PEM_ERROR_FALSE for any final result
    // other than "OK"; answered() asks only whether the transaction went through.
    exchange.run();
    return exchange.answered() ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

int readOne(u16 id, s32* value)
{
    if (value == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(id, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // *value changes only if the first field reads as a number. The success returned below stands
    // for the "OK" of the modem, not for a value having been read.
    NormalisedFields(exchange.data()).readInt(*value);
    return PEM_ERROR_SUCCESS;
}

int dial(u16 id, const char* number, const char* format)
{
    // The check comes before the exchange is built, so a bad number costs no heap records and
    // sends nothing. It also rules out a semicolon in the number: only the caller's format can add
    // one.
    if (!isDialString(number)) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(id, AT_FORM_EXEC);
    // The format must take exactly one string, because number is the only argument; the compiler
    // cannot check it here as it is not a literal.
    if (exchange.params(format, number) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    return exchange.run(kDialTimeout);
}

} // namespace

// The semicolon after the number asks for a voice call: "112" goes out as "112;".
int ATD_Exec(const char* number) { return dial(kDial, number, "%s;"); }
int ATA_Exec(void) { return runAnswered(kAnswer); }
int CHUP_Exec(void) { return runCommand(kChup, AT_FORM_EXEC); }
// Two-digit actions fit the same format: 21 holds all calls but call 1.
int CHLD_Set(s32 action) { return runCommandWith(kChld, AT_FORM_SET, "%d", action); }
int CLIP_Set(u8 mode) { return runCommandWith(kClip, AT_FORM_SET, "%d", mode); }
int CLIP_Read(void) { return PEM_ERROR_SUCCESS; }
// The s8 value is promoted to int in the variable argument list, so %d is the right format for it
// and a negative value keeps its sign.
int IGSC_Set(s8 value) { return runCommandWith(kIgsc, AT_FORM_SET, "%d", value); }
int ICSCALL_Set(s8 first, s8 second) { return runCommandWith(kIcscall, AT_FORM_SET, "%d,%d", first, second); }

int VTS_Set(char tone)
{
    if (!isTone(tone)) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kVts, AT_FORM_SET);
    if (exchange.params("%c", tone) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    return exchange.run(kToneTimeout);
}

int CMUT_Set(s32 mute)
{
    AtExchange exchange(kCmut, AT_FORM_SET);
    // The result needs no test here: after a refused text run() sends nothing and returns
    // PEM_ERROR_FALSE.
    exchange.params("%d", mute);
    return exchange.run(kToneTimeout);
}

int CMUT_Read(s32* mute) { return readOne(kCmut, mute); }
int CLVL_Set(s32 level) { return runCommandWith(kClvl, AT_FORM_SET, "%d", level); }
int CLVL_Read(s32* level) { return readOne(kClvl, level); }
int CMVL_Set(s32 level) { return runCommandWith(kCmvl, AT_FORM_SET, "%d", level); }
int CMVL_Read(s32* level) { return readOne(kCmvl, level); }
int ZDET_Read(s32* state) { return readOne(kZdet, state); }
int CCWA_Read(s32* value) { return readOne(kCcwa, value); }

int CCWA_Set(s32 presentation, s32 mode, s32 serviceClass, _KV_RES_CCWA_T* result)
{
    if (result == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCcwa, AT_FORM_SET);
    exchange.params("%d,%d,%d", presentation, mode, serviceClass);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // Reached only after "OK", so a failed command leaves *result alone. An "OK" without lines
    // sets the count to 0 and is still a success.
    readCallWaiting(exchange.data(), *result);
    return PEM_ERROR_SUCCESS;
}

int CCWA_SetMode(s32 presentation, s32 mode) { return runCommandWith(kCcwa, AT_FORM_SET, "%d,%d", presentation, mode); }

int CCFC_Set(_KV_CCFC_PARA_T request)
{
    const std::size_t length = strnlen(request.setNumber, sizeof request.setNumber);
    // A length equal to the field's size means that no terminator was found, and this must be
    // tested before the number is used as a string. An empty number is allowed, as not every
    // request has one, and is sent as a pair of quotes.
    if (length == sizeof request.setNumber || (length > 0 && !isDialString(request.setNumber)))
        return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCcfc, AT_FORM_SET);
    // Reason 0, mode 3, number +123, type 145 and class 1 print as 0,3,"+123",145,1. The dial
    // string check lets no quote through, so the number cannot close its own quotes.
    if (exchange.params("%d,%d,\"%s\",%d,%d", request.setReas, request.setMode, request.setNumber, request.setType,
                        request.setClass1) != PEM_ERROR_SUCCESS) {
        return PEM_ERROR_INVALID_PARAMETER;
    }
    if (exchange.run(kForwardingTimeout) != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // The request itself is a copy, but this pointer leads to the caller's record, which must
    // exist until the call returns. Without it the answer is dropped and the "OK" alone decides.
    if (request.pResCcfcRead != nullptr) readForwarding(exchange.data(), *request.pResCcfcRead);
    return PEM_ERROR_SUCCESS;
}

int ZECC_Read(_KV_RES_ZECC_T* list)
{
    if (list == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kZecc, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    readEmergencyNumbers(exchange.data(), *list);
    return PEM_ERROR_SUCCESS;
}

int CLCC_Exec(_KV_RES_CALLSTAT_T* list)
{
    if (list == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kClcc, AT_FORM_EXEC);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    // The modem's "OK" is not enough here: readCallList() must find at least one line, or *list
    // stays untouched and the call fails.
    return readCallList(exchange.data(), *list) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

int ATH_Exec(void) { return runAnswered(kHangup); }
// Sends "0;" as the parameter and needs an "OK", whereas ATH_Exec() accepts any final result.
int ATH_Set(void) { return runCommandWith(kHangup, AT_FORM_SET, "%d;", 0); }
int CHV_Exec(void) { return runCommand(kChv, AT_FORM_EXEC); }
// Same check and time-out as ATD_Exec(), but the number goes out without a semicolon.
int CDV_Exec(const char* number) { return dial(kCdv, number, "%s"); }
int DDSETEX_Set(s32 value) { return runCommandWith(kDdsetex, AT_FORM_SET, "%d", value); }
int CVOICE_Set(s32 value) { return runCommandWith(kCvoice, AT_FORM_SET, "%d", value); }

int CVOICE_Read(s32* first, s32* second, s32* third)
{
    if (first == nullptr || second == nullptr || third == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCvoice, AT_FORM_READ);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields f(exchange.data());
    // The values are read in order, and the first that does not parse ends the chain: if the
    // second fails, *first is set while *second and *third keep what they held.
    f.readInt(*first) && f.readInt(*second) && f.readInt(*third);
    return PEM_ERROR_SUCCESS;
}

int DTMF_Set(s32 call, char tone, s32 onLength, s32 offLength)
{
    if (!isTone(tone)) return PEM_ERROR_INVALID_PARAMETER;
    // The tone is printed as a bare character without quotes, so isTone() must run first: it keeps
    // commas and line ends out of the parameter list.
    return runCommandWith(kDtmf, AT_FORM_SET, "%d,%c,%d,%d", call, tone, onLength, offLength);
}

int ORIG_Exec(s32* first, s32* second)
{
    if (first == nullptr || second == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kOrig, AT_FORM_EXEC);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    NormalisedFields f(exchange.data());
    // *second is read only if *first was, since the scanner moves through the answer from left to
    // right.
    f.readInt(*first) && f.readInt(*second);
    return PEM_ERROR_SUCCESS;
}
