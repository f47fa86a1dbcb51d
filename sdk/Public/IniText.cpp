/*
 * Finds and edits sections and keys in ini text held in memory, without touching files. sections()
 * splits the text at its headers into offsets, and the other functions search or cut by these, so
 * text outside an edit keeps its bytes, comments and line ends. Names and values are returned as
 * views into the caller's text, which must outlive them. A section name may occur more than once:
 * lookups go through each occurrence in order, and erasing removes them all.
 */
#include "Public/IniText.h"

namespace pem::ini {

namespace {

constexpr std::size_t kMaxKeyName = 255;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t lineEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size() && !isLineEnd(text[pos])) ++pos;
    return pos;
}

// Offset of the next line's start (past a CR, LF or CR LF).
std::size_t nextLine(std::string_view text, std::size_t pos) {
    pos = lineEnd(text, pos);
    // CR LF counts as one line end, while two equal ones in a row leave an empty line between
    // them.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    return pos;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

struct KeyLine {
    std::size_t valueBegin;
    std::size_t valueEnd;
};

std::optional<KeyLine> findKeyIn(std::string_view text, const Section& s, std::string_view key) {
    for (std::size_t pos = s.contentBegin; pos < s.end; pos = nextLine(text, pos)) {
        const std::size_t end = lineEnd(text, pos);
        const std::string_view line = text.substr(pos, end - pos);
        if (line.empty() || line.front() == ';') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view name = trim(line.substr(0, eq));
        // The first matching line wins, and blanks around the name in the text are ignored: "port
        // = 80" matches "port" and has the value " 80".
        if (name.size() <= kMaxKeyName && name == key) {
            // Offsets refer to the whole text: "port=80" starting at 10 has its '=' at 4 within
            // the line, so the value runs from 15 to 17.
            return KeyLine{pos + eq + 1, end};
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<Section> sections(std::string_view text) {
    std::vector<Section> out;
    for (std::size_t pos = 0; pos < text.size(); pos = nextLine(text, pos)) {
        // Only a '[' in the first column opens a section; text before the first header belongs to
        // none.
        if (text[pos] != '[') continue;
        const std::size_t end = lineEnd(text, pos);
        const std::string_view line = text.substr(pos + 1, end - pos - 1);
        const std::size_t close = line.find(']');
        // A section ends where the next header begins. Each new one is given the end of the text
        // until another header follows.
        if (!out.empty()) out.back().end = pos;
        // Without a ']' close is npos, and the name is the whole rest of the line.
        out.push_back(Section{line.substr(0, close), pos, nextLine(text, pos), text.size()});
    }
    return out;
}

std::optional<std::string_view> findValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    for (const Section& s : sections(text)) {
        if (s.name != section) continue;
        if (auto k = findKeyIn(text, s, key)) {
            return text.substr(k->valueBegin, k->valueEnd - k->valueBegin);
        }
    }
    return std::nullopt;
}

std::string setValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
    const Section* first = nullptr;
    const auto all = sections(text);
    for (const Section& s : all) {
        if (s.name != section) continue;
        if (!first) first = &s;
        // All sections of that name are searched before a key is added, so a key in a later one is
        // changed in place and not doubled.
        if (auto k = findKeyIn(text, s, key)) {
            std::string out(text.substr(0, k->valueBegin));
            out += value;
            out += text.substr(k->valueEnd);
            return out;
        }
    }
    std::string keyLine = std::string(key) + "=" + std::string(value) + "\n";
    if (first) {
        std::string out(text.substr(0, first->contentBegin));
        // A header on the last line without a line end gets one.
        if (first->contentBegin == lineEnd(text, first->headerBegin)) out += '\n';
        // A new key goes directly below the first matching header, ahead of the keys already
        // there.
        out += keyLine;
        out += text.substr(first->contentBegin);
        return out;
    }
    std::string out(text);
    // Ends a last line that lacks a line end; if it has one, this leaves a blank line before the
    // new header.
    if (!out.empty()) out += '\n';
    out += "[" + std::string(section) + "]\n" + keyLine;
    return out;
}

std::optional<std::string> eraseSection(std::string_view text, std::string_view section) {
    std::string out;
    std::size_t copied = 0;
    bool found = false;
    for (const Section& s : sections(text)) {
        if (s.name != section) continue;
        found = true;
        // Copies what lies between the previous cut and this header, then skips the section.
        // Erasing a section from 10 to 25 in a text of 40 keeps 0 to 10 here and 25 to 40 after
        // the loop.
        out += text.substr(copied, s.headerBegin - copied);
        copied = s.end;
    }
    if (!found) return std::nullopt;
    out += text.substr(copied);
    return out;
}

namespace {
bool noLineEnds(std::string_view s) {
    // The length 3 is given because the set holds a NUL, at which a plain literal would end.
    return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}
} // namespace

bool validSectionName(std::string_view name) {
    return !name.empty() && noLineEnds(name) && name.find(']') == std::string_view::npos;
}

bool validKeyName(std::string_view name) {
    // findKeyIn() would split a name at '=', skip a line starting with ';' as a comment and never
    // match more than 255 characters; a leading '[' would read as a header.
    return !trim(name).empty() && name.size() <= kMaxKeyName && noLineEnds(name) &&
           name.find('=') == std::string_view::npos && name.front() != ';' && name.front() != '[';
}

bool validValue(std::string_view value) { return noLineEnds(value); }

} // namespace pem::ini
