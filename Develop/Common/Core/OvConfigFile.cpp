#include "OvConfigFile.h"

#include "OvConfigLock.h"
#include "OvConfigRecords.h"
#include "OvConfigRecovery.h"
#include "OvGlobalEnv.h"
#include "OvLog.h"
#include "OvSaveFailure.h"
#include "OvSideThread.h"
#include "OvWholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString kRootName = QStringLiteral("OvConfiguration");
const QString kItemTag = QStringLiteral("config");
const QString kIdAttribute = QStringLiteral("id");
const QString kValueAttribute = QStringLiteral("value");

std::mutex g_MapMutex;
QMap<QString, OvConfigFile *> g_ConfigMap;  // shared stores by the name callers give
// What the read ahead found wrong with its file, told by the next caller of the shared
// stores on its own thread: the read runs before the log is set up.
QString g_AheadProblem;  // under g_MapMutex

// The job of the read ahead, ended before the stores go (here and at exit).
struct ReadAheadThread {
    OvSideThread::Job job;
    ~ReadAheadThread() { join(); }
    void join()
    {
        if (job.joinable())
            job.join();
    }
} g_ReadAhead;

// The writes of noted items handed to the start's worker, joined before the stores go
// (here and at exit, after the worker has run them).
std::mutex g_NotedWritesMutex;
std::vector<OvSideThread::Job> g_NotedWrites; // under g_NotedWritesMutex
// A write handed over and not begun: it takes the items noted meanwhile along.
std::atomic<bool> g_NotedWriteWaiting{false};

// A string with a block of its own, for the tree or taken from it. The tree's strings
// are dropped inside Qt Xml (by the next reload, on whichever thread, under the lock),
// where the thread sanitizer cannot see their reference counts: a block the tree
// shared with a caller's copy, released by the caller after the lock, would look freed
// unordered with that release.
QString OwnCopy(const QString &text)
{
    return QString(text.constData(), text.size());
}

// Problems go to the log, never to a message box: the store is used from any thread.
void ReportProblem(const QString &text)
{
    if (text.isEmpty())
        return;
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    OvWriteLog(Ov_LOG_ERROR, QStringLiteral("OvConfigFile: ") + line, QStringLiteral("main.log"));
}

} // namespace

