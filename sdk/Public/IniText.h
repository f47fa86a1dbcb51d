#pragma once
// Pure ini text handling (no I/O): finding keys, editing values, listing and
// removing sections. Lines end with CR and/or LF; "[name]" at a line start
// opens a section; "key=value" lines; lines starting with ';' are comments.
// Section and key names match exactly and case-sensitively.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pem::ini {

struct Section {
    std::string_view name;
    std::size_t headerBegin;  // offset of '['
    std::size_t contentBegin; // offset just after the header line's line end
    std::size_t end;          // offset of the next header, or the text's size
};

// Every section of the text, in file order.
std::vector<Section> sections(std::string_view text);

// The value of key in the first section named section that holds it.
std::optional<std::string_view> findValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// The text with key set to value: the old value replaced, or a new key line as
// the first line of the section, or a new section at the end.
std::string setValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);

// The text without every section named section; nullopt when there is none.
std::optional<std::string> eraseSection(std::string_view text, std::string_view section);

// True when the text can be written as a section name, key or value without
// changing the file's structure (no line ends; no ']' in a section name, no
// '=' in a key, names not empty).
bool validSectionName(std::string_view name);
bool validKeyName(std::string_view name);
bool validValue(std::string_view value);

} // namespace pem::ini
