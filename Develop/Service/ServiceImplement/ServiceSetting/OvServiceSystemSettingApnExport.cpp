// The export of every APN profile as a TAB-separated text file: the header of the
// 16 column names, then one profile per line in ascending id order. Passwords never
// leave the database this way (the field stays blank), and the file is written
// owner-only and put in place whole.
#include "OvServiceSystemSetting.h"

#include "OvApnDbAccessor.h"
#include "OvApnRecord.h"
#include "OvBackupRestoreTool.h"
#include "OvDbText.h"
#include "OvGlobalEnv.h"

#include <QMutexLocker>

#include <memory>

bool OvServiceSystemSetting::exportAllApns(const QString &path)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (path.isEmpty())
        return false;
    QList<QStringList> lines{OvApnRecord::getColumnNameList()};
    OvApnDbAccessor apns(OvGlobalEnv::GetDBAbsolutePath());
    const QMap<int, OvDbItemBase *> rows = apns.LoadAllItem();
    for (OvDbItemBase *row : rows) {
        std::unique_ptr<OvDbItemBase> owned(row);
        const auto *apn = dynamic_cast<const OvApnRecord *>(row);
        if (!apn)
            continue;
        QStringList fields = apn->toStringList();
        // A TAB or line feed in a name stays inside its column and line.
        for (QString &field : fields)
            field = OvDbText::EscapeLineField(field);
        lines << fields;
    }
    if (!OvBackupRestoreTool(path).ExportRecordToFile(lines)) {
        WriteLog(QStringLiteral("OvServiceSystemSetting::exportAllApns   the file could not be written"),
                 Ov_LOG_WARNING);
        return false;
    }
    return true;
}