// Serialises the writers of this process, then the processes sharing the file.
class OvConfigFile::WriteLock {
public:
    explicit WriteLock(OvConfigFile &store) : m_Guard(store.m_WriteMutex), m_ProcessLock(*store.m_ProcessLock)
    {
        // A lock another process keeps past the limit is logged and passed by.
        m_Acquired = m_ProcessLock.acquire();
        if (!m_Acquired)
            ReportProblem(QStringLiteral("no lock between processes for %1").arg(store.m_FilePath));
    }
    ~WriteLock()
    {
        if (m_Acquired)
            m_ProcessLock.release();
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

private:
    std::lock_guard<std::mutex> m_Guard;
    OvConfigLock &m_ProcessLock;
    bool m_Acquired = false;
};

OvConfigFile::OvConfigFile(const QString &fileName)
    : OvConfigFile(fileName, OvGlobalEnv::GetCofigAbsolutePath(), nullptr)
{
}

OvConfigFile::OvConfigFile(const QString &fileName, const QString &configDir, QString *problemOut)
{
    CheckConfigDirExists(configDir);
    m_FilePath = CheckConfigFile(fileName, configDir);
    m_ProcessLock = std::make_unique<OvConfigLock>(SemaphoreKeyFor(m_FilePath));

    QString problem;
    {
        // No other thread sees the store yet: the disk is waited for under every lock.
        WriteLock writing(*this);
        std::lock_guard<std::mutex> guard(m_Mutex);
        problem = OpenConfigFile();
        // A damaged or empty file gives way to the shipped defaults, kept aside.
        QString keptAs;
        if ((!problem.isEmpty() || QFileInfo(m_FilePath).size() == 0) &&
            OvConfigRecovery::RestoreDefaults(m_FilePath, keptAs)) {
            const QString was = problem.isEmpty() ? QStringLiteral("empty file") : problem;
            problem = OpenConfigFile();
            if (problem.isEmpty()) {
                OvConfigRecovery::NoteRecovered(keptAs);
                problem = QStringLiteral("%1 restored from the defaults; the damaged file is kept as %2 (%3)")
                              .arg(m_FilePath, keptAs, was);
            }
        } else if (problem.isEmpty()) {
            problem = AddMissingSections();
        }
    }
    if (problemOut)
        *problemOut = problem;
    else
        ReportProblem(problem);
}

// Well-formed is not enough: a file without the sections the program's defaults have
// (one cut short and closed again, an empty store written when the defaults could not
// be copied) leaves the window without its pages. The file is kept aside as it was,
// the missing sections are taken from the defaults, and the items it held stay.
QString OvConfigFile::AddMissingSections()
{
    const QStringList missing = OvConfigRecovery::MissingSections(m_FilePath, m_Document);
    if (missing.isEmpty())
        return QString();
    QString keptAs;
    if (!OvConfigRecovery::KeepAside(m_FilePath, keptAs))
        return QStringLiteral("%1 lacks %2 and cannot be kept aside").arg(m_FilePath, missing.join(QLatin1Char(',')));
    if (m_Document.documentElement().tagName() != kRootName)
        m_Document.setContent(QStringLiteral("<%1/>").arg(kRootName));
    OvConfigRecovery::AddMissingSections(m_FilePath, m_Document);
    forgetReadItems();
    const QString written = WriteConfigFile();
    if (!written.isEmpty())
        return written;
    OvConfigRecovery::NoteRecovered(keptAs);
    return QStringLiteral("%1 lacked %2, taken from the defaults; the file as it was is kept as %3")
        .arg(m_FilePath, missing.join(QLatin1Char(',')), keptAs);
}

// The file's bytes: none for an absent or empty file (an empty store).
QString OvConfigFile::ReadFileBytes(QByteArray &bytes) const
{
    bytes.clear();
    QFile file(m_FilePath);
    if (!file.exists() || file.size() == 0)
        return QString();
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return QString();
    }
    return QStringLiteral("Cannot read file %1:\n%2.\n%3").arg(m_FilePath, file.errorString(), m_FilePath);
}

// Makes a fresh tree of the file's bytes; no bytes are an empty store.
QString OvConfigFile::ParseDocument(const QByteArray &bytes, QDomDocument &document) const
{
    if (bytes.isEmpty()) {
        document.setContent(QStringLiteral("<%1/>").arg(kRootName));
        return QString();
    }
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(bytes, true, &error, &line, &column)) {
        return QStringLiteral("Parse error at line %1, column %2:\n%3.\n%4")
            .arg(QString::number(line), QString::number(column), error, m_FilePath);
    }
    return QString();
}

OvConfigFile::~OvConfigFile() = default;

QString OvConfigFile::SemaphoreKeyFor(const QString &resolvedPath)
{
    return QStringLiteral("Global\\KIVR19K,") + resolvedPath;
}

QString OvConfigFile::semaphoreKey() const
{
    return SemaphoreKeyFor(m_FilePath);
}

OvConfigFile *OvConfigFile::GetConfigFile(const QString &fileName)
{
    OvConfigFile *store = nullptr;
    QString aheadProblem;
    {
        std::lock_guard<std::mutex> guard(g_MapMutex);
        auto it = g_ConfigMap.find(fileName);
        if (it == g_ConfigMap.end())
            it = g_ConfigMap.insert(fileName, new OvConfigFile(fileName));
        store = it.value();
        aheadProblem = std::exchange(g_AheadProblem, QString());
    }
    ReportProblem(aheadProblem);
    return store;
}

void OvConfigFile::ReadAhead(const QString &fileName)
{
    if (g_ReadAhead.job.joinable())
        return;
    const QString configDir = OvGlobalEnv::GetCofigAbsolutePath();
    // Without a thread, the first user reads the file.
    g_ReadAhead.job = OvSideThread::Queue([fileName, configDir] {
        std::lock_guard<std::mutex> guard(g_MapMutex);
        if (g_ConfigMap.contains(fileName))
            return;
        auto *store = new OvConfigFile(fileName, configDir, &g_AheadProblem);
        {
            std::lock_guard<std::mutex> items(store->m_Mutex);
            store->keepReadItems();
            store->letTreeGo();
        }
        g_ConfigMap.insert(fileName, store);
    });
}

