#pragma once
// What the transport writes for a prompted command: the parameter text of
// its command line, built from the parameter block, and the body that answers
// the "> " prompt. Pure functions of the command record.
#include <optional>
#include <string>

#include "at/AtRecords.h"

namespace pem::at {

// The block size of a prompted command id, nullopt for other commands.
std::optional<u16> promptBlockSize(u16 id);

// True when the record carries the parameter block of a prompted command
// (prompted id and size field equal to its block size).
bool carriesPromptBlock(const AT_CMD_T& command);

// The parameter text of the command line; nullopt when a text of the block
// could break the line (CR, LF, 0x1A, 0x1B, a double quote) or the body text
// could end or cancel the prompt early (0x1A, 0x1B).
std::optional<std::string> promptLineParameters(const AT_CMD_T& command);

// The bytes written after the prompt (terminator included), at most 1024.
std::string promptBody(const AT_CMD_T& command);

} // namespace pem::at
