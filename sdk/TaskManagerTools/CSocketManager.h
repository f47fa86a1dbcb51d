#pragma once
// The two ends of the task transport. The server listens on 127.0.0.1 only,
// serves peers of its own user only, keeps up to 1023 connections and cuts
// each one's stream into packets on its monitor thread; the client keeps one
// connection and a reader thread. Both threads wait with poll on their
// sockets and a wake-up descriptor, so stopping joins them at once.
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "Public/UniqueFd.h"
#include "TaskManagerTools/PacketStream.h"

namespace pem::mc {

// A descriptor that wakes a poll (eventfd).
class WakeFd {
public:
    WakeFd();
    int fd() const { return fd_.get(); }
    void wake() const;
    void drain() const;

private:
    UniqueFd fd_;
};

class SocketServer {
public:
    static constexpr std::size_t kMaxClients = 1023;
    // A whole, checked packet from connection `conn`.
    using OnPacket = std::function<void(u32 conn, const u8* packet, std::size_t length)>;
    // Connection `conn` is gone (peer closed, error, broken stream).
    using OnClosed = std::function<void(u32 conn)>;

    SocketServer() = default;
    ~SocketServer() { stop(); }
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // Listens on 127.0.0.1:port and starts the monitor thread; false when the
    // port cannot be taken or the thread cannot start.
    bool start(u16 port, OnPacket onPacket, OnClosed onClosed);
    // Joins the monitor, closes every connection and the listener.
    void stop();

    // Sends one packet on connection conn; false when it is not (or no
    // longer) connected or the send failed. Length 0 sends nothing: true.
    bool send(u32 conn, const void* data, std::size_t length);
    // Sends to every connection, in connection order.
    void broadcast(const void* data, std::size_t length);
    std::size_t clientCount() const;
    bool connected(u32 conn) const { return find(conn) != nullptr; }

private:
    struct Connection {
        u32 id;
        UniqueFd fd;
        PacketStream stream;
        std::mutex sendLock; // one packet at a time on the wire
    };
    void monitor();
    void accept();
    // Reads what is there; false when the connection is to be closed.
    bool serve(Connection& c);
    void drop(u32 id);
    std::shared_ptr<Connection> find(u32 id) const;

    UniqueFd listener_;
    WakeFd wake_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    OnPacket onPacket_;
    OnClosed onClosed_;
    mutable std::mutex lock_; // the table; changed by the monitor only
    std::map<u32, std::shared_ptr<Connection>> table_;
    u32 nextId_ = 1;
};

class SocketClient {
public:
    using OnPacket = std::function<void(const u8* packet, std::size_t length)>;
    using OnClosed = std::function<void()>;

    SocketClient() = default;
    ~SocketClient() { stop(); }
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    // Connects to 127.0.0.1:port and starts the reader; false when no
    // server answers or the thread cannot start.
    bool start(u16 port, OnPacket onPacket, OnClosed onClosed);
    // Joins the reader (unless called on it) and closes the socket.
    void stop();
    bool send(const void* data, std::size_t length);

private:
    void reader();

    UniqueFd fd_;
    WakeFd wake_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex sendLock_;
    PacketStream stream_;
    OnPacket onPacket_;
    OnClosed onClosed_;
};

} // namespace pem::mc
