// A database on a full disk: a row the disk refuses is reported to its caller and told
// to the user once (not at every refused row); a row saved after room came back
// re-arms the notice. Regression: the connection-log row was dropped silently.
#include "DbFixture.h"
#include "OvConnectRecord.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvSaveFailure.h"
#include "SmallTmpfs.h"

#include <QDir>
#include <functional>

namespace {

using ovtest::At;
using ovtest::DbTest;

// Saves rows through two accessors of one database on a small mounted disk, filling and freeing
// that disk around the saves. Each writer goes through the same cycle: save, fill, collect
// refusals, free, save. Both share the failure state behind OvSaveFailure, so the last save of one
// round must succeed for the next writer to be told again.
class DbFullDiskTest : public DbTest {
protected:
    void TearDown() override
    {
        // The listener refers to a local of the test body, which is gone by now, and a noted
        // failure would carry over into the next test.
        OvSaveFailure::SetListener({});
        OvSaveFailure::NoteSaved(OvSaveFailure::Kind::Data);
        DbTest::TearDown();
    }
};

TEST_F(DbFullDiskTest, RowRefusedByAFullDiskIsToldOnceUntilARowIsSavedAgain)
{
    ASSERT_TRUE(QDir().mkpath(path("Disk")));
    pemtest::SmallTmpfs disk(path("Disk").toStdString(), 512 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.error();
    const QString db = path("Disk/OvDb");
    OvConnectRecordDbAccessor log(db);
    OvContactsDbAccessor book(db);
    // About 4 KB per row, so a few saves use up the room left inside the database's files.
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
        // The first rows may still fit into space already allocated, so up to 40 saves are tried,
        // ending at the third refusal.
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

} // namespace
