// The voice service's side thread (see the header).
#include "OvVoiceSideWork.h"

#include <QMetaObject>

OvVoiceSideWork::OvVoiceSideWork()
{
    // A single thread runs the jobs one at a time, in the order posted.
    m_Pool.setMaxThreadCount(1);
    m_Pool.setObjectName(QStringLiteral("OvVoiceSideWork"));
}

OvVoiceSideWork::~OvVoiceSideWork()
{
    // Jobs use this object, so they must finish before its members go.
    waitForDone();
}

void OvVoiceSideWork::post(std::function<void()> job, QObject *context, std::function<void()> done)
{
    ++m_Pending;
    m_Pool.start([this, job = std::move(job), context, done = std::move(done)] {
        job();
        // Queued, so done runs in the context's thread, after the job.
        if (context && done)
            QMetaObject::invokeMethod(context, done, Qt::QueuedConnection);
        --m_Pending;
    });
}

void OvVoiceSideWork::waitForDone()
{
    m_Pool.waitForDone();
}
