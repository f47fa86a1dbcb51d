// A service's side thread (see the header).
#include "OvSideWork.h"

#include "OvHandOver.h"

#include <QRunnable>

#include <utility>

namespace {
// One posted job. The pool's queue orders the poster before the job and the job
// before waitForDone's return; both hand-overs are told (OvHandOver), keyed by the
// job itself on the way in and by the pool on the way out.
class OvSideJob : public QRunnable {
public:
    OvSideJob(std::function<void()> job, QObject *context, std::function<void()> done, std::atomic<int> &pending,
              const void *pool)
        : m_Job(std::move(job)), m_Context(context), m_Done(std::move(done)), m_Pending(pending), m_Pool(pool)
    {
    }

    void run() override
    {
        OvHandOver::acquire(this);
        m_Job();
        if (m_Context && m_Done)
            OvHandOver::invokeQueued(m_Context, std::move(m_Done));
        OvHandOver::release(m_Pool);
        --m_Pending;
    }

private:
    std::function<void()> m_Job;
    QObject *m_Context;
    std::function<void()> m_Done;
    std::atomic<int> &m_Pending;
    const void *m_Pool;
};
} // namespace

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
    auto *sideJob = new OvSideJob(std::move(job), context, std::move(done), m_Pending, &m_Pool);
    OvHandOver::release(sideJob);
    m_Pool.start(sideJob);
}

void OvSideWork::waitForDone()
{
    m_Pool.waitForDone();
    OvHandOver::acquire(&m_Pool);
}
