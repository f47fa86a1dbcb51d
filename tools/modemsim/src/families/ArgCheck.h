#pragma once
// Reading the fields of set-form arguments (after splitArgs).
#include <charconv>
#include <optional>
#include <string>

namespace modemsim::families {

// The whole field as a decimal number; nullopt for anything else.
inline std::optional<int> argInt(const std::string& field)
{
    int value = 0;
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    if (field.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Only decimal digits, between min and max of them.
inline bool isDigits(const std::string& field, size_t min, size_t max)
{
    if (field.size() < min || field.size() > max)
        return false;
    return field.find_first_not_of("0123456789") == std::string::npos;
}

// One or more decimal digits and nothing else.
inline bool isNumber(const std::string& field) { return isDigits(field, 1, field.size()); }

// Only the characters of a dial string (digits, *, #, +, pauses and waits).
inline bool hasOnlyDialChars(const std::string& field)
{
    return field.find_first_not_of("0123456789*#+pPwW,") == std::string::npos;
}

} // namespace modemsim::families
