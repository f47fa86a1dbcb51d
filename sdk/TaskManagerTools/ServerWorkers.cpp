// The two server threads taking turns at watching and serving.
#include "TaskManagerTools/ServerWorkers.h"

#include <algorithm>

namespace pem::mc {

bool ServerWorkers::start(SocketServer& sockets, Serve serve)
{
    {
        std::lock_guard l(lock_);
        if (running_) return true;
        sockets_ = &sockets;
        serve_ = std::move(serve);
        queue_.clear();
        stopping_ = watching_ = serving_ = false;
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

void ServerWorkers::stop()
{
    {
        std::unique_lock l(lock_);
        if (!running_) return;
        stopping_ = true;
        queue_.clear();
        changed_.notify_all();
        sockets_->interrupt();
        // The watch is over before the connections go; a request being
        // served meanwhile finds its connection closed.
        changed_.wait(l, [&] { return !watching_; });
    }
    sockets_->close();
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    std::lock_guard l(lock_);
    running_ = false;
}

bool ServerWorkers::onWorker() const
{
    const auto self = std::this_thread::get_id();
    return std::any_of(std::begin(threads_), std::end(threads_), [&](const std::thread& t) { return t.get_id() == self; });
}

bool ServerWorkers::push(Packet p, bool urgent)
{
    {
        std::lock_guard l(lock_);
        if (!running_ || stopping_) return false;
        if (urgent)
            queue_.push_front(std::move(p));
        else
            queue_.push_back(std::move(p));
        // A serving thread goes on with it; one read in this thread's watch is
        // served by this thread right after the watch.
        if (serving_ || (watching_ && watcher_ == std::this_thread::get_id())) return true;
    }
    changed_.notify_all();
    return true;
}

void ServerWorkers::removeIf(const std::function<bool(const Packet&)>& pred)
{
    std::lock_guard l(lock_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), pred), queue_.end());
}

void ServerWorkers::serveQueued(std::unique_lock<std::mutex>& l, bool handWatch)
{
    serving_ = true;
    while (!queue_.empty() && !stopping_) {
        Packet request = std::move(queue_.front());
        queue_.pop_front();
        l.unlock();
        // Woken with the lock free, the other thread takes the watch at once.
        if (handWatch) changed_.notify_all();
        handWatch = false;
        serve_(request);
        l.lock();
    }
    serving_ = false;
}

void ServerWorkers::run()
{
    std::unique_lock l(lock_);
    for (;;) {
        changed_.wait(l, [&] { return stopping_ || !watching_ || (!serving_ && !queue_.empty()); });
        if (stopping_) return;
        if (!serving_ && !queue_.empty()) {
            serveQueued(l, false);
            continue;
        }
        watching_ = true;
        watcher_ = std::this_thread::get_id();
        l.unlock();
        sockets_->watch();
        l.lock();
        watching_ = false;
        if (stopping_) {
            changed_.notify_all();
            return;
        }
        // Requests that came in this round are served here, while the other
        // thread takes the watch. With nothing to serve this thread watches on.
        if (!serving_ && !queue_.empty()) serveQueued(l, true);
    }
}

} // namespace pem::mc
