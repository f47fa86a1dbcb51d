#pragma once
// The waits of the transport. The defaults are the product's; tests shrink
// them so a "180 s" time-out passes in milliseconds.
#include <chrono>

namespace pem::at {

struct TransportTiming {
    // The length of one second of a caller's time-out.
    std::chrono::milliseconds second{1000};
    // A waiting transaction wakes this often to check cancel, close and the port.
    std::chrono::milliseconds slice{100};
    // Pause between two tries of the channel lock (4 tries in all).
    std::chrono::milliseconds lockRetryPause{300};
    // Pause between closing and reopening the port in the request recovery.
    std::chrono::milliseconds resetPause{600};
    // Checks in a row that find the port node missing before a wait fails.
    int nodeMissingLimit = 4;
};

TransportTiming transportTiming();
void setTransportTiming(const TransportTiming& timing);

} // namespace pem::at
