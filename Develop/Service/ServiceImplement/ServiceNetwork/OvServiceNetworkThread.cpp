/*
 * Runs a callback repeatedly on a worker thread, sleeping between runs on a wait condition that a
 * stop request cuts short. The mutex guards both flags and the interval but is released while the
 * callback runs.
 */
#include "OvServiceNetworkThread.h"

#include "OvServiceManager.h"

#include <utility>

OvServiceNetworkThread::OvServiceNetworkThread(Cycle cycle, QObject *parent)
    : QThread(parent), m_Cycle(std::move(cycle))
{
}

OvServiceNetworkThread::~OvServiceNetworkThread()
{
    stopAndJoin();
}

void OvServiceNetworkThread::startPolling()
{
    QMutexLocker lock(&m_Mutex);
    m_StopRequested = false;
    if (m_Active)
        return;  // the running loop goes on
    // A worker that left its loop is at most returning from run(): wait for that.
    lock.unlock();
    // QThread::start() does nothing on a thread that is still running, so without this wait the
    // restart would be lost.
    wait();
    lock.relock();
    m_Active = true;
    start();
}

void OvServiceNetworkThread::stop()
{
    QMutexLocker lock(&m_Mutex);
    m_StopRequested = true;
    m_Wake.wakeAll();
}

void OvServiceNetworkThread::stopAndJoin()
{
    stop();
    wait();
}

bool OvServiceNetworkThread::polling() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Active && !m_StopRequested;
}

void OvServiceNetworkThread::setInterval(int ms)
{
    QMutexLocker lock(&m_Mutex);
    m_IntervalMs = ms;
}

void OvServiceNetworkThread::run()
{
    QMutexLocker lock(&m_Mutex);
    for (;;) {
        // A stop made during the callback wakes nobody, so the flag is tested before sleeping.
        if (!m_StopRequested)
            m_Wake.wait(&m_Mutex, QDeadlineTimer(m_IntervalMs));
        if (m_StopRequested)
            break;
        lock.unlock();
        if (!OvServiceManager::GetInstance()->isBusy())
            m_Cycle();
        lock.relock();
    }
    m_StopRequested = false;
    m_Active = false;
}
