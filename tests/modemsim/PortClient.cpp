/*
 * Opens a simulated port as a raw tty and collects what arrives in one buffer until a condition
 * holds or a deadline passes. The bounded reads share a single poll-and-read loop and differ only
 * in that condition. Text stays in the buffer across calls until take() empties it, so an earlier
 * answer can satisfy a later wait.
 */
#include "PortClient.h"

#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace simtest {

namespace {
// Never negative, because poll() takes a negative timeout as "wait forever".
int msLeft(std::chrono::steady_clock::time_point end)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}
} // namespace

bool present(const std::string& path)
{
    std::error_code ec;
    // symlink_status does not follow the link, so a dangling one still counts.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

PortClient::PortClient(const std::string& path)
{
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    termios tio{};
    ::tcgetattr(fd_, &tio);
    ::cfmakeraw(&tio);
    // CLOCAL ignores the carrier line, which a simulated port may not drive.
    tio.c_cflag |= CRTSCTS | HUPCL | CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetspeed(&tio, B115200);
    ::tcsetattr(fd_, TCSANOW, &tio);
}

PortClient::~PortClient()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void PortClient::send(std::string_view bytes)
{
    // write() may take only part of the bytes; the rest is sent in further rounds.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

template <class Done>
bool PortClient::readWhileNot(Done done, std::chrono::milliseconds limit)
{
    // One deadline covers the whole wait, so a trickle of bytes cannot extend it.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, msLeft(end)) <= 0)
            return false;
        char buf[4096];
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0)
            return false;
        ++reads_;
        received_.append(buf, static_cast<size_t>(n));
    }
    return true;
}

std::string PortClient::readUntil(std::string_view text, std::chrono::milliseconds limit)
{
    readWhileNot([&] { return received_.find(text) != std::string::npos; }, limit);
    return received_;
}

std::string PortClient::readAtLeast(std::size_t n, std::chrono::milliseconds limit)
{
    readWhileNot([&] { return received_.size() >= n; }, limit);
    return received_;
}

bool PortClient::waitForHangup(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pollfd pfd{fd_, POLLIN, 0};
        if (::poll(&pfd, 1, msLeft(end)) <= 0)
            return false;
        if (pfd.revents & (POLLHUP | POLLERR))
            return true;
        // Pending data is read and dropped here; it reaches neither the buffer nor reads().
        char buf[256];
        if (::read(fd_, buf, sizeof buf) <= 0)
            return true;
    }
}

std::string PortClient::take()
{
    return std::exchange(received_, std::string());
}

std::string PortClient::transact(std::string_view command, std::string_view final)
{
    // Without this, an "OK" left from before would end the wait at once.
    take();
    send(std::string(command) + "\r");
    readUntil(final);
    return take();
}

} // namespace simtest
