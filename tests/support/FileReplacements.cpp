/*
 * Counts how often a file of a given name is moved into a folder. The constructor starts an
 * inotify watch, and each count() drains the events waiting since then into a running total.
 */
#include "FileReplacements.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

namespace pemtest {

FileReplacements::FileReplacements(const std::string &folder, std::string name) : name_(std::move(name))
{
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO) < 0) {
        ::close(fd_);
        // Marks the watch as missing; count() then keeps answering 0.
        fd_ = -1;
    }
}

FileReplacements::~FileReplacements()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int FileReplacements::count()
{
    alignas(struct inotify_event) char buffer[4096];
    for (;;) {
        // The descriptor is non-blocking, so an empty queue ends the loop instead of waiting.
        const ssize_t got = fd_ < 0 ? -1 : ::read(fd_, buffer, sizeof buffer);
        if (got <= 0)
            return count_;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
            if (event->len > 0 && name_ == event->name)
                ++count_;
            // Events vary in size: len covers the name and its padding.
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        }
    }
}

} // namespace pemtest
