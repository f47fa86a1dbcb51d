#pragma once
// What the benchmarks of the program's code in their own process share: the staged
// program folder, and the GUI thread's heartbeat: a 1 ms timer whose longest gap,
// less the interval, is how long the thread was held up, as seen on the clock and
// without the time it only waited for a processor.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace pembench {

// Copies the program's resources into the folder (PEM_RESOURCES_DIR).
inline void stageResources(const QString &folder)
{
    const QString source = QStringLiteral(PEM_RESOURCES_DIR);
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = folder + QLatin1Char('/') + QDir(source).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
        QFile::setPermissions(target, QFile::permissions(file) | QFileDevice::WriteOwner);
    }
}

// The folder as the program's own and as the system root of its modem: resources
// staged, the system folders the SDK writes, the SDK libraries of this build.
inline void stageProgram(const QString &root)
{
    stageResources(root);
    QDir().mkpath(root + QStringLiteral("/var/run"));
    QDir().mkpath(root + QStringLiteral("/etc/ppp"));
    qputenv("PEM_SYSROOT", root.toUtf8());
    qputenv("PEMDASH_SDK_DIR", PEM_SDK_LIB_DIR);
}

// Time this thread has spent waiting for a processor (run queue), in ns; 0 when the
// kernel does not say.
inline qint64 runQueueWaitNs()
{
    FILE *file = std::fopen("/proc/thread-self/schedstat", "r");
    if (!file)
        return 0;
    unsigned long long running = 0, waiting = 0;
    const int read = std::fscanf(file, "%llu %llu", &running, &waiting);
    std::fclose(file);
    return read == 2 ? static_cast<qint64>(waiting) : 0;
}

// Beats every millisecond on the GUI thread and keeps the longest gap, both as seen
// on the clock and without the time the thread only waited for a processor (other
// processes of a loaded machine), which is what the program itself holds up.
class Heartbeat {
public:
    Heartbeat()
    {
        m_Timer.setTimerType(Qt::PreciseTimer);
        m_Timer.setInterval(1);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            const qint64 now = m_Clock.nsecsElapsed();
            const qint64 waited = runQueueWaitNs();
            const qint64 gap = now - m_LastNs;
            m_MaxGapNs = std::max(m_MaxGapNs, gap);
            m_MaxOwnGapNs = std::max(m_MaxOwnGapNs, gap - (waited - m_LastWaitNs));
            m_LastNs = now;
            m_LastWaitNs = waited;
            ++m_Beats;
        });
    }
    void start()
    {
        m_MaxGapNs = 0;
        m_MaxOwnGapNs = 0;
        m_Beats = 0;
        m_Clock.start();
        m_LastNs = 0;
        m_LastWaitNs = runQueueWaitNs();
        m_Timer.start();
    }
    void stop() { m_Timer.stop(); }
    // The longest gap less the interval, in ms: as seen, and without run-queue waits.
    double stallMs() const { return std::max<double>(0.0, m_MaxGapNs / 1e6 - 1.0); }
    double ownStallMs() const { return std::max<double>(0.0, m_MaxOwnGapNs / 1e6 - 1.0); }
    qint64 beats() const { return m_Beats; }

private:
    QTimer m_Timer;
    QElapsedTimer m_Clock;
    qint64 m_LastNs = 0;
    qint64 m_LastWaitNs = 0;
    qint64 m_MaxGapNs = 0;
    qint64 m_MaxOwnGapNs = 0;
    qint64 m_Beats = 0;
};

// Runs the GUI event loop (as the program's exec would) until the condition holds.
inline bool runUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

} // namespace pembench
