/*
 * Holds the process-wide transport waits; readers take no lock, so one racing a change may get old
 * and new fields mixed.
 */
#include "at/transport/AtTransportTiming.h"

#include <mutex>

namespace pem::at {

detail::TimingCells detail::g_transportTiming;

namespace {
std::mutex g_writeMutex;
} // namespace

void setTransportTiming(const TransportTiming& timing)
{
    detail::TimingCells& cells = detail::g_transportTiming;
    std::lock_guard lock(g_writeMutex);
    cells.second.store(timing.second.count());
    cells.lockRetryPause.store(timing.lockRetryPause.count());
    cells.resetPause.store(timing.resetPause.count());
    // Counted in units of `second`, not milliseconds: with second at 10 ms, 2 lasts 20 ms.
    cells.lateAnswerSeconds.store(timing.lateAnswerSeconds);
}

} // namespace pem::at
