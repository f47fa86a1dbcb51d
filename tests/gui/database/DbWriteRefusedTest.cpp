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
#include "OvSaveFailure.h"
#include "SmallTmpfs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

namespace {

using ovtest::At;
using ovtest::DbTest;

class DbWriteRefusedTest : public DbTest {
protected:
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
        OvContactRecord contact;
        contact.setContactName("Ann");
        contact.setPhoneNumber("+4912345");
        contact.setLocation(1);
        contact.setGroupId(2001);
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
