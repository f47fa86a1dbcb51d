#pragma once
// The lock that serialises the transactions of one channel (AT, diag) among
// all threads and processes of the system.
//
// Between processes it is an exclusive flock() on a lock file (a fixed system
// path such as "/var/run/PemAtChannel.lock", mapped under PEM_SYSROOT),
// created 0600 and kept open by the process, so taking it uncontended costs
// one system call; the kernel drops it when its holder dies, so a crashed
// process never leaves the channel locked, and the file is never removed or
// recreated by an opener. Between the threads of one process a mutex and a
// condition decide who may try for the file lock.
//
// A wait is bounded: it ends at its deadline or when its cancel flag is
// raised (wakeWaiters() makes the threads of this process look at once); a
// holder in another process is polled at short, growing intervals.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace pem::at {

class ChannelLock {
public:
    using Clock = std::chrono::steady_clock;
    // True once the waiting caller no longer wants the lock.
    using Cancelled = std::function<bool()>;
    struct Channel;

    ChannelLock(ChannelLock&& other) noexcept : channel_(std::exchange(other.channel_, nullptr)) {}
    ChannelLock& operator=(ChannelLock&& other) noexcept;
    ChannelLock(const ChannelLock&) = delete;
    ChannelLock& operator=(const ChannelLock&) = delete;
    ~ChannelLock();

    // Waits until the lock is held, the deadline passes or cancelled() turns
    // true; nullopt unless held (also when the lock file cannot be opened).
    static std::optional<ChannelLock> acquire(const std::string& logicalPath, Clock::time_point deadline,
                                              const Cancelled& cancelled = {});
    // Waits without a deadline. A try whose lock file cannot be opened or
    // created is repeated after `pause`, `tries` times in all.
    static std::optional<ChannelLock> acquire(const std::string& logicalPath, int tries,
                                              std::chrono::milliseconds pause);

    // Wakes the threads of this process that wait for the lock, so they look
    // at their cancel flags.
    static void wakeWaiters(const std::string& logicalPath);

private:
    explicit ChannelLock(Channel* channel) : channel_(channel) {}
    Channel* channel_ = nullptr;
};

// The lock file of the AT channel.
inline constexpr const char* kAtChannelLockPath = "/var/run/PemAtChannel.lock";

} // namespace pem::at
