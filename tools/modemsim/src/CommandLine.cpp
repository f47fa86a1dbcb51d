/*
 * Cuts a command line into name, form and arguments with one index that moves only forward. A line
 * without "AT" is left as no command, while a malformed one returns early with its valid flag
 * still false, so the caller can ignore the first and refuse the second. Commands parsed before
 * the error stay in the list, so check the flag before using them. A second parser reads a single
 * command name with an optional suffix, upper-casing it so that it compares equal to parsed names.
 */
#include "CommandLine.h"

#include "TextUtil.h"

#include <cctype>

namespace modemsim {

namespace {

bool isExtendedPrefix(char c)
{
    return c == '+' || c == '^' || c == '$' || c == '%' || c == '*' || c == '#';
}

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '!' || c == '-';
}

// Set-form arguments end at a ';' outside double quotes.
size_t argsEnd(std::string_view s, size_t from)
{
    // An unclosed quote hides every later ';', so the arguments then run to the end of the line.
    bool quoted = false;
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] == '"')
            quoted = !quoted;
        else if (s[i] == ';' && !quoted)
            return i;
    }
    return s.size();
}

// Reads the form suffix at s[i] and, for the set form, the arguments.
void readFormAndArgs(std::string_view s, size_t& i, ParsedCommand& cmd)
{
    // "=?" has to be tested before '=', or a test command would be read as a set with the argument
    // "?".
    if (s.substr(i, 2) == "=?") {
        cmd.form = Form::Test;
        i += 2;
    } else if (i < s.size() && s[i] == '=') {
        cmd.form = Form::Set;
        size_t end = argsEnd(s, i + 1);
        cmd.args = std::string(s.substr(i + 1, end - i - 1));
        // Stops on the ';' itself, which the main loop then skips: for "+X=\"a;b\";+Y" the
        // arguments are "\"a;b\"" and "+Y" comes next.
        i = end;
    } else if (i < s.size() && s[i] == '?') {
        cmd.form = Form::Read;
        ++i;
    }
}

} // namespace

ParsedLine parseCommandLine(std::string_view line)
{
    ParsedLine result;
    // A modem looks for "AT" and ignores what comes before it.
    size_t at = std::string_view::npos;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if ((line[i] == 'A' || line[i] == 'a') && (line[i + 1] == 'T' || line[i + 1] == 't')) {
            at = i;
            break;
        }
    }
    if (at == std::string_view::npos)
        return result;
    // Set before any syntax check, so each early return below means malformed rather than ignored.
    result.isCommand = true;

    std::string_view s = line.substr(at + 2);
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && s[i] == ' ')
            ++i;
    };
    skipBlanks();
    // A bare "AT" is a command of its own with an empty name, whereas "AT;" yields no command and
    // ends up invalid.
    if (i == s.size()) {
        result.commands.push_back({"", Form::Execute, ""});
        result.valid = true;
        return result;
    }
    while (i < s.size()) {
        skipBlanks();
        if (i == s.size())
            break;
        ParsedCommand cmd;
        char c = s[i];
        if (c == ';') {
            ++i;
            continue;
        }
        if (isExtendedPrefix(c)) {
            size_t start = i++;
            while (i < s.size() && isNameChar(s[i]))
                ++i;
            if (i - start < 2)
                return result; // a prefix without a name
            cmd.name = text::upper(s.substr(start, i - start));
            readFormAndArgs(s, i, cmd);
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '&') {
            size_t start = i;
            if (c == '&') {
                ++i;
                if (i == s.size() || !std::isalpha(static_cast<unsigned char>(s[i])))
                    return result;
            }
            ++i;
            cmd.name = text::upper(s.substr(start, i - start));
            // Only the plain letter matches; "&D2" has the name "&D" and takes the digit path
            // below.
            if (cmd.name == "D") {
                // Dial takes the rest of the line, ';' (voice call) included.
                cmd.args = std::string(s.substr(i));
                i = s.size();
            } else if (cmd.name == "S") {
                size_t digits = i;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
                if (digits == i)
                    return result;
                // The register number becomes part of the name: "S0=1" gives the name "S0", form
                // Set and arguments "1".
                cmd.name += std::string(s.substr(digits, i - digits));
                readFormAndArgs(s, i, cmd);
            } else if (i < s.size() && s[i] == '?') {
                cmd.form = Form::Read;
                ++i;
            } else {
                // Basic commands may follow each other without a separator, so only digits are
                // taken: "E0V1" gives E with "0", then V with "1". Without digits the arguments
                // stay empty.
                size_t digits = i;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
                cmd.args = std::string(s.substr(digits, i - digits));
            }
        } else {
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    result.valid = !result.commands.empty();
    return result;
}

CommandKey parseCommandKey(std::string_view command)
{
    std::string s = text::upper(text::trim(command));
    // "AT" alone leaves an empty name, the same one the line parser gives the bare command.
    if (s.rfind("AT", 0) == 0)
        s.erase(0, 2);
    // Without a suffix the form stays unset, which is distinct from Form::Execute.
    CommandKey key;
    // The two-character suffix goes first because "=?" also ends in '?'; the other order would
    // give Read and leave '=' in the name.
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "=?") == 0) {
        key.form = Form::Test;
        s.resize(s.size() - 2);
    } else if (!s.empty() && s.back() == '?') {
        key.form = Form::Read;
        s.pop_back();
    } else if (!s.empty() && s.back() == '=') {
        key.form = Form::Set;
        s.pop_back();
    }
    key.name = s;
    return key;
}

} // namespace modemsim
