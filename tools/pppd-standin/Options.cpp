/*
 * Turns the text of a pppd options file into an Options value. The text is split into words, which
 * are read from left to right; an option that takes a value uses up the next word as well. Parsing
 * stops at the first unknown word or missing value and returns an error message without options.
 */
#include "Options.h"

#include "PppWords.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace standin {

namespace {

// Options without a value that change nothing in the stand-in.
constexpr std::array<std::string_view, 10> kIgnoredFlags = {
    "crtscts", "modem", "noipdefault", "defaultroute", "noauth", "lock", "persist", "hide-password", "debug", "local"};
// Options with one value that change nothing in the stand-in.
constexpr std::array<std::string_view, 4> kIgnoredValues = {"lcp-echo-interval", "lcp-echo-failure", "linkname", "ipparam"};

// The cast matters because isdigit is undefined for negative char values. An empty word is no
// number.
bool isNumber(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

} // namespace

OptionsResult parseOptions(std::string_view text)
{
    const auto words = splitPppWords(text);
    Options o;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i].text;
        // Moves i onto the value, so the loop does not read it as an option of its own. Returns
        // false when the option is the last word.
        auto value = [&](std::string& out) {
            if (i + 1 >= words.size())
                return false;
            out = words[++i].text;
            return true;
        };
        std::string ignored;
        if (w == "connect") {
            if (!value(o.connect))
                return {std::nullopt, "option connect needs a value"};
        } else if (w == "user") {
            if (!value(o.user))
                return {std::nullopt, "option user needs a value"};
        } else if (w == "usepeerdns") {
            o.usePeerDns = true;
        } else if (w == "refuse-pap") {
            o.refusePap = true;
        } else if (w == "refuse-chap") {
            o.refuseChap = true;
        } else if (w == "nodetach") {
            // A bare number such as "115200" is accepted and has no effect.
            o.noDetach = true;
        } else if (contains(kIgnoredFlags, w) || isNumber(w)) {
        } else if (contains(kIgnoredValues, w)) {
            if (!value(ignored))
                return {std::nullopt, "option " + w + " needs a value"};
        } else if (!w.empty() && w[0] == '/') {
            // Any word starting with a slash is the device; if there are several, the last one
            // wins.
            o.device = w;
        } else {
            return {std::nullopt, "unrecognized option '" + w + "'"};
        }
    }
    return {o, {}};
}

} // namespace standin
