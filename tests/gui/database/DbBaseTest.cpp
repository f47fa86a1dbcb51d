// The accessor base: connection and file, logging of failures, ID allocation
// under concurrency, shared transactions, row identity.
#include "DbFixture.h"
#include "OvApnDbAccessor.h"
#include "OvApnRecord.h"
#include "OvConnectRecord.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvDbStatementRow.h"
#include "OvDbText.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using ovtest::DbTest;

TEST_F(DbTest, EmptyTableAndMissingRow)
{
    OvApnDbAccessor apn(dbName());
    EXPECT_TRUE(apn.CheckTableExist());
    EXPECT_TRUE(apn.LoadAllItem().isEmpty());
    // IDs start at 1 in an empty table. A missing row gives a null pointer, so callers of
    // GetItem() have to test the result before use.
    EXPECT_EQ(apn.GetUniqueID(), 1);
    EXPECT_EQ(apn.GetItem(7), nullptr);
    QVector<QSqlRecord> rows;
    // False means here that there were no rows, although the statement itself worked. Only the log
    // tells this from an error, which is why it must be empty at the end.
    EXPECT_FALSE(apn.ExecuteDQL("select * from Apn", rows));
    EXPECT_TRUE(apn.RunDqlForList("select * from Apn").isEmpty());
    EXPECT_TRUE(dbLog().isEmpty());
}

TEST_F(DbTest, DatabaseFileIsTheOwnersOnly)
{
    OvApnDbAccessor apn(dbName());
    ASSERT_TRUE(apn.CheckTableExist()); // the first use makes the file
    EXPECT_EQ(fileMode(dbName()), 0600);

    // A file left readable by others (a copied backup) is narrowed on open.
    const QString other = path("Backup.db");
    // An empty file is a valid new database to SQLite, so a plain file can stand for the copied
    // one. It is closed before its mode is widened to 0644, and the accessor must bring that back
    // to 0600.
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ::chmod(QFile::encodeName(other).constData(), 0644);
    OvApnDbAccessor backup(other);
    EXPECT_TRUE(backup.CheckTableExist());
    EXPECT_EQ(fileMode(other), 0600);
}

TEST_F(DbTest, FailedStatementLogsTemplateAndErrorButNoValues)
{
    OvApnDbAccessor apn(dbName());
    // The accessor makes its table on first use, so the drop succeeds. The table is not made again
    // after that, which lets the next insert and update fail with an error known in advance.
    ASSERT_TRUE(apn.ExecuteDML("drop table Apn"));
    OvApnRecord row;
    row.setConfigName("Office");
    row.setPassword("s3cr3t-Pw");
    row.setUserName("alice");
    EXPECT_FALSE(apn.InsertItem(row));
    EXPECT_FALSE(apn.UpdateItem(1, row));

    const QString log = dbLog().join('\n');
    // The logged statement keeps its "?" marks, which is what keeps the values out. The three
    // texts set above, a name, a password and a user name, are each looked for below.
    EXPECT_TRUE(log.contains("OvDbSqliteBase::ExecuteDML sql exec failed\r\nsql=insert into Apn values (?, ?")) << log.toStdString();
    EXPECT_TRUE(log.contains("sql=update Apn set ProfileName=?,"));
    EXPECT_TRUE(log.contains("error = no such table: Apn"));
    EXPECT_TRUE(log.contains("WARNING"));
    EXPECT_FALSE(log.contains("s3cr3t")) << log.toStdString();
    EXPECT_FALSE(log.contains("alice"));
    EXPECT_FALSE(log.contains("Office"));
}

TEST_F(DbTest, SyntaxErrorIsOneEntry)
{
    OvApnDbAccessor apn(dbName());
    QVector<QSqlRecord> rows;
    // "form" instead of "from" makes the statement fail while it is being prepared. Going on to
    // run it could log the same mistake a second time, so the entries are counted.
    EXPECT_FALSE(apn.ExecuteDQL("select * form Apn", rows));
    const QStringList lines = dbLog();
    ASSERT_EQ(lines.join('\n').count("sql exec failed"), 1);
    EXPECT_TRUE(lines.join('\n').contains("OvDbSqliteBase::ExecuteDQL sql exec failed\r\nsql=select * form Apn\r\nerror = "));
}

