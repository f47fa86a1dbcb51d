#include "OvDbSqliteBase.h"

#include "OvDbItemBase.h"
#include "OvDbNumberMatch.h"
#include "OvDbStatementRow.h"
#include "OvDbWriteFailure.h"
#include "OvLog.h"
#include "OvSaveFailure.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <thread>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

std::recursive_mutex OvDbSqliteBase::m_PrepareMutex;

namespace {

// Statements that write run one at a time in the process, each on its own thread's
// connection; a new row's ID is taken and used under one hold. Reads take no lock:
// each connection reads its own snapshot of the write-ahead log, beside the other
// connections' reads and beside the one writer, so the window's statements never wait
// for a long read on a side thread, nor a long read for the window. A write that finds
// the file locked by another connection lets the lock go while it waits
// (WaitWhileBusy), so a worker that waits out another program's transaction never
// holds the other threads' writes.
std::mutex g_WriteLock;
thread_local bool t_HoldsWriteLock = false;

// Takes the write lock unless this thread holds it already (an insert holds it from
// taking its ID to its write).
class WriteLock {
public:
    WriteLock() : m_Taken(!t_HoldsWriteLock)
    {
        if (!m_Taken)
            return;
        g_WriteLock.lock();
        t_HoldsWriteLock = true;
    }
    ~WriteLock()
    {
        if (!m_Taken)
            return;
        t_HoldsWriteLock = false;
        g_WriteLock.unlock();
    }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

private:
    const bool m_Taken;
};

// SQLite's busy handler for every connection of the program: waits in growing steps
// until the connection's limit has passed since the first try, and lets the write
// lock go while it sleeps. `limitMs` points to the limit (a std::atomic<int>).
std::atomic<bool> g_Quitting{false};

// While the GUI thread makes a table it waits at most this long for the file: long
// enough for the program's own short writes, short enough for the window; a file
// another program holds leaves the table to the service's side thread or a later
// statement. -1: the connection's own limit.
thread_local int t_BusyCapMs = -1;
constexpr int kGuiPrepareWaitMs = 20;
// After the GUI thread waited in vain to make an object's table it reads it as missing
// for this long without trying again, so a burst of statements waits once.
constexpr qint64 kGuiPrepareRetryMs = 1000;

qint64 SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int WaitWhileBusy(void *limitMs, int tries)
{
    using Clock = std::chrono::steady_clock;
    static constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    thread_local Clock::time_point t_FirstTry;
    const Clock::time_point now = Clock::now();
    if (tries == 0)
        t_FirstTry = now;
    int limitNow = static_cast<const std::atomic<int> *>(limitMs)->load();
    if (t_BusyCapMs >= 0)
        limitNow = std::min(limitNow, t_BusyCapMs);
    if (g_Quitting.load())
        limitNow = std::min(limitNow, OvDbSqliteBase::kQuitBusyWaitMs);
    const auto limit = std::chrono::milliseconds(limitNow);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - t_FirstTry);
    if (waited >= limit)
        return 0;
    const auto step = std::min<std::chrono::milliseconds>(
        std::chrono::milliseconds(kSteps[std::min<std::size_t>(std::size_t(tries), std::size(kSteps) - 1)]),
        limit - waited);
    const bool held = t_HoldsWriteLock;
    if (held) {
        t_HoldsWriteLock = false;
        g_WriteLock.unlock();
    }
    std::this_thread::sleep_for(step);
    if (held) {
        g_WriteLock.lock();
        t_HoldsWriteLock = true;
    }
    return 1;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The connections a worker thread opened go when the thread ends, so a pool of
// short threads does not leave one open file handle each behind. The main
// thread's connections stay until the program ends.
// Each connection keeps the statements it prepared, by their text: SQLite parses
// and plans a statement at every prepare, which took most of the time of the short
// statements a burst of arrivals runs. A statement is reset after each use, so none
// holds the file between uses.
struct ThreadConnections {
    QStringList names;
    bool removeAtExit = false;
    QHash<QString, QHash<QString, QSqlQuery>> statements;
    ~ThreadConnections()
    {
        statements.clear(); // before their connections go
        if (!removeAtExit)
            return;
        for (const QString &name : std::as_const(names))
            QSqlDatabase::removeDatabase(name);
    }
};

thread_local ThreadConnections t_Connections;

// How many statements the thread is inside (a row's visitor may run another): the kept
// statements are not forgotten under a statement that is stepping.
thread_local int t_StatementDepth = 0;

class InsideStatement {
public:
    InsideStatement() { ++t_StatementDepth; }
    ~InsideStatement() { --t_StatementDepth; }
    InsideStatement(const InsideStatement &) = delete;
    InsideStatement &operator=(const InsideStatement &) = delete;
};

// Enough for every statement the program runs on one connection; past it (lists of
// placeholders of many lengths) the connection starts its cache over.
constexpr int kStatementsKept = 256;

// The statement prepared on the connection, prepared now when it is not kept yet or
// was prepared on a connection of that name that has been closed or replaced since.
// nullptr when it cannot be prepared; `failed` then tells why.
QSqlQuery *PreparedStatement(const QString &connection, const QString &sql, QString &failed)
{
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    QHash<QString, QSqlQuery> &kept = t_Connections.statements[connection];
    const auto found = kept.find(sql);
    if (found != kept.end()) {
        if (found->driver() == db.driver())
            return &*found;
        kept.clear();
    }
    if (kept.size() >= kStatementsKept)
        kept.clear();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        failed = query.lastError().text();
        return nullptr;
    }
    return &*kept.insert(sql, std::move(query));
}

