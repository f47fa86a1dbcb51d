/*
 * Trims, changes case and compares prefixes for plain byte strings, returning new strings and
 * leaving the input alone.
 */
#pragma once
// Small text helpers shared by the simulator's parsers.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace modemsim::text {

// Strips spaces, tabs, CR and LF at both ends; a blank or empty input gives an empty string.
inline std::string trim(std::string_view s)
{
    auto isBlank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

inline std::string upper(std::string_view s)
{
    std::string out(s);
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

inline std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

inline bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    // The size test comes first, so a text shorter than the prefix is simply no match; an empty
    // prefix always matches.
    return s.size() >= prefix.size() && upper(s.substr(0, prefix.size())) == upper(prefix);
}

} // namespace modemsim::text
