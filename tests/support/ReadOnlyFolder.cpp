/*
 * Moves the calling thread into a private mount namespace, binds the folder onto itself and
 * remounts that bind read-only; the first step that fails records its reason and stops the rest.
 */
#include "ReadOnlyFolder.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

namespace pemtest {

ReadOnlyFolder::ReadOnlyFolder(std::string path)
    : path_(std::move(path))
{
    const auto step = [this](bool done, const char *what) {
        if (!done)
            error_ = std::string(what) + ": " + std::strerror(errno) + " (needs root or CAP_SYS_ADMIN)";
        return done;
    };
    // The new namespace's mounts are private, so the bind mount never reaches the machine's.
    if (!step(::unshare(CLONE_NEWNS) == 0, "unshare(CLONE_NEWNS)") ||
        !step(::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0, "private mounts") ||
        !step(::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) == 0, "bind mount"))
        return;
    // A bind mount ignores MS_RDONLY when it is first made, so read-only takes this second call;
    // if it fails, the writable bind is detached again.
    if (!step(::mount(nullptr, path_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0,
              "read-only remount")) {
        ::umount2(path_.c_str(), MNT_DETACH);
        return;
    }
    mounted_ = true;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (mounted_)
        ::umount2(path_.c_str(), MNT_DETACH);
}

} // namespace pemtest
