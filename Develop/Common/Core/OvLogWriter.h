#pragma once
// The log's writer thread. A calling thread queues what it logged; the writer masks
// secrets, formats, copies each line to the log server and appends it to its dated
// file, in the order the lines were queued. A line that comes alone (nothing queued or
// being written, none posted for a second) from another thread than the GUI thread is
// written by its caller in the same way and order: a program at rest logging now and
// then wakes no other thread for it, and the line is in its file when the call
// returns. The GUI thread never writes itself. Once stopped (at quit) the lines are
// written on the calling thread.
#include "OvLogFiles.h"

#include <QList>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct OvLogEntry {
    qint64 msecs = 0;       // wall-clock time of the call
    quint64 threadId = 0;   // the calling thread
    int level = 0;
    QString message;        // as given; masked by the writer
    QString fileName;       // the purpose, "Service.log"
    QString folder;         // the log folder at the call; empty: no file copy
    bool toServer = false;
};

class OvLogWriter {
public:
    using ServerSink = std::function<void(const QString &)>;

    explicit OvLogWriter(ServerSink sink);
    ~OvLogWriter();
    OvLogWriter(const OvLogWriter &) = delete;
    OvLogWriter &operator=(const OvLogWriter &) = delete;

    void post(OvLogEntry entry);
    // Returns once every entry posted before the call is written.
    void flush();
    // Writes what is queued and ends the thread; later entries are written at once.
    void stop();
    // How long no line was posted before a line counts as alone (tests; 1 s).
    static void setQuietMs(int ms);

private:
    void run();
    void write(const QList<OvLogEntry> &entries);
    // Under m_Mutex: whether the calling thread writes this line itself.
    bool writesItself(std::chrono::steady_clock::time_point now) const;

    ServerSink m_Sink;
    OvLogFiles m_Files;
    std::mutex m_StopMutex;  // stop() from quit and from exit
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Written;
    QList<OvLogEntry> m_Queue;
    quint64 m_Posted = 0;
    quint64 m_Done = 0;
    bool m_Writing = false;  // the writer or a caller is writing: the next waits its turn
    std::chrono::steady_clock::time_point m_LastPost;
    bool m_Stopping = false;
    bool m_Stopped = false;
    std::thread m_Thread;
};
