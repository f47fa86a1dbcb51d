#include "at/AtOkGather.h"

#include <cstring>

#include "at/AtQuoteSearch.h"

namespace pem::at {
namespace {

// Walks the non-empty lines ending in CR LF outside quotes; a last line
// without its CR LF counts too (modems that omit the blank line before OK).
// Lines are kept whole: a long operator scan is one line. With each line
// comes its first ": " outside quotes (npos for none).
class BodyLines {
public:
    explicit BodyLines(std::string_view text) : rest_(text) {}
    // The next line; false when none is left.
    bool next(std::string_view& line, std::size_t& colon)
    {
        while (!done_) {
            const std::size_t end = rest_.size() <= kShortBody ? walkLine(colon) : findOutsideQuotes(rest_, "\r\n");
            line = rest_.substr(0, end);
            if (rest_.size() > kShortBody) colon = findOutsideQuotes(line, ": ");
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
    // Past this a line is searched with jumps (findOutsideQuotes).
    static constexpr std::size_t kShortBody = 64;

    // One walk along a short rest for its line end and the line's first
    // ": ", both outside quotes: what the two searches would find.
    std::size_t walkLine(std::size_t& colon) const
    {
        const char* const data = rest_.data();
        bool inQuotes = false;
        colon = npos;
        for (std::size_t i = 0; i + 1 < rest_.size(); ++i) {
            const char c = data[i];
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (!inQuotes && c == '\r' && data[i + 1] == '\n') {
                return i;
            } else if (!inQuotes && c == ':' && data[i + 1] == ' ' && colon == npos) {
                colon = i;
            }
        }
        return npos;
    }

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
bool firstRowOfNameIs(const AtTables& tables, std::string_view name, u16 id, AnswerNameMemo* memo)
{
    // The memo holds a name that passed the checks below.
    if (memo != nullptr && memo->holds(id, name)) return true;
    // A row's name ends at its first zero byte or its field's end.
    if (name.size() > AT_CMD_NAME_SIZE || std::memchr(name.data(), 0, name.size()) != nullptr) return false;
    for (u32 i = 0; i < tables.cmdCount; ++i) {
        const char* rowName = tables.cmds[i].name;
        if ((name.size() == AT_CMD_NAME_SIZE || rowName[name.size()] == 0) && (name.empty() || rowName[0] == name[0]) &&
            std::memcmp(rowName, name.data(), name.size()) == 0) {
            const bool own = tables.cmds[i].id == id;
            if (own && memo != nullptr) {
                memo->id = id;
                memo->length = name.size();
                std::memcpy(memo->name, name.data(), name.size());
            }
            return own;
        }
    }
    return false;
}

} // namespace

bool bodyAnswersWaiting(const std::optional<std::string_view>& name, const AT_CMD_T& waiting, const AtTables& tables,
                        AnswerNameMemo* memo)
{
    return name ? firstRowOfNameIs(tables, *name, waiting.id, memo) : commandHasId(tables, waiting.id);
}

bool gatherOkBody(std::string_view body, const AT_CMD_T& waiting, const AtTables& tables,
                  std::string& gathered, AnswerNameMemo* memo)
{
    gathered.clear();
    const std::string_view text = body.size() >= 2 ? body.substr(2) : std::string_view{};

    std::string_view name;
    bool named = false;
    std::string_view line;
    std::size_t colon = npos;
    for (BodyLines lines(text); lines.next(line, colon);) {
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

    return bodyAnswersWaiting(named ? std::optional<std::string_view>(name) : std::nullopt, waiting, tables, memo);
}

} // namespace pem::at