// Rows read through SQLite's own interface: values bound as the Qt driver binds
// them, the connection's open transaction seen, failures logged like the others.
TEST_F(DbTest, RowsReadStraightFromSqlite)
{
    OvApnDbAccessor apn(dbName());
    QStringList seen;
    // Each value is selected beside its typeof(), which shows how it was bound and not just how it
    // reads. The comparison 7 = '7' gives "0" because neither side is a column, so SQLite does not
    // convert between number and text; a 7 bound as text would give "1". The null reads as empty
    // text.
    ASSERT_TRUE(apn.ReadRows(
        "select ?, typeof(?), ?, typeof(?), ?, typeof(?), ? = '7', typeof(?)",
        [&](const OvDbStatementRow &row) {
            for (int i = 0; i < 8; ++i)
                seen << row.text(i);
        },
        {QString("O'Brien"), QString("O'Brien"), 7, 7, QVariant(), QVariant(), 7, QByteArray("\x01\x02")}));
    EXPECT_EQ(seen, QStringList({"O'Brien", "text", "7", "integer", "", "null", "0", "blob"}));

    // Numbers from stored text by the same rules as a record's.
    const char *texts[] = {"12", " 12 ", "+3", "-4", "abc", "", "99999999999", "1.5", "\u00a05", "\u0665"};
    // The list covers blanks, signs, non-digits, overflow and a fraction; its last two entries are
    // a no-break space before a 5 and an Arabic-Indic digit five.
    for (const char *text : texts) {
        QList<int> ints;
        QList<quint64> wide;
        ASSERT_TRUE(apn.ReadRows("select ?, cast(? as integer)", [&](const OvDbStatementRow &row) {
            ints << row.toInt(0);
            wide << row.toU64(0);
        }, {QString(text), QString(text)}));
        ASSERT_EQ(ints.size(), 1) << text;
        // The expected value comes from OvDbText and is not written out, so this checks that both
        // ways of reading agree, whatever the rule is. A change to the rule in one place alone
        // fails here.
        EXPECT_EQ(ints.first(), OvDbText::ToInt(QVariant(QString(text)))) << text;
        EXPECT_EQ(wide.first(), OvDbText::ToU64(QVariant(QString(text)))) << text;
    }
    // An integer column: out of int's range reads as 0, as its text would.
    QList<int> ints;
    QList<quint64> wide;
    // These values are integers in the statement, so no text is parsed. 99999999999 is above the
    // int limit of 2147483647 and gives 0 there but fits 64 bits; -5 fits an int but gives 0 as an
    // unsigned number.
    ASSERT_TRUE(apn.ReadRows("select 99999999999 union all select -5", [&](const OvDbStatementRow &row) {
        ints << row.toInt(0);
        wide << row.toU64(0);
    }));
    EXPECT_EQ(ints, QList<int>({0, -5}));
    EXPECT_EQ(wide, QList<quint64>({99999999999ull, 0}));

    ASSERT_TRUE(apn.transaction());
    OvApnRecord row;
    row.setConfigName("uncommitted");
    ASSERT_TRUE(apn.InsertItem(row));
    QStringList names;
    // Another connection would not see the row before the commit, so finding it shows that
    // ReadRows() works on the connection that holds the transaction.
    ASSERT_TRUE(apn.ReadRows("select ProfileName from Apn", [&](const OvDbStatementRow &r) { names << r.text(0); }));
    EXPECT_EQ(names, QStringList({"uncommitted"}));
    ASSERT_TRUE(apn.rollback());
    // The log has to be checked here, before the two statements below that are meant to fail add
    // their entries.
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();

    // Neither statement gets as far as a row, so no callback is needed. The first has a syntax
    // error; the second passes two values for one "?", which is refused instead of dropping the
    // extra one.
    EXPECT_FALSE(apn.ReadRows("select * form Apn", nullptr, {QString("s3cr3t")}));
    EXPECT_FALSE(apn.ReadRows("select * from Apn where ID=?", nullptr, {1, 2}));
    const QString log = dbLog().join('\n');
    EXPECT_EQ(log.count("sql exec failed"), 2) << log.toStdString();
    EXPECT_TRUE(log.contains("OvDbSqliteBase::ExecuteDQL sql exec failed\r\nsql=select * form Apn\r\nerror = "));
    EXPECT_TRUE(log.contains("syntax error")) << log.toStdString();
    EXPECT_FALSE(log.contains("s3cr3t"));
}

