#pragma once
// Terminal level of a modem port: opening and configuring the tty, writing
// a whole buffer. The descriptor stays non-blocking; waits go through poll()
// together with a cancel descriptor so that closing the port interrupts them.
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "Public/UniqueFd.h"

namespace pem::ports {

// Opens the file (a path on disk, already mapped under PEM_SYSROOT) read-write
// without a controlling terminal, applies modemTermios() and drops the input
// the terminal held from before this opening. An invalid descriptor when the
// node is missing or refuses the settings.
UniqueFd openModemTty(const std::string& file);

// read(2) and write(2) on the non-blocking port, as plain system calls: they
// never wait, so they need not be cancellation points (the epoll or poll wait
// before them still is one), and they spare every transaction the C library's
// cancellation hooks. -1 with errno set on failure, as the library's calls.
inline ssize_t readPort(int fd, char* buffer, std::size_t length) {
    return ::syscall(SYS_read, fd, buffer, length);
}
inline ssize_t writePort(int fd, const char* bytes, std::size_t length) {
    return ::syscall(SYS_write, fd, bytes, length);
}

// Waits until fd is writable. False on error, hang-up or when cancelFd turns
// readable first.
[[gnu::cold]] bool waitWritable(int fd, int cancelFd);

// Writes every byte, waiting for the descriptor to become writable between
// short writes. Returns false when the write fails or when cancelFd becomes
// readable first.
// *waited (when given) is set when the output queue was full and it had to wait.
// Inline: a command line mostly goes in its first write.
inline bool writeAll(int fd, const char* bytes, std::size_t length, int cancelFd, bool* waited = nullptr) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = writePort(fd, bytes + done, length - done);
        if (n > 0) [[likely]] {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            return false;
        }
        // Output queue full: wait for room.
        if (waited != nullptr) {
            *waited = true;
        }
        if (!waitWritable(fd, cancelFd)) {
            return false;
        }
    }
    return true;
}

} // namespace pem::ports
