// The socket table between the HTTP engine and the system's IPv4 TCP sockets.
// Sockets block, but every connect, send and receive ends after the stack's
// time-out, so a stalled peer cannot hold the caller's thread for ever.
#include "sc_stack_internal.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <cstring>

extern "C" {
SCSocketEntry socket_list[SC_SOCKET_COUNT];
}

namespace {

bool initialised = false;
bool timedOut[SC_SOCKET_COUNT];
// Each socket's receive low-water mark as last set (0: the system's, one byte).
s32 lowWater[SC_SOCKET_COUNT];

bool validHandle(s32 handle)
{
    return handle >= 1 && handle < SC_SOCKET_COUNT;
}

void setIoTimeouts(int fd)
{
    const int ms = wapcore::ioTimeoutMs();
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// A blocking connect bounded by the time-out: started without blocking,
// waited for with poll, then the socket is made blocking again.
int connectWithTimeout(int fd, const sockaddr_in& peer)
{
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int ready;
        do
            ready = ::poll(&p, 1, wapcore::ioTimeoutMs());
        while (ready < 0 && errno == EINTR);
        int error = 0;
        socklen_t len = sizeof error;
        if (ready == 0)
            error = ETIMEDOUT;
        else if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0)
            error = errno;
        rc = error ? -1 : 0;
        errno = error;
    }
    const int saved = errno;
    ::fcntl(fd, F_SETFL, flags);
    errno = saved;
    return rc;
}

// Why a send or receive cannot be tried: -1 a handle that is not a connected
// entry, -3 a missing buffer; 0 when it can.
s32 transferRefused(s32 handle, const void* bytes, s32 n)
{
    if (!validHandle(handle))
        return -1;
    if (!bytes)
        return -3;
    return socket_list[handle].state != 1 || n < 0 ? -1 : 0;
}

// Sets the octets a wait for the socket's bytes waits for (one unless more are
// certainly coming); a system call only when it changes.
void setLowWater(s32 handle, s32 octets)
{
    octets = std::max<s32>(octets, 1);
    if (lowWater[handle] == octets || (lowWater[handle] == 0 && octets == 1))
        return;
    if (::setsockopt(socket_list[handle].ISocket, SOL_SOCKET, SO_RCVLOWAT, &octets, sizeof octets) == 0)
        lowWater[handle] = octets;
}

// Records whether a failed transfer failed by its time-out.
s32 transferResult(s32 handle, ssize_t n)
{
    timedOut[handle] = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    return n < 0 ? -1 : static_cast<s32>(n);
}

} // namespace