// A connection opened again prepares its statements again.
void ForgetStatements(const QString &connection)
{
    t_Connections.statements.remove(connection);
}

void RememberConnection(const QString &name)
{
    const QCoreApplication *app = QCoreApplication::instance();
    t_Connections.removeAtExit = !(app && QThread::currentThread() == app->thread());
    t_Connections.names.append(name);
}

// The database holds APN passwords: the file is the owner's only, made so before
// SQLite first writes it. In-memory databases have no file.
void RestrictFile(const QString &databaseName)
{
    if (databaseName.isEmpty() || databaseName == QLatin1String(":memory:") ||
        databaseName.startsWith(QLatin1String("file:")))
        return;
    QFile file(databaseName);
    if (!file.exists()) {
        // Only ever made, never truncated: another thread's connection may have made
        // and written it since the check.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
            file.close();
        return;
    }
    constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (file.permissions() & kOthers)
        file.setPermissions(kOwnerOnly);
}

// A write-ahead log: a commit appends to the log and waits for the disk once, where
// the rollback journal waited several times (journal, database, journal removal).
// The file stays consistent after a crash at any point. Checked once per connection.
void UseWriteAheadLog(const QSqlDatabase &db, const QString &databaseName, const QString &connection)
{
    if (databaseName == QLatin1String(":memory:") || databaseName.startsWith(QLatin1String("file:")))
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next() ||
        query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        OvWriteLog(Ov_LOG_WARNING, QStringLiteral("OvDbSqliteBase: no write-ahead log on ") + connection,
                   QStringLiteral("Database.log"));
}

QString FailureText(const char *caller, const QString &sql, const QString &error)
{
    return QStringLiteral("OvDbSqliteBase::%1 sql exec failed\r\nsql=%2\r\nerror = %3")
        .arg(QLatin1String(caller), sql, error);
}

std::atomic<int> g_GuiBusyWaitMs{100};
std::atomic<int> g_WorkerBusyWaitMs{5000};

bool OnGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The connection's own SQLite handle, null when the driver is not SQLite's.
sqlite3 *SqliteHandleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Binds as the Qt driver does: integers as integers, null as null, bytes as a blob,
// everything else as its text (the columns compare as text either way).
int BindStatementValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

// Whether a prepared statement may change the file (a statement of another driver
// counts as one that does).
bool StatementWrites(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return true;
    sqlite3_stmt *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    return !statement || !sqlite3_stmt_readonly(statement);
}

// Whether the connection has a transaction open.
bool InsideTransaction(const QString &connection)
{
    if (!QSqlDatabase::contains(connection))
        return false;
    sqlite3 *handle = SqliteHandleOf(QSqlDatabase::database(connection, false));
    return handle && sqlite3_get_autocommit(handle) == 0;
}

// Who holds a turn at the write lock: the GUI thread's writes announced and not done
// yet (a transaction counts until its end), and the batches open on side threads.
struct WriteTurns {
    std::mutex mutex;
    std::condition_variable changed;
    int guiWrites = 0;
    int openBatches = 0;
    std::atomic<bool> guiWaiting{false};
};

