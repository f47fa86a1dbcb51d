#pragma once
// Work the program hands to another thread, to be waited for later.
//
// The start's read-ahead jobs (modem libraries, database check, configuration, fonts,
// pictures' plugins, wordings) go to one worker, in the order they are handed over: on
// a machine of two cores a thread per job left the GUI thread, the X server and Qt's X
// thread waiting for a core. A job not begun when its result is first needed is taken
// back from the queue and run by the thread that waits for it, which then waits for
// nothing else. The worker ends when the queue is empty; the next job starts another.
// No Qt here: the SDK adapter uses it too.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace OvSideThread {

// A thread running the work; an empty one (not joinable) when no thread can be made,
// and the caller then does the work itself. For work of its own thread (not the start's).
inline std::thread Start(std::function<void()> work)
{
    try {
        return std::thread(std::move(work));
    } catch (const std::system_error &) {
        return {};
    }
}

namespace Detail {

struct Task {
    enum class State { Queued, Running, Done };
    std::function<void()> work;
    State state = State::Queued;          // under the chain's lock
    std::atomic<bool> finished{false};    // set last: the chain is no longer needed
};

// The one worker and its queue. Destroyed at exit after the worker has run what was
// left (as a thread per job was joined before).
class Chain {
public:
    static Chain &instance()
    {
        static Chain chain;
        return chain;
    }

    ~Chain()
    {
        std::thread worker;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            worker = std::move(m_Worker);
        }
        if (worker.joinable())
            worker.join();
    }

    // False when the worker was needed and no thread could be made (nothing queued).
    bool add(const std::shared_ptr<Task> &task)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Queue.push_back(task);
        if (m_Running)
            return true;
        // The last worker found the queue empty and has ended or is ending: it takes
        // the lock no more.
        if (m_Worker.joinable())
            m_Worker.join();
        try {
            m_Worker = std::thread([this] { run(); });
        } catch (const std::system_error &) {
            m_Queue.pop_back();
            return false;
        }
        m_Running = true;
        return true;
    }

    void wait(const std::shared_ptr<Task> &task)
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        if (task->state == Task::State::Queued) {
            m_Queue.erase(std::find(m_Queue.begin(), m_Queue.end(), task));
            task->state = Task::State::Running;
            hold.unlock();
            perform(*task);
            hold.lock();
            finish(*task);
            return;
        }
        m_Done.wait(hold, [&task] { return task->state == Task::State::Done; });
    }

private:
    Chain() = default;

    static void perform(Task &task)
    {
        task.work();
        task.work = nullptr;  // its captures go on the thread that ran it
    }

    // Under the lock.
    void finish(Task &task)
    {
        task.state = Task::State::Done;
        task.finished.store(true, std::memory_order_release);
        m_Done.notify_all();
    }

    void run()
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        while (!m_Queue.empty()) {
            const std::shared_ptr<Task> task = m_Queue.front();
            m_Queue.pop_front();
            task->state = Task::State::Running;
            hold.unlock();
            perform(*task);
            hold.lock();
            finish(*task);
        }
        m_Running = false;
    }

    std::mutex m_Lock;
    std::condition_variable m_Done;
    std::deque<std::shared_ptr<Task>> m_Queue;
    std::thread m_Worker;
    bool m_Running = false;
};

} // namespace Detail

// A job handed to the start's worker, waited for as a thread is joined.
class Job {
public:
    Job() = default;
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;
    Job(Job &&other) noexcept = default;
    Job &operator=(Job &&other) noexcept
    {
        if (this != &other) {
            join();
            m_Task = std::move(other.m_Task);
        }
        return *this;
    }
    ~Job() { join(); }

    // Handed over and not yet waited for.
    bool joinable() const { return m_Task != nullptr; }

    // Returns once the work has run: here, if the worker has not begun it.
    void join()
    {
        // A finished job needs no chain: at exit the chain may be gone already.
        const std::shared_ptr<Detail::Task> task = std::move(m_Task);
        if (task && !task->finished.load(std::memory_order_acquire))
            Detail::Chain::instance().wait(task);
    }

private:
    friend Job Queue(std::function<void()> work);
    explicit Job(std::shared_ptr<Detail::Task> task)
        : m_Task(std::move(task))
    {
    }
    std::shared_ptr<Detail::Task> m_Task;
};

// Hands the work to the start's worker, behind the jobs handed before; an empty job
// (not joinable) when no thread can be made, and the caller then does the work itself.
inline Job Queue(std::function<void()> work)
{
    auto task = std::make_shared<Detail::Task>();
    task->work = std::move(work);
    if (!Detail::Chain::instance().add(task))
        return {};
    return Job(std::move(task));
}

} // namespace OvSideThread
