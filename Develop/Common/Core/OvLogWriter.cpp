#include "OvLogWriter.h"

#include "OvLogFormat.h"
#include "OvLogRedact.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <pthread.h>
#include <utility>

namespace {

// Lines of one batch gathered per file, so a file takes one write per batch.
struct LogWriterChunk {
    QString folder;
    QString name;
    QDate date;
    QByteArray bytes;
};

// Lines queued beyond this make callers wait for the writer, as writing themselves
// would: a flood of lines cannot take all memory.
constexpr qsizetype kLogWriterMaxQueued = 100000;

// A line posted this long after the one before comes alone: its caller may write it.
// Lines closer together (a burst) go to the writer, which writes them a batch at a time.
std::atomic<int> g_LogWriterQuietMs{1000};

bool OnGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

void OvLogWriter::setQuietMs(int ms)
{
    g_LogWriterQuietMs.store(ms);
}

bool OvLogWriter::writesItself(std::chrono::steady_clock::time_point now) const
{
    return m_Queue.isEmpty() && !m_Writing && now - m_LastPost >= std::chrono::milliseconds(g_LogWriterQuietMs.load()) &&
           !OnGuiThread();
}

OvLogWriter::OvLogWriter(ServerSink sink)
    : m_Sink(std::move(sink)), m_Thread([this] { run(); })
{
}

OvLogWriter::~OvLogWriter()
{
    stop();
}

void OvLogWriter::post(OvLogEntry entry)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_Queue.size() >= kLogWriterMaxQueued)
        m_Written.wait(lock, [this] { return m_Queue.size() < kLogWriterMaxQueued || m_Stopped; });
    if (m_Stopped) {
        write({std::move(entry)});
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const bool itself = writesItself(now);
    m_LastPost = now;
    ++m_Posted;
    if (!itself) {
        m_Queue.append(std::move(entry));
        m_Wake.notify_one();
        return;
    }
    // Every line posted before is written; lines posted meanwhile queue behind this one.
    const quint64 mine = m_Posted;
    m_Writing = true;
    lock.unlock();
    write({std::move(entry)});
    lock.lock();
    m_Writing = false;
    m_Done = mine;
    if (!m_Queue.isEmpty() || m_Stopping)
        m_Wake.notify_one();
    m_Written.notify_all();
}

void OvLogWriter::flush()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    const quint64 target = m_Posted;
    m_Written.wait(lock, [&] { return m_Done >= target || m_Stopped; });
}

void OvLogWriter::stop()
{
    std::lock_guard<std::mutex> once(m_StopMutex);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Thread.joinable())
            return;
        m_Stopping = true;
        m_Wake.notify_one();
    }
    if (m_Thread.get_id() != std::this_thread::get_id())
        m_Thread.join();
    else
        m_Thread.detach();
}

void OvLogWriter::run()
{
    ::pthread_setname_np(::pthread_self(), "pem-log");
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return !m_Writing && (!m_Queue.isEmpty() || m_Stopping); });
        if (m_Queue.isEmpty()) {
            // Under the same lock as post(): nothing queued after this is left behind.
            m_Stopped = true;
            m_Written.notify_all();
            return;
        }
        const QList<OvLogEntry> batch = std::exchange(m_Queue, {});
        const quint64 target = m_Posted;
        m_Writing = true;
        m_Written.notify_all();  // callers waiting for room
        lock.unlock();
        write(batch);
        lock.lock();
        m_Writing = false;
        m_Done = target;
        m_Written.notify_all();
    }
}

void OvLogWriter::write(const QList<OvLogEntry> &entries)
{
    QList<LogWriterChunk> chunks;
    for (const OvLogEntry &entry : entries) {
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(entry.msecs);
        const QString time = OvLogFormat::TimeStamp(when);
        const QString level = OvLogFormat::LevelName(entry.level);
        const QString text = OvLogRedact::Mask(entry.message);
        if (entry.toServer && m_Sink)
            m_Sink(OvLogFormat::ServerMessage(time, entry.threadId, level, text, entry.fileName));
        if (entry.folder.isEmpty())
            continue;
        const QDate date = when.date();
        auto chunk = std::find_if(chunks.begin(), chunks.end(), [&](const LogWriterChunk &c) {
            return c.name == entry.fileName && c.date == date && c.folder == entry.folder;
        });
        if (chunk == chunks.end())
            chunk = chunks.insert(chunks.end(), LogWriterChunk{entry.folder, entry.fileName, date, {}});
        chunk->bytes += OvLogFormat::FileLine(time, entry.threadId, level, text).toUtf8();
        chunk->bytes += '\n';
    }
    for (const LogWriterChunk &chunk : std::as_const(chunks))
        m_Files.append(chunk.folder, chunk.name, chunk.date, chunk.bytes);
}
