#pragma once
// The lock that serialises the transactions of one channel (AT, diag) among
// all threads and processes of the system.
//
// It is a robust, process-shared mutex in a small lock file (a fixed system
// path such as "/var/run/PemAtChannel.lock", mapped under PEM_SYSROOT),
// created 0600 and mapped once per process: taken uncontended it costs no
// system call. When its holder dies the next taker inherits it and marks it
// consistent, so a crashed process never leaves the channel locked; the file
// is never removed, and an opener sets it up only while it holds a file lock
// on it, so two first openers cannot both initialise it.
//
// A wait is bounded: it ends at its deadline or once its cancel test turns
// true; a contended wait tries again after short pauses, growing to 20 ms.
#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Public/FunctionRef.h"

namespace pem::at {

class ChannelLock {
public:
    using Clock = std::chrono::steady_clock;
    // True once the waiting caller no longer wants the lock.
    using Cancelled = pem::FunctionRef<bool()>;
    // A lock file as this process maps it: the mutex in its mapping.
    struct Channel {
        pthread_mutex_t* mutex = nullptr;
    };

    ChannelLock(ChannelLock&& other) noexcept : channel_(std::exchange(other.channel_, nullptr)) {}
    ChannelLock& operator=(ChannelLock&& other) noexcept;
    ChannelLock(const ChannelLock&) = delete;
    ChannelLock& operator=(const ChannelLock&) = delete;
    ~ChannelLock()
    {
        if (channel_ != nullptr) pthread_mutex_unlock(channel_->mutex);
    }

    // Waits until the lock is held, the deadline passes or cancelled() turns
    // true; nullopt unless held (also when the lock file cannot be set up).
    // *waited (when given) tells whether it was taken at once.
    static std::optional<ChannelLock> acquire(std::string_view logicalPath, Clock::time_point deadline,
                                              const Cancelled& cancelled = {}, bool* waited = nullptr);
    // The same on a channel found before (channel()): a lock taken on every
    // transaction does not look its path up each time. nullopt for a null
    // channel. A free lock is taken here, in the caller's own code; only a
    // taken one (or a dead holder's) goes on to the wait.
    static std::optional<ChannelLock> acquire(Channel* channel, Clock::time_point deadline,
                                              const Cancelled& cancelled = {}, bool* waited = nullptr)
    {
        const int rc = channel != nullptr ? pthread_mutex_trylock(channel->mutex) : EINVAL;
        if (rc == 0) [[likely]] {
            if (waited != nullptr) *waited = false;
            return ChannelLock(channel);
        }
        return acquireTaken(channel, rc, deadline, cancelled, waited);
    }
    // The channel of a path, mapped at first use and the same for every call
    // after; nullptr when it cannot be set up (a later call tries again).
    static Channel* channel(std::string_view logicalPath);
    // Why the last channel() call found no channel: "cannot create the lock
    // file: <path>: <reason>" (or lock, or map); empty when it found one.
    static std::string setupFailure();
    // Waits without a deadline. A try whose lock file cannot be set up is
    // repeated after `pause`, `tries` times in all.
    static std::optional<ChannelLock> acquire(std::string_view logicalPath, int tries,
                                              std::chrono::milliseconds pause);

private:
    explicit ChannelLock(Channel* channel) : channel_(channel) {}
    // acquire() once its first try did not take the lock: `tried` is that
    // try's result (taken, its holder dead, or no channel).
    [[gnu::cold]] static std::optional<ChannelLock> acquireTaken(Channel* channel, int tried, Clock::time_point deadline,
                                                                 const Cancelled& cancelled, bool* waited);
    Channel* channel_ = nullptr;
};

// Why a lock file could not be opened, for the user: "cannot create the lock file:
// <file>: <the system's reason for error>" ("cannot open" when the file is there).
std::string lockFileOpenFailure(const std::string& file, int error);

// The lock file of the AT channel.
inline constexpr const char* kAtChannelLockPath = "/var/run/PemAtChannel.lock";

} // namespace pem::at