TEST_F(DbTest, UnopenableDatabaseFailsEveryOperation)
{
    // SQLite can make a missing file but not the folders above it, so this path cannot be opened.
    OvApnDbAccessor apn(path("missing/folder/OvDb"));
    EXPECT_FALSE(apn.CheckTableExist());
    OvApnRecord row;
    EXPECT_FALSE(apn.InsertItem(row));
    // The answer is the same 1 as for an empty table, so an ID from here does not show that the
    // database works; the insert's result does.
    EXPECT_EQ(apn.GetUniqueID(), 1);
    EXPECT_TRUE(apn.LoadAllItem().isEmpty());
    EXPECT_FALSE(apn.ReadRows("select 1", nullptr));
    EXPECT_FALSE(apn.transaction());
    EXPECT_TRUE(dbLog().join('\n').contains(
        "Unable to open database.An error occurred while opening the connection:"));
}

TEST_F(DbTest, ReplaceSpecialCharDoublesQuotes)
{
    // Two quotes become four, so text that is already doubled gets doubled again. The function may
    // be applied once for each piece of text, and not to a value that is bound to a "?".
    const struct {
        const char *in, *out;
    } cases[] = {{"plain", "plain"}, {"O'Brien", "O''Brien"}, {"''", "''''"}, {"", ""}, {"a'b'c", "a''b''c"}};
    for (const auto &c : cases)
        EXPECT_EQ(OvDbSqliteBase::ReplaceSpecialChar(c.in), QString(c.out)) << c.in;
}

TEST_F(DbTest, RowIdentity)
{
    OvApnRecord a, b;
    // Records are compared by ID alone, and -1 means that there is no row yet. A record without a
    // row therefore equals nothing, not even itself, while two with ID 4 are equal although their
    // names differ.
    EXPECT_FALSE(a == a);
    EXPECT_FALSE(a == b);
    a.setID(4);
    b.setID(4);
    b.setConfigName("different");
    EXPECT_TRUE(a == b);
    // For this record type Clear() empties the name together with the ID.
    b.Clear();
    EXPECT_EQ(b.getID(), -1);
    EXPECT_TRUE(b.getConfigName().isEmpty());
}

