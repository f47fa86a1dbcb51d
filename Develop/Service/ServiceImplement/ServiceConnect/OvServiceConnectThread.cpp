#include "OvServiceConnectThread.h"

#include "OvConnectTiming.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"

OvServiceConnectThread::OvServiceConnectThread(QObject *parent) : QThread(parent) {}

OvServiceConnectThread::~OvServiceConnectThread()
{
    stop();
    wait();
}

void OvServiceConnectThread::startPolling()
{
    QMutexLocker lock(&m_StopMutex);
    m_IsStopped = false;  // cleared here, not in run(), so a later stop is never lost
    if (m_Active)
        return;
    lock.unlock();
    wait();  // a worker that left its loop is at most returning from run()
    lock.relock();
    m_Active = true;
    start();
}

void OvServiceConnectThread::stop()
{
    SetStopped(true);
}

void OvServiceConnectThread::SetStopped(bool stopped)
{
    QMutexLocker lock(&m_StopMutex);
    m_IsStopped = stopped;
    m_Wake.wakeAll();
}

bool OvServiceConnectThread::isPolling() const
{
    QMutexLocker lock(&m_StopMutex);
    return m_Active && !m_IsStopped;
}

void OvServiceConnectThread::run()
{
    QMutexLocker lock(&m_StopMutex);
    while (!m_IsStopped) {
        m_Wake.wait(&m_StopMutex, QDeadlineTimer(OvConnectTiming::Get().pollMs));
        if (m_IsStopped)
            break;
        lock.unlock();
        if (auto *service = qobject_cast<OvServiceRasInterface *>(
                OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect)))
            service->processGetConnectionInfo();
        lock.relock();
    }
    m_Active = false;
}
