#pragma once
// A service's polling thread (the network information every 2 s, the SIM's OTA check
// every 5 s): runs one cycle per interval, optionally skipping it while any service
// is busy. One object, owned by its service. A stop wakes the sleep and asks the loop
// to end; a start right after a stop keeps the same worker going instead of racing
// it, so polling never silently ends.
#include <QMutex>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class IAbstractDevice;

// The device a polling thread works on, handed over by the GUI thread when polling
// starts: the cycle takes its own pointer from here and never reads a read-bean the
// GUI thread writes.
class OvPollingDevice {
public:
    void set(std::shared_ptr<IAbstractDevice> device)
    {
        QMutexLocker lock(&m_Mutex);
        m_Device = std::move(device);
    }
    std::shared_ptr<IAbstractDevice> get() const
    {
        QMutexLocker lock(&m_Mutex);
        return m_Device;
    }

private:
    mutable std::mutex m_Mutex;
    std::shared_ptr<IAbstractDevice> m_Device;
};

class OvPollingThread : public QThread {
    Q_OBJECT
public:
    using Cycle = std::function<void()>;
    enum class WhileBusy { Run, Skip };

    // cycle runs on the worker once per interval (first after one interval).
    OvPollingThread(Cycle cycle, int intervalMs, WhileBusy whileBusy, QObject *parent);
    ~OvPollingThread() override;

    void startPolling();
    // Asks the loop to end at once; does not wait.
    void stop();
    // Stops and waits until the worker has ended.
    void stopAndJoin();
    bool polling() const;

    // Takes effect from the next wait.
    void setInterval(int ms);
    // Ends the wait under way: a cycle runs at once (nothing when not polling).
    void pollNow();

protected:
    void run() override;

private:
    Cycle m_Cycle;
    // The standard library's lock and condition, not Qt's: a QWaitCondition unlocks
    // and locks again inside Qt, where the thread sanitizer cannot follow the lock.
    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_StopRequested = false;
    bool m_PollNow = false;  // pollNow() asked for a cycle at once
    bool m_Active = false;  // the worker's loop runs (set by start, cleared by the worker)
    int m_IntervalMs;
    const WhileBusy m_WhileBusy;
};
