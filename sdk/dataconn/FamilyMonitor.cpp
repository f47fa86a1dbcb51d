// The monitor thread of a connection family.
#include "dataconn/FamilyMonitor.h"

#include <system_error>

#include "dataconn/SessionStates.h"

namespace pem::dataconn {

// Repeats a tick on a dedicated thread for as long as the tick returns true. activate sets the
// schedule and wakes run, which waits either for an activation or for the time in next_. The
// schedule fields are guarded by mutex_, and stop is final: later activations are refused.
FamilyMonitor::FamilyMonitor(Tick tick) : tick_(std::move(tick)) {}

FamilyMonitor::~FamilyMonitor() { stop(); }

bool FamilyMonitor::activate(std::chrono::milliseconds firstDelay, std::chrono::milliseconds interval)
{
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&FamilyMonitor::run, this);
        } catch (const std::system_error&) {
            return false;
        }
    }
    active_ = true;
    ++generation_;
    interval_ = interval;
    next_ = std::chrono::steady_clock::now() + firstDelay;
    wake_.notify_all();
    return true;
}

void FamilyMonitor::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    // Joined without holding mutex_, because run must reacquire it to see stopping_ and leave.
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach(); // misuse; see the header
    else thread_.join();
}

void FamilyMonitor::run()
{
    markServiceThread();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (!active_) {
            wake_.wait(lock, [this] { return stopping_ || active_; });
            continue;
        }
        if (std::chrono::steady_clock::now() < next_) {
            const auto until = next_;
            // Comparing with the saved deadline ends the wait when activate moves next_, even to
            // an earlier time.
            wake_.wait_until(lock, until, [this, until] { return stopping_ || next_ != until; });
            continue;
        }
        const unsigned long generation = generation_;
        // The tick runs unlocked, so activate can be called meanwhile, even from within the tick;
        // the generation check below then keeps the new schedule.
        lock.unlock();
        const bool stillActive = tick_();
        lock.lock();
        if (generation != generation_) continue; // activated again meanwhile: keep its schedule
        if (!stillActive) active_ = false;
        else next_ = std::chrono::steady_clock::now() + interval_;
    }
}

} // namespace pem::dataconn
