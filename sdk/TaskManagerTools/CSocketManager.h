#pragma once
// The two ends of the task transport. The server listens on 127.0.0.1 only,
// serves peers of its own user only, keeps up to 1023 connections (fewer
// when the process's descriptor limit leaves less room) and cuts
// each one's stream into packets in its watch, which its owner's threads run
// side by side. No connection holds a place it does not use: one that has
// not sent a whole packet yet (unproven) is closed after a limit, and only a
// few are kept (the oldest goes for a newcomer); a packet once begun must
// end within its limit; a connection idle past the idle limit (when one is
// set), and one that does not take what is sent to it, is closed; a full
// table makes room for a newcomer by closing the longest idle. When the
// process runs out of descriptors all the same, accepting pauses (a closed
// connection or a short, growing wait resumes it) rather than being retried
// at once. So a flood of silent or slow connections never locks a working
// client out; the client keeps one connection and a reader thread, beside
// which a caller waits for its own answer. Every wait of a thread is an epoll
// wait on the sockets and a wake-up descriptor (never select: descriptors of
// any number work), and a caller's wait is a read of its socket that
// stopping shuts down, so stopping ends each at once. Only while requests
// flow does a thread look without sleeping, each time for a bounded
// fraction of a millisecond: a caller for its answer, a server thread that
// has just answered for the next request on that connection; at rest every
// thread sleeps.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "Public/UniqueFd.h"
#include "TaskManagerTools/PacketStream.h"

namespace pem::mc {

// A descriptor that wakes a wait (eventfd).
class WakeFd {
public:
    WakeFd();
    int fd() const { return fd_.get(); }
    void wake() const;
    void drain() const;

private:
    UniqueFd fd_;
};

// The server's limits, in milliseconds.
struct ServerLimits {
    long long firstPacketMs = 10000; // from the connection to its first whole packet
    long long packetMs = 10000;      // from a packet's first byte to its last; a send
    // Without any packet, for a connection that has sent some; 0: no limit.
    // A client waiting for indications is idle by design, so by default
    // only a full table closes one (the longest idle, for a newcomer).
    long long idleMs = 0;
    std::size_t maxUnproven = 32;    // connections without a whole packet yet
    // The defaults, in seconds of PEM_MULTICLIENT_SECOND_MS milliseconds
    // when that is set (1 to 1000), as the client counts its time-outs.
    static ServerLimits fromEnvironment();
};

// Raises the process's soft descriptor limit to its hard one; the soft
// limit in force afterwards.
std::size_t raiseDescriptorLimit();

class SocketServer {
public:
    static constexpr std::size_t kMaxClients = 1023;
    // Descriptors left to the rest of the process (the SDK's ports, files,
    // logs and child processes) when the client cap is set.
    static constexpr std::size_t kReservedFds = 64;
    // The client cap for a soft limit with `open` descriptors in use: under
    // what remains after the reserve, at most kMaxClients, at least 1.
    static std::size_t clientCapFor(std::size_t softLimit, std::size_t open);
    // A whole, checked packet from connection `conn`.
    using OnPacket = std::function<void(u32 conn, const u8* packet, std::size_t length)>;
    // Connection `conn` is gone (peer closed, error, broken stream).
    using OnClosed = std::function<void(u32 conn)>;

    SocketServer() = default;
    ~SocketServer() { close(); }
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // Listens on 127.0.0.1:port; false when the port cannot be taken.
    bool open(u16 port, OnPacket onPacket, OnClosed onClosed, ServerLimits limits = ServerLimits::fromEnvironment());
    // One round of watching: waits until a peer connects, a connection has
    // bytes or closes, or a wake-up comes, and handles what came (the
    // callbacks run on the calling thread). Several threads may watch at
    // once: each event goes to one of them (the one that waited last), and
    // a connection is read by one thread at a time.
    void watch();
    // A connection whose request is being served can be held out of the
    // watch, so that its next request wakes no thread, and read by the
    // thread that answered it (linger) once the answer is out: its owner's
    // next request is usually on its way. One thread holds a connection at a
    // time and releases it; a held connection that holds bytes raises its
    // event as it is released.
    void hold(u32 conn);
    void release(u32 conn);
    // Reads the held connection conn without sleeping, for up to budget or
    // until interrupted, as a round of watching would read it. True when a
    // whole packet came (handed to OnPacket): the connection stays held;
    // else it is released.
    bool linger(u32 conn, std::chrono::microseconds budget);
    // Ends every round in progress, and every later one, at once.
    void interrupt()
    {
        interrupted_ = true;
        wake_.wake();
    }
    // Ends one round in progress (or the next one).
    void wakeOne() { work_.wake(); }
    // Closes every connection and the listener; no round may be in progress.
    void close();