void OvConfigFile::FinishReadAhead()
{
    g_ReadAhead.join();
}

void OvConfigFile::WriteNotedAhead(const QString &fileName)
{
    std::lock_guard<std::mutex> guard(g_NotedWritesMutex);
    if (g_NotedWriteWaiting.exchange(true))
        return;
    OvSideThread::Job job = OvSideThread::Queue([fileName] {
        g_NotedWriteWaiting = false;
        GetConfigFile(fileName)->WriteNotedItems();
    });
    if (job.joinable()) {
        g_NotedWrites.push_back(std::move(job));
        return;
    }
    g_NotedWriteWaiting = false;
    GetConfigFile(fileName)->WriteNotedItems();
}

void OvConfigFile::DropSharedStores()
{
    FinishReadAhead();
    std::vector<OvSideThread::Job> writes;
    {
        std::lock_guard<std::mutex> guard(g_NotedWritesMutex);
        writes.swap(g_NotedWrites);
    }
    for (OvSideThread::Job &write : writes)
        write.join();
    std::lock_guard<std::mutex> guard(g_MapMutex);
    qDeleteAll(g_ConfigMap);
    g_ConfigMap.clear();
}

void OvConfigFile::CheckConfigDirExists(const QString &dir)
{
    if (!QFileInfo::exists(dir))
        QDir().mkdir(dir);
}

QString OvConfigFile::CheckConfigFile(const QString &fileName, const QString &configDir)
{
    if (QFileInfo::exists(fileName))
        return fileName;
    if (!fileName.contains(QLatin1Char('/'))) {
        const QString path = configDir + QLatin1Char('/') + fileName;
        if (!QFileInfo::exists(path))
            CreateEmptyConfigFile(path);
        return path;
    }
    CreateEmptyConfigFile(fileName);
    return fileName;
}

bool OvConfigFile::CreateEmptyConfigFile(const QString &path)
{
    // A missing file starts from the shipped defaults where there are some.
    if (OvConfigRecovery::StartFromDefaults(path))
        return true;
    return OvWholeFile::Write(path, QStringLiteral("<%1></%1>").arg(kRootName).toUtf8(), OvWholeFile::Shared);
}

QString OvConfigFile::OpenConfigFile()
{
    // Before each write the file is read again (another writer may have stored an item
    // since): a file that holds the bytes the tree stands for is not parsed again.
    QByteArray bytes;
    QString problem = ReadFileBytes(bytes);
    if (problem.isEmpty() && m_TreeBytes == bytes) {
        tree();
        return QString();
    }
    QDomDocument document;
    if (problem.isEmpty())
        problem = ParseDocument(bytes, document);
    if (problem.isEmpty()) {
        m_Document = document;  // a failed read keeps the last good tree for reads
        m_TreeLetGo = false;
        m_TreeBytes = bytes;
        forgetReadItems();
    }
    return problem;
}

QDomElement OvConfigFile::FindSpecifiedNode(const QString &section) const
{
    return m_Document.documentElement().firstChildElement(section);
}

QDomElement OvConfigFile::CheckConfigNode(const QDomElement &sectionElem, const QString &key) const
{
    for (QDomElement item = sectionElem.firstChildElement(kItemTag); !item.isNull();
         item = item.nextSiblingElement(kItemTag)) {
        if (item.attribute(kIdAttribute) == key)
            return item;
    }
    return QDomElement();
}

QString OvConfigFile::ReadConfigItem(const QString &section, const QString &key, const QString &defaultValue)
{
    // The tree is this process's own copy: reading it needs no lock between processes.
    std::lock_guard<std::mutex> guard(m_Mutex);
    keepReadItems();
    letTreeGo();
    const auto found = m_Items->constFind(qMakePair(section, key));
    // A copy of its own: the kept values never leave the store, so a write that drops
    // them (on any thread) frees only what this lock has always ordered.
    return found == m_Items->constEnd() ? defaultValue : OwnCopy(*found);
}

