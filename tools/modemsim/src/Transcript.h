/*
 * Declares a log with several writers and readers: bytes per port in each direction, commands with
 * their port, and bodies. One mutex guards all four containers, and one condition variable
 * announces additions to any of them, so each wait has to test its own condition on every wake-up.
 */
#pragma once
// Everything a simulated modem received and sent, for exact assertions.
#include "modemsim/Types.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace modemsim {

class Transcript {
public:
    void addReceived(PortId port, std::string_view bytes);
    void addSent(PortId port, std::string_view bytes);
    // Takes back the last n sent bytes (they could not be written after all).
    void trimSent(PortId port, std::size_t n);
    void addCommand(PortId port, std::string line);
    void addBody(std::string body);

    std::string received(PortId port) const;
    std::string sent(PortId port) const;
    std::vector<std::string> commands() const;
    std::vector<std::string> commands(PortId port) const;
    std::vector<std::string> bodies() const;

    bool waitForCommands(std::size_t n, std::chrono::milliseconds timeout) const;
    bool waitForSent(PortId port, std::string_view text, std::chrono::milliseconds timeout) const;
    bool waitForReceived(PortId port, std::string_view text, std::chrono::milliseconds timeout) const;
    void clear();

private:
    // Expects received_ or sent_ as stream, since it takes mutex_ itself to read it. Do not call
    // it with the mutex held.
    bool waitForText(const std::map<PortId, std::string>& stream, PortId port, std::string_view text,
                     std::chrono::milliseconds timeout) const;

    // Mutable because the const getters and waits must lock it too.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<PortId, std::string> received_;
    std::map<PortId, std::string> sent_;
    // One list for all ports, which keeps the order of commands across ports; commands(port)
    // filters it.
    std::vector<std::pair<PortId, std::string>> commands_;
    std::vector<std::string> bodies_;
};

} // namespace modemsim
