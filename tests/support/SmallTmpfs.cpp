/*
 * Mounts a size-limited tmpfs over the folder in a private mount namespace; fill() then uses up
 * its space through one filler file, which free() unlinks.
 */
#include "SmallTmpfs.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace pemtest {

namespace {
const char *const kFiller = "/.filler";
}

SmallTmpfs::SmallTmpfs(std::string path, std::size_t bytes) : path_(std::move(path))
{
    const auto step = [this](bool done, const char *what) {
        if (!done)
            error_ = std::string(what) + ": " + std::strerror(errno) + " (needs root or CAP_SYS_ADMIN)";
        return done;
    };
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    // The && chain stops at the first failed step, so error_ keeps that step's reason, and the
    // tmpfs is mounted only once propagation is private.
    mounted_ = step(::unshare(CLONE_NEWNS) == 0, "unshare(CLONE_NEWNS)") &&
               step(::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, "private mounts") &&
               step(::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0, "tmpfs mount");
}

SmallTmpfs::~SmallTmpfs()
{
    if (mounted_)
        ::umount2(path_.c_str(), MNT_DETACH);
}

void SmallTmpfs::fill()
{
    const std::string filler = path_ + kFiller;
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    static const char block[4096] = {};
    // Whole blocks first, then byte by byte, until nothing more fits.
    for (std::size_t size = sizeof block; size > 0; size /= 2) {
        // A short or failed write ends this loop and halves the size: 4096, 2048 and so on down to
        // 1, after which 1 / 2 is 0 and the outer loop ends.
        while (::write(fd, block, size) == static_cast<ssize_t>(size)) {
        }
    }
    ::close(fd);
}

void SmallTmpfs::free()
{
    ::unlink((path_ + kFiller).c_str());
}

} // namespace pemtest