WriteTurns &Turns()
{
    static WriteTurns turns;
    return turns;
}

// An open batch commits after its current row: a few milliseconds. Past this the GUI
// thread goes on and meets SQLite's own short busy wait.
constexpr auto kGuiTurnPatience = std::chrono::milliseconds(100);
// A GUI-thread transaction open longer than this is not waited for: the batch then
// waits on SQLite's busy handler like any other writer.
constexpr auto kBatchPatience = std::chrono::seconds(2);

// Threads whose writes are short and must not wait out a run of batches (the SMS
// store thread) take turns as the GUI thread does.
thread_local bool t_TakesTurns = false;

bool TakesTurns()
{
    return t_TakesTurns || OnGuiThread();
}

// On the GUI thread: announces a write and waits until no batch holds the lock.
void TakeGuiTurn()
{
    if (!TakesTurns())
        return;
    WriteTurns &turns = Turns();
    std::unique_lock<std::mutex> lock(turns.mutex);
    if (turns.guiWrites++ == 0)
        turns.guiWaiting.store(true);
    turns.changed.wait_for(lock, kGuiTurnPatience, [&] { return turns.openBatches == 0; });
}

void GiveGuiTurn()
{
    if (!TakesTurns())
        return;
    WriteTurns &turns = Turns();
    std::lock_guard<std::mutex> lock(turns.mutex);
    if (turns.guiWrites > 0 && --turns.guiWrites == 0) {
        turns.guiWaiting.store(false);
        turns.changed.notify_all();
    }
}

// One write of the GUI thread, outside a transaction of its own.
struct GuiTurn {
    GuiTurn() { TakeGuiTurn(); }
    ~GuiTurn() { GiveGuiTurn(); }
    GuiTurn(const GuiTurn &) = delete;
    GuiTurn &operator=(const GuiTurn &) = delete;
};

// The turns this thread's open transactions hold (the GUI thread's only).
thread_local int t_TransactionTurns = 0;

void TakeTransactionTurn()
{
    TakeGuiTurn();
    ++t_TransactionTurns;
}

void GiveTransactionTurn()
{
    if (t_TransactionTurns == 0)
        return;
    --t_TransactionTurns;
    GiveGuiTurn();
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using OwnedStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

} // namespace

void OvDbAccessBase::WriteLog(const QString &text) const
{
    OvWriteLog(Ov_LOG_WARNING, text, QStringLiteral("Database.log"));
}

void OvDbSqliteBase::setWorkerBusyWaitMs(int ms)
{
    g_WorkerBusyWaitMs = ms;
}

void OvDbSqliteBase::takeTurnsOnThisThread()
{
    t_TakesTurns = true;
}

void OvDbSqliteBase::setQuitting(bool quitting)
{
    g_Quitting = quitting;
}

OvDbSqliteBase::OvDbSqliteBase(const QString &tableName, const QString &databaseName)
    : m_DatabaseName(databaseName), m_TableName(tableName)
{
}

QString OvDbSqliteBase::GetConnectionName() const
{
    return QStringLiteral("Tag") + m_DatabaseName + QLatin1Char('#') +
           QString::number(quintptr(QThread::currentThreadId()), 16);
}

bool OvDbSqliteBase::OpenDatabase()
{
    const QString name = GetConnectionName();
    QSqlDatabase db;
    if (QSqlDatabase::contains(name)) {
        db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            return true;
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_DatabaseName);
        RememberConnection(name);
    }
    RestrictFile(m_DatabaseName);
    ForgetStatements(name);
    if (!db.open()) {
        WriteLog(QStringLiteral("Unable to open database.An error occurred while opening the connection:") +
                 db.lastError().text());
        return false;
    }
    sqlite3 *handle = SqliteHandleOf(db);
    // Another thread's connection may hold the file briefly (its own transaction).
    // The GUI thread never waits long on a file another program holds: its
    // statement fails and the caller tries again later or tells the user. Workers
    // wait longer, without holding the other threads' statements meanwhile.
    if (handle)
        sqlite3_busy_handler(handle, WaitWhileBusy, OnGuiThread() ? &g_GuiBusyWaitMs : &g_WorkerBusyWaitMs);
    UseWriteAheadLog(db, m_DatabaseName, name);
    OvDbNumberMatch::RegisterFunction(handle);
    return true;
}

