#pragma once
// The SQLite accessor base: one named connection per database file and thread, the
// file kept with a write-ahead log, every statement prepared with bound values (and
// kept prepared by its connection for the next use), statements that write run one
// at a time in the process (a write waiting for another connection's write lock lets
// the process's lock go meanwhile) while reads run beside them and each other,
// failed statements logged into "Database.log" by their template only (never the
// values, which may be passwords), row IDs allocated together with the insert that
// uses them. Constructing an accessor touches no database: its table is prepared
// by the first statement the object runs.
#include "OvDbAccessBase.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <mutex>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <functional>

class OvDbItemBase;
class OvDbStatementRow;
class QSqlQuery;

class OvDbSqliteBase : public OvDbAccessBase {
public:
    OvDbSqliteBase(const QString &tableName, const QString &databaseName);

    // How long a statement off the GUI thread waits for another connection's write lock
    // (5 s; the GUI thread's wait is 100 ms). Tests make it short.
    static void setWorkerBusyWaitMs(int ms);
    // While the program quits, no statement waits longer than kQuitBusyWaitMs for a
    // lock another program holds: a write not made by then fails, and its transaction
    // is rolled back whole. A new start ends it.
    static constexpr int kQuitBusyWaitMs = 250;
    static void setQuitting(bool quitting);

    // "Tag", the database name and the calling thread: each thread has its own
    // connection, shared by every accessor of that database on the thread.
    QString GetConnectionName() const;
    // Opens this thread's connection; leaves the table as it is (a caller that reads
    // the schema itself calls CheckTableExist first).
    bool OpenDatabase();
    void CloseDatabase() {}
    // Another file: its table is prepared again at the next statement.
    void SetDatabaseName(const QString &databaseName)
    {
        m_DatabaseName = databaseName;
        m_TableReady.store(false);
    }
    QString GetDatabaseName() const { return m_DatabaseName; }
    QString GetTableName() const { return m_TableName; }

    // Statements use "?" placeholders; `values` are bound to them in order.
    bool ExecuteDML(const QString &sql, const QVariantList &values = {});
    // Appends the result rows; true only when at least one row came back.
    bool ExecuteDQL(const QString &sql, QVector<QSqlRecord> &rows, const QVariantList &values = {});
    bool CreateTable(const QString &createSql) { return ExecuteDML(createSql); }
    // Whether the table is there once the object has prepared it (as any first
    // statement does).
    bool CheckTableExist();
    static QString ReplaceSpecialChar(QString value);
    int GetUniqueID();
    bool transaction();
    // A transaction that takes the write lock at once: a database another program holds
    // is found busy here, after one wait, not at each statement inside.
    bool writeTransaction();
    bool commit();
    bool rollback();
    // Ends the transaction: committed, or rolled back (and logged) when the commit
    // failed. False then: nothing of the transaction is stored.
    bool commitOrRollback();
    // Runs the statements in one transaction that takes the write lock at once: all of
    // them are stored, or none (false).
    bool writeWhole(const std::function<bool()> &statements);

    // Turns at the write lock between the GUI thread and long runs of batches on side
    // threads (OvDbBatchWriter). A write or transaction of the GUI thread announces
    // itself first; a run commits its batch after the row it is writing and opens its
    // next batch once the GUI thread's write is done. The GUI thread so waits for one
    // row and a commit, never for a whole batch nor past its short busy wait.
    class BatchTurns {
    public:
        // True while a write of the GUI thread waits or runs: the open batch commits now.
        static bool guiWaiting();
        // Before a side thread opens a batch: waits while the GUI thread writes (a
        // GUI-thread transaction left open longer than a few seconds is not waited for).
        static void batchOpening();
        // The batch committed or rolled back.
        static void batchClosed();
    };
    // The calling thread's writes take turns with the batches as the GUI thread's do:
    // for a thread of short writes someone waits for (the SMS store thread).
    static void takeTurnsOnThisThread();

