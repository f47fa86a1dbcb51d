#pragma once
// Callbacks registered by several owners on one port.
#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace pem::ports {

// The sinks of one kind, by owner, in order of registration. The one
// registered last is active; when its owner leaves, the one before it
// takes over.
template <class Fn>
class SinkStack {
public:
    void set(const void* owner, Fn fn) {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [owner](const auto& e) { return e.first == owner; });
        if (fn) {
            entries_.emplace_back(owner, std::make_shared<const Fn>(std::move(fn)));
        }
        refresh();
    }

    void release(const void* owner) { set(owner, nullptr); }

    // Read under the mutex: std::atomic<std::shared_ptr> of libstdc++ 12
    // unlocks with relaxed order in load(), so a load races with a store.
    std::shared_ptr<const Fn> active() const {
        std::lock_guard lock(mutex_);
        return active_;
    }

private:
    void refresh() { active_ = entries_.empty() ? nullptr : entries_.back().second; }

    mutable std::mutex mutex_;
    std::vector<std::pair<const void*, std::shared_ptr<const Fn>>> entries_;
    std::shared_ptr<const Fn> active_;
};

} // namespace pem::ports
