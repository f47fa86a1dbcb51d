// Rows owed to the database, kept in their file (see the header).
#include "OvOwedRows.h"

#include "OvLog.h"
#include "OvWholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace {

void log(Ov_LOG_LEVEL level, const QString &text)
{
    OvWriteLog(level, text, QStringLiteral("Service.log"));
}

} // namespace

OvOwedRows::OvOwedRows(QString fileName, QString format, int version)
    : m_FileName(std::move(fileName))
    , m_Format(std::move(format))
    , m_Version(version)
{
    // Fires once per start, so each burst of changes ends in one write and changed() has to start
    // it again.
    m_Grace.setSingleShot(true);
}

OvOwedRows::~OvOwedRows()
{
    m_Grace.stop();
}

QByteArray OvOwedRows::Format(const QString &format, int version, const QJsonArray &rows)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), format);
    root.insert(QStringLiteral("version"), version);
    root.insert(QStringLiteral("rows"), rows);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool OvOwedRows::Parse(const QByteArray &text, const QString &format, int version, QJsonArray &rows)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    const QJsonObject root = document.object();
    // All checks come before rows is touched, so a refused text leaves the caller's array as it
    // was. The rows themselves are not looked at here; that is left to start's taken callback.
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != format ||
        root.value(QStringLiteral("version")).toInt() != version || !root.value(QStringLiteral("rows")).isArray())
        return false;
    rows = root.value(QStringLiteral("rows")).toArray();
    return true;
}

QByteArray OvOwedRows::format(const QJsonArray &rows) const
{
    return Format(m_Format, m_Version, rows);
}

bool OvOwedRows::parse(const QByteArray &text, QJsonArray &rows) const
{
    return Parse(text, m_Format, m_Version, rows);
}

void OvOwedRows::start(const QString &database, QObject *context, std::function<QJsonArray()> owed,
                       std::function<bool(const QJsonArray &)> taken)
{
    m_Path = QFileInfo(database).absoluteDir().filePath(m_FileName);
    m_Owed = std::move(owed);
    m_Ended = false;
    m_Reading = true;
    m_ChangedWhileRead = false;
    // Drops the connection of an earlier start, which would otherwise run keep a second time on
    // each timeout.
    QObject::disconnect(&m_Grace, nullptr, nullptr, nullptr);
    QObject::connect(&m_Grace, &QTimer::timeout, context, [this] {
        if (m_Ended)
            return;
        if (m_Reading) // without the rows read, a write now would drop them
            m_ChangedWhileRead = true;
        else
            keep(m_Owed());
    });
    m_Work.post(
        [this, path = m_Path] {
            QFile file(path);
            // With no file, m_Read stays empty and taken still runs, with no rows.
            if (!file.exists() || !file.open(QIODevice::ReadOnly))
                return;
            QJsonArray rows;
            if (!parse(file.readAll(), rows)) {
                // Closed before the rename, since some platforms refuse to rename an open file.
                file.close();
                setAside();
                return;
            }
            if (rows.isEmpty()) {
                file.close();
                QFile::remove(path);
                return;
            }
            m_OnDisk = true;
            // Built again from the rows rather than copied from the file, so that it compares
            // equal to what keep will produce.
            m_Written = format(rows); // a write of the same rows is left out
            const std::lock_guard<std::mutex> hold(m_Lock);
            m_Read = std::move(rows);
        },
        context,
        [this, taken = std::move(taken)] {
            // Whoever clears m_Reading first owns the rows read: this callback, or keepNow when
            // the program ends before it ran.
            if (!std::exchange(m_Reading, false))
                return; // the end took them back into the file
            QJsonArray rows;
            {
                // The lock covers just the handover, so taken runs without it and may take its
                // time.
                const std::lock_guard<std::mutex> hold(m_Lock);
                rows = std::exchange(m_Read, {});
            }
            if (!taken(rows))
                m_Work.post([this] { setAside(); }); // before any write: none was asked for while read
            // What the file holds now: the rows taken, owed again by the service.
            else if (!rows.isEmpty())
                m_EmptyKept = false;
            // With m_EmptyKept cleared, keep goes ahead even when nothing is owed any more. If the
            // file held three rows and the service stored them all at once, this is the call that
            // removes the file.
            if (!m_EmptyKept || m_ChangedWhileRead)
                keep(m_Owed());
        });
}

