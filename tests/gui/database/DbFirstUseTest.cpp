// Accessors touch no database when they are made: the first statement an object runs
// prepares its table, whichever entry and thread it comes through, and a table that
// could not be prepared is prepared by the next use.
#include "DbFixture.h"
#include "OvApnDbAccessor.h"
#include "OvApnRecord.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvContactsDbAccessor.h"
#include "OvDbStatementRow.h"
#include "OvDefaultHeadPortraitAccessor.h"
#include "OvGroupDbAccessor.h"
#include "OvSmsDbAccessor.h"
#include "OvSmsTemplateDbAccessor.h"
#include "OvUssdDbAccessor.h"
#include "OvUssdRecord.h"
#include "OvVoiceDbAccessor.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

namespace {

using ovtest::DbTest;

struct Kind {
    const char *table;
    int rows; // what a new table holds
    std::function<std::shared_ptr<OvDbSqliteBase>(const QString &)> make;
};

template <class Accessor> Kind kind(const char *table, int rows = 0)
{
    return {table, rows, [](const QString &file) { return std::make_shared<Accessor>(file); }};
}

TEST_F(DbTest, MadeAccessorsTouchNothingUntilTheirFirstUse)
{
    const Kind kinds[] = {
        kind<OvApnDbAccessor>("Apn"),
        kind<OvConnectRecordDbAccessor>("ConnectLog"),
        kind<OvContactsDbAccessor>("PhoneBook"),
        kind<OvDefaultHeadPortraitAccessor>("PhoneBook_DefaultHeadPortrait", 22),
        kind<OvGroupDbAccessor>("PhoneBook_Group"),
        kind<OvSmsDbAccessor>("Sms"),
        kind<OvSmsTemplateDbAccessor>("SmsTemplate"),
        kind<OvSmsSignDbAccessor>("SmsSign"),
        kind<OvUssdDbAccessor>("Ussd"),
        kind<OvVoiceDbAccessor>("Voice"),
    };
    const QStringList connections = QSqlDatabase::connectionNames();
    std::vector<std::shared_ptr<OvDbSqliteBase>> made;
    for (const Kind &k : kinds)
        made.push_back(k.make(dbName()));
    EXPECT_EQ(QSqlDatabase::connectionNames(), connections);
    EXPECT_FALSE(QFile::exists(dbName()));

    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(kinds[i].table);
        const auto rows = made[i]->LoadAllItem();
        EXPECT_EQ(rows.size(), kinds[i].rows);
        qDeleteAll(rows);
        EXPECT_FALSE(raw(QStringLiteral("select name from pragma_table_info('%1')").arg(kinds[i].table)).isEmpty());
    }
    EXPECT_EQ(fileMode(dbName()), 0600);
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
}

// A statement run before the table is there fails and is logged.
TEST_F(DbTest, EveryEntryPreparesTheTableBeforeItsStatement)
{
    const auto none = [](const OvDbStatementRow &) -> OvDbItemBase * { return nullptr; };
    const struct {
        const char *entry;
        std::function<bool(OvApnDbAccessor &)> use;
    } cases[] = {
        {"ExecuteDML", [](OvApnDbAccessor &a) { return a.ExecuteDML("delete from Apn"); }},
        {"ExecuteDQL",
         [](OvApnDbAccessor &a) {
             QVector<QSqlRecord> rows;
             return a.ExecuteDQL("select count(*) from Apn", rows);
         }},
        {"InsertItem",
         [](OvApnDbAccessor &a) {
             OvApnRecord row;
             return a.InsertItem(row) && row.getID() == 1;
         }},
        {"GetUniqueID", [](OvApnDbAccessor &a) { return a.GetUniqueID() == 1; }},
        {"GetItem", [](OvApnDbAccessor &a) { return a.GetItem(1) == nullptr; }},
        {"LoadAllItem", [](OvApnDbAccessor &a) { return a.LoadAllItem().isEmpty(); }},
        {"RunDqlForList", [](OvApnDbAccessor &a) { return a.RunDqlForList("select * from Apn").isEmpty(); }},
        {"RunDqlForList by statement row",
         [&none](OvApnDbAccessor &a) { return a.RunDqlForList("select * from Apn", {}, none).isEmpty(); }},
        {"RunDqlForMap by statement row",
         [&none](OvApnDbAccessor &a) { return a.RunDqlForMap("select * from Apn", {}, none).isEmpty(); }},
        {"ReadRows", [](OvApnDbAccessor &a) { return a.ReadRows("select * from Apn", nullptr); }},
        // Made before the transaction opens, the table outlives its rollback.
        {"transaction",
         [](OvApnDbAccessor &a) {
             return a.transaction() && a.rollback() &&
                    QSqlDatabase::database(a.GetConnectionName(), false).tables().contains("Apn");
         }},
        {"CheckTableExist", [](OvApnDbAccessor &a) { return a.CheckTableExist(); }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        OvApnDbAccessor apn(path(QStringLiteral("first-use-%1").arg(++n)));
        EXPECT_TRUE(c.use(apn));
        EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
    }
}

TEST_F(DbTest, TableThatCouldNotBePreparedIsPreparedByTheNextUse)
{
    const QString folder = path(QStringLiteral("later"));
    OvUssdDbAccessor shortcuts(folder + QStringLiteral("/OvDb"));
    EXPECT_TRUE(shortcuts.LoadAllItem().isEmpty());
    EXPECT_TRUE(dbLog().join('\n').contains("Unable to open database"));

    ASSERT_TRUE(QDir().mkpath(folder));
    OvUssdRecord row;
    EXPECT_TRUE(shortcuts.InsertItem(row));
    EXPECT_EQ(idsOf(shortcuts.LoadAllItem()), QList<int>({1}));
}

// The accessors of one database share the thread's transaction: a table made inside
// one that is rolled back is gone, and made again.
TEST_F(DbTest, TableMadeInsideARolledBackTransactionIsMadeAgain)
{
    OvApnDbAccessor apn(dbName());
    OvUssdDbAccessor shortcuts(dbName());
    ASSERT_TRUE(apn.transaction());
    EXPECT_TRUE(shortcuts.LoadAllItem().isEmpty());
    EXPECT_EQ(shortcuts.GetUniqueID(), 1); // the table is there now, but only until the rollback
    ASSERT_TRUE(apn.rollback());

    OvUssdRecord row;
    EXPECT_TRUE(shortcuts.InsertItem(row));
    EXPECT_EQ(raw("select count(*) from Ussd").value(0).value(0), "1");
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
}

// The stock portraits take two dozen statements to prepare: a thread that read before
// they were all in would see too few, or no table at all.
TEST_F(DbTest, TwoThreadsFirstUsingOneAccessorBothSeeTheTableReady)
{
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        OvDefaultHeadPortraitAccessor portraits(path(QStringLiteral("race-%1").arg(round)));
        std::latch start(2);
        qsizetype seen[2] = {-1, -1};
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                const auto rows = portraits.LoadAllItem();
                seen[t] = rows.size();
                qDeleteAll(rows);
            });
        for (std::thread &thread : threads)
            thread.join();
        EXPECT_EQ(seen[0], 22);
        EXPECT_EQ(seen[1], 22);
    }
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
}

} // namespace
