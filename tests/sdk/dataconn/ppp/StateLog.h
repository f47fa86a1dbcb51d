#pragma once
// The states a connection or session callback reported, in order, with
// bounded waits for them.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "pem/PemTypes.h"

namespace ppptest {

// The connection states reported through the state callback, in order.
class StateLog {
public:
    void add(u32 state)
    {
        {
            std::lock_guard lock(mutex_);
            states_.push_back(state);
        }
        changed_.notify_all();
        if (onReport)
            onReport(state);
    }
    // Runs inside the callback, on the reporting thread.
    std::function<void(u32)> onReport;
    // Waits (bounded, so a broken build fails instead of hanging) until
    // `count` reports have arrived.
    bool waitForReports(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return states_.size() >= count; });
    }
    // Waits (bounded) until the latest report is `state`.
    bool waitFor(u32 state)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(40),
                                 [&] { return !states_.empty() && states_.back() == state; });
    }
    std::vector<u32> states()
    {
        std::lock_guard lock(mutex_);
        return states_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<u32> states_;
};

} // namespace ppptest
