#pragma once
// Rows a service owes its database while another program holds it, kept in a small
// file beside the database so that neither a quit nor a crash (a kill, a power loss)
// loses them; the next start reads them back and the service stores them where the
// store does not hold them already.
// The file is written whole (a temporary file renamed over it, the owner's alone) on a
// thread of its own, never on the GUI thread and never behind the database's own
// waits. Changes are coalesced: the rows are taken a short while after the first
// change (the grace), so a burst costs one write, and rows stored within the grace
// (the database was free) cost none; a write that would not change the file is left
// out. No rows owed: the file goes.
#include "OvSideWork.h"

#include <QByteArray>
#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <mutex>

class OvOwedRows {
public:
    // The file's name beside the database, and what its content says it is.
    OvOwedRows(QString fileName, QString format, int version);
    ~OvOwedRows();
    OvOwedRows(const OvOwedRows &) = delete;
    OvOwedRows &operator=(const OvOwedRows &) = delete;

    // On the GUI thread, once per run: the file beside that database is read on the
    // file's thread, then `taken` runs on context's thread with its rows (none when
    // there is no file). A file that is not such, or whose rows `taken` refuses (it
    // returns false, having taken none), is set aside as "<file>.unreadable" and
    // logged, never half read. `owed` gives the rows owed at any moment (on context's
    // thread); changes noted before `taken` ran are written after it.
    void start(const QString &database, QObject *context, std::function<QJsonArray()> owed,
               std::function<bool(const QJsonArray &)> taken);
    // The rows owed may have changed: they are written after the grace.
    void changed();
    // At the end: the rows owed now (with those read and not taken yet) written at
    // once and waited for; nothing more is written after.
    void keepNow();
    void setGraceMs(int ms) { m_GraceMs = ms; }
    QString path() const { return m_Path; }

    // The whole file's text for these rows, and its rows back (false, and nothing
    // read, for text that is not such a file).
    QByteArray format(const QJsonArray &rows) const;
    bool parse(const QByteArray &text, QJsonArray &rows) const;
    static QByteArray Format(const QString &format, int version, const QJsonArray &rows);
    static bool Parse(const QByteArray &text, const QString &format, int version, QJsonArray &rows);

private:
    void keep(const QJsonArray &rows);
    void writeLatest(); // on the file's thread
    void setAside();    // on the file's thread

    const QString m_FileName;
    const QString m_Format;
    const int m_Version;
    QString m_Path;
    std::function<QJsonArray()> m_Owed;
    int m_GraceMs = 200;
    QTimer m_Grace;
    // GUI thread only.
    bool m_Reading = false;    // the read has not been taken yet
    bool m_ChangedWhileRead = false;
    bool m_Ended = false;
    bool m_EmptyKept = true;   // the last rows handed over were none
    // Between the threads.
    std::mutex m_Lock;
    QByteArray m_Latest;       // the text to write next ("" : no file)
    bool m_Queued = false;     // a write is posted and has not taken m_Latest yet
    QJsonArray m_Read;         // read by the file's thread, not taken yet
    // The file's thread only.
    bool m_OnDisk = false;
    QByteArray m_Written;
    OvSideWork m_Work; // last: its end waits for the writes still queued
};
