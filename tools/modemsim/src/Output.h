#pragma once
// The sending side of one port: writes to the pty master, split into chunks
// when a test asks for it, and records what went out. Writers on any thread
// are serialised piece by piece, so an unsolicited line injected while an
// answer is going out lands between two of its lines.
#include "modemsim/Types.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

class Faults;
class Transcript;

class Output {
public:
    Output(PortId port, Transcript& transcript, const Faults& faults);

    void attach(int master, int slave);
    // Makes pending writes give up, then drops the descriptors.
    void detach();

    void write(std::string_view bytes);
    void writePieces(const std::vector<std::string>& pieces);
    // One attempt, no wait: what does not fit now is lost, as audio is.
    void writeOrDrop(std::string_view bytes);

private:
    void writeLocked(std::string_view bytes);
    void writeAll(std::string_view bytes);
    void awaitDrained() const;

    PortId port_;
    Transcript& transcript_;
    const Faults& faults_;
    std::mutex mutex_;
    std::atomic<bool> stopping_{true};
    int master_ = -1;
    int slave_ = -1;
};

} // namespace modemsim
