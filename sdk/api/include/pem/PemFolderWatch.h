#ifndef PEM_FOLDER_WATCH_H
#define PEM_FOLDER_WATCH_H

/* Sleeps until a folder changes (a name created, deleted or moved in or out)
 * instead of waking on a timer, for the watchers of the device folder: a pass
 * then runs only when something may have come or gone. Without the kernel's
 * notification (no inotify, no folder) watching() is false and a wait is a
 * plain time-out, so the caller polls at its interval as before. The nodes
 * the folder's links point to elsewhere can be watched too (watchTerminals):
 * a terminal that goes from its own folder while the link stays (its line
 * broke) ends the wait as well.
 *
 * Header-only so the GUI's device monitor uses it without linking the SDK. */
#ifdef __cplusplus
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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
        if (notify_ >= 0) {
            folder_ = ::inotify_add_watch(notify_, folder.c_str(),
                                          IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                              IN_DELETE_SELF | IN_MOVE_SELF);
            if (folder_ < 0) {
                ::close(notify_);
                notify_ = -1;
            }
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

    // From now on a wait also ends when one of these nodes (full paths, links
    // resolved) is deleted from its folder or moved out of it, as a
    // pseudo-terminal's node goes with its master; the others that come and go
    // there wake nothing. Replaces the last list. Any thread.
    void watchTerminals(const std::vector<std::string>& paths)
    {
        if (notify_ < 0) return;
        std::vector<Terminal> terminals;
        for (const std::string& path : paths) {
            const auto slash = path.rfind('/');
            if (slash == std::string::npos || slash + 1 == path.size()) continue;
            const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
            // The same folder gives the same watch again; its events are added to.
            const int watch = ::inotify_add_watch(notify_, folder.c_str(), IN_DELETE | IN_MOVED_FROM | IN_MASK_ADD);
            if (watch >= 0) terminals.push_back({watch, path.substr(slash + 1)});
        }
        std::lock_guard<std::mutex> hold(terminalsLock_);
        terminals_ = std::move(terminals);
    }

    // Waits up to timeout for a change of the folder, a watched terminal's going or
    // a wake(); reads what came. true when one of them came, false on the time-out.
    bool wait(std::chrono::milliseconds timeout)
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            pollfd fds[2] = {{wake_, POLLIN, 0}, {notify_, POLLIN, 0}};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            const int ready = ::poll(fds, notify_ >= 0 ? 2 : 1, static_cast<int>(std::max<long long>(left.count(), 0)));
            if (ready <= 0) return false;
            if (fds[0].revents != 0) {
                drain(wake_);
                drain(notify_);
                return true;
            }
            if (readChanges()) return true;
        }
    }

    // Ends a wait at once (from any thread); a wait that starts later ends at once too.
    void wake()
    {
        if (wake_ < 0) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }

private:
    struct Terminal {
        int watch; // of its folder
        std::string name;
    };

    // Reads what the kernel told: true when the folder changed, a watched terminal
    // went, or notices were lost.
    bool readChanges()
    {
        alignas(inotify_event) char buffer[4096];
        bool changed = false;
        std::lock_guard<std::mutex> hold(terminalsLock_);
        for (;;) {
            const ssize_t length = ::read(notify_, buffer, sizeof buffer);
            if (length <= 0) return changed;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->wd == folder_ || (event->mask & IN_Q_OVERFLOW) != 0) {
                    changed = true;
                    continue;
                }
                if (event->len == 0 || (event->mask & (IN_DELETE | IN_MOVED_FROM)) == 0) continue;
                const std::string name(event->name);
                for (const Terminal& terminal : terminals_)
                    changed = changed || (terminal.watch == event->wd && terminal.name == name);
            }
        }
    }

    static void drain(int fd)
    {
        if (fd < 0) return;
        char buffer[4096];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
    }

    int notify_ = -1;
    int wake_ = -1;
    int folder_ = -1; // the folder's own watch
    std::mutex terminalsLock_;
    std::vector<Terminal> terminals_;
};

} // namespace pem
#endif

#endif
