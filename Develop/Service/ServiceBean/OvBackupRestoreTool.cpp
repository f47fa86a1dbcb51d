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

QList<QStringList> OvBackupRestoreTool::parseRecords(const QByteArray &bytes)
{
    QList<QStringList> records;
    qsizetype begin = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (begin < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', begin);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype length = end - begin;
        if (length > 0 && bytes.at(end - 1) == '\r' && end < bytes.size())
            --length;
        const QByteArrayView line(bytes.constData() + begin, length);
        QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decode(line);
        if (line.contains('\0') || decode.hasError())
            records.append(QStringList());
        else
            records.append(text.split(QLatin1Char('\t')));
        begin = next;
    }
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
