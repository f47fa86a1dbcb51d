#include "ports/CommDevice.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>

#include "ports/TtyConfig.h"

namespace pem::ports {

UniqueFd openModemTty(const std::string& file) {
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        return {};
    }
    termios current{};
    if (tcgetattr(fd.get(), &current) != 0) {
        return {};
    }
    const termios wanted = modemTermios(current);
    if (tcsetattr(fd.get(), TCSANOW, &wanted) != 0) {
        return {};
    }
    // The terminal keeps what the modem sent while no one had the port open
    // (the late answer of a command a close cut short): none of it answers a
    // command of this opening, and read first it would answer the first one.
    if (tcflush(fd.get(), TCIFLUSH) != 0) {
        return {};
    }
    return fd;
}

bool waitWritable(int fd, int cancelFd) {
    for (;;) {
        pollfd p[2] = {{fd, POLLOUT, 0}, {cancelFd, POLLIN, 0}};
        const int r = ::poll(p, cancelFd >= 0 ? 2 : 1, -1);
        if (r < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (cancelFd >= 0 && p[1].revents != 0) {
            return false;
        }
        if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            return false;
        }
        if (p[0].revents & POLLOUT) {
            return true;
        }
    }
}

} // namespace pem::ports
