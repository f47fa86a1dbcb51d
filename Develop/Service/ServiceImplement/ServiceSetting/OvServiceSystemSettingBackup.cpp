// Backup and restore of the program's database.
//
// A backup is a consistent copy made by SQLite itself ("vacuum into") into an
// owner-only temporary file beside the chosen path, renamed over that path only once
// it is complete: a failed backup leaves whatever was there before.
//
// A restore first checks the chosen file, opened read-only so it is never changed: it
// must be an intact SQLite database holding the four restored tables with this
// program's columns. Only then are the connection log, the contact groups and the PC
// contacts and messages replaced, in one transaction: a refused file or a failed
// step leaves the current data as it was.
#include "OvServiceSystemSetting.h"

#include "OvConnectRecordDbAccessor.h"
#include "OvContactsDbAccessor.h"
#include "OvDbItemBase.h"
#include "OvGlobalEnv.h"
#include "OvGroupDbAccessor.h"
#include "OvLog.h"
#include "OvServiceManager.h"
#include "OvServicePhonebookInterface.h"
#include "OvServiceRasInterface.h"
#include "OvServiceSmsInterface.h"
#include "OvSmsDbAccessor.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void logFailure(const QString &text)
{
    OvWriteLog(Ov_LOG_WARNING, text, QStringLiteral("Service.log"));
}

// The rows of one table of the backup that the restore copies.
struct TableRows {
    QString table;
    bool skipSimStore = false;  // contacts and messages: the SIM store's rows are not copied
    QVector<QSqlRecord> rows;
};

QStringList columnsOf(QSqlDatabase &db, const QString &table)
{
    QStringList names;
    QSqlQuery query(db);
    // The table names are this file's own constants.
    if (!query.exec(QStringLiteral("pragma table_info(%1)").arg(table)))
        return names;
    while (query.next())
        names << query.value(1).toString();
    return names;
}

