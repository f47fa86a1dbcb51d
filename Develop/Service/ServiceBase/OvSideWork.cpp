// A service's side thread (see the header).
#include "OvSideWork.h"

#include <QMetaObject>

OvSideWork::OvSideWork()
{
    m_Pool.setMaxThreadCount(1);
    m_Pool.setObjectName(QStringLiteral("OvSideWork"));
}

OvSideWork::~OvSideWork()
{
    waitForDone();
}

void OvSideWork::post(std::function<void()> job, QObject *context, std::function<void()> done)
{
    ++m_Pending;
    m_Pool.start([this, job = std::move(job), context, done = std::move(done)] {
        job();
        if (context && done)
            QMetaObject::invokeMethod(context, done, Qt::QueuedConnection);
        --m_Pending;
    });
}

void OvSideWork::waitForDone()
{
    m_Pool.waitForDone();
}
