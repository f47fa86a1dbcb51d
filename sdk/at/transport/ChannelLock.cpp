#include "at/transport/ChannelLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "pem/PemSysPath.h"
#include "ports/UniqueFd.h"

namespace pem::at {

// One lock file as this process uses it.
struct ChannelLock::Channel {
    std::string logicalPath;
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;          // a thread of this process holds or tries for the file lock
    pem::ports::UniqueFd fd;    // the lock file, kept open
    pid_t opener = -1;          // a child after fork() opens its own description
};

namespace {

constexpr std::chrono::milliseconds kFirstPoll{1};
constexpr std::chrono::milliseconds kLongestPoll{50};

ChannelLock::Channel& channelOf(const std::string& logicalPath)
{
    static std::mutex registryMutex;
    // Never destroyed: a lock may be given back while the process ends.
    static auto* registry = new std::map<std::string, ChannelLock::Channel*>();
    std::lock_guard lock(registryMutex);
    ChannelLock::Channel*& channel = (*registry)[logicalPath];
    if (channel == nullptr) {
        channel = new ChannelLock::Channel();
        channel->logicalPath = logicalPath;
    }
    return *channel;
}

pem::ports::UniqueFd openLockFile(const std::string& file)
{
    constexpr int kFlags = O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    pem::ports::UniqueFd fd(::open(file.c_str(), kFlags, 0600));
    if (!fd.valid() && errno == ENOENT) {
        // A fresh root may lack the run folder.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        fd.reset(::open(file.c_str(), kFlags, 0600));
    }
    // A file left readable by an older version is closed to others when it is ours.
    struct stat st {};
    if (fd.valid() && ::fstat(fd.get(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) {
        ::fchmod(fd.get(), 0600);
    }
    return fd;
}

// The file lock, polled while another process holds it.
bool lockFile(int fd, ChannelLock::Clock::time_point deadline, const ChannelLock::Cancelled& cancelled)
{
    std::chrono::milliseconds pause = kFirstPoll;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        const auto now = ChannelLock::Clock::now();
        if (now >= deadline || (cancelled && cancelled())) return false;
        std::this_thread::sleep_for(std::min<ChannelLock::Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, kLongestPoll);
    }
}

} // namespace

ChannelLock& ChannelLock::operator=(ChannelLock&& other) noexcept
{
    if (this != &other) {
        ChannelLock old(std::exchange(channel_, std::exchange(other.channel_, nullptr)));
    }
    return *this;
}

ChannelLock::~ChannelLock()
{
    if (channel_ == nullptr) return;
    std::lock_guard lock(channel_->mutex);
    ::flock(channel_->fd.get(), LOCK_UN);
    channel_->held = false;
    channel_->released.notify_all();
}

std::optional<ChannelLock> ChannelLock::acquire(const std::string& logicalPath, Clock::time_point deadline,
                                                const Cancelled& cancelled)
{
    Channel& channel = channelOf(logicalPath);
    std::unique_lock lock(channel.mutex);
    const auto isCancelled = [&] { return cancelled && cancelled(); };
    const auto mayTry = [&] { return !channel.held || isCancelled(); };
    if (deadline == Clock::time_point::max()) {
        channel.released.wait(lock, mayTry);
    } else if (!channel.released.wait_until(lock, deadline, mayTry)) {
        return std::nullopt;
    }
    if (channel.held || isCancelled()) return std::nullopt;
    if (!channel.fd.valid() || channel.opener != ::getpid()) {
        channel.fd = openLockFile(pem::sysPath(logicalPath));
        channel.opener = ::getpid();
        if (!channel.fd.valid()) return std::nullopt;
    }
    channel.held = true;
    const int fd = channel.fd.get();
    lock.unlock();

    if (lockFile(fd, deadline, cancelled)) return ChannelLock(&channel);
    lock.lock();
    channel.held = false;
    channel.released.notify_all();
    return std::nullopt;
}

std::optional<ChannelLock> ChannelLock::acquire(const std::string& logicalPath, int tries,
                                                std::chrono::milliseconds pause)
{
    for (int i = 0; i < tries; ++i) {
        if (i > 0) std::this_thread::sleep_for(pause);
        if (auto lock = acquire(logicalPath, Clock::time_point::max())) return lock;
    }
    return std::nullopt;
}

void ChannelLock::wakeWaiters(const std::string& logicalPath)
{
    Channel& channel = channelOf(logicalPath);
    std::lock_guard lock(channel.mutex);
    channel.released.notify_all();
}

} // namespace pem::at
