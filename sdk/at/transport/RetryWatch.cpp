// Pauses of the services' retry loops, woken by close, cancel and a lost port.
#include "at/transport/RetryWatch.h"

#include <condition_variable>
#include <mutex>

#include "at/transport/AtChannel.h"

namespace pem::at {

namespace {

// Only the wake-up lives here; the state a pause looks at is the channel's and
// the cancel count, read again on every wake-up.
std::mutex g_pauseMutex;
std::condition_variable g_pauseWake;

} // namespace

RetryWatch::RetryWatch() : opening_(AtChannel::instance().liveOpening()), cancels_(cancelsSoFar()) {}

bool RetryWatch::stopped() const
{
    return opening_ == 0 || AtChannel::instance().liveOpening() != opening_ || cancelsSoFar() != cancels_;
}

bool RetryWatch::pause(std::chrono::steady_clock::duration pause) const
{
    std::unique_lock lock(g_pauseMutex);
    g_pauseWake.wait_for(lock, pause, [this] { return stopped(); });
    return !stopped();
}

void wakeRetryPauses()
{
    // Taking the lock orders the change before a pause's next look at it.
    { std::lock_guard lock(g_pauseMutex); }
    g_pauseWake.notify_all();
}

} // namespace pem::at
