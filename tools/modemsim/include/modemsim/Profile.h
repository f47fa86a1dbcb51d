#pragma once
// A modem profile: which ports exist, which command family answers, and the
// values (identity, SIM, network, stores...) the modem starts with.
//
// File format, ini-like:
//   # comment            ; comment
//   [device]
//   family = standard     (standard, lte, icera, cdma)
//   [ports]
//   at = 0                (numbers of that role, comma separated)
//   modem = 1
//   [identity]
//   manufacturer = ...
// Keys are stored as "section.key" (lower case section and key; the value
// keeps its case, surrounding blanks removed).
#include "modemsim/Types.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace modemsim {

class ProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Profile {
public:
    // The built-in standard profile: ports at0, modem1, diag2; standard family.
    Profile();

    // Parses profile text on top of the built-in defaults. Throws ProfileError
    // with the line number on a malformed line or an unknown port role.
    static Profile parse(const std::string& text);
    // Reads and parses a file. Throws ProfileError when it cannot be read.
    static Profile load(const std::string& path);

    // "section.key" lookups.
    std::string get(const std::string& key, const std::string& fallback = {}) const;
    long getInt(const std::string& key, long fallback) const;
    bool has(const std::string& key) const;
    void set(const std::string& key, const std::string& value);

    // device.family, lower case.
    std::string family() const { return get("device.family", "standard"); }

    // The ports of the [ports] section, ordered by role then number.
    std::vector<PortId> ports() const;

    const std::map<std::string, std::string>& values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

} // namespace modemsim
