#include "OvPollingThread.h"

#include "OvServiceManager.h"

#include <chrono>
#include <utility>

OvPollingThread::OvPollingThread(Cycle cycle, int intervalMs, WhileBusy whileBusy, QObject *parent)
    : QThread(parent), m_Cycle(std::move(cycle)), m_IntervalMs(intervalMs), m_WhileBusy(whileBusy)
{
}

OvPollingThread::~OvPollingThread()
{
    stopAndJoin();
}

void OvPollingThread::startPolling()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_StopRequested = false;
    if (m_Active)
        return;  // the running loop goes on
    // A worker that left its loop is at most returning from run(): wait for that.
    lock.unlock();
    wait();
    lock.lock();
    m_Active = true;
    start();
}

void OvPollingThread::stop()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_StopRequested = true;
    m_Wake.notify_all();
}

void OvPollingThread::stopAndJoin()
{
    stop();
    wait();
}

bool OvPollingThread::polling() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Active && !m_StopRequested;
}

void OvPollingThread::setInterval(int ms)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_IntervalMs = ms;
}

void OvPollingThread::pollNow()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_PollNow = true;
    m_Wake.notify_all();
}

void OvPollingThread::run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_PollNow = false;  // asked while no loop ran: nothing
    for (;;) {
        // One wait per interval: a wake (a stop, pollNow) ends it early, a spurious
        // one does not.
        if (!m_StopRequested && !m_PollNow)
            m_Wake.wait_for(lock, std::chrono::milliseconds(m_IntervalMs),
                            [this] { return m_StopRequested || m_PollNow; });
        m_PollNow = false;
        if (m_StopRequested)
            break;
        lock.unlock();
        if (m_WhileBusy == WhileBusy::Run || !OvServiceManager::GetInstance()->isBusy())
            m_Cycle();
        lock.lock();
    }
    m_StopRequested = false;
    m_Active = false;
}
