#pragma once
// A process-wide value that threads read and replace whole under its own lock,
// so no reader sees it half written: injectable timings, cached records.
#include <mutex>
#include <utility>

namespace pem {

template <class T>
class Guarded {
public:
    constexpr Guarded() = default;
    constexpr explicit Guarded(const T& initial) : value_(initial) {}

    T get() const
    {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(const T& value)
    {
        std::lock_guard lock(mutex_);
        value_ = value;
    }
    // Changes some fields of the value under the lock.
    template <class F>
    void update(F&& change)
    {
        std::lock_guard lock(mutex_);
        std::forward<F>(change)(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

} // namespace pem
