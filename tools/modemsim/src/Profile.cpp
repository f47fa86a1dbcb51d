/*
 * Turns INI-like profile text into a flat map from "section.key" to string, and turns that map
 * into the list of simulated ports. The constructor seeds the map with defaults, parse() overlays
 * the file's lines on them, and load() only reads the file and hands its text to parse(). Port
 * lists are checked while parsing but kept as text, so ports() parses them again on each call.
 */
#include "modemsim/Profile.h"

#include "TextUtil.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace modemsim {

namespace {

// Seeded into each Profile before a file is read. Roles without an entry here have no port until a
// profile or set() gives them one.
constexpr const char* kDefaults[][2] = {
    {"device.family", "standard"},
    {"ports.at", "0"},
    {"ports.modem", "1"},
    {"ports.diag", "2"},
    {"identity.manufacturer", "PEM Mobile"},
    {"identity.model", "PM100"},
    {"identity.revision", "PM100_V1.0.0B01"},
    {"identity.hardware", "PM100A"},
    {"identity.imei", "356938035643809"},
};

// The whole string must be one decimal number from 0 to 99. The minus sign is accepted by
// from_chars, hence the test for negative values; "3x" fails because ptr stops before the end.
std::optional<int> parsePortNumber(const std::string& s)
{
    int n = -1;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || ptr != s.data() + s.size() || n < 0 || n > 99)
        return std::nullopt;
    return n;
}

// "0, 3" -> {0, 3}; throws on anything else.
std::vector<int> parsePortList(const std::string& value, const std::string& where)
{
    std::vector<int> numbers;
    std::stringstream in(value);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = text::trim(item);
        // Empty items are skipped, so "0,,3" gives {0, 3} and an empty value gives no ports at
        // all.
        if (item.empty())
            continue;
        auto n = parsePortNumber(item);
        if (!n)
            throw ProfileError(where + ": bad port number \"" + item + "\"");
        // Numbers are compared, not text, so "7, 07" is a duplicate. The check covers one list;
        // two roles may use the same number.
        if (std::find(numbers.begin(), numbers.end(), *n) != numbers.end())
            throw ProfileError(where + ": port number " + item + " given twice");
        numbers.push_back(*n);
    }
    return numbers;
}

} // namespace

Profile::Profile()
{
    for (auto& kv : kDefaults)
        values_[kv[0]] = kv[1];
}

Profile Profile::parse(const std::string& content)
{
    Profile profile;
    bool portsGiven = false;
    std::string section;
    std::istringstream in(content);
    std::string raw;
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        // Trimming also removes the '\r' of files with CRLF line ends, which load() leaves in
        // place by reading in binary mode.
        std::string line = text::trim(raw);
        const std::string where = "profile line " + std::to_string(lineNo);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[') {
            // A lone "[" fails here too, so the substr below works on at least two characters.
            // "[]" passes but leaves the section empty, and the next key line then throws.
            if (line.back() != ']')
                throw ProfileError(where + ": unterminated section");
            section = text::lower(text::trim(line.substr(1, line.size() - 2)));
            continue;
        }
        // Only the first '=' separates, so a value may itself contain '='.
        auto eq = line.find('=');
        if (eq == std::string::npos || section.empty())
            throw ProfileError(where + ": expected key = value inside a section");
        std::string key = text::lower(text::trim(line.substr(0, eq)));
        std::string value = text::trim(line.substr(eq + 1));
        if (key.empty())
            throw ProfileError(where + ": empty key");
        if (section == "ports") {
            if (!roleFromName(key))
                throw ProfileError(where + ": unknown port role \"" + key + "\"");
            // Called for its exceptions only: a bad list is reported here with its line number
            // rather than later from ports().
            parsePortList(value, where);
            // Done once, at the first valid line of the section. With just "at = 3" the default
            // modem and diag ports are gone; a [ports] header without keys keeps the defaults.
            if (!portsGiven) {
                // A [ports] section replaces the default port set.
                for (Role role : kAllRoles)
                    profile.values_.erase("ports." + std::string(roleName(role)));
                portsGiven = true;
            }
        }
        if (section == "device" && key == "family")
            value = text::lower(value);
        // A key given twice keeps its last value.
        profile.values_[section + "." + key] = value;
    }
    return profile;
}

Profile Profile::load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ProfileError("cannot read profile " + path);
    std::ostringstream content;
    content << file.rdbuf();
    return parse(content.str());
}

std::string Profile::get(const std::string& key, const std::string& fallback) const
{
    auto it = values_.find(key);
    // The fallback is for missing keys only; a key stored with an empty value returns the empty
    // string.
    return it == values_.end() ? fallback : it->second;
}

long Profile::getInt(const std::string& key, long fallback) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    long n = 0;
    const std::string& s = it->second;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Text after the number, an empty value or an overflow gives the fallback: "20ms" does not
    // count as 20.
    return (ec == std::errc() && ptr == s.data() + s.size()) ? n : fallback;
}

bool Profile::has(const std::string& key) const
{
    return values_.count(key) != 0;
}

void Profile::set(const std::string& key, const std::string& value)
{
    // Stored unchecked and without lower-casing. A bad port list set this way throws ProfileError
    // from ports(), with the key in place of a line number.
    values_[key] = value;
}

std::vector<PortId> Profile::ports() const
{
    std::vector<PortId> ports;
    // The result is ordered by kAllRoles, then by the order in each list. Code that takes the
    // first port of a role relies on this.
    for (Role role : kAllRoles) {
        const std::string key = "ports." + std::string(roleName(role));
        for (int n : parsePortList(get(key), key))
            ports.push_back({role, n});
    }
    return ports;
}

} // namespace modemsim
