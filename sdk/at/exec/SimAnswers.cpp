/*
 * Turns the modem's PIN answers and error texts into the states and error codes of the settings
 * interface. pinStateOfAnswer() relies on pinStateText() to cut the bare state out of the answer,
 * while the three error functions search the text for known phrases. lockChangeError() builds on
 * codeEntryError() and changes only what that one leaves open.
 */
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
    // Just these two spellings match; any other mix of capitals does not.
    return contains(text, lower) || contains(text, upper);
}

} // namespace

std::string_view pinStateText(std::string_view data)
{
    // An answer line kept whole ("+CPIN:READY", no blank after the colon).
    if (const std::size_t prefix = data.find("+CPIN:"); prefix != npos) data.remove_prefix(prefix + 6);
    // The prefix has to go first: with a line end before "+CPIN:", this cut would otherwise leave
    // nothing.
    data = data.substr(0, data.find_first_of("\r\n"));
    const auto trim = [](std::string_view t) {
        const std::size_t b = t.find_first_not_of(" \t");
        return b == npos ? std::string_view{} : t.substr(b, t.find_last_not_of(" \t") - b + 1);
    };
    data = trim(data);
    // The first field, in quotes or not.
    if (!data.empty() && data.front() == '"') {
        const std::size_t close = data.find('"', 1);
        // In "SIM PIN" with its quotes, close is 8 and the view takes the 7 characters from index
        // 1. Without a closing quote it takes the rest.
        return trim(data.substr(1, close == npos ? npos : close - 1));
    }
    return trim(data.substr(0, data.find(',')));
}

s32 pinStateOfAnswer(std::string_view data)
{
    const std::string_view state = pinStateText(data);
    // Whole texts are compared because a search for "SIM PIN" would also match "SIM PIN2".
    if (state == "SIM PIN") return AT_PIN_STATE_PIN;
    if (state == "SIM PUK") return AT_PIN_STATE_PUK;
    if (state == "PH-NET PIN") return AT_PIN_STATE_PH_NET;
    // READY, and the second codes (SIM PIN2, SIM PUK2): they guard a few
    // services only and leave the SIM usable.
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
    // Without this test a result of another kind would come back from codeEntryError() as
    // PEM_ERROR_FALSE and be turned into the unknown error below.
    if (kind != AT_KIND_CME_ERROR) return PEM_ERROR_FALSE;
    const int code = codeEntryError(kind, text);
    return code == PEM_ERROR_FALSE ? PEM_ERROR_SETTING_UNKNOWN : code;
}

} // namespace pem::at::exec