void OvOwedRows::changed()
{
    if (m_Ended)
        return;
    if (m_Reading) {
        m_ChangedWhileRead = true;
        return;
    }
    // A running timer is not restarted, so steady changes cannot put the write off. With 200 ms,
    // changes at 0, 50 and 150 ms lead to one write at 200.
    if (!m_Grace.isActive())
        m_Grace.start(m_GraceMs);
}

void OvOwedRows::keepNow()
{
    if (m_Ended)
        return;
    m_Grace.stop();
    // Without a start there is no callback to ask, and nothing is owed.
    QJsonArray rows = m_Owed ? m_Owed() : QJsonArray();
    if (std::exchange(m_Reading, false)) {
        // Read and not taken yet: still owed, before this run's rows.
        m_Work.waitForDone();
        // The wait above lets the file's thread finish filling m_Read. Rows 1 and 2 from the file
        // and row 3 from this run are then written as 1, 2, 3.
        const std::lock_guard<std::mutex> hold(m_Lock);
        QJsonArray read = std::exchange(m_Read, {});
        for (const QJsonValue &row : std::as_const(rows))
            read.append(row);
        rows = read;
    }
    m_EmptyKept = false; // a file read at the start goes too
    keep(rows);
    // Set after the last keep; from here on changed() and a late timeout do nothing.
    m_Ended = true;
    m_Work.waitForDone();
}

// Hands the newest rows to the file's thread. Each call replaces the text still waiting, so
// several quick calls lead to one write of the last state.
void OvOwedRows::keep(const QJsonArray &rows)
{
    // None owed, and none were when last handed over: nothing to write or remove.
    if (rows.isEmpty() && std::exchange(m_EmptyKept, true))
        return;
    m_EmptyKept = rows.isEmpty();
    QByteArray text = rows.isEmpty() ? QByteArray() : format(rows);
    bool post = false;
    {
        const std::lock_guard<std::mutex> hold(m_Lock);
        m_Latest = std::move(text);
        // A job already queued will pick up the new text, so a second one is posted only once the
        // first has taken its own.
        post = !std::exchange(m_Queued, true);
    }
    if (post)
        m_Work.post([this] { writeLatest(); });
}

void OvOwedRows::setAside()
{
    // Not ours to read: kept aside, never stored half.
    const QString aside = m_Path + QStringLiteral(".unreadable");
    // QFile::rename does not overwrite, so an older file set aside has to go first; only the
    // latest is kept.
    QFile::remove(aside);
    QFile::rename(m_Path, aside);
    m_OnDisk = false;
    m_Written.clear();
    log(Ov_LOG_ERROR, QStringLiteral("OvOwedRows: %1 could not be read, kept as %2").arg(m_Path, aside));
}

void OvOwedRows::writeLatest()
{
    QByteArray text;
    {
        const std::lock_guard<std::mutex> hold(m_Lock);
        // Text and flag change under one lock: a keep before this point is included in this write,
        // and one after it posts a new job.
        text = std::exchange(m_Latest, {});
        m_Queued = false;
    }
    if (text.isEmpty()) {
        if (!m_OnDisk && !QFile::exists(m_Path))
            return;
        // If the removal fails, m_OnDisk and m_Written keep their values, as the old file is still
        // there.
        if (QFile::exists(m_Path) && !QFile::remove(m_Path)) {
            log(Ov_LOG_ERROR, QStringLiteral("OvOwedRows: %1 stays").arg(m_Path));
            return;
        }
        m_OnDisk = false;
        m_Written.clear();
        return;
    }
    if (m_OnDisk && text == m_Written)
        return;
    QString why;
    if (OvWholeFile::Write(m_Path, text, OvWholeFile::OwnerOnly, &why)) {
        // Remembered only after a successful write, so after a failure the same rows are not
        // skipped as unchanged when they are handed over again.
        m_OnDisk = true;
        m_Written = std::move(text);
    } else {
        log(Ov_LOG_ERROR, QStringLiteral("OvOwedRows: rows owed to the database could not be kept: %1").arg(why));
    }
}
