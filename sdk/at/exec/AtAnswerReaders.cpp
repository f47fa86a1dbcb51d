/*
 * Turns the text of modem answers into record fields, identity views and yes-or-no checks, and
 * builds one text for the other direction, the parameters of AT+COPS=. Readers of several fields
 * take them in line order through a chain of &&, which stops at the first field that fails. Later
 * fields then keep the caller's values, so a caller that needs defaults sets them first. Nothing
 * is kept between calls.
 */
#include "at/exec/AtAnswerReaders.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "at/exec/AtExecutor.h"
#include "pem/PemErrors.h"

namespace pem::at::exec {

void readCrsmAnswer(std::string_view data, _AT_CRSM_RES_T& result, u32 responseSize)
{
    NormalisedFields fields(data);
    fields.readInt(result.sw1) && fields.readInt(result.sw2) && fields.readText(result.response, responseSize);
}

namespace {

// The answer without a "<prefix>" the modem kept on its line (a name without
// the blank after its colon stays in the text).
std::string_view withoutPrefix(std::string_view data, std::string_view prefix)
{
    // The prefix is searched for anywhere, so whatever stands before it is dropped as well.
    const std::size_t at = data.find(prefix);
    return at == std::string_view::npos ? data : data.substr(at + prefix.size());
}

std::string_view trimmed(std::string_view t)
{
    const std::size_t b = t.find_first_not_of(" \t\r\n");
    // An all-blank text has no first character to keep; returning early keeps npos out of the
    // substr arithmetic.
    return b == std::string_view::npos ? std::string_view{} : t.substr(b, t.find_last_not_of(" \t\r\n") - b + 1);
}

} // namespace

// The result is a view into data and lives no longer than the caller's buffer. The answer +CGSN:
// "123",4 gives 123; if the closing quote is absent, the rest of the text is taken.
std::string_view imeiOfAnswer(std::string_view data)
{
    data = trimmed(withoutPrefix(withoutPrefix(data, "+CGSN:"), "+GSN:"));
    if (!data.empty() && data.front() == '"') {
        data.remove_prefix(1);
        return trimmed(data.substr(0, data.find('"')));
    }
    return trimmed(data.substr(0, data.find(',')));
}

std::string_view imsiOfAnswer(std::string_view data)
{
    data = trimmed(withoutPrefix(data, "+CIMI:"));
    if (!data.empty() && data.front() == '"') {
        data.remove_prefix(1);
        return trimmed(data.substr(0, data.find('"')));
    }
    return data;
}

namespace {

bool digitsWithin(std::string_view text, std::size_t shortest, std::size_t longest)
{
    return text.size() >= shortest && text.size() <= longest &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

bool isImei(std::string_view text) { return digitsWithin(text, 14, 17); }
bool isImsi(std::string_view text) { return digitsWithin(text, 6, 15); }

bool isIccidNibbles(std::string_view text)
{
    return text.size() == 20 && text.find_first_not_of("0123456789Ff") == std::string_view::npos &&
           text.substr(0, 2) == "98";
}

bool simCommandDone(s32 sw1, s32 sw2)
{
    // The arguments are the answer's decimal fields: "144,0" is 0x90 0x00. For 0x92 the mask
    // accepts sw2 from 0x00 to 0x0F, so 146,64 (0x92 0x40) is refused.
    return (sw1 == 0x90 && sw2 == 0) || sw1 == 0x91 || (sw1 == 0x92 && (sw2 & 0xF0) == 0);
}

void readCregAnswer(std::string_view data, _KV_RES_CREG_T& creg)
{
    // Every field is a number or hexadecimal digits: blanks some modems put
    // inside an area code or cell id ("1A 2B") go.
    std::string compact(withoutPrefix(data, "+CREG:"));
    std::erase(compact, ' ');
    NormalisedFields fields(compact);
    fields.readInt(creg.n) && fields.readInt(creg.stat) && fields.readText(creg.lac) && fields.readText(creg.ci);
}

void readCgregAnswer(std::string_view data, s32 values[2])
{
    readTwoNumbers(withoutPrefix(data, "+CGREG:"), values);
}

void readTwoNumbers(std::string_view data, s32 values[2])
{
    NormalisedFields fields(data);
    fields.readInt(values[0]) && fields.readInt(values[1]);
}

void readCsqAnswer(std::string_view data, s32& rssi)
{
    RawFields(data).readInt(rssi);
}

void readCopsAnswer(std::string_view data, _KV_COPS_PARA_T& cops)
{
    NormalisedFields fields(data);
    // An answer of "0" sets mode alone; format, oper and accessTechnology keep what the record
    // held.
    fields.readInt(cops.mode) && fields.readInt(cops.format) && fields.readText(cops.oper) &&
        fields.readInt(cops.accessTechnology);
}

void readCgattAnswer(std::string_view data, u8& attached)
{
    s32 state = 0;
    // attached changes only when a number was read; states other than 1 store 0.
    if (RawFields(data).readInt(state)) attached = state == 1 ? 1 : 0;
}

void readConStatusAnswer(std::string_view data, u8& connected)
{
    s32 status = 0;
    const std::string_view rest = afterPrefix(data, "+CON_STATUS:");
    if (!rest.empty() && RawFields(rest).readInt(status)) connected = status == 2 ? 1 : 0;
}

void readIpv4Info(std::string_view data, char* primaryDns, char* secondaryDns)
{
    NormalisedFields fields(afterPrefix(data, "+IPV4_info:"));
    // The second address is not tried when the first fails, so secondaryDns then keeps its
    // contents.
    fields.readText(primaryDns, AT_IP_TEXT_SIZE) && fields.readText(secondaryDns, AT_IP_TEXT_SIZE);
}

void readIpv6Info(std::string_view data, char* primaryDns, char* secondaryDns, char* gateway)
{
    NormalisedFields fields(afterPrefix(data, "+IPV6_info:"));
    fields.readText(primaryDns, AT_IP_TEXT_SIZE) && fields.readText(secondaryDns, AT_IP_TEXT_SIZE) &&
        fields.readText(gateway, AT_IP_TEXT_SIZE);
}

int copsSetParams(const _KV_COPS_PARA_T& cops, bool isIcera, std::string& params)
{
    constexpr std::size_t kOperMax = sizeof(cops.oper) - 1;
    char line[160];
    // Mode 3 sends no operator, so oper goes unchecked: mode 3 with format 2 gives "3,2".
    if (isIcera && cops.mode == 3) {
        std::snprintf(line, sizeof(line), "%d,%d", cops.mode, cops.format);
    } else if (isIcera) {
        const int check = cops.format == 2 ? checkDigits(cops.oper, kOperMax) : checkText(cops.oper, kOperMax);
        if (check != PEM_ERROR_SUCCESS) return PEM_ERROR_INVALID_PARAMETER;
        std::snprintf(line, sizeof(line), "%d,%d,\"%s\",%d", cops.mode, cops.format, cops.oper,
                      cops.accessTechnology);
    } else {
        // Unquoted: only a numeric code (or nothing) keeps the line well formed.
        if (strnlen(cops.oper, sizeof(cops.oper)) > kOperMax ||
            (cops.oper[0] != 0 && checkDigits(cops.oper, kOperMax) != PEM_ERROR_SUCCESS)) {
            // The strnlen test comes first so that a field without a terminator is turned away
            // before %s could read past it.
            return PEM_ERROR_INVALID_PARAMETER;
        }
        // An empty oper leaves its place blank: mode, format and technology of 0 give "0,0,,0".
        std::snprintf(line, sizeof(line), "%d,%d,%s,%d", cops.mode, cops.format, cops.oper, cops.accessTechnology);
    }
    // params is assigned only here, so a refused record leaves the caller's string as it was.
    params = line;
    return PEM_ERROR_SUCCESS;
}

} // namespace pem::at::exec
