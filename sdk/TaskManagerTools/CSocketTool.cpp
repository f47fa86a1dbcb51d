// Socket helpers of the task transport: loopback only, poll-based waits,
// sends that never raise SIGPIPE.
#include "TaskManagerTools/CSocketTool.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>

namespace pem::mc {
namespace {

constexpr u16 kDefaultPort = 7001;
constexpr int kSendWaitMs = 1000;
constexpr int kSendTries = 4;

sockaddr_in loopback(u16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

} // namespace

u16 multiClientPort()
{
    const char* text = ::secure_getenv("PEM_MULTICLIENT_PORT");
    if (text == nullptr || *text == '\0') return kDefaultPort;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1 || value > 65535) return kDefaultPort;
    return static_cast<u16>(value);
}

UniqueFd Socket_Listen(u16 port, int backlog)
{
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return fd;
    const int on = 1;
    (void)::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in a = loopback(port);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd.get(), backlog) != 0)
        fd.reset();
    return fd;
}

UniqueFd Socket_Connect(u16 port)
{
    UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return fd;
    const sockaddr_in a = loopback(port);
    int rc;
    do {
        rc = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        fd.reset();
        return fd;
    }
    Socket_NoDelay(fd.get());
    return fd;
}

void Socket_NoDelay(int fd)
{
    // Packets are whole questions and answers: none waits for the next.
    const int on = 1;
    (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void Socket_SpinPause() { (void)::sched_yield(); }

int Socket_Poll(int fd, short events, int ms)
{
    pollfd p{fd, events, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, ms);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) return -1;
    return rc == 0 ? 0 : p.revents;
}

std::size_t Socket_SafeSend(int fd, const void* data, std::size_t length, int ms)
{
    const auto* bytes = static_cast<const u8*>(data);
    std::size_t sent = 0;
    while (sent < length) {
        // Try first: a packet nearly always fits, so the wait for room costs
        // a system call only when there is none.
        const ssize_t n = ::send(fd, bytes + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || ms == 0) break;
        const int ready = Socket_Poll(fd, POLLOUT, ms);
        if (ready <= 0 || (ready & (POLLERR | POLLHUP | POLLNVAL)) != 0) break;
    }
    return sent;
}

bool Socket_SendPacket(int fd, const void* data, std::size_t length)
{
    if (length == 0) return true;
    // A try that sent part of the packet has corrupted the stream; the peer
    // drops the connection on the broken head, so only whole tries count.
    for (int i = 0; i < kSendTries; ++i) {
        const std::size_t sent = Socket_SafeSend(fd, data, length, kSendWaitMs);
        if (sent == length) return true;
        if (sent > 0) return false;
    }
    return false;
}

} // namespace pem::mc