namespace {

// A write the disk could not take (full, read-only, failing) is told to the user once;
// the next write that works re-arms the notice. Reads count for neither.
void NoteWriteOutcome(sqlite3 *handle, bool done, bool writes)
{
    if (done) {
        // Inside a transaction nothing is saved before its commit.
        if (writes && handle && sqlite3_get_autocommit(handle))
            OvSaveFailure::NoteSaved(OvSaveFailure::Kind::Data);
        return;
    }
    const int code = handle ? sqlite3_extended_errcode(handle) : SQLITE_ERROR;
    if (const auto reason = OvDbWriteFailure::ReasonOf(code, handle ? sqlite3_system_errno(handle) : 0))
        OvSaveFailure::NoteFailed(OvSaveFailure::Kind::Data, *reason);
}

// Gives the record's text and byte values storage of their own, shared with nothing the
// SQL driver keeps.
void TakeOwnValues(QSqlRecord &record)
{
    for (int i = 0; i < record.count(); ++i) {
        const QVariant value = record.value(i);
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            if (!text.isEmpty())
                record.setValue(i, QString(text.constData(), text.size()));
        } else if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            if (!bytes.isEmpty())
                record.setValue(i, QByteArray(bytes.constData(), bytes.size()));
        }
    }
}

} // namespace

bool OvDbSqliteBase::runStatement(const char *caller, const QString &sql, const QVariantList &values,
                                  QVector<QSqlRecord> *rows)
{
    if (!rows)
        return runStatement(caller, sql, values, RowVisitor());
    // The rows kept share the record's values until the next row replaces them.
    return runStatement(caller, sql, values, [rows](QSqlRecord &record) { rows->append(record); });
}

bool OvDbSqliteBase::runStatement(const char *caller, const QString &sql, const QVariantList &values,
                                  const QueryVisitor &eachRow)
{
    if (!OpenDatabase())
        return false;
    const InsideStatement inside;
    const QString connection = GetConnectionName();
    QString failed;
    QSqlQuery *query = PreparedStatement(connection, sql, failed);
    if (!query) {
        WriteLog(FailureText(caller, sql, failed));
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values.at(i));
    std::optional<WriteLock> writing;
    if (StatementWrites(*query))
        writing.emplace();
    if (!query->exec()) {
        WriteLog(FailureText(caller, sql, query->lastError().text()));
        NoteWriteOutcome(SqliteHandleOf(QSqlDatabase::database(connection, false)), false, true);
        t_Connections.statements[connection].remove(sql);
        return false;
    }
    if (!query->isSelect())
        NoteWriteOutcome(SqliteHandleOf(QSqlDatabase::database(connection, false)), true, true);
    if (eachRow)
        while (query->next())
            eachRow(*query);
    query->finish();
    // The statement kept lets go of the values bound to it: they may be the caller's
    // own strings, let go of on another thread.
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, QVariant());
    return true;
}

bool OvDbSqliteBase::stepStatement(const char *caller, const QString &sql, const QVariantList &values,
                                   const StatementVisitor &eachRow)
{
    if (!OpenDatabase())
        return false;
    const InsideStatement inside;
    sqlite3 *handle = SqliteHandleOf(QSqlDatabase::database(GetConnectionName(), false));
    if (!handle) {
        WriteLog(FailureText(caller, sql, QStringLiteral("no SQLite handle")));
        return false;
    }
    const auto failed = [&] {
        WriteLog(FailureText(caller, sql, QString::fromUtf8(sqlite3_errmsg(handle))));
        NoteWriteOutcome(handle, false, true);
        return false;
    };
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &prepared, nullptr) != SQLITE_OK)
        return failed();
    const OwnedStatement statement(prepared);
    if (!statement)
        return true; // no statement in the text: nothing to run
    for (int i = 0; i < values.size(); ++i)
        if (BindStatementValue(statement.get(), i + 1, values.at(i)) != SQLITE_OK)
            return failed();
    std::optional<WriteLock> writing;
    if (!sqlite3_stmt_readonly(statement.get()))
        writing.emplace();
    const OvDbStatementRow row(statement.get());
    for (;;) {
        const int step = sqlite3_step(statement.get());
        if (step == SQLITE_DONE) {
            NoteWriteOutcome(handle, true, !sqlite3_stmt_readonly(statement.get()));
            return true;
        }
        if (step != SQLITE_ROW)
            return failed();
        if (eachRow)
            eachRow(row);
    }
}

