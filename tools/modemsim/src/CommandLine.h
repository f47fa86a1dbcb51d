#pragma once
// Splits one received command line ("AT+CGMI;+CGMR", "ATE0V1") into its
// commands. Pure text work, bounded by the line's length.
#include "modemsim/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

struct ParsedCommand {
    std::string name; // upper case, without "AT": "+CGMI", "E", "&F", "S0"; "" for the bare AT
    Form form = Form::Execute;
    std::string args;
    friend bool operator==(const ParsedCommand&, const ParsedCommand&) = default;
};

struct ParsedLine {
    bool isCommand = false;             // false: no "AT" prefix, the line is ignored
    bool valid = false;                 // false: malformed, answered with ERROR
    std::vector<ParsedCommand> commands;
};

// `line` is the text before the CR.
ParsedLine parseCommandLine(std::string_view line);

// Parses the name of a fault target ("AT+CPIN?", "+CGMI", "E", "AT") into name
// and, when a suffix is given, the form.
struct CommandKey {
    std::string name;
    std::optional<Form> form;
};
CommandKey parseCommandKey(std::string_view command);

} // namespace modemsim
