/*
 * Sends log messages to a local log server and appends them to dated files, masking each text
 * first. OvWriteLog is the way in: it hands a message to the single logger, or to a bounded list
 * while no logger exists. Init creates the logger, clears out old files, applies the configured
 * level and server folder, and then writes the listed messages. One mutex covers the level, the
 * client and the file append in WriteLog, while the early list has a mutex of its own.
 */
#include "OvLog.h"

#include "OvConfigValue.h"
#include "OvGlobalEnv.h"
#include "OvLocalClient.h"
#include "OvLogFormat.h"
#include "OvLogRedact.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>
#include <utility>

OvLog *OvLog::m_Instance = nullptr;

namespace {

constexpr QFileDevice::Permissions kLogFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The thread handle as a number: it tells running threads apart but is not the thread id that
// system tools show.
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

// Opens the file anew for each line, so a file removed in between is simply created again. The
// owner-only permissions apply when the file is created, and a line whose file cannot be opened is
// dropped.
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
QMutex g_EarlyMutex;
QList<EarlyLine> g_EarlyLines;

// Once 200 lines are held, later ones are dropped, so the earliest problems are the ones kept.
void KeepEarlyLine(Ov_LOG_LEVEL level, const QString &message, const QString &fileName)
{
    QMutexLocker lock(&g_EarlyMutex);
    if (g_EarlyLines.size() < kMaxEarlyLines)
        g_EarlyLines.append({level, message, fileName});
}

// Empties the list while taking it, so a second Init does not write the same lines again.
QList<EarlyLine> TakeEarlyLines()
{
    QMutexLocker lock(&g_EarlyMutex);
    return std::exchange(g_EarlyLines, {});
}

// Where the log server's socket lives unless LogConfig/LogServerDir names a folder.
QString DefaultServerDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime;
    // With /tmp as the temporary folder, user 1000 gets /tmp/pemdash-1000.
    return QDir::tempPath() + QStringLiteral("/pemdash-") + QString::number(::getuid());
}

} // namespace

OvLog::OvLog()
    : m_LevelNames{QStringLiteral("DEBUG"), QStringLiteral("NOTICE"), QStringLiteral("WARNING"),
                   QStringLiteral("ERROR")}
{
}

OvLog::~OvLog() = default;

// May be called again to apply changed settings: the logger and its client are kept. The settings
// are read before the mutex is taken, because a problem reported through OvWriteLog during the
// read needs that same mutex.
bool OvLog::Init()
{
    if (!m_Instance) {
        m_Instance = new OvLog;
        m_Instance->initLocalClient();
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
        // An empty folder means no server: sendToServer posts nothing while the client's path is
        // empty.
        m_Instance->m_LocalClient->setServerDirectory(
            serverOn ? (serverDir.isEmpty() ? DefaultServerDir() : serverDir) : QString());
    }
    // Runs after the block above has released the mutex, which WriteLog takes itself, and after
    // the level is set, so early lines are filtered like others. They carry the time and thread of
    // this call, not those of their origin.
    for (const EarlyLine &line : TakeEarlyLines())
        m_Instance->WriteLog(line.level, line.message, line.fileName);
    return true;
}

// Null until the first Init, which is how OvWriteLog knows to keep a line for later.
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
    QMutexLocker lock(&m_Mutex);
    const QString time = OvLogFormat::TimeStamp(QDateTime::currentDateTime());
    const quint64 tid = CurrentThreadNumber();
    // A level outside the four names is written as its number, so 7 appears as "7".
    const QString levelName = (level >= 0 && level < m_LevelNames.size()) ? m_LevelNames.at(level)
                                                                           : QString::number(int(level));
    const QString text = OvLogRedact::Mask(message);

    // Sent before the level is checked: with the level at 2, a NOTICE (1) reaches the server but
    // no file.
    sendToServer(OvLogFormat::ServerMessage(time, tid, levelName, text, fileName));

    if (text.isEmpty() || fileName.isEmpty() || int(level) < m_LogLevel)
        return;
    WriteLogToFile(OvLogFormat::FileLine(time, tid, levelName, text), GetAbsoluteLogPath(fileName));
}

void OvLog::sendToServer(const QString &serverMessage)
{
    // Posted under the log's mutex, so frames keep the order of the lines.
    if (m_LocalClient && !m_LocalClient->serverPath().isEmpty())
        m_LocalClient->deliver(serverMessage);
}

void OvLog::WriteNotImplementLog(QString file, QString line, QString para)
{
    // All three values go into one arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    WriteLog(Ov_LOG_ERROR,
             QStringLiteral("found not implement exception, file=%1  line=%2  para=%3").arg(file, line, para),
             QStringLiteral("NotImplement.log"));
}

// Bypasses WriteLog: the masked line goes to the undated exception.log whatever the level, and not
// to the server.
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