TEST_F(DbTest, TwoThreadsInsertingGetDistinctIDs)
{
    // A first use on this thread makes the table beforehand, so the threads below compete for IDs
    // and not over creating the table.
    OvApnDbAccessor(dbName()).GetUniqueID();
    constexpr int kPerThread = 60;
    std::vector<int> ids[2];
    int failures[2] = {0, 0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        // `t` is captured by value because the loop changes it while the threads run. Each thread
        // writes its own element of `ids` and `failures`, so they need no lock, and each makes its
        // own accessor.
        threads.emplace_back([&, t] {
            OvApnDbAccessor apn(dbName());
            for (int i = 0; i < kPerThread; ++i) {
                OvApnRecord row;
                row.setConfigName(QString("t%1-%2").arg(t).arg(i));
                if (!apn.InsertItem(row))
                    ++failures[t];
                ids[t].push_back(row.getID());
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(failures[0] + failures[1], 0);
    QSet<int> all;
    for (const auto &list : ids)
        for (int id : list)
            all.insert(id);
    // A set drops duplicates, so 120 entries from two times 60 inserts mean that no ID was given
    // twice. The count in the table then shows that each reported insert was really stored.
    EXPECT_EQ(all.size(), 2 * kPerThread);
    EXPECT_EQ(raw("select count(*) from Apn").value(0).value(0), QString::number(2 * kPerThread));
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
}

// Regression: every statement ran under one process-wide lock held through SQLite's
// wait for a busy file, so a worker waiting out another program's transaction held
// every other thread's reads (the window's) as long.
TEST_F(DbTest, AWorkerWaitingForAnotherProgramsLockHoldsNoOtherThreadsStatements)
{
    OvApnDbAccessor apn(dbName());
    OvApnRecord first;
    ASSERT_TRUE(apn.InsertItem(first));
    const QString other = QStringLiteral("another-program");
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        holder.setDatabaseName(dbName());
        ASSERT_TRUE(holder.open());
        // This keeps other writers out until the commit. The reads below can go on beside it only
        // in SQLite's write-ahead log mode; with a rollback journal an exclusive transaction shuts
        // readers out as well.
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("begin exclusive")));
        std::atomic<bool> inserted{false};
        std::thread worker([&] {
            OvApnDbAccessor own(dbName());
            OvApnRecord row;
            row.setConfigName(QStringLiteral("after the wait"));
            inserted = own.InsertItem(row);
        });
        QThread::msleep(50); // the worker is waiting by now
        QElapsedTimer clock;
        qint64 longest = 0;
        for (int i = 0; i < 10; ++i) {
            // The slowest of the ten reads counts, not their average, because a single read held
            // up behind the worker is what the window would feel.
            clock.start();
            std::unique_ptr<OvDbItemBase> row(apn.GetItem(first.getID()));
            longest = std::max(longest, clock.elapsed());
            EXPECT_TRUE(row) << "read " << i;
        }
        EXPECT_LT(longest, 50) << "a read waited behind the worker's wait";
        // The insert must still be waiting at this point. Had it finished earlier, the reads would
        // not have run beside a waiting worker and their times would prove nothing.
        EXPECT_FALSE(inserted);
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("commit")));
        worker.join();
        EXPECT_TRUE(inserted) << "the worker's insert went in once the lock went";
        holder.close();
    }
    QSqlDatabase::removeDatabase(other);
    EXPECT_EQ(raw("select count(*) from Apn").value(0).value(0), "2");
}

// Regression: an insert that waited for another connection's transaction kept the
// ID it took before, which that transaction had given its own row meanwhile: the
// insert failed on the key.
TEST_F(DbTest, AnInsertThatWaitedForAnotherTransactionTakesTheNextFreeID)
{
    OvApnDbAccessor(dbName()).GetUniqueID();
    // The semaphores fix the order: the writer inserts inside its open transaction, then `late`
    // begins its own insert, and only then does the writer commit. The writer's row has ID 1 but
    // is not visible yet, so an ID taken by `late` before its wait would be 1 too.
    QSemaphore firstInserted, secondStarted;
    int ids[2] = {-1, -1};
    bool done[2] = {false, false};
    std::thread writer([&] {
        OvApnDbAccessor apn(dbName());
        // The write lock is taken at the start of the transaction and held until the commit, which
        // is what makes the other thread's insert wait.
        ASSERT_TRUE(apn.writeTransaction());
        OvApnRecord row;
        done[0] = apn.InsertItem(row);
        ids[0] = row.getID();
        firstInserted.release();
        secondStarted.acquire();
        QThread::msleep(100); // the other insert is waiting for the write lock
        // commit() stands first so that it runs even when the insert failed; the other way round,
        // the short circuit would skip it and leave the lock held.
        done[0] = apn.commit() && done[0];
    });
    std::thread late([&] {
        OvApnDbAccessor apn(dbName());
        firstInserted.acquire();
        secondStarted.release();
        OvApnRecord row;
        done[1] = apn.InsertItem(row);
        ids[1] = row.getID();
    });
    writer.join();
    late.join();
    EXPECT_TRUE(done[0]);
    EXPECT_TRUE(done[1]) << "the waiting insert failed";
    // The IDs must differ, and both inserts must have succeeded: with the same ID the second would
    // break the table's key.
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(raw("select count(*) from Apn").value(0).value(0), "2");
}

