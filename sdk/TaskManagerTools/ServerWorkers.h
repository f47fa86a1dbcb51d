#pragma once
// The server's request queue and the two threads that run it. Both watch the
// sockets side by side; the kernel hands each event to the thread that
// waited last. The thread whose watch queued requests serves them itself
// when nobody is serving, while the other goes on watching: a request is
// served by the thread that read it, with no hand-over on its way, and a
// long request (an SMS send) never stops the server reading its connections.
// Requests are served one at a time, in queue order. Once the queue is
// empty, the thread that answered a connection's request reads that
// connection for a short while without sleeping (kNextRequestSpin), as its
// next request usually follows at once: it then finds the thread awake, and
// a run of requests wakes no sleeping thread. At rest nothing spins.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "TaskManagerTools/CSocketManager.h"
#include "pem/PemTypes.h"

namespace pem::mc {

using Packet = std::vector<u8>;

class ServerWorkers {
public:
    using Serve = std::function<void(const Packet&)>;

    ServerWorkers() = default;
    ~ServerWorkers() { stop(); }
    ServerWorkers(const ServerWorkers&) = delete;
    ServerWorkers& operator=(const ServerWorkers&) = delete;

    // Starts the threads on an open socket server; false when a thread
    // cannot start (nothing runs then).
    bool start(SocketServer& sockets, Serve serve);
    // Stops watching, closes the sockets' connections at once, then waits for
    // a request being served and joins the threads. Queued requests are
    // dropped. cancel (when given) is called at once and then every 50 ms
    // while a request is still being served, to end its waits.
    void stop(const std::function<void()>& cancel = {});
    // True on one of the threads (a handler asking).
    bool onWorker() const;

    // Queues a request (urgent ones go first); false when not running.
    bool push(Packet p, bool urgent);
    void removeIf(const std::function<bool(const Packet&)>& pred);

private:
    void run();
    // Serves queued requests until none is left; called and returns with l
    // held. The connection of the last one served goes to lingerOn.
    void serveQueued(std::unique_lock<std::mutex>& l, u32& lingerOn);

    // How long a thread that has answered looks for the next request on the
    // same connection before it goes back to the watch.
    static constexpr std::chrono::microseconds kNextRequestSpin{50};

    SocketServer* sockets_ = nullptr;
    Serve serve_;
    std::mutex lock_;
    std::condition_variable watchersGone_;
    std::condition_variable servedAll_;
    std::deque<Packet> queue_;
    bool running_ = false;
    bool stopping_ = false;
    bool serving_ = false;
    int watchers_ = 0;
    std::thread threads_[2];
};

} // namespace pem::mc
