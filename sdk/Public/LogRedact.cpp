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

// The line with the secret parameters of its form masked.
std::string maskLine(std::string_view line) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::string(line);
    for (const SecretForm& f : kForms) {
        if (!startsWithNoCase(line.substr(start), f.prefix)) continue;
        const size_t paramsAt = start + f.prefix.size();
        const std::string_view params = line.substr(paramsAt);
        const size_t from = f.clearParams == 0 ? 0 : afterComma(params, f.clearParams);
        if (from == std::string_view::npos) return std::string(line);
        size_t to = params.size();
        if (f.secretParams > 0) {
            const size_t next = afterComma(params.substr(from), f.secretParams);
            if (next != std::string_view::npos) to = from + next - 1; // keep the comma
        }
        std::string out(line.substr(0, paramsAt + from));
        out += kMask;
        out += params.substr(to);
        return out;
    }
    return std::string(line);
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
