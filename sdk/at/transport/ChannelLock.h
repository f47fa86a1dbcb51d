#pragma once
// The lock that serialises the transactions of one channel (AT, diag) among
// all threads and processes of the system.
//
// It is an exclusive flock() on a lock file (a fixed system path such as
// "/var/run/PemAtChannel.lock", mapped under PEM_SYSROOT). Every acquisition
// opens the file anew, so two threads of one process exclude each other as
// two processes do, and the kernel drops the lock when its holder dies: a
// crashed process never leaves the channel locked, and the file is never
// removed or recreated by an opener.
#include <chrono>
#include <optional>
#include <string>

#include "ports/UniqueFd.h"

namespace pem::at {

class ChannelLock {
public:
    ChannelLock(ChannelLock&&) noexcept = default;
    ChannelLock& operator=(ChannelLock&&) noexcept = default;
    ~ChannelLock() = default; // closing the descriptor releases the lock

    // Waits until the lock is held. A try that fails (the file cannot be
    // opened or created, or the wait is interrupted) is repeated after
    // `pause`, `tries` times in all; nullopt when every try failed.
    static std::optional<ChannelLock> acquire(const std::string& logicalPath, int tries,
                                              std::chrono::milliseconds pause);

private:
    explicit ChannelLock(pem::ports::UniqueFd fd) : fd_(std::move(fd)) {}
    pem::ports::UniqueFd fd_;
};

// The lock file of the AT channel.
inline constexpr const char* kAtChannelLockPath = "/var/run/PemAtChannel.lock";

} // namespace pem::at
