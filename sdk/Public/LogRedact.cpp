#include "Public/LogRedact.h"

#include <array>
#include <cctype>

namespace pem::log {

namespace {

constexpr std::string_view kMask = "***";

// A command or answer prefix and the number of leading parameters that are
// not secret: the parameters from that one to the line end are masked.
struct SecretForm {
    std::string_view prefix;
    int clearParams;
    int secretParams; // how many parameters are masked; 0: all that follow
};

constexpr std::array kForms{
    SecretForm{"AT+CPIN=", 0, 0},   // PIN, or PUK and new PIN
    SecretForm{"AT^CPIN=", 0, 0},   // the same, CDMA form
    SecretForm{"AT+CPIN2=", 0, 0},
    SecretForm{"AT+CPWD=", 1, 2},   // facility, old password, new password
    SecretForm{"AT+CLCK=", 2, 1},   // facility, mode, password, class
    SecretForm{"AT+ZNCK=", 0, 0},   // the network lock's unlock code
    SecretForm{"AT+ZPSWD=", 0, 0},  // the stored PIN code
    SecretForm{"+ZPSWD:", 0, 0},    // the stored PIN code read back
};

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Offset just after the n-th comma outside quotes (n >= 1), or npos.
size_t afterComma(std::string_view params, int n) {
    bool quoted = false;
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i] == '"') quoted = !quoted;
        if (params[i] == ',' && !quoted && --n == 0) return i + 1;
    }
    return std::string_view::npos;
}

// Position of the first form found in the line at or after `from`, matched
// without its "AT" so a command later on a line ("AT;+CPIN=...") or after
// stray bytes is found too; npos when there is none.
size_t findForm(std::string_view line, size_t from, const SecretForm*& found) {
    size_t best = std::string_view::npos;
    for (const SecretForm& f : kForms) {
        std::string_view key = f.prefix;
        if (startsWithNoCase(key, "AT")) key.remove_prefix(2);
        for (size_t i = from; i + key.size() <= line.size(); ++i) {
            if (i >= best) break;
            if (startsWithNoCase(line.substr(i), key)) {
                best = i;
                found = &f;
                break;
            }
        }
    }
    return best;
}

// The line with the secret parameters of every form on it masked. A form's
// parameters end at the line's end or at ';', where the next command starts.
std::string maskLine(std::string_view line) {
    std::string out;
    size_t pos = 0;
    for (;;) {
        const SecretForm* f = nullptr;
        size_t at = findForm(line, pos, f);
        if (at == std::string_view::npos) break;
        std::string_view key = f->prefix;
        if (startsWithNoCase(key, "AT")) key.remove_prefix(2);
        const size_t paramsAt = at + key.size();
        std::string_view params = line.substr(paramsAt);
        size_t cmdEnd = params.size();
        bool quoted = false;
        for (size_t i = 0; i < params.size(); ++i) {
            if (params[i] == '"') quoted = !quoted;
            if (params[i] == ';' && !quoted) { cmdEnd = i; break; }
        }
        params = params.substr(0, cmdEnd);
        const size_t from = f->clearParams == 0 ? 0 : afterComma(params, f->clearParams);
        out += line.substr(pos, paramsAt - pos);
        if (from == std::string_view::npos) {
            out += params;
        } else {
            size_t to = params.size();
            if (f->secretParams > 0) {
                const size_t next = afterComma(params.substr(from), f->secretParams);
                if (next != std::string_view::npos) to = from + next - 1; // keep the comma
            }
            out += params.substr(0, from);
            out += kMask;
            out += params.substr(to);
        }
        pos = paramsAt + cmdEnd;
    }
    out += line.substr(pos);
    return out;
}

} // namespace

std::string maskModemSecrets(std::string_view chunk) {
    std::string out;
    out.reserve(chunk.size());
    size_t pos = 0;
    while (pos < chunk.size()) {
        size_t end = chunk.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = chunk.size();
        out += maskLine(chunk.substr(pos, end - pos));
        size_t next = chunk.find_first_not_of("\r\n", end);
        if (next == std::string_view::npos) next = chunk.size();
        out += chunk.substr(end, next - end);
        pos = next;
    }
    return out;
}

} // namespace pem::log
