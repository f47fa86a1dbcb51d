// Line rules: lines end at CR or LF; a header starts with '['; a key line's
// key is the text before the first '=' less trailing blanks and its value
// everything after it, untrimmed; ';' starts a comment.
#include "SdkTools/IniText.h"

namespace ini {
namespace {

bool isBreak(char c) { return c == '\r' || c == '\n'; }

// Index of the first break at or after from, or the text's size when the last line is open.
std::size_t lineEnd(std::string_view text, std::size_t from)
{
    while (from < text.size() && !isBreak(text[from])) ++from;
    return from;
}

// Skips a whole run of breaks, so CR LF counts as one line end and blank lines never show up as
// lines.
std::size_t nextLine(std::string_view text, std::size_t from)
{
    std::size_t at = lineEnd(text, from);
    while (at < text.size() && isBreak(text[at])) ++at;
    return at;
}

// Only a '[' in the first column counts; an indented one is an ordinary line.
bool isHeaderAt(std::string_view text, std::size_t at) { return at < text.size() && text[at] == '['; }

// Needs at to stand on the '['. Text behind the ']' is ignored, and without a ']' the rest of the
// line is the name.
std::string_view headerName(std::string_view text, std::size_t at)
{
    const std::size_t end = lineEnd(text, at);
    std::string_view line = text.substr(at + 1, end - at - 1);
    const auto close = line.find(']');
    return close == std::string_view::npos ? line : line.substr(0, close);
}

// Crosses line ends, unlike a blank-trimming step within one line: from the end of a header it
// reaches the first text that follows, which may be the next header.
std::size_t skipSpace(std::string_view text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || isBreak(text[at]))) ++at;
    return at;
}

// Line starts of every header, in order.
std::vector<std::size_t> headers(std::string_view text)
{
    std::vector<std::size_t> out;
    for (std::size_t at = 0; at < text.size(); at = nextLine(text, at))
        if (isHeaderAt(text, at)) out.push_back(at);
    return out;
}

} // namespace

KeyLookup findKey(std::string_view text, std::string_view section, std::string_view key)
{
    KeyLookup result;
    for (std::size_t header : headers(text)) {
        // Reset for each block, so after a search without a hit sectionFound describes the final
        // block only. A key missing from a section that is not last in the file is thus reported
        // as if the section were absent.
        result = KeyLookup{};
        if (headerName(text, header) != section) continue;
        result.sectionFound = true;
        std::size_t line = skipSpace(text, lineEnd(text, header));
        result.firstKeyLine = line;
        for (; line < text.size() && !isHeaderAt(text, line); line = nextLine(text, line)) {
            const std::size_t end = lineEnd(text, line);
            std::string_view body = text.substr(line, end - line);
            // Comments are skipped, as are lines starting with '=', whose key would be empty.
            if (body.empty() || body[0] == ';' || body[0] == '=') continue;
            const auto eq = body.find('=');
            if (eq == std::string_view::npos) continue;
            std::string_view name = body.substr(0, eq);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
            if (name != key) continue;
            // In "[A]\nk=1\n" the key line starts at 4 and '=' is at offset 1 in it, so the value
            // spans 6 to 7. The first hit in file order ends the search.
            result.valueStart = line + eq + 1;
            result.valueEnd = end;
            return result;
        }
    }
    return result;
}

std::optional<std::string> readValue(std::string_view text, std::string_view section, std::string_view key)
{
    const KeyLookup found = findKey(text, section, key);
    // Separates a missing key (nullopt) from "key=", which gives an empty string.
    if (!found.valueStart) return std::nullopt;
    return std::string(text.substr(*found.valueStart, found.valueEnd - *found.valueStart));
}

std::string writeValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value)
{
    const KeyLookup found = findKey(text, section, key);
    std::string out;
    if (found.valueStart) {
        // Replaces only the value's span; the key's spelling, the blanks before '=' and the line
        // break stay as they were.
        out.append(text.substr(0, *found.valueStart)).append(value).append(text.substr(found.valueEnd));
    } else if (found.sectionFound) {
        out.append(text.substr(0, found.firstKeyLine));
        // A header that is the last line may lack its break; without this the key would be glued
        // to "[A]".
        if (!out.empty() && !isBreak(out.back())) out += '\n';
        out.append(key).append("=").append(value).append("\n").append(text.substr(found.firstKeyLine));
    } else {
        out.append(text);
        // Closes an open last line, or leaves a blank line if the text already ended in a break.
        // This branch also serves a section that exists earlier in the file, which then gets a
        // second block at the end.
        if (!out.empty()) out += '\n';
        out.append("[").append(section).append("]\n").append(key).append("=").append(value).append("\n");
    }
    return out;
}

std::string eraseSection(std::string_view text, std::string_view section)
{
    const auto all = headers(text);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (headerName(text, all[i]) != section) continue;
        // The block runs up to the next header, so comments in between go with it. Text before the
        // first header is never touched.
        const std::size_t end = i + 1 < all.size() ? all[i + 1] : text.size();
        return std::string(text.substr(0, all[i])) + std::string(text.substr(end));
    }
    return std::string(text);
}

std::vector<std::string> sectionNames(std::string_view text)
{
    std::vector<std::string> out;
    // Copies each name out of the view, so the result may outlive the text.
    for (std::size_t header : headers(text)) out.emplace_back(headerName(text, header));
    return out;
}

} // namespace ini
