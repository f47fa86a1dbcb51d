#include "OvConfigRecovery.h"

#include "OvWholeFile.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace {

std::mutex g_RecoveredMutex;
QStringList g_Recovered;

bool DefaultsReadable(const QString &defaults)
{
    QFile source(defaults);
    QDomDocument check;
    return source.open(QIODevice::ReadOnly) && check.setContent(&source);
}

// Written whole: a copy cut short by a full disk never takes the file's place.
bool CopyDefaults(const QString &defaults, const QString &path)
{
    QFile source(defaults);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    return OvWholeFile::Write(path, source.readAll(), OvWholeFile::Shared);
}

bool ReadDefaults(const QString &path, QDomDocument &defaults)
{
    const QString from = OvConfigRecovery::DefaultsPathFor(path);
    QFile source(from);
    return !from.isEmpty() && source.open(QIODevice::ReadOnly) && defaults.setContent(&source, true);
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

bool KeepAside(const QString &path, QString &keptAs)
{
    keptAs = path + QStringLiteral(".damaged-") +
             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A hard link keeps the file aside without taking room; the file is then replaced
    // in one rename, so no moment passes without a settings file.
    QFile::remove(keptAs);
    return ::link(QFile::encodeName(path).constData(), QFile::encodeName(keptAs).constData()) == 0 ||
           QFile::copy(path, keptAs);
}

bool RestoreDefaults(const QString &path, QString &keptAs)
{
    const QString defaults = DefaultsPathFor(path);
    if (defaults.isEmpty())
        return false;
    if (!KeepAside(path, keptAs))
        return false;
    if (CopyDefaults(defaults, path))
        return true;
    QFile::remove(keptAs); // nothing restored: the file stays as it was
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

QStringList MissingSections(const QString &path, const QDomDocument &document)
{
    QDomDocument defaults;
    if (!ReadDefaults(path, defaults))
        return {};
    QStringList missing;
    const QDomElement root = document.documentElement();
    const QDomElement wanted = defaults.documentElement();
    if (root.tagName() != wanted.tagName())
        return {wanted.tagName()};
    for (QDomElement section = wanted.firstChildElement(); !section.isNull(); section = section.nextSiblingElement()) {
        if (root.firstChildElement(section.tagName()).isNull() && !missing.contains(section.tagName()))
            missing.append(section.tagName());
    }
    return missing;
}

void AddMissingSections(const QString &path, QDomDocument &document)
{
    QDomDocument defaults;
    if (!ReadDefaults(path, defaults))
        return;
    QDomElement root = document.documentElement();
    for (QDomElement section = defaults.documentElement().firstChildElement(); !section.isNull();
         section = section.nextSiblingElement()) {
        if (root.firstChildElement(section.tagName()).isNull())
            root.appendChild(document.importNode(section, true));
    }
}

} // namespace OvConfigRecovery
