#include "OvDbRecovery.h"

#include "OvSideThread.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace {

const char *const kCompanions[] = {"-journal", "-wal", "-shm"};

// Opens the file read-only and asks SQLite to check it; a file that is not a
// database fails already at the first read. SQLite's own interface: the check may run
// before the application object exists, which Qt's driver needs.
bool Readable(const QString &path)
{
    sqlite3 *db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);  // a writer elsewhere, as a connection of the program waits
        sqlite3_stmt *check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const auto *answer = reinterpret_cast<const char *>(sqlite3_column_text(check, 0));
            ok = answer && std::strcmp(answer, "ok") == 0;
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);  // also after a failed open, which leaves a handle
    return ok;
}

// The file's size (-1: no file) and time, to tell whether it changed since a look.
struct Stamp {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const Stamp &other) const { return size == other.size && modified == other.modified; }
};

Stamp StampOf(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() ? Stamp{file.size(), file.lastModified()} : Stamp{};
}

// What a look at the file found: the file as it was, the journal files it had before
// the look (the look itself may make a write-ahead log and its index), and whether
// SQLite reads it. A missing or empty file is not looked into.
struct Finding {
    Stamp stamp;
    QStringList existed;
    bool readable = false;
    bool present() const { return stamp.size > 0; }
};

Finding Look(const QString &path)
{
    Finding finding;
    finding.stamp = StampOf(path);
    if (!finding.present())
        return finding;
    for (const char *suffix : kCompanions)
        if (QFile::exists(path + QLatin1String(suffix)))
            finding.existed << QLatin1String(suffix);
    finding.readable = Readable(path);
    return finding;
}

// The look started ahead; its job is waited for before the process ends.
struct Ahead {
    QString path;
    OvSideThread::Job job;
    Finding finding;
    ~Ahead() { wait(); }
    void wait()
    {
        if (job.joinable())
            job.join();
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
    if (!same || !(StampOf(path) == look.finding.stamp))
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
    look.job = OvSideThread::Queue([&look, path] {
        look.finding = Look(path);
    });
    if (look.job.joinable())  // else the check reads the file itself
        look.path = path;
}

void WaitForStartedCheck()
{
    std::lock_guard<std::mutex> hold(g_AheadMutex);
    ahead().wait();
}

State Check(const QString &path, QString &keptAs)
{
    const std::optional<Finding> early = TakeAhead(path);
    const Finding finding = early ? *early : Look(path);
    if (!finding.present())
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
