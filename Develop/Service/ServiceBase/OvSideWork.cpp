// A service's side thread (see the header).
#include "OvSideWork.h"

#include "OvHandOver.h"

#include <QTimer>

#include <pthread.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Every side work of the process, for what concerns all their threads. Never freed:
// a side work may end after the program's static objects.
std::mutex g_AllLock;
std::vector<OvSideWork *> &g_All = *new std::vector<OvSideWork *>;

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
    {
        const std::lock_guard<std::mutex> hold(m_Lock);
        m_Ending = true;
    }
    m_Posted.notify_all();
    // The thread empties the queue before it ends.
    if (m_Thread.joinable())
        m_Thread.join();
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
    std::unique_lock<std::mutex> hold(m_Lock);
    for (;;) {
        m_Posted.wait(hold, [this] { return m_Ending || !m_Jobs.empty(); });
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
