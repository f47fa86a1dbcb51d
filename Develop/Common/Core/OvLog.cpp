#include "OvLog.h"

#include "OvConfigValue.h"
#include "OvGlobalEnv.h"
#include "OvLocalClient.h"
#include "OvLogFormat.h"
#include "OvLogRedact.h"
#include "OvLogWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <unistd.h>
#include <mutex>
#include <utility>

OvLog *OvLog::m_Instance = nullptr;

namespace {

constexpr QFileDevice::Permissions kLogFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

quint64 CurrentThreadNumber()
{
    return quint64(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

bool EnsurePrivateDir(const QString &path)
{
    QDir dir(path);
    if (dir.exists())
        return true;
    return QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void AppendLine(const QString &line, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, kLogFilePermissions))
        return;
    file.write(line.toUtf8());
    file.write("\n", 1);
}

// Lines written before the logger exists (a configuration problem found while the
// log's own settings are read, say): kept, bounded, and written by the first Init.
struct EarlyLine {
    Ov_LOG_LEVEL level;
    QString message;
    QString fileName;
};
constexpr qsizetype kMaxEarlyLines = 200;
std::mutex g_EarlyMutex;
QList<EarlyLine> g_EarlyLines;

void KeepEarlyLine(Ov_LOG_LEVEL level, const QString &message, const QString &fileName)
{
    QMutexLocker lock(&g_EarlyMutex);
    if (g_EarlyLines.size() < kMaxEarlyLines)
        g_EarlyLines.append({level, message, fileName});
}

QList<EarlyLine> TakeEarlyLines()
{
    QMutexLocker lock(&g_EarlyMutex);
    return std::exchange(g_EarlyLines, {});
}

std::atomic<OvLog::Clock> g_LogClock{nullptr};

qint64 LogNow()
{
    const OvLog::Clock clock = g_LogClock.load(std::memory_order_relaxed);
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

void ShutdownLogAtQuit()
{
    OvLog::Shutdown();
}

// Where the log server's socket lives unless LogConfig/LogServerDir names a folder.
QString DefaultServerDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime;
    return QDir::tempPath() + QStringLiteral("/pemdash-") + QString::number(::getuid());
}

} // namespace

OvLog::OvLog() = default;

OvLog::~OvLog() = default;

bool OvLog::Init()
{
    if (!m_Instance) {
        m_Instance = new OvLog;
        m_Instance->initLocalClient();
        OvLocalClient *client = m_Instance->m_LocalClient;
        m_Instance->m_Writer = std::make_unique<OvLogWriter>([client](const QString &m) { client->deliver(m); });
        // What the writer uses at exit is made now, so it is still there when the
        // exit handler registered after it runs.
        OvLogRedact::Mask(OvLogFormat::FileLine(OvLogFormat::TimeStamp(QDateTime::fromMSecsSinceEpoch(LogNow())),
                                                0, OvLogFormat::LevelName(0), QStringLiteral("pin=0")));
        qAddPostRoutine(ShutdownLogAtQuit);
        std::atexit(ShutdownLogAtQuit);
    }
    m_Instance->MaintenanceLogFile();

    const QString section = QStringLiteral("LogConfig");
    const int level = int(OvConfig::number({section, QStringLiteral("DefaultLogLevel")}));
    // Every message is copied to the log server unless the configuration turns it off;
    // the socket is only ever looked for in a folder private to this user.
    const bool serverOn = OvConfig::isOn({section, QStringLiteral("LogServerEnabled")}, true);
    const QString serverDir = OvConfig::text({section, QStringLiteral("LogServerDir")});

    {
        QMutexLocker lock(&m_Instance->m_Mutex);
        m_Instance->m_LogLevel = level;
        m_Instance->m_LocalClient->disConnectSocketFromServer();
        m_Instance->m_LocalClient->setServerDirectory(
            serverOn ? (serverDir.isEmpty() ? DefaultServerDir() : serverDir) : QString());
        m_Instance->m_ServerOn = serverOn;
    }
    for (const EarlyLine &line : TakeEarlyLines())
        m_Instance->WriteLog(line.level, line.message, line.fileName);
    return true;
}

OvLog *OvLog::GetInstance()
{
    return m_Instance;
}

void OvLog::SetLogLevel(Ov_LOG_LEVEL level)
{
    QMutexLocker lock(&m_Mutex);
    m_LogLevel = level;
}

int OvLog::LogLevel() const
{
    return m_LogLevel;
}

void OvLog::WriteLog(Ov_LOG_LEVEL level, const QString &message, const QString &fileName)
{
    // The caller's share: decide, stamp and queue. A line below the threshold with
    // no log server to copy it to costs nothing more.
    const bool toServer = m_ServerOn.load(std::memory_order_relaxed);
    const bool toFile = !message.isEmpty() && !fileName.isEmpty() &&
                        int(level) >= m_LogLevel.load(std::memory_order_relaxed);
    if (!toServer && !toFile)
        return;
    m_Writer->post(OvLogEntry{LogNow(), CurrentThreadNumber(), int(level), message, fileName,
                              toFile ? OvGlobalEnv::GetLogAbsolutePath() : QString(), toServer});
}

void OvLog::Flush()
{
    m_Writer->flush();
    if (QThread::currentThread() == m_LocalClient->thread())
        QCoreApplication::sendPostedEvents(m_LocalClient, QEvent::MetaCall);
}

void OvLog::Shutdown()
{
    if (m_Instance)
        m_Instance->m_Writer->stop();
}

void OvLog::SetClock(Clock clock)
{
    g_LogClock.store(clock);
}

void OvLog::WriteNotImplementLog(QString file, QString line, QString para)
{
    WriteLog(Ov_LOG_ERROR,
             QStringLiteral("found not implement exception, file=%1  line=%2  para=%3").arg(file, line, para),
             QStringLiteral("NotImplement.log"));
}

void OvLog::WriteExceptionLog(QString message)
{
    const QString line = OvLogFormat::FileLine(OvLogFormat::TimeStamp(QDateTime::currentDateTime()),
                                               CurrentThreadNumber(), QStringLiteral("catched exception"),
                                               OvLogRedact::Mask(message));
    AppendLine(line, OvGlobalEnv::GetLogAbsolutePath() + QStringLiteral("/exception.log"));
}

QString OvLog::GetLogFileName(const QString &name)
{
    return OvLogFormat::DatedFileName(name, QDate::currentDate());
}

QString OvLog::GetAbsoluteLogPath(const QString &name)
{
    const QString folder = OvGlobalEnv::GetLogAbsolutePath();
    EnsurePrivateDir(folder);
    return folder + QLatin1Char('/') + GetLogFileName(name);
}

void OvLog::WriteLogToFile(const QString &line, const QString &path)
{
    if (line.isEmpty() || path.isEmpty())
        return;
    AppendLine(line, path);
}

void OvLog::initLocalClient()
{
    if (!m_LocalClient)
        m_LocalClient = new OvLocalClient(nullptr);
}

void OvLog::MaintenanceLogFile()
{
    // Deleted by the date of the last write; each append renews it, so a file goes
    // once it has not been written for more than six calendar days.
    const QDate today = QDate::currentDate();
    const QDir dir(OvGlobalEnv::GetLogAbsolutePath());
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : entries) {
        if (info.suffix() == QLatin1String("log") && OvLogFormat::IsExpired(info.lastModified().date(), today))
            QFile::remove(info.absoluteFilePath());
    }
}

void OvWriteLog(Ov_LOG_LEVEL level, const QString &message, const QString &fileName)
{
    if (OvLog *log = OvLog::GetInstance())
        log->WriteLog(level, message, fileName);
    else
        KeepEarlyLine(level, message, fileName);
}

void OvWriteNotImplementLog(const QString &file, int line, const QString &para)
{
    if (OvLog *log = OvLog::GetInstance())
        log->WriteNotImplementLog(file, QString::number(line), para);
}
