#pragma once
// A stop request a worker thread can sleep on: waits end early once stop is
// requested.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vousb {

class StopSignal {
public:
    void reset() {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    void request() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        cv_.notify_all();
    }
    bool requested() const {
        std::lock_guard lock(mutex_);
        return stopped_;
    }
    // Sleeps for d unless stop is requested first; true when it was.
    template <class Rep, class Period>
    bool sleepFor(std::chrono::duration<Rep, Period> d) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, d, [this] { return stopped_; });
    }
    // Sleeps until t unless stop is requested first; true when it was.
    template <class Clock, class Duration>
    bool sleepUntil(std::chrono::time_point<Clock, Duration> t) {
        std::unique_lock lock(mutex_);
        return cv_.wait_until(lock, t, [this] { return stopped_; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool stopped_ = false;
};

} // namespace vousb
