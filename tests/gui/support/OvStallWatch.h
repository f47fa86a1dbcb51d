#pragma once
// Measures how long the GUI thread's event loop stands still while a test waits for
// the modem: a timer ticks every few milliseconds and the longest gap between two ticks
// is the longest stall. The event loop must run meanwhile (WaitUntil, QTest::qWait).
//
// A gap counts the time the thread worked or waited (on a lock, a file, a reply), not
// the time it stood ready while the machine gave it no core: that is the load of
// whatever else runs beside the test, and on a loaded machine it alone can exceed a
// bound. The kernel's scheduler statistics of the thread tell it apart.
#include <QElapsedTimer>
#include <QTest>
#include <QtGlobal>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace ovtest {

// Nanoseconds the calling thread has spent ready to run but waiting for a core, as the
// kernel counts them; 0 where it keeps no such count.
inline qint64 ThreadRunQueueWaitNs()
{
    std::FILE *file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file)
        return 0;
    unsigned long long running = 0, waiting = 0;
    const bool read = std::fscanf(file, "%llu %llu", &running, &waiting) == 2;
    std::fclose(file);
    return read ? qint64(waiting) : 0;
}

// A bound on the longest stall: `ms` as asked, ten times that in a build with the
// thread sanitizer, where the GUI thread's own share of the work runs up to ten times
// slower.
#if defined(__SANITIZE_THREAD__)
#define OV_STALL_WATCH_SLOW_BUILD 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define OV_STALL_WATCH_SLOW_BUILD 1
#endif
#endif
#ifdef OV_STALL_WATCH_SLOW_BUILD
constexpr qint64 StallBoundMs(qint64 ms) { return ms * 10; }
#else
constexpr qint64 StallBoundMs(qint64 ms) { return ms; }
#endif

class StallWatch {
public:
    // Watches from now on, from the calling (GUI) thread; onTick, when given, runs at
    // every tick (a cached getter the window would call, a check of what the window
    // shows meanwhile).
    explicit StallWatch(std::function<void()> onTick = {}, int periodMs = 10)
    {
        m_Clock.start();
        m_LastWaitNs = ThreadRunQueueWaitNs();
        QObject::connect(&m_Timer, &QTimer::timeout, &m_Timer, [this, onTick = std::move(onTick)] {
            note();
            if (onTick)
                onTick();
        });
        m_Timer.start(periodMs);
    }

    // Stops watching; the gap still open counts.
    void stop()
    {
        if (!m_Timer.isActive())
            return;
        note();
        m_Timer.stop();
    }

    // The longest time in milliseconds the event loop ran no tick, less the time the
    // thread waited for a core meanwhile. Asked from the watching thread.
    qint64 longestMs() const
    {
        return (m_Timer.isActive() ? std::max(m_LongestNs, openGapNs()) : m_LongestNs) / 1000000;
    }

private:
    qint64 openGapNs() const
    {
        return (m_Clock.nsecsElapsed() - m_LastNs) - (ThreadRunQueueWaitNs() - m_LastWaitNs);
    }

    void note()
    {
        m_LongestNs = std::max(m_LongestNs, openGapNs());
        m_LastNs = m_Clock.nsecsElapsed();
        m_LastWaitNs = ThreadRunQueueWaitNs();
    }

    QElapsedTimer m_Clock;
    QTimer m_Timer;
    qint64 m_LastNs = 0;
    qint64 m_LastWaitNs = 0;
    qint64 m_LongestNs = 0;
};

// The longest stall while `act` runs on the GUI thread, the event loop turning a
// moment before it and `settleMs` after it (for the reloads it sets off).
inline qint64 LongestStallOf(const std::function<void()> &act, int settleMs = 50)
{
    StallWatch watch;
    QTest::qWait(20);
    act();
    QTest::qWait(settleMs);
    watch.stop();
    return watch.longestMs();
}

}  // namespace ovtest
