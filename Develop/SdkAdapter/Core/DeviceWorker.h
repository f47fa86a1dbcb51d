#pragma once
// One device's command worker: the one thread that talks to the modem for the
// services. Requests run one at a time in the order they came; the caller never
// waits. Each request's completion gets the job's result on the worker thread
// (a service posts it on to the GUI thread). Cancel ends the exchange that runs
// through the device's own cancel (the port is closed), answers every queued
// request with KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE without running it and
// refuses new ones; Join then has nothing left to wait for. A request posted
// with a delay (a poll that queues its own next pass) waits without a thread of
// its own: the worker sleeps until the earliest is due, then queues it behind
// what waits; it does not count as busy until then. One that falls due while a
// job runs comes before any request posted after it fell due.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class CDeviceWorker {
public:
    using Job = std::function<int()>;
    using Done = std::function<void(int result)>;
    using CancelExchange = std::function<void()>;

    explicit CDeviceWorker(CancelExchange cancelExchange = {});
    ~CDeviceWorker();
    CDeviceWorker(const CDeviceWorker&) = delete;
    CDeviceWorker& operator=(const CDeviceWorker&) = delete;

    // Queues the job; false (and done never called) once cancelled or when the
    // thread cannot be started. The thread starts with the first request.
    bool Post(std::string name, Job job, Done done);
    // The same, queued once delay has passed.
    bool PostAfter(std::string name, std::chrono::milliseconds delay, Job job, Done done);
    // Safe from any thread, also from a job or a completion.
    void Cancel();
    // Waits for the thread; a no-op on the worker thread itself.
    void Join();
    bool IsCancelled() const;
    // A request runs or waits.
    bool IsBusy() const;
    // The name of the running request; empty when none.
    std::string Running() const;

private:
    struct Request {
        std::string name;
        Job job;
        Done done;
    };

    struct Timed {
        std::chrono::steady_clock::time_point due;
        Request request;
    };

    void Run();
    // Under m_Lock: starts the thread when none runs; false when it cannot.
    bool startLocked();
    // Under m_Lock: moves the due timed requests to the queue.
    void queueDueLocked(std::chrono::steady_clock::time_point now);

    const CancelExchange m_CancelExchange;
    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::deque<Request> m_Queue;
    std::deque<Timed> m_Timed; // in the order they are due
    std::string m_Running;
    bool m_Cancelled = false;
    std::thread m_Thread;
    std::mutex m_JoinLock; // one joiner at a time
};
