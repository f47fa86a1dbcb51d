#include "OvConfigRecovery.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <utility>

namespace {

std::mutex g_RecoveredMutex;
QStringList g_Recovered;

constexpr QFileDevice::Permissions kConfigPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

bool DefaultsReadable(const QString &defaults)
{
    QFile source(defaults);
    QDomDocument check;
    return source.open(QIODevice::ReadOnly) && check.setContent(&source);
}

bool CopyDefaults(const QString &defaults, const QString &path)
{
    if (!QFile::copy(defaults, path))
        return false;
    QFile::setPermissions(path, kConfigPermissions);
    return true;
}

} // namespace

namespace OvConfigRecovery {

QString DefaultsPathFor(const QString &path)
{
    const QFileInfo file(path);
    const QString beside = file.absolutePath() + QStringLiteral("/Defaults/") + file.fileName();
    if (DefaultsReadable(beside))
        return beside;
    const QString builtIn = QStringLiteral(":/pemdash-defaults/") + file.fileName();
    return DefaultsReadable(builtIn) ? builtIn : QString();
}

bool RestoreDefaults(const QString &path, QString &keptAs)
{
    const QString defaults = DefaultsPathFor(path);
    if (defaults.isEmpty())
        return false;
    keptAs = path + QStringLiteral(".damaged-") +
             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(path, keptAs))
        return false;
    if (CopyDefaults(defaults, path))
        return true;
    QFile::rename(keptAs, path); // nothing restored: the file stays where it was
    return false;
}

bool StartFromDefaults(const QString &path)
{
    const QString defaults = DefaultsPathFor(path);
    return !defaults.isEmpty() && CopyDefaults(defaults, path);
}

void NoteRecovered(const QString &keptAs)
{
    std::lock_guard<std::mutex> guard(g_RecoveredMutex);
    g_Recovered.append(keptAs);
}

QStringList TakeRecoveredFiles()
{
    std::lock_guard<std::mutex> guard(g_RecoveredMutex);
    return std::exchange(g_Recovered, {});
}

} // namespace OvConfigRecovery