// Regression: one statement ran at a time in the whole program, so the window's read
// or write made while a side thread read a large table waited for the whole read
// (0.7 s with 100,000 contacts). The reader here pauses at its first row until the
// window's statements are done (at most 2 s): they must not wait for it.
TEST_F(DbTest, TheGuiThreadsStatementsDoNotWaitForALongReadOnAnotherThread)
{
    constexpr int kRows = 100000;
    OvApnDbAccessor apn(dbName());
    OvApnRecord first;
    ASSERT_TRUE(apn.InsertItem(first));
    ASSERT_TRUE(apn.ExecuteDML("create table Filler (Body varchar)"));
    // One statement makes all the rows by counting up to the limit, which is far quicker than
    // 100,000 inserts. QString::arg() replaces "%1" and leaves the "%d" for SQLite's printf.
    ASSERT_TRUE(apn.ExecuteDML(QString("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                       "insert into Filler select printf('row %d', i) from n")
                                   .arg(kRows)));

    QSemaphore reading, guiDone;
    std::atomic<int> seen{0};
    std::atomic<bool> paused{false};
    std::thread reader([&] {
        OvApnDbAccessor side(dbName());
        side.ReadRows("select Body from Filler", [&](const OvDbStatementRow &) {
            // The pause is inside the row callback, so the select stays open while the other
            // thread works. `paused` becomes true only if two seconds pass without the signal.
            if (seen++ == 0) {
                reading.release();
                paused = !guiDone.tryAcquire(1, 2000);
            }
        });
    });
    // The measuring starts once the reader is known to be at its first row; before that, quick
    // statements would prove nothing.
    ASSERT_TRUE(reading.tryAcquire(1, 5000));

    struct Case {
        const char *what;
        std::function<bool()> statement;
    };
    // The insert's function refers to this record, so it is declared ahead of the cases and lives
    // as long as they do.
    OvApnRecord added;
    added.setConfigName("added during the read");
    // The order matters: the last case expects two rows, the one from the start and the one that
    // the second case adds.
    const Case cases[] = {
        {"read", [&] { return std::unique_ptr<OvDbItemBase>(apn.GetItem(first.getID())) != nullptr; }},
        {"insert", [&] { return apn.InsertItem(added); }},
        {"update",
         [&] { return apn.ExecuteDML("update Apn set ProfileName=? where ID=?", {"renamed", first.getID()}); }},
        {"read after the write", [&] { return idsOf(apn.LoadAllItem()).size() == 2; }},
    };
    qint64 longest = 0;
    for (const Case &c : cases) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(c.statement()) << c.what;
        // A statement stuck behind the reader would take up to the 2000 ms of its pause, so 200 ms
        // separates that clearly from an ordinary slow run.
        EXPECT_LE(clock.elapsed(), 200) << "the " << c.what << " waited for the side thread's read";
        longest = std::max(longest, clock.elapsed());
    }
    RecordProperty("longest_gui_statement_ms", int(longest));
    // The signal comes before the join. The other way round, the reader would sit out its two
    // seconds and set `paused`, failing the check below for no reason.
    guiDone.release();
    reader.join();
    EXPECT_FALSE(paused) << "the reader's pause ran out: the window's statements waited for it";
    EXPECT_EQ(seen.load(), kRows) << "the read sees the table as it was when it began";
    EXPECT_EQ(raw("select ProfileName from Apn order by ID"),
              (QList<QStringList>{{"renamed"}, {"added during the read"}}));
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
}

