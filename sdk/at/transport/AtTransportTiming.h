#pragma once
// The waits of the transport. The defaults are the product's; tests shrink
// them so a "180 s" time-out passes in milliseconds.
#include <chrono>

#include "pem/PemTypes.h"

namespace pem::at {

struct TransportTiming {
    // The length of one second of a caller's time-out.
    std::chrono::milliseconds second{1000};
    // Pause between two tries of ATCtl_GetSendMutex (4 tries in all).
    std::chrono::milliseconds lockRetryPause{300};
    // Pause between closing and reopening the port in the request recovery.
    std::chrono::milliseconds resetPause{600};
    // Seconds a command stays in flight after its caller gave up (time-out,
    // cancel), so that its late answer is consumed, not taken for the next one's.
    u32 lateAnswerSeconds = 2;
};

TransportTiming transportTiming();
void setTransportTiming(const TransportTiming& timing);

} // namespace pem::at
