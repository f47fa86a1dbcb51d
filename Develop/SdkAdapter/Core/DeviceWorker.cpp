// The device's command worker. Completions run outside the lock, so a
// completion may post the next request or cancel the worker.
#include "Core/DeviceWorker.h"

#include "Core/GuiThreadCheck.h"
#include "Core/RaxCallBack.h"
#include "SdkTools/CommonConfig.h"

#include <algorithm>
#include <system_error>
#include <utility>

CDeviceWorker::CDeviceWorker(CancelExchange cancelExchange) : m_CancelExchange(std::move(cancelExchange)) {}

CDeviceWorker::~CDeviceWorker()
{
    Cancel();
    Join();
}

bool CDeviceWorker::startLocked()
{
    if (m_Thread.joinable()) return true;
    try {
        m_Thread = std::thread(&CDeviceWorker::Run, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool CDeviceWorker::Post(std::string name, Job job, Done done)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Cancelled || !job || !startLocked()) return false;
    // What fell due while a job ran came first: a chain's next step, posted by
    // that job, queues behind it.
    queueDueLocked(std::chrono::steady_clock::now());
    m_Queue.push_back({std::move(name), std::move(job), std::move(done)});
    m_Wake.notify_one();
    return true;
}

bool CDeviceWorker::PostAfter(std::string name, std::chrono::milliseconds delay, Job job, Done done)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_Cancelled || !job || !startLocked()) return false;
    const auto due = std::chrono::steady_clock::now() + std::max(delay, std::chrono::milliseconds(0));
    const auto at = std::upper_bound(m_Timed.begin(), m_Timed.end(), due,
                                     [](std::chrono::steady_clock::time_point t, const Timed& timed) { return t < timed.due; });
    m_Timed.insert(at, Timed{due, {std::move(name), std::move(job), std::move(done)}});
    m_Wake.notify_one();
    return true;
}

void CDeviceWorker::queueDueLocked(std::chrono::steady_clock::time_point now)
{
    while (!m_Timed.empty() && m_Timed.front().due <= now) {
        m_Queue.push_back(std::move(m_Timed.front().request));
        m_Timed.pop_front();
    }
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
        for (Timed& timed : m_Timed) dropped.push_back(std::move(timed.request));
        m_Timed.clear();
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
    const gui_thread_check::WorkerThread mark(this); // the modem's calls belong here
    std::unique_lock<std::mutex> hold(m_Lock);
    for (;;) {
        for (;;) {
            if (m_Cancelled) break;
            queueDueLocked(std::chrono::steady_clock::now());
            if (!m_Queue.empty()) break;
            if (m_Timed.empty())
                m_Wake.wait(hold);
            else
                m_Wake.wait_until(hold, m_Timed.front().due);
        }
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
