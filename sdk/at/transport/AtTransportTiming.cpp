#include "at/transport/AtTransportTiming.h"

#include <atomic>
#include <mutex>

namespace pem::at {
namespace {

// Read on every transaction, so without a lock: each field is its own atomic
// (the fields are independent settings), written whole under a mutex so two
// writers never interleave.
struct TimingCells {
    std::atomic<std::chrono::milliseconds::rep> second{TransportTiming{}.second.count()};
    std::atomic<std::chrono::milliseconds::rep> lockRetryPause{TransportTiming{}.lockRetryPause.count()};
    std::atomic<std::chrono::milliseconds::rep> resetPause{TransportTiming{}.resetPause.count()};
    std::atomic<u32> lateAnswerSeconds{TransportTiming{}.lateAnswerSeconds};
    std::mutex writeMutex;
};

TimingCells g_timing;

} // namespace

TransportTiming transportTiming()
{
    constexpr auto relaxed = std::memory_order_relaxed;
    TransportTiming timing;
    timing.second = std::chrono::milliseconds(g_timing.second.load(relaxed));
    timing.lockRetryPause = std::chrono::milliseconds(g_timing.lockRetryPause.load(relaxed));
    timing.resetPause = std::chrono::milliseconds(g_timing.resetPause.load(relaxed));
    timing.lateAnswerSeconds = g_timing.lateAnswerSeconds.load(relaxed);
    return timing;
}

void setTransportTiming(const TransportTiming& timing)
{
    std::lock_guard lock(g_timing.writeMutex);
    g_timing.second.store(timing.second.count());
    g_timing.lockRetryPause.store(timing.lockRetryPause.count());
    g_timing.resetPause.store(timing.resetPause.count());
    g_timing.lateAnswerSeconds.store(timing.lateAnswerSeconds);
}

} // namespace pem::at
