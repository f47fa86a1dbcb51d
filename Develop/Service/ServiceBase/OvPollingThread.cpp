#include "OvPollingThread.h"

#include "OvServiceManager.h"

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
    QMutexLocker lock(&m_Mutex);
    m_StopRequested = false;
    if (m_Active)
        return;  // the running loop goes on
    // A worker that left its loop is at most returning from run(): wait for that.
    lock.unlock();
    wait();
    lock.relock();
    m_Active = true;
    start();
}

void OvPollingThread::stop()
{
    QMutexLocker lock(&m_Mutex);
    m_StopRequested = true;
    m_Wake.wakeAll();
}

void OvPollingThread::stopAndJoin()
{
    stop();
    wait();
}

bool OvPollingThread::polling() const
{
    QMutexLocker lock(&m_Mutex);
    return m_Active && !m_StopRequested;
}

void OvPollingThread::setInterval(int ms)
{
    QMutexLocker lock(&m_Mutex);
    m_IntervalMs = ms;
}

void OvPollingThread::pollNow()
{
    QMutexLocker lock(&m_Mutex);
    m_Wake.wakeAll();
}

void OvPollingThread::run()
{
    QMutexLocker lock(&m_Mutex);
    for (;;) {
        if (!m_StopRequested)
            m_Wake.wait(&m_Mutex, QDeadlineTimer(m_IntervalMs));
        if (m_StopRequested)
            break;
        lock.unlock();
        if (m_WhileBusy == WhileBusy::Run || !OvServiceManager::GetInstance()->isBusy())
            m_Cycle();
        lock.relock();
    }
    m_StopRequested = false;
    m_Active = false;
}