void OvConfigFile::keepReadItems()
{
    if (!m_Items) {
        // As a look-up of one item finds it: the first section of the name, and in it
        // the first item of the key.
        QHash<QPair<QString, QString>, QString> items;
        QSet<QString> sections;
        for (QDomElement sectionElem = tree().documentElement().firstChildElement(); !sectionElem.isNull();
             sectionElem = sectionElem.nextSiblingElement()) {
            const QString name = OwnCopy(sectionElem.tagName());
            if (sections.contains(name))
                continue;
            sections.insert(name);
            for (QDomElement item = sectionElem.firstChildElement(kItemTag); !item.isNull();
                 item = item.nextSiblingElement(kItemTag)) {
                const QPair<QString, QString> id(name, OwnCopy(item.attribute(kIdAttribute)));
                if (!items.contains(id))
                    items.insert(id, OwnCopy(item.attribute(kValueAttribute)));
            }
        }
        // Noted items not written yet answer where the file lacks them.
        for (const NotedItem &noted : m_Noted) {
            const QPair<QString, QString> id(noted.section, noted.key);
            if (!items.contains(id))
                items.insert(id, noted.value);
        }
        m_Items = std::move(items);
    }
}

QDomDocument &OvConfigFile::tree()
{
    if (m_TreeLetGo && m_TreeBytes) {
        // The bytes were parsed once already: they parse again.
        ParseDocument(*m_TreeBytes, m_Document);
        m_TreeLetGo = false;
    }
    return m_Document;
}

void OvConfigFile::letTreeGo()
{
    // Only a tree the kept bytes stand for: one holding a change the file does not
    // (a failed write) stays.
    if (m_TreeLetGo || !m_TreeBytes)
        return;
    m_Document = QDomDocument();
    m_TreeLetGo = true;
}

QDomElement OvConfigFile::FindOrAddItem(const QString &section, const QString &key, bool &added)
{
    added = false;
    QDomElement sectionElem = FindSpecifiedNode(section);
    if (sectionElem.isNull())
        sectionElem = m_Document.documentElement().appendChild(m_Document.createElement(OwnCopy(section))).toElement();
    QDomElement item = CheckConfigNode(sectionElem, key);
    if (item.isNull()) {
        item = sectionElem.appendChild(m_Document.createElement(kItemTag)).toElement();
        item.setAttribute(kIdAttribute, OwnCopy(key));
        added = true;
    }
    return item;
}

bool OvConfigFile::WriteConfigItem(const QString &section, const QString &key, const QString &value)
{
    return StoreChange(QStringLiteral("write of %1/%2").arg(section, key), [&] {
        bool added = false;
        QDomElement item = FindOrAddItem(section, key, added);
        // A value the file holds already is not written again: each write replaces
        // the whole file and syncs it to disk, and the settings read at every start
        // would otherwise cost a rewrite each time.
        if (!added && item.hasAttribute(kValueAttribute) && item.attribute(kValueAttribute) == value)
            return false;
        item.setAttribute(kValueAttribute, OwnCopy(value));
        return true;
    });
}

void OvConfigFile::NoteMissingItem(const QString &section, const QString &key, const QString &value)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_Noted.append({OwnCopy(section), OwnCopy(key), OwnCopy(value)});
    if (m_Items) {
        const QPair<QString, QString> id(m_Noted.last().section, m_Noted.last().key);
        if (!m_Items->contains(id))
            m_Items->insert(id, m_Noted.last().value);
    }
}

bool OvConfigFile::WriteNotedItems()
{
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        if (m_Noted.isEmpty())
            return true;
    }
    return StoreChange(QStringLiteral("write of the items noted missing"), [] { return false; });
}

bool OvConfigFile::AddNotedItems()
{
    bool any = false;
    for (const NotedItem &noted : std::exchange(m_Noted, {})) {
        bool added = false;
        QDomElement item = FindOrAddItem(noted.section, noted.key, added);
        if (added) {
            item.setAttribute(kValueAttribute, OwnCopy(noted.value));
            any = true;
        }
    }
    return any;
}

