// Rows the database cannot take. On a full disk a refused row is reported to its caller
// and told to the user once (not at every refused row); a row saved after room came
// back re-arms the notice. Regression: the connection-log row was dropped silently.
// A database another program holds fails a write of the GUI thread after a short wait
// (it waited 5 s per statement), with the reason kept for the form that asked.
#include "DbFixture.h"
#include "OvConnectRecord.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvDbWriteFailure.h"
#include "OvSaveFailure.h"
#include "ReadOnlyFolder.h"
#include "SmallTmpfs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <sqlite3.h>

namespace {

using ovtest::At;
using ovtest::DbTest;

// The system's file layer gives files of several kinds (the database, its journal and
// write-ahead log) methods of their own: each gets a copy with the write replaced.
struct FailingFileKind {
    const sqlite3_io_methods *original = nullptr;
    sqlite3_io_methods failing{};
};

// A file layer over the system's, made the default while it lives, that fails every
// write with an I/O error (EIO) while failing: a disk that fails, met through SQLite's
// own way of standing between it and the disk. The files it opens are the system
// layer's, with only their write replaced.
class FailingDisk {
public:
    FailingDisk()
    {
        s_System = sqlite3_vfs_find(nullptr);
        m_Vfs = *s_System;
        m_Vfs.zName = "pemtest-failing-disk";
        m_Vfs.xOpen = &Open;
        sqlite3_vfs_register(&m_Vfs, 1);
    }
    ~FailingDisk()
    {
        s_Failing = false;
        sqlite3_vfs_register(s_System, 1);
        // Connections still open keep the layer they were opened with: it stays
        // registered, no longer the default.
    }
    FailingDisk(const FailingDisk &) = delete;
    FailingDisk &operator=(const FailingDisk &) = delete;
    void fail(bool on) { s_Failing = on; }

private:
    static int Open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        const int rc = s_System->xOpen(s_System, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods)
            return rc;
        std::lock_guard<std::mutex> hold(s_Lock);
        for (FailingFileKind &kind : s_Kinds) {
            if (!kind.original) {
                kind.original = file->pMethods;
                kind.failing = *file->pMethods;
                kind.failing.xWrite = &Write;
            }
            if (kind.original == file->pMethods) {
                file->pMethods = &kind.failing;
                break;
            }
        }
        return rc;
    }
    static int Write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
    {
        if (s_Failing) {
            errno = EIO;
            return SQLITE_IOERR_WRITE;
        }
        const sqlite3_io_methods *original = nullptr;
        {
            std::lock_guard<std::mutex> hold(s_Lock);
            for (const FailingFileKind &kind : s_Kinds)
                if (&kind.failing == file->pMethods)
                    original = kind.original;
        }
        return original->xWrite(file, data, amount, offset);
    }

    sqlite3_vfs m_Vfs{};
    static inline sqlite3_vfs *s_System = nullptr;
    static inline std::atomic<bool> s_Failing{false};
    static inline std::mutex s_Lock;
    static inline FailingFileKind s_Kinds[4];
};

class DbWriteRefusedTest : public DbTest {
protected:
    // The contact each test writes.
    static OvContactRecord Ann()
    {
        OvContactRecord contact;
        contact.setContactName("Ann");
        contact.setPhoneNumber("+4912345");
        contact.setLocation(1);
        contact.setGroupId(2001);
        return contact;
    }

    void TearDown() override
    {
        OvSaveFailure::SetListener({});
        OvSaveFailure::NoteSaved(OvSaveFailure::Kind::Data);
        DbTest::TearDown();
    }
};

