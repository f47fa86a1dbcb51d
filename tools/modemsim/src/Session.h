#pragma once
// What runs behind one port: it gets the bytes the SDK wrote and answers
// through the port's Output. The AT session serves at/extat/modem ports, the
// voice session streams audio, the diag session keeps the modem's files.
#include "modemsim/Types.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace modemsim {

class Faults;
class Modem;
class Output;
class Transcript;

// What a session may use of its port and of the simulator.
struct SessionContext {
    PortId port;
    Output& output;
    Transcript& transcript;
    Faults& faults;
    Modem& modem;
    // Sleeps, waking early when the port closes; false when it did.
    std::function<bool(std::chrono::milliseconds)> sleep;
    // Sends "\r\n<line>\r\n" on the first port of a role.
    std::function<void(Role, std::string_view)> notify;
};

class Session {
public:
    virtual ~Session() = default;
    virtual void onInput(std::string_view bytes) = 0;
};

std::unique_ptr<Session> makeSession(const SessionContext& context);

} // namespace modemsim
