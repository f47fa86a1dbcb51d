/*
 * Turns one line of the control language into a verb with an optional port, text and number. The
 * line is split at its first blank into a word and an argument, a device after '@' is cut off the
 * word, and the word then selects how the argument is checked. Nothing is carried out here: the
 * result is either a complete command or nullopt with a reason in the error text, which is left
 * alone on success. Small helpers cover the common argument shapes, and the rest are checked in
 * their own branches.
 */
#include "Control.h"

#include "TextUtil.h"

#include <charconv>

namespace modemsim {

namespace {

// Accepts a whole non-negative decimal number and nothing else: empty text, "12x", "+5", "-3" and
// values too large for long all give nullopt.
std::optional<long> parseNumber(std::string_view s)
{
    long n = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || ptr != s.data() + s.size() || n < 0)
        return std::nullopt;
    return n;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two digits make one octet, hence the even length. Empty text is refused too, so a message
// command cannot come without a PDU.
bool isHexOfEvenLength(std::string_view s)
{
    if (s.empty() || s.size() % 2 != 0)
        return false;
    for (char c : s)
        if (hexValue(c) < 0)
            return false;
    return true;
}

} // namespace

// An unknown escape, a lone backslash at the end or a short \x gives nullopt for the whole text,
// never a partly decoded result.
std::optional<std::string> decodeEscapes(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case 'x': {
            // Here i is on the 'x', so both digits must lie within the text. For \x41 they give 4
            // * 16 + 1 = 65, the letter A.
            if (i + 2 >= text.size())
                return std::nullopt;
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            // Moves to the second digit; the loop's own increment then steps past it.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<PortId> parseDeviceName(std::string_view name)
{
    // The text before "ttyUSB" is the role and the text after it the number. In "atttyUSB0" the
    // match starts at index 2, which leaves "at" and "0".
    const auto pos = name.find("ttyUSB");
    if (pos == std::string_view::npos)
        return std::nullopt;
    auto role = roleFromName(name.substr(0, pos));
    auto number = parseNumber(name.substr(pos + 6));
    if (!role || !number || *number > 99)
        return std::nullopt;
    return PortId{*role, static_cast<int>(*number)};
}

std::optional<ControlCommand> parseControl(std::string_view line, std::string& error)
{
    using Verb = ControlCommand::Verb;
    std::string trimmed = text::trim(line);
    std::string_view rest = trimmed;
    const auto space = rest.find(' ');
    std::string word(rest.substr(0, space));
    std::string arg = space == std::string_view::npos ? std::string() : text::trim(rest.substr(space + 1));

    ControlCommand cmd;
    // The device is taken off before the word is lowered, because "ttyUSB" is matched with its
    // capitals. A bad device fails the line at once, whatever the verb.
    if (auto at = word.find('@'); at != std::string::npos) {
        cmd.port = parseDeviceName(std::string_view(word).substr(at + 1));
        if (!cmd.port) {
            error = "unknown port \"" + word.substr(at + 1) + "\"";
            return std::nullopt;
        }
        word.resize(at);
    }
    word = text::lower(word);

    auto fail = [&](std::string why) -> std::optional<ControlCommand> {
        error = std::move(why);
        return std::nullopt;
    };
    auto needsText = [&](Verb verb) -> std::optional<ControlCommand> {
        if (arg.empty())
            return fail(word + " needs an argument");
        cmd.verb = verb;
        cmd.text = arg;
        return cmd;
    };
    // The argument was trimmed earlier, so a blank at either end of the bytes has to be written as
    // \x20. An empty result is refused like a bad escape.
    auto decoded = [&](Verb verb) -> std::optional<ControlCommand> {
        auto bytes = decodeEscapes(arg);
        if (!bytes || bytes->empty())
            return fail("bad bytes \"" + arg + "\"");
        cmd.verb = verb;
        cmd.text = *bytes;
        return cmd;
    };
    auto bare = [&](Verb verb) -> std::optional<ControlCommand> {
        if (!arg.empty())
            return fail(word + " takes no argument");
        cmd.verb = verb;
        return cmd;
    };

    if (word == "urc") return needsText(Verb::Urc);
    if (word == "raw") return decoded(Verb::Raw);
    if (word == "garbage") return decoded(Verb::Garbage);
    if (word == "noanswer") return needsText(Verb::NoAnswer);
    if (word == "fail") return needsText(Verb::Fail);
    if (word == "silent") return bare(Verb::Silent);
    if (word == "speak") return bare(Verb::Speak);
    if (word == "unplug") return bare(Verb::Unplug);
    if (word == "replug") return bare(Verb::Replug);
    if (word == "break") return bare(Verb::Break);
    if (word == "quit") return bare(Verb::Quit);
    if (word == "clear") return bare(Verb::Clear);
    if (word == "commands") return bare(Verb::Commands);
    // Zero passes, since it is the value that turns splitting off.
    if (word == "chunk") {
        auto n = parseNumber(arg);
        if (!n)
            return fail("chunk needs a size");
        cmd.verb = Verb::Chunk;
        cmd.number = *n;
        return cmd;
    }
    if (word == "operator") return needsText(Verb::Operator);
    if (word == "answer") return bare(Verb::Answer);
    if (word == "hangup") return bare(Verb::Hangup);
    if (word == "voice") return bare(Verb::Voice);
    if (word == "ring") {
        // A caller id as the network presents it: digits, an optional leading '+'.
        const std::string_view digits = std::string_view(arg).substr(!arg.empty() && arg[0] == '+' ? 1 : 0);
        // The limit of 32 counts what follows the '+', so "+" alone is refused as empty. The
        // stored text keeps the sign.
        if (digits.empty() || digits.size() > 32 || digits.find_first_not_of("0123456789*#") != std::string_view::npos)
            return fail("ring needs a number");
        cmd.verb = Verb::Ring;
        cmd.text = arg;
        return cmd;
    }
    if (word == "sent") return bare(Verb::Sent);
    if (word == "videocall") return needsText(Verb::VideoCall);
    if (word == "videohangup") return bare(Verb::VideoHangUp);
    if (word == "sms" || word == "cbm") {
        // Only the hexadecimal shape is checked; whether the PDU makes sense is not decided here.
        // The digits are stored in upper case, so "0a" and "0A" give the same text.
        if (!isHexOfEvenLength(arg))
            return fail(word + " needs a PDU in hexadecimal");
        cmd.verb = word == "sms" ? Verb::Sms : Verb::Cbm;
        cmd.text = text::upper(arg);
        return cmd;
    }
    if (word == "store") {
        const std::string name = text::upper(arg);
        if (name != "SM" && name != "ME" && name != "SR")
            return fail("store needs SM, ME or SR");
        cmd.verb = Verb::Store;
        cmd.text = name;
        return cmd;
    }
    if (word == "register" || word == "signal") {
        auto n = parseNumber(arg);
        // Both ranges start at 0 and include the upper bound; negative input has already been
        // turned away by parseNumber.
        const long highest = word == "register" ? 5 : 31;
        if (!n || *n > highest)
            return fail(word + (word == "register" ? " needs a status 0 to 5" : " needs a level 0 to 31"));
        cmd.verb = word == "register" ? Verb::Register : Verb::Signal;
        cmd.number = *n;
        return cmd;
    }
    if (word == "delay") {
        // Split at the last blank, so the command itself may contain blanks: "+CGMI 2000" gives
        // "+CGMI" and 2000. With no blank there is no command or no time, and the line is refused.
        const auto blank = arg.rfind(' ');
        auto ms = blank == std::string::npos ? std::nullopt : parseNumber(std::string_view(arg).substr(blank + 1));
        if (!ms)
            return fail("delay needs a command and milliseconds");
        cmd.verb = Verb::Delay;
        cmd.text = text::trim(arg.substr(0, blank));
        cmd.number = *ms;
        return cmd;
    }
    return fail("unknown command \"" + word + "\"");
}

} // namespace modemsim
