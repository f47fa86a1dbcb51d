#pragma once
// The transport's time-outs in test time: one second of a time-out lasts
// `second`, and the pauses between lock tries and after a reset are short.
#include <chrono>

#include "at/transport/AtTransportTiming.h"

namespace pemtest::at {

inline void useTestTransportTiming(std::chrono::milliseconds second = std::chrono::milliseconds(20))
{
    pem::at::TransportTiming timing;
    timing.second = second;
    timing.lockRetryPause = std::chrono::milliseconds(5);
    timing.resetPause = std::chrono::milliseconds(5);
    pem::at::setTransportTiming(timing);
}

} // namespace pemtest::at
