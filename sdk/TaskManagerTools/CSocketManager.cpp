// Server monitor and client reader of the task transport.
#include "TaskManagerTools/CSocketManager.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "Public/KV_LOG.h"
#include "TaskManagerTools/CSocketTool.h"
#include "TaskManagerTools/PeerOwner.h"

namespace pem::mc {
namespace {

constexpr int kBacklog = 5;

// One read of at most a packet's size; 0 when the peer closed or failed.
ssize_t readSome(int fd, u8* buffer, std::size_t size)
{
    ssize_t n;
    do {
        n = ::recv(fd, buffer, size, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return -1;
    return n < 0 ? 0 : n;
}

} // namespace

WakeFd::WakeFd() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void WakeFd::wake() const
{
    const uint64_t one = 1;
    (void)!::write(fd_.get(), &one, sizeof one);
}

void WakeFd::drain() const
{
    uint64_t value;
    (void)!::read(fd_.get(), &value, sizeof value);
}

// Server ------------------------------------------------------------------

bool SocketServer::start(u16 port, OnPacket onPacket, OnClosed onClosed)
{
    if (thread_.joinable()) return true;
    listener_ = Socket_Listen(port, kBacklog);
    if (!listener_.valid() || wake_.fd() < 0) {
        listener_.reset();
        return false;
    }
    onPacket_ = std::move(onPacket);
    onClosed_ = std::move(onClosed);
    stopping_ = false;
    try {
        thread_ = std::thread([this] { monitor(); });
    } catch (...) {
        listener_.reset();
        return false;
    }
    return true;
}

void SocketServer::stop()
{
    if (!thread_.joinable()) return;
    stopping_ = true;
    wake_.wake();
    thread_.join();
    wake_.drain();
    std::map<u32, std::shared_ptr<Connection>> closing;
    {
        std::lock_guard l(lock_);
        closing.swap(table_);
    }
    for (auto& [id, c] : closing) ::shutdown(c->fd.get(), SHUT_RDWR);
    closing.clear();
    listener_.reset();
}

std::shared_ptr<SocketServer::Connection> SocketServer::find(u32 id) const
{
    std::lock_guard l(lock_);
    const auto it = table_.find(id);
    return it == table_.end() ? nullptr : it->second;
}

bool SocketServer::send(u32 conn, const void* data, std::size_t length)
{
    const auto c = find(conn);
    if (!c) return false;
    if (length == 0) return true;
    std::lock_guard l(c->sendLock);
    return Socket_SendPacket(c->fd.get(), data, length);
}

void SocketServer::broadcast(const void* data, std::size_t length)
{
    std::vector<u32> ids;
    {
        std::lock_guard l(lock_);
        for (const auto& [id, c] : table_) ids.push_back(id);
    }
    for (u32 id : ids) send(id, data, length);
}

std::size_t SocketServer::clientCount() const
{
    std::lock_guard l(lock_);
    return table_.size();
}

void SocketServer::drop(u32 id)
{
    std::shared_ptr<Connection> c;
    {
        std::lock_guard l(lock_);
        const auto it = table_.find(id);
        if (it == table_.end()) return;
        c = it->second;
        table_.erase(it);
    }
    // A send in progress on another thread fails at once; the descriptor is
    // closed when its last user lets go, so it is never reused under a send.
    ::shutdown(c->fd.get(), SHUT_RDWR);
    if (onClosed_) onClosed_(id);
}

void SocketServer::accept()
{
    UniqueFd fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!fd.valid()) return;
    const auto owner = peerOwner(fd.get());
    if (!owner || *owner != ::geteuid()) {
        KVLOG_Interface(KVLOG_TYPE_INTERFACE, 2, "multi-client: refused a peer of another user");
        return;
    }
    std::lock_guard l(lock_);
    if (table_.size() >= kMaxClients) return;
    Socket_NoDelay(fd.get());
    auto c = std::make_shared<Connection>();
    c->id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    c->fd = std::move(fd);
    table_.emplace(c->id, std::move(c));
}

bool SocketServer::serve(Connection& c)
{
    u8 buffer[kPacketSize];
    const ssize_t n = readSome(c.fd.get(), buffer, sizeof buffer);
    if (n < 0) return true; // nothing there after all
    if (n == 0) return false;
    const u32 id = c.id;
    return c.stream.feed(buffer, static_cast<std::size_t>(n), [&](const u8* packet, std::size_t length) {
        if (onPacket_) onPacket_(id, packet, length);
    });
}

void SocketServer::monitor()
{
    std::vector<pollfd> fds;
    std::vector<std::shared_ptr<Connection>> conns;
    while (!stopping_) {
        fds.clear();
        conns.clear();
        fds.push_back({wake_.fd(), POLLIN, 0});
        fds.push_back({listener_.get(), POLLIN, 0});
        {
            std::lock_guard l(lock_);
            for (const auto& [id, c] : table_) {
                fds.push_back({c->fd.get(), POLLIN, 0});
                conns.push_back(c);
            }
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (stopping_) break;
        if (fds[0].revents != 0) wake_.drain();
        if (fds[1].revents != 0) accept();
        for (std::size_t i = 0; i < conns.size(); ++i) {
            if (fds[i + 2].revents == 0) continue;
            if (!serve(*conns[i])) drop(conns[i]->id);
        }
    }
}

// Client ------------------------------------------------------------------

bool SocketClient::start(u16 port, OnPacket onPacket, OnClosed onClosed)
{
    if (thread_.joinable()) return true;
    fd_ = Socket_Connect(port);
    if (!fd_.valid() || wake_.fd() < 0) {
        fd_.reset();
        return false;
    }
    onPacket_ = std::move(onPacket);
    onClosed_ = std::move(onClosed);
    stream_ = PacketStream{};
    stopping_ = false;
    try {
        thread_ = std::thread([this] { reader(); });
    } catch (...) {
        fd_.reset();
        return false;
    }
    return true;
}

void SocketClient::stop()
{
    if (thread_.joinable()) {
        stopping_ = true;
        wake_.wake();
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            thread_.join();
            wake_.drain();
        }
    }
    std::lock_guard l(sendLock_);
    fd_.reset();
}

bool SocketClient::send(const void* data, std::size_t length)
{
    std::lock_guard l(sendLock_);
    if (!fd_.valid()) return false;
    return Socket_SendPacket(fd_.get(), data, length);
}

void SocketClient::reader()
{
    u8 buffer[kPacketSize];
    pollfd fds[2] = {{wake_.fd(), POLLIN, 0}, {fd_.get(), POLLIN, 0}};
    while (!stopping_) {
        fds[0].revents = fds[1].revents = 0;
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (stopping_) return;
        if (fds[0].revents != 0) wake_.drain();
        if (fds[1].revents == 0) continue;
        const ssize_t n = readSome(fds[1].fd, buffer, sizeof buffer);
        if (n < 0) continue;
        const bool ok = n > 0 && stream_.feed(buffer, static_cast<std::size_t>(n), [&](const u8* p, std::size_t len) {
            if (onPacket_) onPacket_(p, len);
        });
        if (!ok) break;
    }
    if (!stopping_ && onClosed_) onClosed_();
}

} // namespace pem::mc
