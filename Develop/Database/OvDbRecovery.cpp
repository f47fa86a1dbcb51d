#include "OvDbRecovery.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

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
    if (Readable(path))
        return State::Readable;
    keptAs = path + QStringLiteral(".damaged-") +
             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(path, keptAs))
        return State::Unusable;
    // Journal files of the damaged file would be applied to the new one.
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::rename(path + QLatin1String(suffix), keptAs + QLatin1String(suffix));
    return State::MovedAside;
}

} // namespace OvDbRecovery
