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

// Parses the defaults of the file into the document: the copy beside it, else the
// built-in one; the path read from, empty when neither is readable. Each candidate is
// parsed once, whether the caller wants its path or its sections.
QString ParseDefaults(const QString &path, QDomDocument &defaults)
{
    const QFileInfo file(path);
    for (const QString &from : {file.absolutePath() + QStringLiteral("/Defaults/") + file.fileName(),
                                QStringLiteral(":/pemdash-defaults/") + file.fileName()}) {
        QFile source(from);
        if (source.open(QIODevice::ReadOnly) && defaults.setContent(&source, true))
            return from;
    }
    return QString();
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
    return !ParseDefaults(path, defaults).isEmpty();
}

} // namespace

namespace OvConfigRecovery {

QString DefaultsPathFor(const QString &path)
{
    QDomDocument defaults;
    return ParseDefaults(path, defaults);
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
