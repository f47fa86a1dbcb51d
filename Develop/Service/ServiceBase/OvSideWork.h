#pragma once
// A service's slow side work, off the GUI thread: whatever waits for the disk (the
// voice service's call-log rows and missed-call count, the SMS service's syncs of new
// messages) or starts a player. One thread runs the jobs one at a time in the order
// they were posted, so a later write never lands before an earlier one; the
// destructor waits for the jobs still queued, so nothing is lost at quit.
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>

class OvSideWork {
public:
    OvSideWork();
    ~OvSideWork();
    OvSideWork(const OvSideWork &) = delete;
    OvSideWork &operator=(const OvSideWork &) = delete;

    // Runs job on the side thread after the jobs posted before it; then, when given,
    // done runs on context's thread. context outlives this object (its owner).
    void post(std::function<void()> job, QObject *context = nullptr, std::function<void()> done = {});
    // Jobs posted and not finished yet.
    bool pending() const { return m_Pending.load() > 0; }
    void waitForDone();

private:
    QThreadPool m_Pool;
    std::atomic<int> m_Pending{0};
};
