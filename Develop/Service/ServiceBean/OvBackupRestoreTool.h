#pragma once
// Plain text backup files of messages, contacts and APN profiles: UTF-8 without a
// byte-order mark, one record per line ended by LF, fields joined by TAB. The tool
// knows nothing of the records; each user keeps TABs and line feeds out of its
// fields (or escapes them) and decides on header lines and field counts. Files are
// written owner-only through a temporary file and a rename, so a failed export
// never leaves a partial file behind.
#include <QByteArray>
#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

class OvBackupRestoreTool {
public:
    explicit OvBackupRestoreTool(const QString &path) : m_Path(path) {}

    // False, touching nothing, for an empty path, and when the file cannot be
    // created or written whole (then no file of that name is left by this call).
    bool ExportRecordToFile(QList<QStringList> &records);
    // Appends one field list per line. False for an empty path; a file that cannot
    // be opened adds no lines and still gives true (callers see the empty list).
    bool ImportRecordFromFile(QList<QStringList> &records);
    static bool CheckFileNameValid(QString name) { return !name.isEmpty(); }

    // The file's bytes for these records.
    static QByteArray formatRecords(const QList<QStringList> &records);
    // Splits file bytes into records: lines end at LF (a CR before it is dropped),
    // fields at every TAB, empty fields kept; a leading byte-order mark is skipped.
    // A line that is not text (a NUL byte, bytes that are not UTF-8) is a record of no
    // fields, which no reader takes: it is skipped and counted, never stored.
    static QList<QStringList> parseRecords(const QByteArray &bytes);
    // The same records one at a time, with their line numbers (from 1), so a big file is
    // never held as records whole; each returns false to stop. The number of lines.
    static void forEachRecord(const QByteArray &bytes, const std::function<bool(int, const QStringList &)> &take);
    static int countRecords(const QByteArray &bytes);

private:
    QString m_Path;
};