namespace wapcore {

bool socketTimedOut(s32 handle)
{
    return validHandle(handle) && timedOut[handle];
}

s32 recvWithin(s32 handle, char* bytes, s32 n, int waitMs, bool waitFirst, s32 expected)
{
    if (s32 refused = transferRefused(handle, bytes, n))
        return refused;
    const int fd = socket_list[handle].ISocket;
    // What has already arrived is taken at once; the wait is for a socket
    // with nothing to read.
    for (bool waited = false;; waited = true) {
        if (!(waitFirst && !waited && waitMs > 0)) {
            ssize_t got;
            do
                got = ::recv(fd, bytes, static_cast<size_t>(n), MSG_DONTWAIT);
            while (got < 0 && errno == EINTR);
            if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                return transferResult(handle, got);
            if (waited || waitMs <= 0)
                return -2;
        }
        // The wait ends when the expected octets are there, not at each
        // piece a relaying peer forwards: one wake-up and one read a block.
        setLowWater(handle, std::min(expected, n));
        pollfd p{fd, POLLIN, 0};
        int ready;
        do
            ready = ::poll(&p, 1, waitMs);
        while (ready < 0 && errno == EINTR);
        if (ready < 0)
            return -1;
        // Fewer octets than expected may have come within the wait: they
        // are taken (a slow peer still makes progress).
        if (ready == 0 && (waited || lowWater[handle] <= 1))
            return -2;
    }
}

s32 sendWithin(s32 handle, const char* bytes, s32 n, int waitMs)
{
    if (s32 refused = transferRefused(handle, bytes, n))
        return refused;
    pollfd p{socket_list[handle].ISocket, POLLOUT, 0};
    int ready;
    do
        ready = ::poll(&p, 1, waitMs < 0 ? 0 : waitMs);
    while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return -1;
    if (ready == 0)
        return -2;
    ssize_t sent;
    do
        sent = ::send(p.fd, bytes, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT);
    while (sent < 0 && errno == EINTR);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return -2;
    return transferResult(handle, sent);
}

std::string schemeOf(const char* url)
{
    if (!url)
        return {};
    // Letters, digits, "+", "-" and "." up to "://" name a scheme; anything
    // else first ("/", "?", ":" of a port) means the URL names none.
    std::string scheme;
    for (const char* p = url; *p; ++p) {
        if (std::strncmp(p, "://", 3) == 0)
            return scheme;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return {};
}

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace wapcore

extern "C" {

s32 fnSC_Stack_SocketInit(void)
{
    initialised = true;
    return 1;
}

void fnSC_Stack_SocketUNInit(void)
{
    initialised = false;
}

s32 fnSC_Stack_CreateSocket(void)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0)
        setIoTimeouts(fd);
    for (s32 h = 1; h < SC_SOCKET_COUNT; ++h) {
        if (socket_list[h].ISocket == 0) {
            socket_list[h] = SCSocketEntry{fd, 0, 0, 0};
            timedOut[h] = false;
            lowWater[h] = 0;
            return h;
        }
    }
    if (fd >= 0)
        ::close(fd);
    return 0;
}

s32 fnSC_Stack_GetHostByName(s32 handle, const char* name, s32 port)
{
    if (!validHandle(handle) || !name)
        return -1;
    SCSocketEntry& e = socket_list[handle];
    e.nPort = htons(static_cast<u16>(port));
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return -1;
    e.nAddr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return e.nAddr != 0 ? 1 : -1;
}

s32 fnSC_Stack_Connect(s32 handle)
{
    if (handle >= SC_SOCKET_COUNT || handle < 1)
        return 0;
    SCSocketEntry& e = socket_list[handle];
    switch (e.state) {
    case 1: return 1;
    case -1: return 0;
    case -2: return -2;
    default: break;
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = e.nPort;
    peer.sin_addr.s_addr = e.nAddr;
    if (e.ISocket < 0 || connectWithTimeout(e.ISocket, peer) != 0) {
        e.state = -1;
        return -1;
    }
    e.state = 1;
    return 1;
}

s32 fnSC_Stack_SendData(s32 handle, const char* bytes, s32 n)
{
    if (s32 refused = transferRefused(handle, bytes, n))
        return refused;
    // No SIGPIPE for a peer that has gone: the send fails instead.
    return transferResult(handle, ::send(socket_list[handle].ISocket, bytes, static_cast<size_t>(n), MSG_NOSIGNAL));
}

s32 fnSC_Stack_RecvData(s32 handle, char* bytes, s32 n)
{
    if (s32 refused = transferRefused(handle, bytes, n))
        return refused;
    setLowWater(handle, 1);
    ssize_t got;
    do
        got = ::recv(socket_list[handle].ISocket, bytes, static_cast<size_t>(n), 0);
    while (got < 0 && errno == EINTR);
    return transferResult(handle, got);
}

void fnSC_Stack_CloseSocket(s32 handle)
{
    if (!validHandle(handle))
        return;
    SCSocketEntry& e = socket_list[handle];
    if (e.ISocket > 0)
        ::close(e.ISocket);
    e = SCSocketEntry{};
    timedOut[handle] = false;
    lowWater[handle] = 0;
}

s32 fnSC_Stack_SetNoBlock(void)
{
    return 1;
}

void fnSC_Stack_SocketError(void)
{
}

} // extern "C"
