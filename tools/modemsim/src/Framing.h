#pragma once
// Turns a handler's reply into the bytes a modem sends, as separate pieces so
// an unsolicited line can be placed between them.
#include "modemsim/Handler.h"

#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

// "\r\n<line>\r\n".
std::string frameLine(std::string_view line);

// Information lines, then the final result (or prompt), then the lines sent
// after it; one piece each. A Final::None reply gives its lines only.
std::vector<std::string> frameReply(const Reply& reply);

} // namespace modemsim
