#include "services/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "at/transport/ChannelLock.h"
#include "pem/PemSysPath.h"
#include "Public/UniqueFd.h"

namespace pem::services {

namespace {

std::mutex g_lockMutex;
pem::UniqueFd g_lockFile; // open while this process holds the lock
std::string g_failure;    // why the last test could not lock

bool writePid(int fd)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%ld", static_cast<long>(::getpid()));
    // Written over the old id, then cut to its length: emptying the file first would
    // free its block only for the write to take one again, which costs the start a
    // journal commit.
    if (::pwrite(fd, text, static_cast<size_t>(length), 0) != length) return false;
    return ::ftruncate(fd, length) == 0;
}

} // namespace

SingleInstance testSingleInstance()
{
    std::lock_guard lock(g_lockMutex);
    g_failure.clear();
    if (!g_lockFile.valid()) {
        const std::string path = pem::sysPath(kInstancePidFile);
        // Readable by its owner only; never through a planted link.
        pem::UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!fd.valid()) {
            g_failure = pem::at::lockFileOpenFailure(path, errno);
            return kInstanceCannotLock;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return kInstanceRunning;
            g_failure = "cannot lock the lock file: " + path + ": " + std::strerror(errno);
            return kInstanceCannotLock;
        }
        // A file an older version left readable by others is closed to them.
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd.get(), 0600);
        // The lock is ours even when the id cannot be written: it is what counts.
        writePid(fd.get());
        g_lockFile = std::move(fd);
    }
    // Every AT transaction takes the channel's lock file: a process that could not set
    // it up would end each one as "channel busy", so it is told here, at the start.
    if (pem::at::ChannelLock::channel(pem::at::kAtChannelLockPath) == nullptr) {
        g_failure = pem::at::ChannelLock::setupFailure();
        return kInstanceCannotLock;
    }
    return kInstanceHeld;
}

std::string runLockFailure()
{
    std::lock_guard lock(g_lockMutex);
    return g_failure;
}

void releaseSingleInstance()
{
    std::lock_guard lock(g_lockMutex);
    g_lockFile.reset();
}

} // namespace pem::services