TEST_F(DbWriteRefusedTest, RowRefusedByAFullDiskIsToldOnceUntilARowIsSavedAgain)
{
    ASSERT_TRUE(QDir().mkpath(path("Disk")));
    pemtest::SmallTmpfs disk(path("Disk").toStdString(), 512 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.error();
    const QString db = path("Disk/OvDb");
    OvConnectRecordDbAccessor log(db);
    OvContactsDbAccessor book(db);
    const QString filler(4000, QLatin1Char('n'));
    struct Writer {
        const char *name;
        std::function<bool()> save;
    };
    const Writer writers[] = {
        {"connection-log row",
         [&] {
             OvConnectRecord row(-1, filler, "apn", "*99#", "user", 1, 2, At("2026-01-02 03:04:05"), "10.0.0.9", 5);
             return log.InsertItem(row);
         }},
        {"contact",
         [&] {
             OvContactRecord contact;
             contact.setContactName("Ann");
             contact.setPhoneNumber("+4912345");
             contact.setNotes(filler);
             contact.setLocation(1);
             contact.setGroupId(2001);
             return book.InsertItem(contact);
         }},
    };
    int told = 0;
    OvSaveFailure::SetListener([&told](OvSaveFailure::Kind kind) { told += kind == OvSaveFailure::Kind::Data; });
    for (const Writer &writer : writers) {
        SCOPED_TRACE(writer.name);
        told = 0;
        ASSERT_TRUE(writer.save());
        disk.fill();
        int refused = 0;
        for (int i = 0; i < 40 && refused < 3; ++i)
            refused += writer.save() ? 0 : 1;
        EXPECT_EQ(refused, 3) << "the full disk refuses rows";
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(OvSaveFailure::NoRoom(OvSaveFailure::Kind::Data));
        disk.free();
        EXPECT_TRUE(writer.save());
        EXPECT_FALSE(OvSaveFailure::NoRoom(OvSaveFailure::Kind::Data));
    }
}

// Regression: SQLite's "disk I/O error" was told as a full or read-only disk. Each
// refusal is told as what it is; a full disk that SQLite met only in a sync (an I/O
// error whose errno says ENOSPC) is still a full disk.
TEST(DbWriteFailureReason, FromTheExtendedCodeAndTheErrno)
{
    using Reason = OvSaveFailure::Reason;
    const struct {
        int code;
        int sysErrno;
        std::optional<Reason> reason;
    } cases[] = {
        {SQLITE_FULL, ENOSPC, Reason::NoRoom},
        {SQLITE_FULL, 0, Reason::NoRoom},
        {SQLITE_READONLY, 0, Reason::NoRoom},
        {SQLITE_READONLY_DBMOVED, 0, Reason::NoRoom},
        {SQLITE_CANTOPEN, EROFS, Reason::NoRoom},
        {SQLITE_IOERR, EIO, Reason::DiskError},
        {SQLITE_IOERR_WRITE, EIO, Reason::DiskError},
        {SQLITE_IOERR_READ, EIO, Reason::DiskError},
        {SQLITE_IOERR_SHORT_READ, 0, Reason::DiskError},
        {SQLITE_IOERR_FSYNC, EIO, Reason::DiskError},
        {SQLITE_IOERR_FSYNC, ENOSPC, Reason::NoRoom},
        {SQLITE_IOERR_WRITE, EDQUOT, Reason::NoRoom},
        {SQLITE_IOERR_TRUNCATE, EFBIG, Reason::NoRoom},
        {SQLITE_IOERR_WRITE, EROFS, Reason::NoRoom},
        {SQLITE_IOERR_NOMEM, 0, std::nullopt},
        {SQLITE_BUSY, 0, Reason::Busy},
        {SQLITE_BUSY_SNAPSHOT, 0, Reason::Busy},
        {SQLITE_LOCKED, 0, Reason::Busy},
        {SQLITE_CONSTRAINT_UNIQUE, 0, std::nullopt},
        {SQLITE_ERROR, 0, std::nullopt},
        {SQLITE_CORRUPT, 0, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OvDbWriteFailure::ReasonOf(c.code, c.sysErrno), c.reason) << "code " << c.code << " errno " << c.sysErrno;
}

// Regression: a disk that failed to write was told as a full or read-only one. It is
// told once as a disk error, which the contact editor names too, until a save works.
TEST_F(DbWriteRefusedTest, ARowRefusedByADiskThatFailsIsToldAsADiskError)
{
    static FailingDisk disk; // outlives the connections the fixture closes
    ASSERT_TRUE(QDir().mkpath(path("Failing")));
    OvContactsDbAccessor book(path("Failing/OvDb"));
    OvContactRecord contact = Ann();
    ASSERT_TRUE(book.InsertItem(contact));
    int told = 0;
    OvSaveFailure::SetListener([&told](OvSaveFailure::Kind kind) { told += kind == OvSaveFailure::Kind::Data; });
    disk.fail(true);
    EXPECT_FALSE(book.InsertItem(contact));
    EXPECT_FALSE(book.InsertItem(contact));
    disk.fail(false);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(OvSaveFailure::FailedFor(OvSaveFailure::Kind::Data, OvSaveFailure::Reason::DiskError));
    EXPECT_FALSE(OvSaveFailure::NoRoom(OvSaveFailure::Kind::Data)) << "not told as a full disk";
    EXPECT_TRUE(OvSaveFailure::DiskRefused(OvSaveFailure::Kind::Data));
    EXPECT_TRUE(book.InsertItem(contact));
    EXPECT_FALSE(OvSaveFailure::DiskRefused(OvSaveFailure::Kind::Data));
}

// A database file on a file system that became read-only: the refused write is told
// once as the disk's refusal (full or read-only), as before.
TEST_F(DbWriteRefusedTest, ARowRefusedByAReadOnlyDiskIsToldAsTheDisksRefusal)
{
    ASSERT_TRUE(QDir().mkpath(path("Disk")));
    const QString db = path("Disk/OvDb");
    int told = 0;
    OvSaveFailure::SetListener([&told](OvSaveFailure::Kind kind) { told += kind == OvSaveFailure::Kind::Data; });
    {
        OvContactsDbAccessor book(db);
        OvContactRecord contact = Ann();
        ASSERT_TRUE(book.InsertItem(contact));
        pemtest::ReadOnlyFolder readOnly(path("Disk").toStdString());
        if (!readOnly.ok())
            GTEST_SKIP() << readOnly.error();
        // A thread started now opens the file through the read-only mount.
        int refused = 0;
        std::thread([&] {
            OvContactsDbAccessor later(db);
            refused += later.InsertItem(contact) ? 0 : 1;
            refused += later.InsertItem(contact) ? 0 : 1;
        }).join();
        EXPECT_EQ(refused, 2);
        EXPECT_EQ(told, 1);
        EXPECT_TRUE(OvSaveFailure::FailedFor(OvSaveFailure::Kind::Data, OvSaveFailure::Reason::NoRoom));
        EXPECT_TRUE(OvSaveFailure::DiskRefused(OvSaveFailure::Kind::Data));
    }
}

TEST_F(DbWriteRefusedTest, AWriteOfTheGuiThreadOnAHeldDatabaseFailsAfterAShortWait)
{
    OvContactsDbAccessor book(dbName());
    ASSERT_TRUE(book.CheckTableExist());
    const QString other = QStringLiteral("another-program");
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        holder.setDatabaseName(dbName());
        ASSERT_TRUE(holder.open());
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("begin exclusive")));
        OvContactRecord contact = Ann();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(book.InsertItem(contact));
        EXPECT_LE(clock.elapsed(), 200) << "the GUI thread waited on the database";
        EXPECT_TRUE(OvSaveFailure::FailedFor(OvSaveFailure::Kind::Data, OvSaveFailure::Reason::Busy));
        ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("commit")));
        EXPECT_TRUE(book.InsertItem(contact));
        EXPECT_FALSE(OvSaveFailure::FailedFor(OvSaveFailure::Kind::Data, OvSaveFailure::Reason::Busy));
        holder.close();
    }
    QSqlDatabase::removeDatabase(other);
}

} // namespace
