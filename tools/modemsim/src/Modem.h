#pragma once
// The modem behind the ports: the command registry and the shared state,
// and the execution of parsed command lines. Thread-safe; handlers run under
// the state lock, one at a time, whichever port their command came from.
#include "CommandLine.h"
#include "modemsim/Handler.h"
#include "modemsim/Profile.h"
#include "modemsim/State.h"

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace modemsim {

class Modem {
public:
    explicit Modem(const Profile& profile);

    // Back to the profile's state (a replugged modem has restarted).
    void reset();

    void setHandler(const std::string& name, Form form, Handler handler);
    void withState(const std::function<void(ModemState&)>& f);
    bool echo(PortId port);

    // Runs the commands of one line in order and merges their answers; the
    // first command that does not end in OK ends the line. For a prompt,
    // `prompting` receives the request the body belongs to.
    Reply execute(const std::vector<ParsedCommand>& commands, PortId port,
                  std::optional<Request>& prompting);
    Reply finishBody(const BodyHandler& body, const Request& request, const std::string& text);

private:
    const Profile& profile_;
    std::mutex mutex_;
    Registry registry_;
    ModemState state_;
};

} // namespace modemsim
