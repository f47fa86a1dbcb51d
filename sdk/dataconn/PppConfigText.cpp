/*
 * Builds the dial-up texts from settings and reads back just enough of pppd's syntax to find
 * earlier secrets entries. pppWord quotes what firstPppWord later unquotes, so the two must keep
 * matching rules. secretsName feeds both the option file and the secrets entry, which keeps the
 * client name the same in both. The functions hold no state and check no values.
 */
#include "dataconn/PppConfigText.h"

namespace pem::dataconn::ppp {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The value of the escape letter after a backslash in pppd's files.
char pppEscape(char c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 's': return ' ';
    case 't': return '\t';
    default: return c;
    }
}

} // namespace

std::string pppWord(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        // Only these two characters need a backslash inside double quotes: a"b becomes "a\"b", and
        // firstPppWord turns it back into a"b.
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string optionFileText(const DialSettings& s)
{
    // The marker has to be the first line, since isOwnOptionFile looks for it only at the start.
    std::string out(kOptionFileMarker);
    out += "\n";
    if (!s.modemPort.empty())
        out += s.modemPort + "\n";
    out += "115200\n"
           "nodetach\n"
           "crtscts\n"
           "modem\n"
           "noipdefault\n"
           "defaultroute\n"
           "noauth\n"
           "lcp-echo-interval 30\n"
           "lcp-echo-failure 4\n";
    // The whole command is quoted as one word because connect takes a single argument.
    out += "connect " + pppWord(std::string(kChatProgram) + " -v -f " + kSystemChatScript) + "\n";
    // With authentication, pppd must present the name its secrets entry has.
    if (!s.user.empty() || s.auth != PppAuth::None)
        out += "user " + pppWord(secretsName(s.user)) + "\n";
    // Offer only what the secrets files hold an entry for.
    if (s.auth == PppAuth::None || s.auth == PppAuth::Chap)
        out += "refuse-pap\n";
    if (s.auth == PppAuth::None || s.auth == PppAuth::Pap)
        out += "refuse-chap\n";
    if (s.peerDns)
        out += "usepeerdns\n";
    return out;
}

bool isOwnOptionFile(std::string_view text)
{
    // The line break must follow directly, so a longer first line that merely begins with the
    // marker does not count.
    return text.substr(0, kOptionFileMarker.size()) == kOptionFileMarker &&
           text.size() > kOptionFileMarker.size() && text[kOptionFileMarker.size()] == '\n';
}

std::string chatScriptText(const DialSettings& s, int timeoutSeconds)
{
    // Single quotes keep the double quotes of the AT command; the APN and the
    // dial string are checked to hold nothing chat would interpret.
    std::string out = "# chat script of the pemdash dial-up connection\n"
                      "ABORT 'NO CARRIER'\n"
                      "ABORT 'NO DIALTONE'\n"
                      "ABORT 'NO ANSWER'\n"
                      "ABORT 'BUSY'\n"
                      "ABORT 'ERROR'\n";
    out += "TIMEOUT " + std::to_string(timeoutSeconds) + "\n";
    // The empty expect string makes chat send AT at once, without waiting for the modem to speak
    // first.
    out += "'' AT\n";
    if (!s.apn.empty())
        out += "OK 'AT+CGDCONT=1,\"IP\",\"" + s.apn + "\"'\n";
    out += "OK 'ATD" + s.dialNumber + "'\n";
    out += "CONNECT ''\n";
    return out;
}

std::string_view secretsName(std::string_view text)
{
    // The result points into the caller's text or at a literal, so it must not outlive the
    // argument.
    return text.empty() ? std::string_view("null") : text;
}

std::string secretsEntry(std::string_view user, std::string_view password)
{
    return pppWord(secretsName(user)) + "\t*\t" + pppWord(secretsName(password)) + "\n";
}

std::string firstPppWord(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    // '#' starts a comment only as the first non-blank character; inside a word it is kept.
    if (i == line.size() || line[i] == '#')
        return {};
    std::string word;
    char quote = 0;
    for (; i < line.size(); ++i) {
        char c = line[i];
        // Tested before the quotes, so escapes work inside and outside them, and an escaped quote
        // neither opens nor closes a section. A backslash at the end of the line is dropped.
        if (c == '\\') {
            if (++i == line.size())
                break;
            word += pppEscape(line[i]);
        } else if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            // Quotes may open in mid-word: ab"c d" gives abc d. An unclosed quote runs to the end
            // of the line.
            quote = c;
        } else if (isBlank(c) || c == '\n') {
            break;
        } else {
            word += c;
        }
    }
    return word;
}

std::string mergeSecrets(std::string_view existing, std::string_view entry)
{
    const std::string client = firstPppWord(entry);
    std::string out;
    while (!existing.empty()) {
        const std::size_t end = existing.find('\n');
        const std::string_view line = existing.substr(0, end);
        existing.remove_prefix(end == std::string_view::npos ? existing.size() : end + 1);
        // Names are compared unquoted, so an old entry for joe gives way to one for "joe". Blank
        // and comment lines yield an empty word and stay, as long as the client name is not empty.
        if (firstPppWord(line) == client)
            continue;
        out.append(line);
        // A last line without a line break gets one here, which keeps the new entry on a line of
        // its own.
        out += '\n';
    }
    out.append(entry);
    return out;
}

std::string resolverText(std::string_view primary, std::string_view secondary)
{
    std::string out = "nameserver " + std::string(primary) + "\n";
    if (!secondary.empty() && secondary != "0.0.0.0")
        out += "nameserver " + std::string(secondary) + "\n";
    return out;
}

} // namespace pem::dataconn::ppp