bool OvDbSqliteBase::runStatement(const char *caller, const QString &sql, const QVariantList &values,
                                  const RowVisitor &eachRow)
{
    if (!eachRow)
        return runStatement(caller, sql, values, QueryVisitor());
    // Two records whose values are replaced row by row, in turn (a new record per row
    // would copy every field's name and type again). A row is handed on once the next
    // one is read: the SQL driver keeps the values of the row it stands on, and those
    // of the first row, until the statement runs again. The first and the last row get
    // values of their own, so no row handed on shares a value the driver still holds
    // (rows are often let go of on another thread, and the driver lets go of its own
    // values inside Qt, where the thread sanitizer sees no order between the two).
    QSqlRecord records[2];
    int columns = -1;
    int read = 0;
    const bool ran = runStatement(caller, sql, values, QueryVisitor([&](const QSqlQuery &query) {
                                      if (columns < 0) {
                                          records[0] = query.record();
                                          records[1] = records[0];
                                          columns = records[0].count();
                                      }
                                      QSqlRecord &record = records[read % 2];
                                      for (int i = 0; i < columns; ++i)
                                          record.setValue(i, query.value(i));
                                      if (read > 0) {
                                          QSqlRecord &before = records[(read - 1) % 2];
                                          if (read == 1)
                                              TakeOwnValues(before);
                                          eachRow(before);
                                      }
                                      ++read;
                                  }));
    if (read > 0) {
        QSqlRecord &last = records[(read - 1) % 2];
        TakeOwnValues(last);
        eachRow(last);
    }
    return ran;
}

