#pragma once
// The monitor thread of one connection family. It sleeps while the family
// is idle; activate() wakes it, and after the first delay it runs the tick
// once per interval until the tick reports the family idle again (state 0)
// or the monitor stops. The thread starts at the first activation and is
// stopped and joined by stop() or the destructor, which must not run on the
// monitor thread itself (that is: not from within a state callback).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace pem::dataconn {

class FamilyMonitor {
public:
    // Returns true while the family is still active.
    using Tick = std::function<bool()>;

    explicit FamilyMonitor(Tick tick);
    ~FamilyMonitor();
    FamilyMonitor(const FamilyMonitor&) = delete;
    FamilyMonitor& operator=(const FamilyMonitor&) = delete;

    // Starts (or restarts) ticking: the first tick after firstDelay, then one
    // per interval. False when the thread cannot be started.
    bool activate(std::chrono::milliseconds firstDelay, std::chrono::milliseconds interval);
    // Stops the thread and waits for its end.
    void stop();

private:
    void run();

    Tick tick_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool active_ = false;
    unsigned long generation_ = 0; // activations, so an idle report never cancels a newer one
    std::chrono::steady_clock::time_point next_{};
    std::chrono::milliseconds interval_{1000};
    std::thread thread_;
};

} // namespace pem::dataconn