template <typename Change> bool OvConfigFile::StoreChange(const QString &what, Change change)
{
    QString problem;
    {
        WriteLock writing(*this);
        QByteArray bytes;
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            // The file is read again under the lock between processes, so an item
            // another writer (the updater) stored since our last look is kept. A file
            // that cannot be read is never overwritten.
            const QString reload = OpenConfigFile();
            if (!reload.isEmpty()) {
                problem = QStringLiteral("%1 refused: %2").arg(what, reload);
            } else {
                const bool noted = AddNotedItems();
                const bool changed = change();
                if (!noted && !changed) {
                    letTreeGo();
                    return true;
                }
                forgetReadItems();
                keepReadItems();
                bytes = TreeBytes();
                // The tree holds a change the file does not, until the write has worked.
                m_TreeBytes.reset();
            }
        }
        if (problem.isEmpty()) {
            problem = WriteFileBytes(bytes);
            std::lock_guard<std::mutex> guard(m_Mutex);
            if (problem.isEmpty())
                m_TreeBytes = bytes;
            letTreeGo();
        }
    }
    ReportProblem(problem);
    return problem.isEmpty();
}

QByteArray OvConfigFile::TreeBytes() const
{
    QByteArray bytes;
    // UTF-8, and a file that has an XML declaration gets it as UTF-8's. Told to keep
    // the document's own declaration, Qt read its encoding with a regular expression
    // compiled at every save (its library's code stayed in memory for good).
    const QDomNode first = m_Document.firstChild();
    const bool declared = first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml");
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    stream.setEncoding(QStringConverter::Utf8);
    m_Document.save(stream, 0, declared ? QDomNode::EncodingFromTextStream : QDomNode::EncodingFromDocument);
    stream.flush();
    return bytes;
}

QString OvConfigFile::WriteFileBytes(const QByteArray &bytes) const
{
    // Written whole or not at all: a full disk or a read-only folder keeps the old
    // content, and the user is told once that settings cannot be saved.
    QString why;
    int error = 0;
    if (OvWholeFile::Write(m_FilePath, bytes, OvWholeFile::Shared, &why, &error)) {
        OvSaveFailure::NoteSaved(OvSaveFailure::Kind::Settings);
        return QString();
    }
    OvSaveFailure::NoteFailed(OvSaveFailure::Kind::Settings, OvSaveFailure::ReasonOfErrno(error));
    return QStringLiteral("Cannot write file %1:\n%2.\n%3").arg(m_FilePath, why, m_FilePath);
}

QString OvConfigFile::WriteConfigFile()
{
    const QByteArray bytes = TreeBytes();
    const QString problem = WriteFileBytes(bytes);
    if (problem.isEmpty())
        m_TreeBytes = bytes;
    else
        m_TreeBytes.reset(); // the tree holds a change the file does not: the next write reads the file again
    return problem;
}

OvConfigRows OvConfigFile::readRecords(const QString &tag, const QStringList &fields)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    OvConfigRows rows;
    const QDomElement root = tree().documentElement();
    for (QDomElement e = root.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        QStringList row = OvConfigRecords::Row(e, fields);
        for (QString &field : row)
            field = OwnCopy(field);
        rows.append(row);
    }
    letTreeGo();
    return rows;
}

OvConfigRows OvConfigFile::readDefaultApn()
{
    return readRecords(OvConfigRecords::ApnTag, OvConfigRecords::ApnFields());
}

OvConfigRows OvConfigFile::readDefaultUSSDRecord()
{
    return readRecords(OvConfigRecords::UssdTag, OvConfigRecords::UssdFields());
}

OvConfigRows OvConfigFile::autoMatchApn(const QString &operatorCode)
{
    std::lock_guard<std::mutex> guard(m_Mutex);
    m_MatchRows.clear();
    const QDomElement root = tree().documentElement();
    for (QDomElement e = root.firstChildElement(OvConfigRecords::ApnTag); !e.isNull();
         e = e.nextSiblingElement(OvConfigRecords::ApnTag)) {
        if (e.attribute(OvConfigRecords::OperatorCodeAttribute) == operatorCode)
            m_MatchRows.append(OvConfigRecords::Row(e, OvConfigRecords::MatchedApnFields()));
    }
    letTreeGo();
    return m_MatchRows;
}