bool OvDbSqliteBase::ensureTable()
{
    if (m_TableReady.load(std::memory_order_acquire))
        return true;
    // The GUI thread waits only briefly, behind another thread's preparation (which may
    // wait seconds for a file another program holds) or for the file itself.
    const bool gui = OnGuiThread();
    const qint64 now = SteadyMs();
    if (gui && now - m_GuiGaveUpAt.load() < kGuiPrepareRetryMs)
        return tableExists();
    std::unique_lock<std::recursive_mutex> preparing(m_PrepareMutex, std::defer_lock);
    if (!gui) {
        preparing.lock();
    } else {
        // Polled, not a timed lock: the thread sanitizer does not follow timed locks.
        while (!preparing.try_lock()) {
            if (SteadyMs() - now >= kGuiPrepareWaitMs) {
                m_GuiGaveUpAt = now;
                return tableExists();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Ready meanwhile (another thread prepared it), or a statement of this thread's
    // PrepareTable itself.
    if (m_TableReady.load(std::memory_order_relaxed) || m_Preparing)
        return true;
    // A table made inside the caller's transaction is gone again after a rollback: the
    // object prepares again at each statement until one runs outside a transaction. A
    // table that was there before the transaction stays.
    const bool inTransaction = InsideTransaction(GetConnectionName());
    const bool thereBefore = inTransaction && !m_MadeInTransaction && tableExists();
    m_Preparing = true;
    const int cap = std::exchange(t_BusyCapMs, gui ? kGuiPrepareWaitMs : t_BusyCapMs);
    const bool ready = PrepareTable();
    t_BusyCapMs = cap;
    m_Preparing = false;
    if (!ready) {
        // Waited for the file in vain: it opened, and another program held it. A file
        // that could not be opened at all (no folder yet) failed at once, however long
        // a slow machine took for it, and the next use tries again.
        if (gui && SteadyMs() - now >= kGuiPrepareWaitMs && QSqlDatabase::database(GetConnectionName(), false).isOpen())
            m_GuiGaveUpAt = now;
        return !gui || tableExists();
    }
    m_MadeInTransaction = inTransaction && !thereBefore;
    if (!m_MadeInTransaction)
        m_TableReady.store(true, std::memory_order_release);
    return true;
}

bool OvDbSqliteBase::BatchTurns::guiWaiting()
{
    return Turns().guiWaiting.load();
}

void OvDbSqliteBase::BatchTurns::batchOpening()
{
    if (OnGuiThread())
        return;
    WriteTurns &turns = Turns();
    std::unique_lock<std::mutex> lock(turns.mutex);
    turns.changed.wait_for(lock, kBatchPatience, [&] { return turns.guiWrites == 0; });
    ++turns.openBatches;
}

void OvDbSqliteBase::BatchTurns::batchClosed()
{
    if (OnGuiThread())
        return;
    WriteTurns &turns = Turns();
    std::lock_guard<std::mutex> lock(turns.mutex);
    if (turns.openBatches > 0)
        --turns.openBatches;
    turns.changed.notify_all();
}

bool OvDbSqliteBase::ExecuteDML(const QString &sql, const QVariantList &values)
{
    if (!ensureTable())
        return false;
    const GuiTurn turn;
    return runStatement("ExecuteDML", sql, values, nullptr);
}

bool OvDbSqliteBase::ExecuteDQL(const QString &sql, QVector<QSqlRecord> &rows, const QVariantList &values)
{
    if (!ensureTable())
        return false;
    return runStatement("ExecuteDQL", sql, values, &rows) && !rows.isEmpty();
}

bool OvDbSqliteBase::CheckTableExist()
{
    ensureTable();
    return tableExists();
}

bool OvDbSqliteBase::tableExists()
{
    if (!OpenDatabase())
        return false;
    // One bound look-up of this table, rather than the names of every table listed.
    QSqlQuery query(QSqlDatabase::database(GetConnectionName(), false));
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?")))
        return false;
    query.addBindValue(m_TableName);
    return query.exec() && query.next();
}

QString OvDbSqliteBase::ReplaceSpecialChar(QString value)
{
    return value.replace(QLatin1Char('\''), QLatin1String("''"));
}

int OvDbSqliteBase::uniqueIDLocked()
{
    QVector<QSqlRecord> rows;
    if (!runStatement("ExecuteDQL", QStringLiteral("select max(ID) as cc from ") + m_TableName, {}, &rows) ||
        rows.isEmpty())
        return 1;
    return rows.first().value(0).toInt() + 1;
}

int OvDbSqliteBase::GetUniqueID()
{
    if (!ensureTable())
        return 1;
    const WriteLock lock;
    return uniqueIDLocked();
}

bool OvDbSqliteBase::InsertWithNewID(OvDbItemBase &row, const QString &sql, const QVariantList &values)
{
    return InsertWithNewID(row, sql, [&values](int) { return values; });
}

bool OvDbSqliteBase::InsertWithNewID(OvDbItemBase &row, const QString &sql,
                                     const std::function<QVariantList(int)> &valuesFor)
{
    if (!ensureTable())
        return false;
    const GuiTurn turn;
    const WriteLock lock;
    // The insert may have waited for another connection's write lock, the process's
    // write lock let go: a thread that took the same ID meanwhile and wrote first makes
    // this one take the next.
    constexpr int kTries = 8;
    for (int attempt = 1;; ++attempt) {
        const int id = NextID(uniqueIDLocked(), row);
        row.setID(id);
        QVariantList bound{id};
        bound.append(valuesFor(id));
        if (runStatement("ExecuteDML", sql, bound, nullptr))
            return true;
        sqlite3 *handle = SqliteHandleOf(QSqlDatabase::database(GetConnectionName(), false));
        if (attempt == kTries || !handle || sqlite3_extended_errcode(handle) != SQLITE_CONSTRAINT_PRIMARYKEY)
            return false;
    }
}

namespace {
// Rollbacks on this thread's connections: rows read inside a transaction that was
// rolled back are gone although the count of changed rows never goes down.
thread_local qint64 t_Rollbacks = 0;
} // namespace

// A transaction of the GUI thread holds its turn at the write lock until it ends.
bool OvDbSqliteBase::transaction()
{
    ensureTable();
    if (!OpenDatabase())
        return false;
    TakeTransactionTurn();
    if (QSqlDatabase::database(GetConnectionName(), false).transaction())
        return true;
    GiveTransactionTurn();
    return false;
}

bool OvDbSqliteBase::writeTransaction()
{
    ensureTable();
    if (!OpenDatabase())
        return false;
    TakeTransactionTurn();
    QString error;
    {
        const WriteLock lock;
        QSqlQuery begin(QSqlDatabase::database(GetConnectionName(), false));
        if (begin.exec(QStringLiteral("begin immediate")))
            return true;
        error = begin.lastError().text();
    }
    GiveTransactionTurn();
    WriteLog(FailureText("writeTransaction", QStringLiteral("begin immediate"), error));
    return false;
}

bool OvDbSqliteBase::commit()
{
    ensureTable();
    if (!OpenDatabase())
        return false;
    QSqlDatabase db = QSqlDatabase::database(GetConnectionName(), false);
    const bool done = db.commit();
    NoteWriteOutcome(SqliteHandleOf(db), done, true);
    GiveTransactionTurn();
    return done;
}

bool OvDbSqliteBase::rollback()
{
    ensureTable();
    ++t_Rollbacks;
    const bool done = OpenDatabase() && QSqlDatabase::database(GetConnectionName(), false).rollback();
    GiveTransactionTurn();
    return done;
}

bool OvDbSqliteBase::writeWhole(const std::function<bool()> &statements)
{
    if (!writeTransaction())
        return false;
    if (!statements()) {
        rollback();
        return false;
    }
    return commitOrRollback();
}

bool OvDbSqliteBase::commitOrRollback()
{
    if (commit())
        return true;
    const QString error = QSqlDatabase::database(GetConnectionName(), false).lastError().text();
    rollback();
    WriteLog(QStringLiteral("OvDbSqliteBase::commitOrRollback commit failed on %1, rolled back\r\nerror = %2")
                 .arg(m_TableName, error));
    return false;
}

OvDbSqliteBase::ChangeStamp OvDbSqliteBase::changeStamp()
{
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(QStringLiteral("select total_changes(), (select data_version from pragma_data_version())"), rows))
        return {};
    bool ownOk = false, othersOk = false;
    ChangeStamp stamp{rows.first().value(0).toLongLong(&ownOk), rows.first().value(1).toLongLong(&othersOk),
                      t_Rollbacks};
    return ownOk && othersOk ? stamp : ChangeStamp{};
}

OvDbSqliteBase::UnsyncedCommits::UnsyncedCommits(OvDbSqliteBase &db) : m_Db(db)
{
    // A commit that fills the log past its limit would copy it into the file itself,
    // waiting for the disk twice: that copy is left to the next commit that waits anyway.
    m_Active = m_Db.ExecuteDML(QStringLiteral("PRAGMA synchronous=NORMAL")) &&
               m_Db.ExecuteDML(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
}

OvDbSqliteBase::UnsyncedCommits::~UnsyncedCommits()
{
    if (!m_Active)
        return;
    m_Db.ExecuteDML(QStringLiteral("PRAGMA wal_autocheckpoint=1000"));
    m_Db.ExecuteDML(QStringLiteral("PRAGMA synchronous=FULL"));
}

bool OvDbSqliteBase::syncCommitted(const QString &databaseName)
{
    if (databaseName.isEmpty() || databaseName == QLatin1String(":memory:") ||
        databaseName.startsWith(QLatin1String("file:")))
        return false;
    // The log's pages of every commit so far are in the file system's cache: one sync
    // of the log file, through any descriptor, puts them on the disk. No log file: the
    // last connection copied it into the file and synced it when it closed.
    const QByteArray log = QFile::encodeName(databaseName + QStringLiteral("-wal"));
    int error = 0;
    const int fd = ::open(log.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? 0 : errno;
    } else {
        if (::fdatasync(fd) != 0)
            error = errno;
        ::close(fd);
    }
    // The log is not copied into the file here: the next commit after a complete copy
    // starts the log over and waits for the disk once to do so, which would put a wait
    // back on the thread that commits. The next commit that waits for the disk anyway
    // copies it once it is long (SQLite's own limit).
    if (error != 0)
        OvWriteLog(Ov_LOG_WARNING,
                   QStringLiteral("OvDbSqliteBase::syncCommitted  the write-ahead log could not be synced: ") +
                       QString::fromLocal8Bit(std::strerror(error)),
                   QStringLiteral("Database.log"));
    return error == 0;
}

long long OvDbSqliteBase::ReleaseCachedPages()
{
    long long released = 0;
    for (const QString &name : std::as_const(t_Connections.names)) {
        if (!QSqlDatabase::contains(name))
            continue;
        sqlite3 *handle = SqliteHandleOf(QSqlDatabase::database(name, false));
        if (!handle)
            continue;
        int before = 0, after = 0, highest = 0;
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_USED, &before, &highest, 0);
        sqlite3_db_release_memory(handle);
        sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_USED, &after, &highest, 0);
        released += before - after;
    }
    return released;
}

int OvDbSqliteBase::ForgetKeptStatements()
{
    if (t_StatementDepth > 0)
        return 0;
    int dropped = 0;
    for (const auto &kept : std::as_const(t_Connections.statements))
        dropped += int(kept.size());
    t_Connections.statements.clear();
    return dropped;
}

bool OvDbSqliteBase::TakeCachePagesAsNeeded()
{
    // No buffer of SQLite's own and no pages taken ahead: each page comes from the heap
    // when it is read, and goes back when the cache lets it go.
    return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0) == SQLITE_OK;
}

