#include "OvDbRecovery.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace {

const char *const kCompanions[] = {"-journal", "-wal", "-shm"};

// Opens the file read-only on a connection of its own and asks SQLite to check it;
// a file that is not a database fails already at the first read. Each thread checks
// on a connection name of its own.
bool Readable(const QString &path, const QString &name)
{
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

// What a look at the file found: whether it is there, the journal files it had before
// the look (the look itself may make a write-ahead log and its index), and whether
// SQLite reads it. Size and time tell whether the file changed since.
struct Finding {
    bool present = false;
    QStringList existed;
    bool readable = false;
    qint64 size = -1;
    QDateTime modified;
};

Finding Look(const QString &path, const QString &connection)
{
    Finding finding;
    const QFileInfo file(path);
    finding.size = file.exists() ? file.size() : -1;
    finding.modified = file.exists() ? file.lastModified() : QDateTime();
    finding.present = finding.size > 0;
    if (!finding.present)
        return finding;
    for (const char *suffix : kCompanions)
        if (QFile::exists(path + QLatin1String(suffix)))
            finding.existed << QLatin1String(suffix);
    finding.readable = Readable(path, connection);
    return finding;
}

bool Unchanged(const Finding &finding, const QString &path)
{
    const QFileInfo file(path);
    const qint64 size = file.exists() ? file.size() : -1;
    return size == finding.size && (size < 0 || file.lastModified() == finding.modified);
}

// The look started ahead; its thread is waited for before the process ends.
struct Ahead {
    QString path;
    std::thread thread;
    Finding finding;
    ~Ahead() { wait(); }
    void wait()
    {
        if (thread.joinable())
            thread.join();
    }
};

std::mutex g_AheadMutex;
Ahead &ahead()
{
    static Ahead look;
    return look;
}

// The finding of the look started ahead for this path, if it still holds.
std::optional<Finding> TakeAhead(const QString &path)
{
    std::lock_guard<std::mutex> hold(g_AheadMutex);
    Ahead &look = ahead();
    if (look.path.isEmpty())
        return std::nullopt;
    look.wait();
    const bool same = look.path == path;
    look.path.clear();
    if (!same || !Unchanged(look.finding, path))
        return std::nullopt;
    return look.finding;
}

} // namespace

namespace OvDbRecovery {

void StartCheck(const QString &path)
{
    std::lock_guard<std::mutex> hold(g_AheadMutex);
    Ahead &look = ahead();
    if (!look.path.isEmpty() || path.isEmpty())
        return;
    try {
        look.thread = std::thread([&look, path] {
            look.finding = Look(path, QStringLiteral("OvDbRecoveryCheckAhead"));
        });
        look.path = path;
    } catch (const std::system_error &) {
        // No thread: the check reads the file itself.
    }
}

void WaitForStartedCheck()
{
    std::lock_guard<std::mutex> hold(g_AheadMutex);
    ahead().wait();
}

State Check(const QString &path, QString &keptAs)
{
    const std::optional<Finding> early = TakeAhead(path);
    const Finding finding = early ? *early : Look(path, QStringLiteral("OvDbRecoveryCheck"));
    if (!finding.present)
        return State::New;
    if (finding.readable)
        return State::Readable;
    keptAs = path + QStringLiteral(".damaged-") +
             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(path, keptAs))
        return State::Unusable;
    // Journal files of the damaged file would be applied to the new one: those it had
    // are kept with it, those the check made are removed.
    for (const char *suffix : kCompanions) {
        if (finding.existed.contains(QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), keptAs + QLatin1String(suffix));
        else
            QFile::remove(path + QLatin1String(suffix));
    }
    return State::MovedAside;
}

} // namespace OvDbRecovery
