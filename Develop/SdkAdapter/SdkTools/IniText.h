#pragma once
// Pure rules of the adapter's ini files: finding a key in a section,
// rewriting a value, erasing a section and listing section names. Text in,
// text out; the file access is in CommonConfig.cpp.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

struct KeyLookup {
    bool sectionFound = false;          // the last block of the scan is the section
    std::size_t firstKeyLine = 0;       // where a new key of that section goes
    std::optional<std::size_t> valueStart;
    std::size_t valueEnd = 0;           // the value's line break (or the end)
};

// Headers match the section name exactly; a later block of the same name is
// searched as well, so the last value written wins.
KeyLookup findKey(std::string_view text, std::string_view section, std::string_view key);
std::optional<std::string> readValue(std::string_view text, std::string_view section, std::string_view key);
// The whole new text after writing key=value into the section.
std::string writeValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);
// The text without the first block named `section` (unchanged when absent).
std::string eraseSection(std::string_view text, std::string_view section);
std::vector<std::string> sectionNames(std::string_view text);

} // namespace ini
