#include "at/exec/SimAnswers.h"

#include "at/AtQuoteSearch.h"
#include "at/AtRecords.h"
#include "at/exec/Standard_Setting_AtWrapper.h"
#include "pem/PemErrors.h"

namespace pem::at::exec {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool containsEither(std::string_view text, std::string_view lower, std::string_view upper)
{
    return contains(text, lower) || contains(text, upper);
}

} // namespace

s32 pinStateOfAnswer(std::string_view data)
{
    if (findOutsideQuotes(data, "SIM PIN") != npos) return AT_PIN_STATE_PIN;
    if (findOutsideQuotes(data, "SIM PUK") != npos) return AT_PIN_STATE_PUK;
    if (findOutsideQuotes(data, "PH-NET PIN") != npos) return AT_PIN_STATE_PH_NET;
    return AT_PIN_STATE_READY;
}

int pinQueryError(std::string_view text)
{
    if (containsEither(text, "sim failure", "SIM failure")) return PEM_ERROR_SETTING_CPIN_SIM_FAILURE;
    if (containsEither(text, "sim not inserted", "SIM not inserted")) return PEM_ERROR_SETTING_CPIN_SIM_NOT_INSERTED;
    if (containsEither(text, "sim busy", "SIM busy")) return PEM_ERROR_SETTING_CPIN_SIM_BUSY;
    return PEM_ERROR_SETTING_UNKNOWN;
}

int codeEntryError(u8 kind, std::string_view text)
{
    if (kind != AT_KIND_CME_ERROR) return PEM_ERROR_FALSE;
    if (contains(text, "incorrect password")) return PEM_ERROR_SETTING_CPIN_INCORRECT_PASS;
    if (contains(text, "SIM PUK required")) return PEM_ERROR_SETTING_CPIN_PUKPASS_REQUIRED;
    return PEM_ERROR_FALSE;
}

int lockChangeError(u8 kind, std::string_view text)
{
    if (kind == AT_KIND_ERROR) return PEM_ERROR_SETTING_CPIN_INCORRECT_PASS;
    if (kind != AT_KIND_CME_ERROR) return PEM_ERROR_FALSE;
    const int code = codeEntryError(kind, text);
    return code == PEM_ERROR_FALSE ? PEM_ERROR_SETTING_UNKNOWN : code;
}

} // namespace pem::at::exec
