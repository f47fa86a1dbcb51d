#pragma once
// A service's slow side work, off the GUI thread: whatever waits for the disk (the
// voice service's call-log rows and missed-call count, the SMS service's syncs of new
// messages) or starts a player. One thread runs the jobs one at a time in the order
// they were posted, so a later write never lands before an earlier one; the
// destructor waits for the jobs still queued, so nothing is lost at quit.
// The queue is ours, under a standard lock, not a Qt thread pool's: a job that waited
// behind a busy one sat in the pool's own queue, whose allocations and lock the
// thread sanitizer could not pair.
#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class OvSideWork {
public:
    OvSideWork();
    ~OvSideWork();
    OvSideWork(const OvSideWork &) = delete;
    OvSideWork &operator=(const OvSideWork &) = delete;

    // Runs job on the side thread after the jobs posted before it; then, when given,
    // done runs on context's thread. context outlives this object (its owner).
    void post(std::function<void()> job, QObject *context = nullptr, std::function<void()> done = {});
    // Runs job on the side thread as post does; while it returns false (a database
    // another program holds refused it), it is posted again every retryMs from context's
    // thread, as long as wanted() says so there, until it returns true: then done runs
    // there. The tries end with context too. For what a service must write before its
    // first use (its tables, its stock rows).
    void postUntilDone(std::function<bool()> job, QObject *context, int retryMs, std::function<bool()> wanted,
                       std::function<void()> done = {});
    // Lets `what` go on the side thread, after the jobs posted before: the rows of a
    // large read are freed there instead of holding the GUI thread (100,000 contacts
    // take 0.1-0.2 s to free).
    template <typename T>
    void release(T &&what)
    {
        post([held = std::make_shared<std::decay_t<T>>(std::forward<T>(what))] {});
    }
    // Posts job to every side thread of the process that has started, after the jobs
    // posted to it before (a side thread not started yet has nothing to give back).
    static void PostToEveryStarted(const std::function<void()> &job);
    // Jobs posted and not finished yet.
    bool pending() const;
    // Returns once every job posted before the call has finished.
    void waitForDone();

private:
    void run();

    mutable std::mutex m_Lock;
    std::condition_variable m_Posted; // a job queued, or the end asked for
    std::condition_variable m_Idle;   // the queue emptied and no job running
    std::deque<std::function<void()>> m_Jobs;
    bool m_Running = false;
    bool m_Ending = false;
    std::thread m_Thread; // started by the first post
};
