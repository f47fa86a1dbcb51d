#pragma once
// Gathering the body of an "OK" answer into the parameter text executors read:
// "+CPMS: a" and "+CPMS: b" become "a;b", a header line followed by a PDU line
// becomes header,"pdu", a bare answer (an IMEI) stays as it is.
#include <optional>
#include <string>
#include <string_view>

#include "at/AtRecords.h"
#include "at/AtTable.h"

namespace pem::at {

// The last name found to answer a command, with the command's id, so the
// next answer of that command is not looked up in the table again. Good for
// one set of tables (a cutter's).
struct AnswerNameMemo {
    u16 id = 0; // 0: none yet
    std::size_t length = 0;
    char name[AT_CMD_NAME_SIZE] = {};

    // Whether answers under this name were found to be the command's.
    bool holds(u16 commandId, std::string_view text) const
    {
        if (commandId == 0 || commandId != id || text.size() != length) return false;
        for (std::size_t i = 0; i < length; ++i) {
            if (name[i] != text[i]) return false;
        }
        return true;
    }
};

// body: the text before the OK flag, starting with its CR LF. true and the
// gathered text when the answer belongs to the waiting command.
bool gatherOkBody(std::string_view body, const AT_CMD_T& waiting, const AtTables& tables,
                  std::string& gathered, AnswerNameMemo* memo = nullptr);

// Whether a body whose first named line has this name ("+CSQ"; none: no line
// is named) answers the waiting command: the first table row of that name
// must be the waiting command; an unnamed body answers any command the
// table knows.
bool bodyAnswersWaiting(const std::optional<std::string_view>& name, const AT_CMD_T& waiting, const AtTables& tables,
                        AnswerNameMemo* memo = nullptr);

} // namespace pem::at
