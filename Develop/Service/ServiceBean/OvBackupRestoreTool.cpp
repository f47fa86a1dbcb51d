/*
 * Turns records into tab-separated UTF-8 bytes and back, and moves them to and from the file at
 * m_Path. Export formats all records in memory before a byte reaches the disk. Import reads the
 * file whole and lets parseRecords collect what forEachRecord yields. countRecords works out the
 * number of forEachRecord's calls from the line feeds alone, so a change to how lines are split
 * must be made in both.
 */
#include "OvBackupRestoreTool.h"

#include "OvWholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QByteArray OvBackupRestoreTool::formatRecords(const QList<QStringList> &records)
{
    QByteArray out;
    for (const QStringList &record : records) {
        out += record.join(QLatin1Char('\t')).toUtf8();
        out += '\n';
    }
    return out;
}

void OvBackupRestoreTool::forEachRecord(const QByteArray &bytes,
                                        const std::function<bool(int, const QStringList &)> &take)
{
    qsizetype begin = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    for (int number = 1; begin < bytes.size(); ++number) {
        qsizetype end = bytes.indexOf('\n', begin);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype length = end - begin;
        // A CR goes only when an LF follows it; one that ends the file stays in the last field.
        // The length test keeps an empty line from looking at the byte before it.
        if (length > 0 && bytes.at(end - 1) == '\r' && end < bytes.size())
            --length;
        const QByteArrayView line(bytes.constData() + begin, length);
        // Storing into a QString runs the decoder here, before hasError() is asked.
        const QString text = decode(line);
        // NUL is valid UTF-8, so the decoder would not report it.
        const bool isText = !line.contains('\0') && !decode.hasError();
        decode.resetState();
        if (!take(number, isText ? text.split(QLatin1Char('\t')) : QStringList()))
            return;
        begin = next;
    }
}

int OvBackupRestoreTool::countRecords(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return 0;
    const qsizetype breaks = bytes.count('\n');
    // "a\nb" has one line feed and an unended line, which makes 2; "a\nb\n" has two line feeds,
    // also 2. A lone byte-order mark would count as 1 and is brought back to 0.
    return int(bytes.endsWith('\n') ? breaks : breaks + 1) - (bytes == "\xEF\xBB\xBF" ? 1 : 0);
}

QList<QStringList> OvBackupRestoreTool::parseRecords(const QByteArray &bytes)
{
    QList<QStringList> records;
    forEachRecord(bytes, [&records](int, const QStringList &fields) {
        records.append(fields);
        return true;
    });
    return records;
}

bool OvBackupRestoreTool::ExportRecordToFile(QList<QStringList> &records)
{
    if (!CheckFileNameValid(m_Path))
        return false;
    // An owner-only file, put in place whole or not at all.
    return OvWholeFile::Write(m_Path, formatRecords(records), OvWholeFile::OwnerOnly);
}

bool OvBackupRestoreTool::ImportRecordFromFile(QList<QStringList> &records)
{
    if (!CheckFileNameValid(m_Path))
        return false;
    QFile file(m_Path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    records.append(parseRecords(file.readAll()));
    return true;
}
