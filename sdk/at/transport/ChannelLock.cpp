#include "at/transport/ChannelLock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "pem/PemSysPath.h"
#include "Public/UniqueFd.h"

namespace pem::at {

// What the lock file holds (named outside the file's anonymous namespace: the
// header's Channel points to it).
struct SharedLock {
    std::atomic<std::uint32_t> ready; // kReady once the mutex is set up
    pthread_mutex_t mutex;
};

namespace {

constexpr std::uint32_t kReady = 0x50454d4c; // "PEML"

// Pauses of a contended wait: short at first, at most this long, so the
// deadline and a cancel are seen soon.
constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{20};

} // namespace

namespace {

pem::UniqueFd openLockFile(const std::string& file)
{
    constexpr int kFlags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    pem::UniqueFd fd(::open(file.c_str(), kFlags, 0600));
    if (!fd.valid() && errno == ENOENT) {
        // A fresh root may lack the run folder.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        fd.reset(::open(file.c_str(), kFlags, 0600));
    }
    // A file left readable by others is closed to them when it is ours.
    struct stat st {};
    if (fd.valid() && ::fstat(fd.get(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) {
        ::fchmod(fd.get(), 0600);
    }
    return fd;
}

// "<what> the lock file: <file>: <the reason errno gives>".
std::string failureText(const char* what, const std::string& file)
{
    return std::string(what) + " the lock file: " + file + ": " + std::strerror(errno);
}

} // namespace

std::string lockFileOpenFailure(const std::string& file, int error)
{
    struct stat st {};
    const bool there = ::lstat(file.c_str(), &st) == 0;
    return std::string(there ? "cannot open" : "cannot create") + " the lock file: " + file + ": " +
           std::strerror(error);
}

namespace {

// Maps the file and, holding a file lock on it, sets the mutex up unless a
// process did already. nullptr when any step fails; *failure then says which
// step and why.
SharedLock* mapLockFile(const std::string& file, std::string* failure)
{
    const pem::UniqueFd fd = openLockFile(file);
    if (!fd.valid()) {
        *failure = lockFileOpenFailure(file, errno);
        return nullptr;
    }
    if (::flock(fd.get(), LOCK_EX) != 0) {
        *failure = failureText("cannot lock", file);
        return nullptr;
    }
    struct stat st {};
    SharedLock* shared = nullptr;
    if (::fstat(fd.get(), &st) == 0 &&
        (st.st_size >= static_cast<off_t>(sizeof(SharedLock)) || ::ftruncate(fd.get(), sizeof(SharedLock)) == 0)) {
        void* map = ::mmap(nullptr, sizeof(SharedLock), PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
        if (map != MAP_FAILED) shared = static_cast<SharedLock*>(map);
    }
    if (shared == nullptr) *failure = failureText("cannot map", file);
    if (shared != nullptr && shared->ready.load() != kReady) {
        pthread_mutexattr_t attr;
        pthread_mutexattr_init(&attr);
        pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
        const bool made = pthread_mutex_init(&shared->mutex, &attr) == 0;
        pthread_mutexattr_destroy(&attr);
        if (made) {
            shared->ready.store(kReady);
        } else {
            *failure = "cannot set up the lock in the lock file: " + file;
            ::munmap(shared, sizeof(SharedLock));
            shared = nullptr;
        }
    }
    ::flock(fd.get(), LOCK_UN);
    return shared; // the mapping outlives the descriptor
}

// The channels of the paths mapped so far.
using Registry = std::map<std::string, ChannelLock::Channel*, std::less<>>;

// Tries a taken mutex again after short, growing pauses until it is no
// longer busy (the try's result), the deadline passes or the caller gives up
// (EBUSY). Only a contended wait gets here, out of the way of the common one.
[[gnu::noinline]] int waitShared(pthread_mutex_t& mutex, ChannelLock::Clock::time_point deadline,
                                 const ChannelLock::Cancelled& cancelled)
{
    std::chrono::milliseconds pause = kFirstPause;
    int rc = EBUSY;
    while (rc == EBUSY) {
        const auto now = ChannelLock::Clock::now();
        if (now >= deadline || (cancelled && cancelled())) return EBUSY;
        std::this_thread::sleep_for(std::min<ChannelLock::Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, kLongestPause);
        rc = pthread_mutex_trylock(&mutex);
    }
    return rc;
}

} // namespace

ChannelLock& ChannelLock::operator=(ChannelLock&& other) noexcept
{
    if (this != &other) {
        ChannelLock old(std::exchange(channel_, std::exchange(other.channel_, nullptr)));
    }
    return *this;
}

namespace {

std::mutex g_registryMutex;
// Why the last channel() found no channel; empty once one was set up.
std::string g_setupFailure;

} // namespace

ChannelLock::Channel* ChannelLock::channel(std::string_view logicalPath)
{
    // Never destroyed: a lock may be given back while the process ends.
    static auto* registry = new Registry();
    std::lock_guard lock(g_registryMutex);
    auto it = registry->find(logicalPath);
    if (it == registry->end()) {
        std::string failure;
        SharedLock* shared = mapLockFile(pem::sysPath(std::string(logicalPath)), &failure);
        g_setupFailure = failure;
        if (shared == nullptr) return nullptr;
        // Set up once, never unmapped.
        it = registry->emplace(std::string(logicalPath), new Channel{&shared->mutex}).first;
    } else {
        g_setupFailure.clear();
    }
    return it->second;
}

std::string ChannelLock::setupFailure()
{
    std::lock_guard lock(g_registryMutex);
    return g_setupFailure;
}

// The first try did not take the mutex. A taken one is waited for by tries
// (only a contended wait sleeps; tries, unlike timed waits, hand a dead
// holder's mutex over in every C library and sanitizer), and a holder that
// died hands it over consistent.
std::optional<ChannelLock> ChannelLock::acquireTaken(Channel* channel, int tried, Clock::time_point deadline,
                                                     const Cancelled& cancelled, bool* waited)
{
    if (waited != nullptr) *waited = tried == EBUSY || channel == nullptr;
    int rc = tried;
    if (rc == EBUSY) rc = waitShared(*channel->mutex, deadline, cancelled);
    if (rc == EOWNERDEAD) rc = pthread_mutex_consistent(channel->mutex);
    if (rc != 0) return std::nullopt;
    return ChannelLock(channel);
}

std::optional<ChannelLock> ChannelLock::acquire(std::string_view logicalPath, Clock::time_point deadline,
                                                const Cancelled& cancelled, bool* waited)
{
    return acquire(channel(logicalPath), deadline, cancelled, waited);
}

std::optional<ChannelLock> ChannelLock::acquire(std::string_view logicalPath, int tries,
                                                std::chrono::milliseconds pause)
{
    for (int i = 0; i < tries; ++i) {
        if (i > 0) std::this_thread::sleep_for(pause);
        if (auto lock = acquire(logicalPath, Clock::time_point::max())) return lock;
    }
    return std::nullopt;
}

} // namespace pem::at
