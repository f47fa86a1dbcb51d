#include "OvConfigRecovery.h"

#include "OvWholeFile.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace {

std::mutex g_RecoveredMutex;
QStringList g_Recovered;

// Where the defaults of the file may be, in the order they are tried: the copy beside
// it, then the built-in one.
QStringList DefaultsCandidates(const QString &path)
{
    const QFileInfo file(path);
    return {file.absolutePath() + QStringLiteral("/Defaults/") + file.fileName(),
            QStringLiteral(":/pemdash-defaults/") + file.fileName()};
}

// Parses the defaults of the file into the document; the path read from, empty when
// neither copy is readable. Each candidate is parsed once, whether the caller wants its
// path or its sections.
QString ParseDefaults(const QString &path, QDomDocument &defaults)
{
    for (const QString &from : DefaultsCandidates(path)) {
        QFile source(from);
        if (source.open(QIODevice::ReadOnly) && defaults.setContent(&source, true))
            return from;
    }
    return QString();
}

// The root's name and the names of its sections, in order and each once, of the first
// readable copy of the defaults; false when neither is readable. Read as a stream: no
// document is built to learn which sections there are.
bool ReadDefaultSections(const QString &path, QString &rootName, QStringList &sections)
{
    for (const QString &from : DefaultsCandidates(path)) {
        QFile source(from);
        if (!source.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&source);
        QString root;
        QStringList names;
        int depth = 0;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QString name = xml.qualifiedName().toString();
                if (depth == 0)
                    root = name;
                else if (depth == 1 && !names.contains(name))
                    names.append(name);
                ++depth;
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
        if (xml.hasError() || root.isEmpty())
            continue;
        rootName = root;
        sections = names;
        return true;
    }
    return false;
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
    QString wantedRoot;
    QStringList sections;
    if (!ReadDefaultSections(path, wantedRoot, sections))
        return {};
    const QDomElement root = document.documentElement();
    if (root.tagName() != wantedRoot)
        return {wantedRoot};
    QStringList missing;
    for (const QString &section : sections) {
        if (root.firstChildElement(section).isNull())
            missing.append(section);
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