QString OvDbSqliteBase::CreateStatement(const QString &table, const QStringList &columns)
{
    QStringList parts;
    for (int i = 0; i < columns.size(); ++i)
        parts << columns.at(i) + (i == 0 ? QStringLiteral(" integer primary key") : QStringLiteral(" varchar"));
    return QStringLiteral("create table %1 (%2)").arg(table, parts.join(QStringLiteral(", ")));
}

QString OvDbSqliteBase::InsertStatement(const QString &table, int columnCount)
{
    return QStringLiteral("insert into %1 values (%2)")
        .arg(table, QStringList(columnCount, QStringLiteral("?")).join(QStringLiteral(", ")));
}

QString OvDbSqliteBase::UpdateStatement(const QString &table, const QStringList &columns)
{
    return QStringLiteral("update %1 set %2 where ID=?").arg(table, columns.join(QStringLiteral("=?,")) + QStringLiteral("=?"));
}

namespace {

// Keeps a parsed row by its ID; a displaced row (never the case with primary keys)
// is not leaked.
void keepParsedRow(QMap<int, OvDbItemBase *> &rows, OvDbItemBase *item)
{
    if (!item)
        return;
    delete rows.value(item->getID(), nullptr);
    rows.insert(item->getID(), item);
}

} // namespace

