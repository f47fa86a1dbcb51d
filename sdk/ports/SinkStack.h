#pragma once
// Callbacks registered by several owners on one port.
#include <algorithm>
#include <atomic>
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

    std::shared_ptr<const Fn> active() const { return active_.load(); }

private:
    void refresh() { active_.store(entries_.empty() ? nullptr : entries_.back().second); }

    std::mutex mutex_;
    std::vector<std::pair<const void*, std::shared_ptr<const Fn>>> entries_;
    std::atomic<std::shared_ptr<const Fn>> active_;
};

} // namespace pem::ports
