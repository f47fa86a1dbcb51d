#ifndef PEM_FOLDER_WATCH_H
#define PEM_FOLDER_WATCH_H

/* Sleeps until a folder changes (a name created, deleted or moved in or out)
 * instead of waking on a timer, for the watchers of the device folder: a pass
 * then runs only when something may have come or gone. Without the kernel's
 * notification (no inotify, no folder) watching() is false and a wait is a
 * plain time-out, so the caller polls at its interval as before.
 *
 * Header-only so the GUI's device monitor uses it without linking the SDK. */
#ifdef __cplusplus
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace pem {

class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder)
    {
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (notify_ >= 0 &&
            ::inotify_add_watch(notify_, folder.c_str(),
                                IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                                    IN_MOVE_SELF) < 0) {
            ::close(notify_);
            notify_ = -1;
        }
    }
    ~FolderWatch()
    {
        if (notify_ >= 0) ::close(notify_);
        if (wake_ >= 0) ::close(wake_);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The kernel tells this watch about changes.
    bool watching() const { return notify_ >= 0; }

    // A wait also ends when a name is deleted or moved out of this further folder,
    // where the watched folder's links point (a terminal that goes with its line,
    // as a pseudo-terminal's node goes with its master). Names that come there wake
    // nothing. false when the kernel cannot watch it.
    bool alsoWatchRemovals(const std::string& folder)
    {
        return notify_ >= 0 &&
               ::inotify_add_watch(notify_, folder.c_str(), IN_DELETE | IN_MOVED_FROM | IN_MASK_ADD) >= 0;
    }

    // Waits up to timeout for a change of the folder or a wake(); reads what came.
    // true when the folder changed or the wait was woken, false on the time-out.
    bool wait(std::chrono::milliseconds timeout)
    {
        pollfd fds[2] = {{wake_, POLLIN, 0}, {notify_, POLLIN, 0}};
        const int ready = ::poll(fds, notify_ >= 0 ? 2 : 1, static_cast<int>(timeout.count()));
        if (ready <= 0) return false;
        drain(wake_);
        drain(notify_);
        return true;
    }

    // Ends a wait at once (from any thread); a wait that starts later ends at once too.
    void wake()
    {
        if (wake_ < 0) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }

private:
    static void drain(int fd)
    {
        if (fd < 0) return;
        char buffer[4096];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
    }

    int notify_ = -1;
    int wake_ = -1;
};

} // namespace pem
#endif

#endif
