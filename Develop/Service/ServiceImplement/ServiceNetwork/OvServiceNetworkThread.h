#pragma once
// The network polling thread: while the SIM is ready, asks the network service every
// 2 s to refresh its information, skipping a cycle while any service is busy.
// One object, owned by the network service. A stop wakes the sleep and asks the loop
// to end; a start right after a stop keeps the same worker going instead of racing
// it, so polling never silently ends.
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <functional>

class OvServiceNetworkThread : public QThread {
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 2000;
    using Cycle = std::function<void()>;

    // cycle runs on the worker once per interval unless a service is busy.
    OvServiceNetworkThread(Cycle cycle, QObject *parent);
    ~OvServiceNetworkThread() override;

    void startPolling();
    // Asks the loop to end at once; does not wait.
    void stop();
    // Stops and waits until the worker has ended.
    void stopAndJoin();
    bool polling() const;

    void setInterval(int ms);

protected:
    void run() override;

private:
    Cycle m_Cycle;
    mutable QMutex m_Mutex;
    QWaitCondition m_Wake;
    bool m_StopRequested = false;
    bool m_Active = false;  // the worker's loop runs (set by start, cleared by the worker)
    int m_IntervalMs = kDefaultIntervalMs;
};