    // Changes whenever a row of the database file may have changed: rows this
    // thread's connection wrote, its rollbacks, and commits of any other connection.
    // Equal stamps mean nothing changed in between; a stamp that could not be read
    // equals none.
    struct ChangeStamp {
        qint64 own = -1;
        qint64 others = -1;
        qint64 rollbacks = -1;
        bool operator==(const ChangeStamp &other) const
        {
            return own >= 0 && others >= 0 && own == other.own && others == other.others &&
                   rollbacks == other.rollbacks;
        }
        bool operator!=(const ChangeStamp &other) const { return !(*this == other); }
    };
    ChangeStamp changeStamp();

    // While it lives, commits on this thread's connection do not wait for the disk nor
    // copy the log into the file (left to later commits that wait anyway): after a power cut the
    // last of them may be missing (never half written) until syncCommitted() has run.
    // For rows that can be written again from elsewhere (a copy the modem keeps), or
    // whose durable point syncCommitted() marks off the waiting thread. Open it outside
    // a transaction.
    class UnsyncedCommits {
    public:
        explicit UnsyncedCommits(OvDbSqliteBase &db);
        ~UnsyncedCommits();
        UnsyncedCommits(const UnsyncedCommits &) = delete;
        UnsyncedCommits &operator=(const UnsyncedCommits &) = delete;

    private:
        OvDbSqliteBase &m_Db;
        bool m_Active = false;
    };

    // Makes every commit made so far on the database file durable, whichever
    // connection made it (commits under UnsyncedCommits included): syncs the
    // write-ahead log to the disk. Waits for the disk, so it belongs on a side thread;
    // it holds no lock meanwhile, so the other threads' statements go on. False when
    // the log could not be synced.
    static bool syncCommitted(const QString &databaseName);

    // Lets the calling thread's connections drop the pages they keep cached (SQLite
    // reads them again when next needed): for a program come to rest. Bytes given back.
    static long long ReleaseCachedPages();
    // Lets the calling thread's connections drop the statements they keep prepared
    // (most ran once, at the start): each is prepared again at its next use. Does
    // nothing while the thread is inside a statement. The number dropped.
    static int ForgetKeptStatements();
    // Called before the process's first connection: each connection's page cache then
    // takes its pages one at a time as it needs them, not twenty at its open (87 KiB a
    // connection, kept for as long as it is open, on every thread that has one). False
    // when SQLite had already started (the caches then stay as they are).
    static bool TakeCachePagesAsNeeded();

    // Statement shapes shared by the tables: every column but the integer key ID is
    // text; inserts and updates bind one value per column.
    static QString CreateStatement(const QString &table, const QStringList &columns);
    static QString InsertStatement(const QString &table, int columnCount);
    // "update <table> set <c1>=?,<c2>=?... where ID=?" over the given columns.
    static QString UpdateStatement(const QString &table, const QStringList &columns);
    // The column name of a field index, "" outside the list.
    static QString FieldName(const QStringList &columns, int field) { return columns.value(field); }

    QMap<int, OvDbItemBase *> RunDqlForMap(const QString &sql, const QVariantList &values = {});
    QList<OvDbItemBase *> RunDqlForList(const QString &sql, const QVariantList &values = {});
    // The same with the statement stepped through SQLite's own interface on this
    // thread's connection (its transaction included) and each row parsed straight from
    // the statement by column number (reading only the row): long
    // lists skip the driver's cache of every value and the QVariant of each.
    using StatementRowParser = std::function<OvDbItemBase *(const OvDbStatementRow &)>;
    QMap<int, OvDbItemBase *> RunDqlForMap(const QString &sql, const QVariantList &values,
                                           const StatementRowParser &parse);
    QList<OvDbItemBase *> RunDqlForList(const QString &sql, const QVariantList &values,
                                        const StatementRowParser &parse);

