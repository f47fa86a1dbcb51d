#include "OvDbRecovery.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Opens the file read-only on a connection of its own and asks SQLite to check it;
// a file that is not a database fails already at the first read.
bool Readable(const QString &path)
{
    const QString name = QStringLiteral("OvDbRecoveryCheck");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            ok = query.exec(QStringLiteral("PRAGMA quick_check")) && query.next() &&
                 query.value(0).toString() == QLatin1String("ok");
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

namespace OvDbRecovery {

State Check(const QString &path, QString &keptAs)
{
    const QFileInfo file(path);
    if (!file.exists() || file.size() == 0)
        return State::New;
    const char *const companions[] = {"-journal", "-wal", "-shm"};
    QStringList existed;  // the check itself may create a write-ahead log and its index
    for (const char *suffix : companions)
        if (QFile::exists(path + QLatin1String(suffix)))
            existed << QLatin1String(suffix);
    if (Readable(path))
        return State::Readable;
    keptAs = path + QStringLiteral(".damaged-") +
             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(path, keptAs))
        return State::Unusable;
    // Journal files of the damaged file would be applied to the new one: those it had
    // are kept with it, those the check made are removed.
    for (const char *suffix : companions) {
        if (existed.contains(QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), keptAs + QLatin1String(suffix));
        else
            QFile::remove(path + QLatin1String(suffix));
    }
    return State::MovedAside;
}

} // namespace OvDbRecovery
