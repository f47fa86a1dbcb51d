#include "services/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "pem/PemSysPath.h"
#include "Public/UniqueFd.h"

namespace pem::services {

namespace {

std::mutex g_lockMutex;
pem::UniqueFd g_lockFile; // open while this process holds the lock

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

int testSingleInstance()
{
    std::lock_guard lock(g_lockMutex);
    if (g_lockFile.valid()) return 0;

    const std::string path = pem::sysPath(kInstancePidFile);
    // Readable by its owner only; never through a planted link.
    pem::UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.valid()) return 1;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return 1; // held elsewhere, or no lock at all
    // A file an older version left readable by others is closed to them.
    struct stat st {};
    if (::fstat(fd.get(), &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd.get(), 0600);
    // The lock is ours even when the id cannot be written: it is what counts.
    writePid(fd.get());
    g_lockFile = std::move(fd);
    return 0;
}

void releaseSingleInstance()
{
    std::lock_guard lock(g_lockMutex);
    g_lockFile.reset();
}

} // namespace pem::services
