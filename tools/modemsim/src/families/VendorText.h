#pragma once
// Small helpers of the vendor command handlers: composing answer values and
// checking numeric set-form arguments.
#include "ArgCheck.h"
#include "modemsim/Handler.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace modemsim::families {

inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// "1,2,3".
inline std::string joinInts(const std::vector<int>& values)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

// Exactly one number per range, each within its range (inclusive); nullopt
// for anything else.
inline std::optional<std::vector<int>> intArgs(const std::string& args,
                                               const std::vector<std::pair<int, int>>& ranges)
{
    const std::vector<std::string> fields = splitArgs(args);
    if (fields.size() != ranges.size())
        return std::nullopt;
    std::vector<int> values;
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto value = argInt(fields[i]);
        if (!value || *value < ranges[i].first || *value > ranges[i].second)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

} // namespace modemsim::families
