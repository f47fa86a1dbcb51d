// A service's side thread (see the header).
#include "OvSideWork.h"

#include "OvHandOver.h"

#include <QTimer>

#include <malloc.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace {

// Every side work of the process, for what concerns all their threads. Never freed:
// a side work may end after the program's static objects.
std::mutex g_AllLock;
std::vector<OvSideWork *> &g_All = *new std::vector<OvSideWork *>;

// Long enough for a burst of work (a start, a run of arrivals) to keep its thread.
std::atomic<long long> g_IdleEndMs{5000};

// Threads that left for want of work and are still letting go of their own objects:
// a side work's end waits for them, so none outlives what it uses. Never freed, as a
// thread may leave after the program's static objects.
struct Leaving {
    std::mutex lock;
    std::condition_variable done;
    int count = 0;
};
Leaving &g_Leaving = *new Leaving;

// Made first on a side thread, so it goes last of its thread-local objects: once a
// thread that left for want of work has closed its database connections, the heap
// pages they held go back to the system and the thread counts as gone.
struct LeaveAtIdleEnd {
    bool idled = false;
    ~LeaveAtIdleEnd()
    {
        if (!idled)
            return;
        malloc_trim(0);
        const std::lock_guard<std::mutex> hold(g_Leaving.lock);
        --g_Leaving.count;
        g_Leaving.done.notify_all();
    }
};

void waitForLeavingThreads()
{
    std::unique_lock<std::mutex> hold(g_Leaving.lock);
    g_Leaving.done.wait(hold, [] { return g_Leaving.count == 0; });
}

} // namespace

OvSideWork::OvSideWork()
{
    const std::lock_guard<std::mutex> hold(g_AllLock);
    g_All.push_back(this);
}

OvSideWork::~OvSideWork()
{
    {
        const std::lock_guard<std::mutex> hold(g_AllLock);
        g_All.erase(std::find(g_All.begin(), g_All.end(), this));
    }
    std::thread thread; // none when it never started or left for want of work
    {
        const std::lock_guard<std::mutex> hold(m_Lock);
        m_Ending = true;
        thread = std::move(m_Thread);
    }
    m_Posted.notify_all();
    // The thread empties the queue before it ends.
    if (thread.joinable())
        thread.join();
    waitForLeavingThreads();
}

void OvSideWork::post(std::function<void()> job, QObject *context, std::function<void()> done)
{
    {
        const std::lock_guard<std::mutex> hold(m_Lock);
        m_Jobs.push_back([job = std::move(job), context, done = std::move(done)]() mutable {
            job();
            if (context && done)
                OvHandOver::invokeQueued(context, std::move(done));
        });
        if (!m_Thread.joinable())
            m_Thread = std::thread(&OvSideWork::run, this);
    }
    m_Posted.notify_one();
}

void OvSideWork::setThreadSetup(std::function<void()> setup)
{
    {
        const std::lock_guard<std::mutex> hold(m_Lock);
        m_ThreadSetup = setup;
        // A thread already running takes it after what it has queued.
        if (!m_Thread.joinable())
            return;
        m_Jobs.push_back(std::move(setup));
    }
    m_Posted.notify_one();
}

std::chrono::milliseconds OvSideWork::IdleEnd()
{
    return std::chrono::milliseconds(g_IdleEndMs.load());
}

void OvSideWork::SetIdleEnd(std::chrono::milliseconds idle)
{
    g_IdleEndMs.store(idle.count());
}

void OvSideWork::postUntilDone(std::function<bool()> job, QObject *context, int retryMs, std::function<bool()> wanted,
                               std::function<void()> done)
{
    auto finished = std::make_shared<bool>(false);
    post([job, finished] { *finished = job(); }, context, [this, job, finished, context, retryMs, wanted, done] {
        if (*finished) {
            if (done)
                done();
            return;
        }
        QTimer::singleShot(retryMs, context, [this, job, context, retryMs, wanted, done] {
            if (wanted())
                postUntilDone(job, context, retryMs, wanted, done);
        });
    });
}

void OvSideWork::PostToEveryStarted(const std::function<void()> &job)
{
    const std::lock_guard<std::mutex> all(g_AllLock);
    for (OvSideWork *work : g_All) {
        {
            const std::lock_guard<std::mutex> hold(work->m_Lock);
            if (!work->m_Thread.joinable() || work->m_Ending)
                continue;
            work->m_Jobs.push_back(job);
        }
        work->m_Posted.notify_one();
    }
}

bool OvSideWork::pending() const
{
    const std::lock_guard<std::mutex> hold(m_Lock);
    return m_Running || !m_Jobs.empty();
}

void OvSideWork::waitForDone()
{
    std::unique_lock<std::mutex> hold(m_Lock);
    m_Idle.wait(hold, [this] { return !m_Running && m_Jobs.empty(); });
}

void OvSideWork::run()
{
    pthread_setname_np(pthread_self(), "OvSideWork");
    thread_local LeaveAtIdleEnd leave;
    std::unique_lock<std::mutex> hold(m_Lock);
    if (m_ThreadSetup) {
        const std::function<void()> setup = m_ThreadSetup;
        hold.unlock();
        setup();
        hold.lock();
    }
    for (;;) {
        if (!m_Posted.wait_for(hold, IdleEnd(), [this] { return m_Ending || !m_Jobs.empty(); })) {
            // Left to end on its own, its stack goes back as it ends (a thread
            // never joined kept it); the next post starts another.
            m_Thread.detach();
            {
                const std::lock_guard<std::mutex> counted(g_Leaving.lock);
                ++g_Leaving.count;
            }
            leave.idled = true;
            return;
        }
        if (m_Jobs.empty())
            return; // ending, nothing left
        std::function<void()> job = std::move(m_Jobs.front());
        m_Jobs.pop_front();
        m_Running = true;
        hold.unlock();
        job();
        job = nullptr; // what the job held goes before it counts as done
        hold.lock();
        m_Running = false;
        if (m_Jobs.empty())
            m_Idle.notify_all();
    }
}