TEST_F(DbTest, AccessorsOfOneDatabaseShareTheTransaction)
{
    OvApnDbAccessor apn(dbName());
    OvConnectRecordDbAccessor log(dbName());
    // Both accessors use one connection on this thread, so the transaction belongs to the database
    // and not to the accessor that began it. Rolling back through one also discards what the other
    // wrote, so callers must not nest transactions across accessors.
    ASSERT_TRUE(apn.transaction());
    OvConnectRecord row;
    ASSERT_TRUE(log.InsertItem(row));
    ASSERT_TRUE(apn.rollback());
    EXPECT_TRUE(log.LoadAllItem().isEmpty());

    // The same with the roles swapped: `log` opens and commits, and the row that `apn` wrote in
    // between is kept.
    ASSERT_TRUE(log.transaction());
    OvApnRecord profile;
    ASSERT_TRUE(apn.InsertItem(profile));
    ASSERT_TRUE(log.commit());
    EXPECT_EQ(raw("select count(*) from Apn").value(0).value(0), "1");
}

// A program at rest gives back the pages its connection read; the next read finds
// the same rows.
TEST_F(DbTest, ThreadsConnectionsDropTheirCachedPagesOnRequest)
{
    OvApnDbAccessor apn(dbName());
    ASSERT_TRUE(apn.ExecuteDML("create table Filler (Body varchar)"));
    // The precision in "%.2000c" makes SQLite's printf repeat the character 2000 times, which
    // gives rows big enough to fill many pages.
    ASSERT_TRUE(apn.ExecuteDML("with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                               "insert into Filler select printf('%.2000c', 'x') from n"));
    int rows = 0;
    ASSERT_TRUE(apn.ReadRows("select Body from Filler", [&](const OvDbStatementRow &) { ++rows; }));
    ASSERT_EQ(rows, 400);

    // 400 rows of 2,000 bytes fill some 200 pages of the connection's cache.
    EXPECT_GT(OvDbSqliteBase::ReleaseCachedPages(), 400 * 1024);
    EXPECT_LT(OvDbSqliteBase::ReleaseCachedPages(), 64 * 1024) << "nothing left to give back";
    rows = 0;
    ASSERT_TRUE(apn.ReadRows("select Body from Filler", [&](const OvDbStatementRow &row) {
        // The comparison adds 1 for each row of full length, so the count of 400 checks the
        // content as well as the number of rows read back from the file.
        rows += row.text(0).size() == 2000;
    }));
    EXPECT_EQ(rows, 400);
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
}

// At rest the thread's connections forget the statements they keep prepared (the
// start's ran once); a statement run after that is prepared again. Regression guard:
// a statement dropped while its rows were being read would be freed under the reader.
TEST_F(DbTest, ThreadsConnectionsForgetTheirPreparedStatementsOnRequestButNotInsideOne)
{
    OvApnDbAccessor apn(dbName());
    ASSERT_TRUE(apn.ExecuteDML("create table Filler (Body varchar)"));
    ASSERT_TRUE(apn.ExecuteDML("insert into Filler values (?)", {QStringLiteral("a")}));
    QList<QSqlRecord> records;
    ASSERT_TRUE(apn.ExecuteDQL("select Body from Filler", records));

    // The starting value -1 cannot come from a count of dropped statements, so it would show that
    // the callback had not run at all.
    int insideRead = -1;
    ASSERT_TRUE(apn.ReadRows("select Body from Filler", [&](const OvDbStatementRow &) {
        insideRead = OvDbSqliteBase::ForgetKeptStatements();
    }));
    EXPECT_EQ(insideRead, 0) << "nothing is dropped while the thread is inside a statement";

    // A lower bound and not an exact count, because the accessor may keep statements of its own
    // besides the three run here.
    EXPECT_GE(OvDbSqliteBase::ForgetKeptStatements(), 3) << "the create, the insert and the select";
    EXPECT_EQ(OvDbSqliteBase::ForgetKeptStatements(), 0) << "nothing left to forget";
    // The same text as before the forgetting: it must be prepared anew, since a leftover handle to
    // the dropped statement would fail here.
    ASSERT_TRUE(apn.ExecuteDML("insert into Filler values (?)", {QStringLiteral("b")}));
    // Emptied so that the size below counts the rows of the second read alone.
    records.clear();
    ASSERT_TRUE(apn.ExecuteDQL("select Body from Filler order by Body", records));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(1).value(0).toString(), QStringLiteral("b"));
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
}

} // namespace
