// The two server threads, watching side by side and serving in turn.
#include "TaskManagerTools/ServerWorkers.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace pem::mc {
namespace {

// The workers this thread belongs to, if any.
thread_local const ServerWorkers* tlsWorkers = nullptr;

} // namespace

bool ServerWorkers::start(SocketServer& sockets, Serve serve)
{
    {
        std::lock_guard l(lock_);
        if (running_) return true;
        sockets_ = &sockets;
        serve_ = std::move(serve);
        queue_.clear();
        stopping_ = serving_ = false;
        watchers_ = 0;
        running_ = true;
    }
    try {
        for (auto& t : threads_) t = std::thread([this] { run(); });
    } catch (...) {
        stop();
        return false;
    }
    return true;
}

void ServerWorkers::stop(const std::function<void()>& cancel)
{
    {
        std::unique_lock l(lock_);
        if (!running_) return;
        stopping_ = true;
        queue_.clear();
        sockets_->interrupt();
        // The watches are over before the connections go; a request being
        // served meanwhile finds its connection closed.
        watchersGone_.wait(l, [&] { return watchers_ == 0; });
        // The request in flight is cancelled, not waited out: its handler
        // may run several modem commands, so each is cancelled in turn.
        while (serving_ && cancel) {
            l.unlock();
            cancel();
            l.lock();
            servedAll_.wait_for(l, std::chrono::milliseconds(50), [&] { return !serving_; });
        }
    }
    sockets_->close();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    std::lock_guard l(lock_);
    running_ = false;
}

bool ServerWorkers::onWorker() const { return tlsWorkers == this; }

bool ServerWorkers::push(Packet p, bool urgent)
{
    {
        std::lock_guard l(lock_);
        if (!running_ || stopping_) return false;
        if (urgent)
            queue_.push_front(std::move(p));
        else
            queue_.push_back(std::move(p));
        // A serving thread goes on with it; one read in a worker's watch is
        // served by that worker right after the watch.
        if (serving_ || onWorker()) return true;
    }
    sockets_->wakeOne();
    return true;
}

void ServerWorkers::removeIf(const std::function<bool(const Packet&)>& pred)
{
    std::lock_guard l(lock_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), pred), queue_.end());
}

void ServerWorkers::serveQueued(std::unique_lock<std::mutex>& l, u32& lingerOn)
{
    serving_ = true;
    while (!queue_.empty() && !stopping_) {
        Packet request = std::move(queue_.front());
        queue_.pop_front();
        l.unlock();
        // The connection is held from its request to the end of the
        // linger that follows its answer (or to the next connection's turn).
        const u32 conn = request.size() >= kHeadSize ? TaskPack_GetTaskHead(request.data()).sock : 0;
        if (lingerOn != 0 && lingerOn != conn) sockets_->release(lingerOn);
        if (conn != 0) sockets_->hold(conn);
        lingerOn = conn;
        serve_(request);
        l.lock();
    }
    serving_ = false;
    servedAll_.notify_all();
}

void ServerWorkers::run()
{
    tlsWorkers = this;
    std::unique_lock l(lock_);
    u32 lingerOn = 0; // the connection just answered, while the queue is empty
    while (!stopping_) {
        if (!serving_ && !queue_.empty()) {
            serveQueued(l, lingerOn);
            continue;
        }
        const u32 conn = std::exchange(lingerOn, 0);
        ++watchers_;
        l.unlock();
        // A request read while lingering is served next, by this thread.
        if (conn == 0 || !sockets_->linger(conn, kNextRequestSpin)) sockets_->watch();
        l.lock();
        if (--watchers_ == 0 && stopping_) watchersGone_.notify_all();
    }
}

} // namespace pem::mc
