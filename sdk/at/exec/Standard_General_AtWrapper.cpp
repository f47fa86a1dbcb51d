/*
 * Sends the bare AT, echo, identity, SIM access and +ZRSDL commands and hands their answers to the
 * caller. The identity queries share readIdentity, which runs the exchange, lets one function take
 * the wanted part out of the answer and another refuse it, and only then writes the caller's
 * buffer. CRSM_Set checks its arguments before it builds the command and reads the answer only
 * after the exchange succeeded. No state is kept here between calls.
 */
#include "Public/TextCopy.h"
#include "at/exec/Standard_General_AtWrapper.h"

#include "at/exec/AtAnswerReaders.h"
#include "at/exec/AtExecutor.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;

namespace {

// Rows of the command table.
constexpr u16 kBareAt = 7;
constexpr u16 kEcho = 8;
constexpr u16 kAti = 11;
constexpr u16 kGsn = 12;
constexpr u16 kGmi = 13;
constexpr u16 kGmr = 14;
constexpr u16 kGmm = 15;
constexpr u16 kCgmi = 16;
constexpr u16 kCgmr = 17;
constexpr u16 kCgmm = 18;
constexpr u16 kCimi = 19;
constexpr u16 kCgsn = 20;
constexpr u16 kCrsm = 44;
constexpr u16 kZrsdl = 4117;

// The size is defined twice, as a macro for C callers and as a C++ constant; a change to one alone
// stops the build here.
static_assert(kIdentityTextSize == AT_IDENTITY_TEXT_SIZE);

std::string_view wholeAnswer(std::string_view data) { return data; }
bool anyText(std::string_view) { return true; }

// An execute-form query whose answer is the text: the whole answer, or the
// part `pick` takes from it (the IMEI alone, whatever else the modem adds).
// A text that is not what was asked for fails as an unanswered query does.
int readIdentity(u16 id, char* text, std::string_view (*pick)(std::string_view) = wholeAnswer,
                 bool (*valid)(std::string_view) = anyText)
{
    if (text == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(id, AT_FORM_EXEC);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    const std::string_view picked = pick(exchange.data());
    // The check runs before the copy, so a refused text leaves the caller's buffer untouched.
    if (!valid(picked)) return PEM_ERROR_FALSE;
    pem::copyCut(picked, text, AT_IDENTITY_TEXT_SIZE);
    return PEM_ERROR_SUCCESS;
}

} // namespace

int Echo(void)
{
    return runCommand(kBareAt, AT_FORM_EXEC);
}

int ATE_Exec(s32 echo)
{
    return runCommandWith(kEcho, AT_FORM_EXEC, "%d", echo);
}

int ATI_Exec(char* text) { return readIdentity(kAti, text); }
int GSN_Exec(char* text) { return readIdentity(kGsn, text, imeiOfAnswer, isImei); }
int GMI_Exec(char* text) { return readIdentity(kGmi, text); }
int GMR_Exec(char* text) { return readIdentity(kGmr, text); }
int GMM_Exec(char* text) { return readIdentity(kGmm, text); }
int CGMI_Exec(char* text) { return readIdentity(kCgmi, text); }
int CGMR_Exec(char* text) { return readIdentity(kCgmr, text); }
int CGMM_Exec(char* text) { return readIdentity(kCgmm, text); }
int CIMI_Exec(char* text) { return readIdentity(kCimi, text, imsiOfAnswer, isImsi); }
int CGSN_Exec(char* text) { return readIdentity(kCgsn, text, imeiOfAnswer, isImei); }

int CRSM_Set(_AT_CRSM_PARA_T request, u32 responseSize)
{
    if (request.pResult == nullptr || responseSize == 0) return PEM_ERROR_INVALID_PARAMETER;
    // The data goes into the line without quotes, so a comma or line end in it would change the
    // command. The - 1 keeps a place for the terminator.
    if (checkHex(request.data, AT_CRSM_DATA_SIZE - 1) != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
    AtExchange exchange(kCrsm, AT_FORM_SET);
    if (exchange.params("%d,%d,%d,%d,%d,%s", request.command, request.fileId, request.p1, request.p2, request.p3,
                        request.data) != PEM_ERROR_SUCCESS) {
        return PEM_ERROR_INVALID_PARAMETER;
    }
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    readCrsmAnswer(exchange.data(), *request.pResult, responseSize);
    return PEM_ERROR_SUCCESS;
}

int ZRSDL_Exec(void)
{
    return runCommand(kZrsdl, AT_FORM_EXEC);
}
