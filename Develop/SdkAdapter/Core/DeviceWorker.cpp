// The device's command worker. Completions run outside the lock, so a
// completion may post the next request or cancel the worker.
#include "Core/DeviceWorker.h"

#include "Core/RaxCallBack.h"
#include "SdkTools/CommonConfig.h"

#include <system_error>
#include <utility>

CDeviceWorker::CDeviceWorker(CancelExchange cancelExchange) : m_CancelExchange(std::move(cancelExchange)) {}

CDeviceWorker::~CDeviceWorker()
{
    Cancel();
    Join();
}

bool CDeviceWorker::Post(std::string name, Job job, Done done)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Cancelled || !job) return false;
    if (!m_Thread.joinable()) {
        try {
            m_Thread = std::thread(&CDeviceWorker::Run, this);
        } catch (const std::system_error&) {
            return false;
        }
    }
    m_Queue.push_back({std::move(name), std::move(job), std::move(done)});
    m_Wake.notify_one();
    return true;
}

void CDeviceWorker::Cancel()
{
    std::deque<Request> dropped;
    bool running = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_Cancelled) return;
        m_Cancelled = true;
        dropped.swap(m_Queue);
        running = !m_Running.empty();
    }
    m_Wake.notify_all();
    // The running exchange ends at once; the job sees its failure and returns.
    if (running && m_CancelExchange) m_CancelExchange();
    for (Request& request : dropped) {
        KVCFG_WriteLog(("CDeviceWorker cancelled " + request.name).c_str());
        if (request.done) request.done(KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE);
    }
}

void CDeviceWorker::Join()
{
    std::lock_guard<std::mutex> joining(m_JoinLock);
    if (m_Thread.joinable() && m_Thread.get_id() != std::this_thread::get_id()) m_Thread.join();
}

bool CDeviceWorker::IsCancelled() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Cancelled;
}

bool CDeviceWorker::IsBusy() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return !m_Running.empty() || !m_Queue.empty();
}

std::string CDeviceWorker::Running() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Running;
}

void CDeviceWorker::Run()
{
    std::unique_lock<std::mutex> hold(m_Lock);
    for (;;) {
        m_Wake.wait(hold, [this] { return m_Cancelled || !m_Queue.empty(); });
        if (m_Queue.empty()) return; // cancelled: the queue was answered by Cancel
        Request request = std::move(m_Queue.front());
        m_Queue.pop_front();
        m_Running = request.name.empty() ? std::string("request") : request.name;
        hold.unlock();
        int result = KIV_RAX_ERROR_GENERAL_FAILURE;
        try {
            result = request.job();
        } catch (...) {
            KVCFG_WriteLog(("CDeviceWorker failed " + request.name).c_str());
        }
        hold.lock();
        m_Running.clear();
        // A request that ran while the worker was cancelled failed with the port:
        // it reports what its job returned all the same.
        hold.unlock();
        if (request.done) request.done(result);
        hold.lock();
    }
}
