#pragma once
// Measures how long the GUI thread's event loop stands still while a test waits for
// the modem: a timer ticks every few milliseconds and the longest gap between two ticks
// is the longest stall. The event loop must run meanwhile (WaitUntil, QTest::qWait).
#include <QElapsedTimer>
#include <QTest>
#include <QtGlobal>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace ovtest {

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
    // Watches from now on; onTick, when given, runs at every tick (a cached getter the
    // window would call, a check of what the window shows meanwhile).
    explicit StallWatch(std::function<void()> onTick = {}, int periodMs = 10)
    {
        m_Clock.start();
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

    // The longest time in milliseconds the event loop ran no tick.
    qint64 longestMs() const
    {
        return m_Timer.isActive() ? std::max(m_Longest, m_Clock.elapsed() - m_Last) : m_Longest;
    }

private:
    void note()
    {
        const qint64 now = m_Clock.elapsed();
        m_Longest = std::max(m_Longest, now - m_Last);
        m_Last = now;
    }

    QElapsedTimer m_Clock;
    QTimer m_Timer;
    qint64 m_Last = 0;
    qint64 m_Longest = 0;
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