bool hasSqliteHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Reads the backup's rows of the tables, read-only, after checking that the file is an
// intact database with each table's columns exactly as `expected` lists them.
bool readBackup(const QString &path, std::vector<TableRows> &tables, const QVector<QStringList> &expected)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable() || !hasSqliteHeader(path)) {
        logFailure(QStringLiteral("restoreAppDatabase: not a database file"));
        return false;
    }
    static QAtomicInt counter;
    const QString name = QStringLiteral("OvRestoreSource#%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(info.absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ok = db.open();
        if (ok) {
            QSqlQuery check(db);
            ok = check.exec(QStringLiteral("pragma quick_check")) && check.next() &&
                 check.value(0).toString() == QLatin1String("ok");
            if (!ok)
                logFailure(QStringLiteral("restoreAppDatabase: the backup is damaged"));
        }
        for (size_t i = 0; ok && i < tables.size(); ++i) {
            TableRows &t = tables[i];
            if (columnsOf(db, t.table) != expected.at(int(i))) {
                logFailure(QStringLiteral("restoreAppDatabase: the backup has no table %1 of this program").arg(t.table));
                ok = false;
                break;
            }
            QSqlQuery query(db);
            query.setForwardOnly(true);
            ok = query.exec(QStringLiteral("select * from %1 order by ID").arg(t.table));
            while (ok && query.next()) {
                const QSqlRecord row = query.record();
                if (t.skipSimStore && row.value(QStringLiteral("Location")).toInt() == 0)
                    continue;
                t.rows.append(row);
            }
            if (ok && query.lastError().isValid())
                ok = false;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Copies each row as it is, its ID included. The groups keep their IDs (and with them
// their memo and what the contacts' group IDs point at).
bool copyRowsWithTheirIds(OvDbSqliteBase &target, const QString &table, const QVector<QSqlRecord> &rows)
{
    for (const QSqlRecord &row : rows) {
        QStringList columns;
        QStringList marks;
        QVariantList values;
        // The backup's columns were checked to be exactly this program's.
        for (int i = 0; i < row.count(); ++i) {
            columns << row.fieldName(i);
            marks << QStringLiteral("?");
            values << row.value(i);
        }
        const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        if (!target.ExecuteDML(insert, values))
            return false;
    }
    return true;
}

// Parses each row with the live table's accessor and inserts it there (new IDs).
bool insertRows(OvDbSqliteBase &target, QVector<QSqlRecord> &rows)
{
    for (QSqlRecord &row : rows) {
        std::unique_ptr<OvDbItemBase> item(target.ParseQuerySqlRecord(row));
        if (!item || !target.InsertItem(*item))
            return false;
    }
    return true;
}

} // namespace

// The views of the restored data read them again, each once: the group tree and the
// PC contacts, the PC message box and the connection log.
void OvServiceSystemSetting::refreshDataModel()
{
    OvServiceManager *services = OvServiceManager::GetInstance();
    if (auto *phonebook = qobject_cast<OvServicePhonebookInterface *>(services->GetServiceModule(ServicePhoneBook))) {
        phonebook->loadGroupModel();
        phonebook->loadPbRecordModel(LOCATION_PC);
    }
    if (auto *sms = qobject_cast<OvServiceSmsInterface *>(services->GetServiceModule(ServiceSms)))
        sms->loadSmsForOneBox(SMS_BOX_PC);
    if (auto *connect = qobject_cast<OvServiceRasInterface *>(services->GetServiceModule(ServiceConnect)))
        connect->processReadAllRecord();
}

bool OvServiceSystemSetting::backupAppDatabase(const QString &path)
{
    QMutexLocker lock(&m_Mutex);
    if (path.isEmpty())
        return false;
    const QString live = OvGlobalEnv::GetDBAbsolutePath();
    if (!QFileInfo(live).isFile())
        return false;
    // An empty owner-only file beside the target; SQLite writes the copy into it.
    QTemporaryFile temp(QFileInfo(path).absolutePath() + QStringLiteral("/.pemdash-backup-XXXXXX"));
    if (!temp.open())
        return false;
    temp.setPermissions(kOwnerOnly);
    temp.close();
    // The copy holds the four tables a restore takes, each made first if this program
    // has not used it yet (the connection log's by the copy's own statement).
    OvGroupDbAccessor(live).CheckTableExist();
    OvContactsDbAccessor(live).CheckTableExist();
    OvSmsDbAccessor(live).CheckTableExist();
    OvConnectRecordDbAccessor db(live);
    if (!db.ExecuteDML(QStringLiteral("vacuum into ?"), {temp.fileName()})) {
        logFailure(QStringLiteral("backupAppDatabase: the copy failed"));
        return false;
    }
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        logFailure(QStringLiteral("backupAppDatabase: the copy could not be put in place"));
        return false;
    }
    temp.setAutoRemove(false);
    return true;
}

bool OvServiceSystemSetting::restoreAppDatabase(const QString &path)
{
    QMutexLocker lock(&m_Mutex);
    if (path.isEmpty())
        return false;
    const QString live = OvGlobalEnv::GetDBAbsolutePath();
    // The accessors create a missing table in the program's database (below, before the
    // columns are read), whose columns are then the reference the backup is checked against.
    OvConnectRecordDbAccessor connectLog(live);
    OvGroupDbAccessor groups(live);
    OvContactsDbAccessor contacts(live);
    OvSmsDbAccessor messages(live);
    std::vector<TableRows> tables = {
        {QStringLiteral("ConnectLog"), false, {}},
        {QStringLiteral("PhoneBook_Group"), false, {}},
        {QStringLiteral("PhoneBook"), true, {}},
        {QStringLiteral("Sms"), true, {}},
    };
    QVector<QStringList> expected;
    {
        // The live connection of this thread, shared by the four accessors.
        connectLog.CheckTableExist();
        groups.CheckTableExist();
        contacts.CheckTableExist();
        messages.CheckTableExist();
        if (!connectLog.OpenDatabase())
            return false;
        QSqlDatabase db = QSqlDatabase::database(connectLog.GetConnectionName(), false);
        for (const TableRows &t : tables)
            expected << columnsOf(db, t.table);
    }
    if (!readBackup(path, tables, expected))
        return false;

    if (!connectLog.transaction())
        return false;
    const QVariantList pcStore = {QStringLiteral("1")};
    bool ok = connectLog.ExecuteDML(QStringLiteral("delete from ConnectLog")) &&
              insertRows(connectLog, tables[0].rows) &&
              groups.ExecuteDML(QStringLiteral("delete from PhoneBook_Group")) &&
              copyRowsWithTheirIds(groups, tables[1].table, tables[1].rows) &&
              contacts.ExecuteDML(QStringLiteral("delete from PhoneBook where Location=?"), pcStore) &&
              insertRows(contacts, tables[2].rows) &&
              messages.ExecuteDML(QStringLiteral("delete from Sms where Location=?"), pcStore) &&
              insertRows(messages, tables[3].rows);
    if (!ok || !connectLog.commit()) {
        connectLog.rollback();
        logFailure(QStringLiteral("restoreAppDatabase: nothing was changed"));
        return false;
    }
    refreshDataModel();
    return true;
}
