#include "OvBackupRestoreTool.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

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
        records.append(QString::fromUtf8(bytes.constData() + begin, length).split(QLatin1Char('\t')));
        begin = next;
    }
    return records;
}

bool OvBackupRestoreTool::ExportRecordToFile(QList<QStringList> &records)
{
    if (!CheckFileNameValid(m_Path))
        return false;
    // An owner-only file beside the target, put in place whole by the rename.
    QTemporaryFile temp(QFileInfo(m_Path).absolutePath() + QStringLiteral("/.pemdash-export-XXXXXX"));
    if (!temp.open())
        return false;
    temp.setPermissions(kOwnerOnly);
    const QByteArray bytes = formatRecords(records);
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return false;
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(m_Path).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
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
