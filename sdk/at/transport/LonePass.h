#pragma once
// A pass of AT exchanges that nobody else waits on, made at a set cadence
// while the program rests (the network refresh). The pass reads its answers
// itself; for its length the port's reader stays off the port, so those
// answers do not wake the reader as well (and have it park after them).
// Notices that come meanwhile are read by the pass's exchanges or, between
// them, by the reader once the pass ends.
#include <optional>

#include "ports/CommWorker.h"

namespace pem::at {

class LonePass {
public:
    // Without an open AT channel it does nothing.
    LonePass();
    LonePass(const LonePass&) = delete;
    LonePass& operator=(const LonePass&) = delete;

private:
    std::optional<pem::ports::CommWorker::ReaderOff> readerOff_;
};

} // namespace pem::at
