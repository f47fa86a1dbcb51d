// The Wi-Fi tables: saved profiles and the Wi-Fi connection log, with the
// connection log's totals and views on the Wi-Fi table.
#include "../database/DbFixture.h"
#include "OvWifiConnectRecord.h"
#include "OvWifiConnectRecordDbAccessor.h"
#include "OvWifiDbAccessor.h"
#include "OvWifiRecord.h"

#include <gtest/gtest.h>

namespace {

using ovtest::DbTest;

// Checks the saved-profile and connection-log tables through their accessors, on a database file
// that the DbTest fixture names and that raw() reads back with plain SQL. InsertItem writes the
// new ID into the record it is given, and IDs count up from 1 in the order of insertion, which the
// later checks rely on. Records that come back are heap objects owned by the caller, hence own()
// and qDeleteAll. Times are built from fixed texts, and a text that does not fit the format would
// give an invalid time.
QDateTime At(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss");
}

TEST(WifiRecordTest, ConstructionClearAndExportTexts)
{
    const OvWifiRecord made(4, "home", 2, "key");
    EXPECT_EQ(made.getID(), 4);
    EXPECT_TRUE(made.getAbleDeleteFlag());
    OvWifiRecord cleared;
    EXPECT_EQ(cleared.getAuthType(), -1);
    EXPECT_TRUE(cleared.getAbleDeleteFlag());
    // The export header spells networkKey with a small n, unlike the table's field name
    // NetworkKey.
    EXPECT_EQ(OvWifiRecord::getColumnNameList(), QStringList({"Ssid", "AuthenticationType", "networkKey"}));
    EXPECT_EQ(made.toStringList(), QStringList({"home", "2", "key"}));

    OvWifiRecord r(4, "home", 2, "key");
    // Exactly three fields are taken; two or four are refused, and the record keeps its old
    // values, as the SSID check shows.
    EXPECT_FALSE(r.fromStringList({"a", "1"}));
    EXPECT_FALSE(r.fromStringList({"a", "1", "b", "c"}));
    EXPECT_EQ(r.getSsid(), "home");
    EXPECT_TRUE(r.fromStringList({"cafe", "wpa", "k2"}));
    // An authentication type that is no number does not refuse the line but becomes 0. The ID is
    // not among the texts, so it stays 4.
    EXPECT_EQ(r.getAuthType(), 0);
    EXPECT_EQ(r.getID(), 4);
}

class WifiTableTest : public DbTest {};

TEST_F(WifiTableTest, TablesAreMadeAtTheFirstUseNotWhenTheAccessorsAre)
{
    // Taken before the accessors exist, so a connection opened by a constructor would show as a
    // difference.
    const QStringList connections = QSqlDatabase::connectionNames();
    OvWifiDbAccessor profiles(dbName());
    OvWifiConnectRecordDbAccessor log(dbName());
    EXPECT_EQ(QSqlDatabase::connectionNames(), connections);
    EXPECT_FALSE(QFile::exists(dbName()));

    // The first load makes the table and then finds it empty, without writing a failure to the
    // log.
    EXPECT_TRUE(profiles.LoadAllItem().isEmpty());
    EXPECT_TRUE(log.LoadAllItem().isEmpty());
    EXPECT_EQ(raw("select name from pragma_table_info('WifiConnectLog')").size(), 7);
    EXPECT_EQ(raw("select name from pragma_table_info('Wifi')").size(), 5);
    EXPECT_TRUE(dbLog().isEmpty()) << dbLog().join('\n').toStdString();
}

TEST_F(WifiTableTest, ProfilesStoredSearchedUpdatedAndDeletedInAnOwnerOnlyFile)
{
    OvWifiDbAccessor table(dbName());
    EXPECT_EQ(OvWifiDbAccessor::getFieldName(Wifi_NetworkKey), "NetworkKey");
    // Wifi has five columns, numbered from 0, so 5 is one past the last and gives an empty name.
    EXPECT_EQ(OvWifiDbAccessor::getFieldName(5), "");
    OvWifiRecord preset(0, "operator", 4, "preset-key");
    // Marks the one row that deleteUndefaultWifi has to leave in place at the end.
    preset.setAbleDeleteFlag(false);
    OvWifiRecord home(0, "it's home", 2, "quote ' key");  // quotes are bound, never spliced
    OvWifiRecord cafe(0, "cafe", 0, "");
    ASSERT_TRUE(table.InsertItem(preset));
    ASSERT_TRUE(table.InsertItem(home));
    ASSERT_TRUE(table.InsertItem(cafe));
    EXPECT_EQ(home.getID(), 2);
    EXPECT_EQ(raw("select * from Wifi where ID=2"), QList<QStringList>({{"2", "it's home", "2", "quote ' key", "1"}}));
    // The file holds the network keys, so group and others get no access bits.
    EXPECT_EQ(fileMode(dbName()), 0600);

    auto found = own<OvWifiRecord>(table.getItemFromSsid("it's home"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getNetworkKey(), "quote ' key");
    // No match is a null pointer, so callers have to check before they use the result.
    EXPECT_EQ(table.getItemFromSsid("nowhere"), nullptr);
    EXPECT_TRUE(dbLog().isEmpty()) << "an empty result is no failure";

    home.setNetworkKey("new");
    EXPECT_TRUE(table.UpdateItem(2, home));
    EXPECT_EQ(own<OvWifiRecord>(table.GetItem(2))->getNetworkKey(), "new");
    // True means that the statement ran, not that a row was changed; the ID list below shows that
    // no row was added either.
    EXPECT_TRUE(table.UpdateItem(99, home));  // no such row: nothing changes
    EXPECT_EQ(idsOf(table.LoadAllItem()), QList<int>({1, 2, 3}));

    EXPECT_TRUE(table.deleteUndefaultWifi());
    // "it's home" and "cafe" go, and only the profile with the cleared delete flag is left.
    EXPECT_EQ(idsOf(table.LoadAllItem()), QList<int>({1}));
    EXPECT_FALSE(own<OvWifiRecord>(table.GetItem(1))->getAbleDeleteFlag());
}

TEST_F(WifiTableTest, ConnectionLogRowsTotalsAndViews)
{
    OvWifiConnectRecordDbAccessor table(dbName());
    EXPECT_EQ(OvWifiConnectRecordDbAccessor::getFieldName(WifiConnectLog_Ssid), "Ssid");
    EXPECT_EQ(OvWifiConnectRecordDbAccessor::getFieldName(7), "");
    // The amounts have different magnitudes, so a sum shows which rows went into it: 3303 is all
    // three rows, 3000 the last one alone.
    const struct { const char *ssid, *time; quint64 rx, tx, ms; } rows[] = {
        {"home", "2024-02-29 08:00:00", 1, 2, 3},
        {"home", "2024-02-29 18:00:00", 100, 200, 7},
        {"cafe", "2024-03-01 01:00:00", 1000, 2000, 9},
    };
    for (const auto &r : rows) {
        OvWifiConnectRecord row(0, r.ssid, r.rx, r.tx, At(r.time), QString(), r.ms);
        ASSERT_TRUE(table.InsertItem(row));
    }
    EXPECT_EQ(raw("select * from WifiConnectLog where ID=3"),
              QList<QStringList>({{"3", "cafe", "1000", "2000", "2024-03-01 01:00:00", "", "9"}}));
    OvWifiConnectRecord row;
    // Log rows can't be edited: the call is refused although a row with ID 1 exists.
    EXPECT_FALSE(table.UpdateItem(1, row));

    auto back = own<OvWifiConnectRecord>(table.GetItem(3));
    EXPECT_EQ(back->getSsid(), "cafe");
    EXPECT_EQ(back->getProfileName(), "");
    EXPECT_EQ(back->getConnetTime(), At("2024-03-01 01:00:00"));

    EXPECT_EQ(table.GetTotalData(), 3303u);
    EXPECT_EQ(table.GetTotalTime(), 19u);
    EXPECT_EQ(table.GetTotalDataFromDate(QDate(2024, 3, 1)), 3000u);
    // Counts from the given day onwards, not that day alone: 1 + 100 + 1000 received bytes.
    EXPECT_EQ(table.GetTotalDownDataFromDate(QDate(2024, 2, 29)), 1101u);
    // One day back from 1 March 2024 is 29 February, as it is a leap year, and both days count, so
    // all rows are in.
    EXPECT_EQ(table.GetTotalDataInPreDays(1, QDate(2024, 3, 1)), 3303u);
    // The start time itself is excluded: row 1, at exactly 08:00:00, is left out.
    EXPECT_EQ(idsOf(table.LoadItemFromDateToDate(At("2024-02-29 08:00:00"), At("2024-03-02 00:00:00"))),
              QList<int>({2, 3}));
    // Adds up the rows of a day: rows 1 and 2 become one entry with 1 + 100 = 101 received bytes.
    // The keys here equal the ID of the last row of each day.
    const auto days = table.LoadItemAccordingToDay(At("2024-02-01 00:00:00"), At("2024-03-31 00:00:00"));
    ASSERT_EQ(days.keys(), QList<int>({2, 3}));
    EXPECT_EQ(static_cast<OvWifiConnectRecord *>(days.value(2))->getRxInByte(), 101u);
    EXPECT_EQ(static_cast<OvWifiConnectRecord *>(days.value(2))->getSsid(), "home");
    qDeleteAll(days);
}

}  // namespace
