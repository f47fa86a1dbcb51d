#include "at/AtOkGather.h"

#include <cstring>

#include "at/AtQuoteSearch.h"

namespace pem::at {
namespace {

// Walks the non-empty lines ending in CR LF outside quotes; a last line
// without its CR LF counts too (modems that omit the blank line before OK).
// Lines are kept whole: a long operator scan is one line.
class BodyLines {
public:
    explicit BodyLines(std::string_view text) : rest_(text) {}
    // The next line; false when none is left.
    bool next(std::string_view& line)
    {
        while (!done_) {
            const std::size_t end = findOutsideQuotes(rest_, "\r\n");
            line = rest_.substr(0, end);
            if (end == npos) {
                done_ = true;
            } else {
                rest_.remove_prefix(end + 2);
            }
            if (!line.empty()) return true;
            if (rest_.empty()) done_ = true;
        }
        return false;
    }

private:
    std::string_view rest_;
    bool done_ = rest_.empty();
};

bool commandHasId(const AtTables& tables, u16 id)
{
    for (u32 i = 0; i < tables.cmdCount; ++i) {
        if (tables.cmds[i].id == id) return true;
    }
    return false;
}

// The first row with that name must be the waiting command.
bool firstRowOfNameIs(const AtTables& tables, std::string_view name, u16 id)
{
    // A row's name ends at its first zero byte or its field's end.
    if (name.size() > AT_CMD_NAME_SIZE || std::memchr(name.data(), 0, name.size()) != nullptr) return false;
    for (u32 i = 0; i < tables.cmdCount; ++i) {
        const char* rowName = tables.cmds[i].name;
        if ((name.size() == AT_CMD_NAME_SIZE || rowName[name.size()] == 0) &&
            std::memcmp(rowName, name.data(), name.size()) == 0) {
            return tables.cmds[i].id == id;
        }
    }
    return false;
}

} // namespace

bool gatherOkBody(std::string_view body, const AT_CMD_T& waiting, const AtTables& tables,
                  std::string& gathered)
{
    gathered.clear();
    const std::string_view text = body.size() >= 2 ? body.substr(2) : std::string_view{};

    std::string_view name;
    bool named = false;
    std::string_view line;
    for (BodyLines lines(text); lines.next(line);) {
        const std::size_t colon = findOutsideQuotes(line, ": ");
        if (colon != npos) {
            const std::string_view lineName = line.substr(0, colon);
            if (!named) {
                // Stray text ahead of the named answer (an old line, an
                // echo) is dropped: it is all that was gathered so far.
                gathered.clear();
                name = lineName;
                named = true;
            } else if (lineName != name) {
                break;
            } else {
                gathered += ';';
            }
            gathered.append(line.substr(colon + 2));
        } else if (named) {
            gathered += ",\"";
            gathered.append(line);
            gathered += '"';
        } else {
            gathered.append(line); // kept unless a named line follows
        }
    }

    return named ? firstRowOfNameIs(tables, name, waiting.id) : commandHasId(tables, waiting.id);
}

} // namespace pem::at