    // Sends one packet on connection conn; false when it is not (or no
    // longer) connected or the send failed. Length 0 sends nothing: true.
    bool send(u32 conn, const void* data, std::size_t length);
    // Sends to every connection, in connection order.
    void broadcast(const void* data, std::size_t length);
    std::size_t clientCount() const;
    // The most connections kept, set by open() from the descriptor limit.
    std::size_t clientCap() const { return cap_; }
    bool connected(u32 conn) const { return find(conn) != nullptr; }

private:
    struct Connection {
        u32 id;
        UniqueFd fd;
        std::mutex readLock; // the stream; one reader at a time
        PacketStream stream;
        std::mutex sendLock; // one packet at a time on the wire
        // Monotonic milliseconds: opened, the last whole packet (0 none
        // yet), the first byte of the packet in progress (0 none).
        long long openedMs = 0;
        std::atomic<long long> lastPacketMs{0};
        std::atomic<long long> packetBegunMs{0};
        std::atomic<bool> held{false}; // out of the watch (hold)
    };
    // Accepts what waits; false when accepting is to pause (no descriptor).
    bool accept();
    // Watches the listener again unless accepting pauses; after a pause only
    // once it is over (or force: a descriptor was freed).
    void rearmListener(bool pause, bool force);
    // Milliseconds until a paused listener is to be tried again, -1 none.
    long long pauseLeftMs() const;
    // Closes a connection to make room for one more when the table is full
    // or too many are unproven; called with lock_ held, gives the one to drop.
    std::shared_ptr<Connection> evictFor();
    // Closes the connections past their limits (at most once per quarter of
    // the shortest limit).
    void sweep();
    // Reads until the socket is empty, for a limited number of reads.
    enum class Served { Empty, More, Over };
    // packets (when given) counts the packets handed on.
    Served serve(Connection& c, std::size_t* packets = nullptr);
    void drop(u32 id);
    // Watches fd (again) for one event, tagged.
    bool arm(int fd, uint64_t tag, bool added);
    std::shared_ptr<Connection> find(u32 id) const;

    UniqueFd listener_;
    UniqueFd epoll_;
    WakeFd wake_; // stop: left set, so every watcher sees it
    WakeFd work_; // one watcher
    std::atomic<bool> interrupted_{false}; // as wake_, for a thread that lingers
    OnPacket onPacket_;
    OnClosed onClosed_;
    mutable std::mutex lock_; // the table
    std::map<u32, std::shared_ptr<Connection>> table_;
    u32 nextId_ = 1;
    ServerLimits limits_;
    std::atomic<long long> nextSweepMs_{0};
    std::size_t cap_ = kMaxClients;
    // Accepting paused for want of descriptors: until when (monotonic ms,
    // 0 not paused).
    mutable std::mutex pauseLock_;
    long long pausedUntilMs_ = 0;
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
    // Ends a caller's read, joins the reader (unless called on it) and
    // closes the socket.
    void stop();
    bool send(const void* data, std::size_t length);

    enum class Read { Done, TimedOut, Ended };
    // Reads the socket on the calling thread, handing every packet to
    // OnPacket as the reader thread does, until done() holds, the deadline
    // passes, the connection ends (OnClosed is called) or stop() is called.
    // For its turn the caller waits in a read of the socket itself, so its
    // answer needs no thread between it and the caller, and wakes it with
    // its bytes (one system call). The reader thread
    // leaves the socket to a turn: woken by a caller's answer, it stops
    // watching the socket for a park (kParkAfterTurn), so the turns of a
    // run of requests wake it once a park and cost no system call to hand
    // the socket over; packets that come between turns during a park are
    // read at its end. When the reader thread was reading already as the
    // turn began, the caller waits for it and looks at what it handed on
    // before it reads. One caller reads at a time (others wait their turn
    // until their deadline); done() is called with none of this object's
    // locks held, OnPacket with the stream's.
    // begin (when given) runs once the turn is the caller's, before the
    // first look: the request is sent there, so that its answer finds the
    // caller waiting; when it returns false the read ends at once (TimedOut
    // unless done() holds).
    Read readUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline,
                   const std::function<bool()>& begin = {});

private:
    // What one wait on the epoll set brought; error when the wait failed.
    struct Events {
        bool error = false;
        bool socket = false;
    };
    Events wait(int ms);
    // How long the reader thread stays off the socket once a caller's
    // answer woke it.
    static constexpr std::chrono::milliseconds kParkAfterTurn{20};
    // The socket in the reader thread's epoll set, or out of it (a park).
    bool watchSocket(bool on);
    // Off the socket for kParkAfterTurn (or until stop), then on it again;
    // false when the epoll set fails.
    bool park();
    void reader();
    // Feeds bytes read to the stream, handing on whole packets; false when
    // the stream broke. Called with streamLock_ held, as are the two below.
    bool handOn(const u8* bytes, std::size_t length);
    // Reads until the socket is empty and hands on whole packets; false
    // when the connection is over.
    bool drainSocket();
    // Waits in one read of the socket for at most ms milliseconds and hands
    // on what came; false when the connection is over. A wait that ends
    // without bytes (time-out, signal) is true: the caller looks again.
    bool receive(long long ms);
    // Looks at the socket without sleeping until bytes come or the time is
    // up (kAnswerSpin), and hands on what came; false when the connection is
    // over. got tells whether bytes came.
    bool receiveSoon(std::chrono::microseconds budget, bool& got);
    // How long a caller that has just sent its request looks for the answer
    // before it sleeps in its read: an answer that comes within it (a cached
    // value, one short AT command) wakes no sleeping thread, which costs 5 to
    // 15 us where idle cores halt; a longer request spends at most this much
    // more CPU time.
    static constexpr std::chrono::microseconds kAnswerSpin{200};
    // Marks the connection over, tells a reading caller and OnClosed, once.
    void ended();
    bool endedOrStopping();
    Read readAsCaller(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline);

    UniqueFd fd_;
    UniqueFd epoll_;    // the reader thread's: the socket (edge-triggered) and the stop wake-up
    WakeFd wake_;       // stop: left set, so every waiter sees it
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::mutex sendLock_;
    std::mutex streamLock_; // the socket's reads and the stream: one reader at a time
    PacketStream stream_;
    std::atomic<unsigned long long> handed_{0}; // packets handed on so far
    long long receiveTimeoutMs_ = 0;            // the socket's receive time-out as last set (under streamLock_)
    OnPacket onPacket_;
    OnClosed onClosed_;
    std::mutex turnLock_;
    std::condition_variable turnFree_;
    bool callerReading_ = false; // one caller reads; the reader thread leaves the socket alone
    std::thread::id readingCaller_;
    bool over_ = false;
};

} // namespace pem::mc