QMap<int, OvDbItemBase *> OvDbSqliteBase::RunDqlForMap(const QString &sql, const QVariantList &values)
{
    QMap<int, OvDbItemBase *> result;
    if (!ensureTable())
        return result;
    runStatement("ExecuteDQL", sql, values,
                 [&](QSqlRecord &record) { keepParsedRow(result, ParseQuerySqlRecord(record)); });
    return result;
}

QList<OvDbItemBase *> OvDbSqliteBase::RunDqlForList(const QString &sql, const QVariantList &values)
{
    QList<OvDbItemBase *> result;
    if (!ensureTable())
        return result;
    runStatement("ExecuteDQL", sql, values, [&](QSqlRecord &record) {
        if (OvDbItemBase *item = ParseQuerySqlRecord(record))
            result.append(item);
    });
    return result;
}

QMap<int, OvDbItemBase *> OvDbSqliteBase::RunDqlForMap(const QString &sql, const QVariantList &values,
                                                       const StatementRowParser &parse)
{
    QMap<int, OvDbItemBase *> result;
    if (!ensureTable())
        return result;
    stepStatement("ExecuteDQL", sql, values, [&](const OvDbStatementRow &row) { keepParsedRow(result, parse(row)); });
    return result;
}

QList<OvDbItemBase *> OvDbSqliteBase::RunDqlForList(const QString &sql, const QVariantList &values,
                                                    const StatementRowParser &parse)
{
    QList<OvDbItemBase *> result;
    if (!ensureTable())
        return result;
    stepStatement("ExecuteDQL", sql, values, [&](const OvDbStatementRow &row) {
        if (OvDbItemBase *item = parse(row))
            result.append(item);
    });
    return result;
}

bool OvDbSqliteBase::ReadRows(const QString &sql, const StatementVisitor &eachRow, const QVariantList &values)
{
    if (!ensureTable())
        return false;
    return stepStatement("ExecuteDQL", sql, values, eachRow);
}

QMap<int, OvDbItemBase *> OvDbSqliteBase::LoadAllItem()
{
    return RunDqlForMap(QStringLiteral("select * from ") + m_TableName);
}

bool OvDbSqliteBase::DelAllItem()
{
    return ExecuteDML(QStringLiteral("delete from ") + m_TableName);
}

bool OvDbSqliteBase::DeleteItem(int id)
{
    return ExecuteDML(QStringLiteral("delete from %1 where ID=?").arg(m_TableName), {id});
}

OvDbItemBase *OvDbSqliteBase::GetItem(int id)
{
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(QStringLiteral("select * from %1 where ID=?").arg(m_TableName), rows, {id}))
        return nullptr;
    return ParseQuerySqlRecord(rows.first());
}