    // Any query through SQLite's interface: each result row goes to `eachRow` as it is
    // read (it only reads the row). False when the query failed.
    using StatementVisitor = std::function<void(const OvDbStatementRow &)>;
    bool ReadRows(const QString &sql, const StatementVisitor &eachRow, const QVariantList &values = {});

    QMap<int, OvDbItemBase *> LoadAllItem() override;
    bool DelAllItem() override;
    bool DeleteItem(int id) override;
    OvDbItemBase *GetItem(int id) override;
    // Runs while the statement is being stepped (RunDqlForMap and RunDqlForList parse
    // each row as it is read): it only reads the record, never the database.
    virtual OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) = 0;

protected:
    ~OvDbSqliteBase() = default;

    // Makes the table ready for this object's statements: creates it (with its
    // indexes, its stock rows) when it is missing. The base runs it once per object,
    // before the object's first statement, on the thread of that statement; the
    // statements it runs itself pass straight through, the other threads using the
    // object wait for it (the GUI thread only briefly: it goes on without the table,
    // and makes it only when the file is free, so the services make their tables on
    // their side threads at start). True when the table is there: on false the first statement
    // runs (and fails, logged) all the same, and the next one prepares again.
    virtual bool PrepareTable() { return true; }

    // Takes the table's next free ID, writes it into the row and runs the insert,
    // all under one hold of the lock, so two threads never get the same ID.
    // `sql` binds the ID first, then `values`.
    bool InsertWithNewID(OvDbItemBase &row, const QString &sql, const QVariantList &values);
    // The same where values depend on the new ID: `valuesFor(id)` gives them.
    bool InsertWithNewID(OvDbItemBase &row, const QString &sql, const std::function<QVariantList(int)> &valuesFor);

    // The ID a new row gets, given the table's largest ID plus 1 (1 when empty or
    // unreadable). Tables with ID ranges choose by the row.
    virtual int NextID(int uniqueID, const OvDbItemBase &row) const { return uniqueID; }

    QString m_DatabaseName;
    QString m_TableName;

private:
    using RowVisitor = std::function<void(QSqlRecord &)>;
    using QueryVisitor = std::function<void(const QSqlQuery &)>;
    // Runs the statement and hands the query, positioned on each result row in turn,
    // to `eachRow` (when set). A statement that writes holds the process's write lock
    // while it runs; a read holds nothing.
    bool runStatement(const char *caller, const QString &sql, const QVariantList &values, const QueryVisitor &eachRow);
    bool runStatement(const char *caller, const QString &sql, const QVariantList &values, QVector<QSqlRecord> *rows);
    // Runs the statement and hands each result row to `eachRow` (when set) as it is read.
    bool runStatement(const char *caller, const QString &sql, const QVariantList &values, const RowVisitor &eachRow);
    // Steps the statement through SQLite's interface and hands each result row to
    // `eachRow` as it is read.
    bool stepStatement(const char *caller, const QString &sql, const QVariantList &values,
                       const StatementVisitor &eachRow);
    // Under the write lock.
    int uniqueIDLocked();

    // Runs PrepareTable unless this object did so already. Never called under
    // the write lock: PrepareTable's statements take it. An object stays unprepared when the
    // table could not be made, or was made inside an open transaction (a rollback would
    // undo it). On the GUI thread it waits only briefly (for another thread's
    // preparation, for the file), once a second at most: false there when the table is
    // not there, and the object's statement is not run (reads find nothing, writes
    // fail) until the table exists. True elsewhere.
    bool ensureTable();
    bool tableExists();
    std::atomic<bool> m_TableReady{false};
    // Under m_PrepareMutex: this object's PrepareTable runs; it made the table inside
    // a transaction not yet seen to end.
    bool m_Preparing = false;
    bool m_MadeInTransaction = false;
    // One preparation at a time in the process: two objects of one table never both
    // find it missing, and a second thread waits for the table it needs.
    static std::recursive_mutex m_PrepareMutex;
    // When the GUI thread last could not make the table (steady clock, ms).
    std::atomic<qint64> m_GuiGaveUpAt{0};
};
