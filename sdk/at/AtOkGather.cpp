#include "at/AtOkGather.h"

#include <cstring>
#include <vector>

#include "at/AtQuoteSearch.h"

namespace pem::at {
namespace {

// Non-empty lines ending in CR LF outside quotes; a last line without its
// CR LF counts too (modems that omit the blank line before OK). Lines are
// kept whole: a long operator scan is one line.
std::vector<std::string_view> bodyLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = findOutsideQuotes(text, "\r\n");
        std::string_view line = text.substr(0, end);
        if (!line.empty()) lines.push_back(line);
        if (end == npos) break;
        text.remove_prefix(end + 2);
    }
    return lines;
}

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
    for (u32 i = 0; i < tables.cmdCount; ++i) {
        const char* rowName = tables.cmds[i].name;
        if (name == std::string_view(rowName, strnlen(rowName, AT_CMD_NAME_SIZE))) {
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
    const std::vector<std::string_view> lines = bodyLines(body.size() >= 2 ? body.substr(2) : std::string_view{});

    std::vector<std::size_t> colons(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) colons[i] = findOutsideQuotes(lines[i], ": ");

    std::string_view name;
    bool named = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (colons[i] != npos) {
            const std::string_view lineName = line.substr(0, colons[i]);
            if (!named) {
                name = lineName;
                named = true;
            } else if (lineName != name) {
                break;
            } else {
                gathered += ';';
            }
            gathered.append(line.substr(colons[i] + 2));
        } else if (named) {
            gathered += ",\"";
            gathered.append(line);
            gathered += '"';
        } else {
            // Stray text ahead of the named answer (an old line, an echo) is dropped.
            bool namedLater = false;
            for (std::size_t k = i + 1; k < lines.size() && !namedLater; ++k) namedLater = colons[k] != npos;
            if (!namedLater) gathered.append(line);
        }
    }

    return named ? firstRowOfNameIs(tables, name, waiting.id) : commandHasId(tables, waiting.id);
}

} // namespace pem::at
