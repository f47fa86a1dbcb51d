// Feeds arbitrary file bytes to the backup reader and every record to the message
// line check. A line the check takes must come back the same from the row it made
// (escaping is lossless for what the writer produces), and the reader must give one
// record per line.
#include "OvBackupRestoreTool.h"
#include "OvSmsBackupLine.h"
#include "OvSmsBoxKinds.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<QStringList> records = OvBackupRestoreTool::parseRecords(bytes);
    qsizetype body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.size() - 3 : bytes.size();
    const qsizetype lines = bytes.count('\n') + (body > 0 && !bytes.endsWith('\n') ? 1 : 0);
    if (records.size() != lines)
        __builtin_trap();

    for (const QStringList &fields : records) {
        OvSmsRecord row;
        if (!OvSmsBackupLine::read(fields, row))
            continue;
        if (!OvSmsBoxKinds::isShownKind(row.getExtendBoxType(), row.getLocation()))
            __builtin_trap();
        // Written again and read again, the row is the same row.
        OvSmsRecord again;
        if (!OvSmsBackupLine::read(row.toStringList(), again) || again.toStringList() != row.toStringList() ||
            again.getContent() != row.getContent())
            __builtin_trap();
        // A written line never breaks the file's line or field structure.
        const QByteArray line = OvBackupRestoreTool::formatRecords({row.toStringList()});
        const QList<QStringList> reread = OvBackupRestoreTool::parseRecords(line);
        if (reread.size() != 1 || reread.first().size() != 15)
            __builtin_trap();
    }
    return 0;
}
