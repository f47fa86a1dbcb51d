#pragma once
// The waits of the transport. The defaults are the product's; tests shrink
// them so a "180 s" time-out passes in milliseconds.
#include <atomic>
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

namespace detail {
// Read on every transaction, so without a lock: each field is its own atomic
// (the fields are independent settings), read where it is used.
struct TimingCells {
    std::atomic<std::chrono::milliseconds::rep> second{TransportTiming{}.second.count()};
    std::atomic<std::chrono::milliseconds::rep> lockRetryPause{TransportTiming{}.lockRetryPause.count()};
    std::atomic<std::chrono::milliseconds::rep> resetPause{TransportTiming{}.resetPause.count()};
    std::atomic<u32> lateAnswerSeconds{TransportTiming{}.lateAnswerSeconds};
};
extern TimingCells g_transportTiming;
} // namespace detail

inline TransportTiming transportTiming()
{
    constexpr auto relaxed = std::memory_order_relaxed;
    const detail::TimingCells& cells = detail::g_transportTiming;
    TransportTiming timing;
    timing.second = std::chrono::milliseconds(cells.second.load(relaxed));
    timing.lockRetryPause = std::chrono::milliseconds(cells.lockRetryPause.load(relaxed));
    timing.resetPause = std::chrono::milliseconds(cells.resetPause.load(relaxed));
    timing.lateAnswerSeconds = cells.lateAnswerSeconds.load(relaxed);
    return timing;
}

// Written whole under a mutex, so two writers never interleave.
void setTransportTiming(const TransportTiming& timing);

} // namespace pem::at
