#pragma once
// The program's single logger: dated files under "Log" plus a copy of every message
// to the local log server (LogConfig/LogServerEnabled "0" turns the copy off).
// A calling thread only queues its line; one writer thread formats and writes the
// lines in order, promptly, and what is queued is written at quit.
#include <QMutex>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

class OvLocalClient;
class OvLogWriter;

// Level names in lines: "DEBUG", "NOTICE", "WARNING", "ERROR".
enum Ov_LOG_LEVEL { Ov_LOG_DEBUG = 0, Ov_LOG_NOTICE = 1, Ov_LOG_WARNING = 2, Ov_LOG_ERROR = 3 };

class OvLog {
public:
    virtual ~OvLog();
    OvLog(const OvLog &) = delete;
    OvLog &operator=(const OvLog &) = delete;

    // Makes the instance (first call), removes old log files, reads the threshold and
    // the log-server settings from "OvConfig.xml" and writes the lines kept from before
    // the logger existed. Returns true.
    static bool Init();
    static OvLog *GetInstance();

    void SetLogLevel(Ov_LOG_LEVEL level);
    int LogLevel() const;

    // Returns once every line logged before the call is in its file; on the log
    // client's thread the server copies are sent too.
    void Flush();
    // Writes what is queued and ends the writer thread; later lines are written by
    // their callers. Runs by itself when the application object goes and at exit.
    static void Shutdown();

    // The wall clock lines are stamped with (milliseconds since the epoch); nullptr:
    // the system's.
    using Clock = qint64 (*)();
    static void SetClock(Clock clock);

    void WriteLog(Ov_LOG_LEVEL level, const QString &message, const QString &fileName);
    void WriteNotImplementLog(QString file, QString line, QString para);
    static void WriteExceptionLog(QString message);

    static QString GetLogFileName(const QString &name);
    QString GetAbsoluteLogPath(const QString &name);
    void WriteLogToFile(const QString &line, const QString &path);
    void initLocalClient();
    void MaintenanceLogFile();

private:
    OvLog();

    static OvLog *m_Instance;

    std::mutex m_Mutex;
    std::atomic<int> m_LogLevel{0};
    std::atomic<bool> m_ServerOn{false};
    OvLocalClient *m_LocalClient = nullptr;
    std::unique_ptr<OvLogWriter> m_Writer;
};

// Convenience for call sites that may run before start-up made the logger: such lines
// are kept and written by the first Init.
void OvWriteLog(Ov_LOG_LEVEL level, const QString &message, const QString &fileName);
void OvWriteNotImplementLog(const QString &file, int line, const QString &para);

// The default branch of a switch over an id: records this source file and line.
#define OV_WRITE_NOT_IMPLEMENT(para) OvWriteNotImplementLog(QStringLiteral(__FILE__), __LINE__, (para))
