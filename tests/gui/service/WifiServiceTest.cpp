// The Wi-Fi service through the adapter's Wi-Fi connector as it is on this platform
// (no WLAN library): what a user sees, the notification path, saved profiles, a start
// and a logged connection while another program holds the database; and its rules by
// tables.
#include "HeldDatabase.h"
#include "Interface/IConnectors.h"
#include "OvCoreTestSupport.h"
#include "OvStallWatch.h"
#include "OvServiceManager.h"
#include "OvServiceWifiConnect.h"
#include "OvWifiConnectRecord.h"
#include "OvWifiConnectRecordDbAccessor.h"
#include "OvWifiRules.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the Wi-Fi rules against tables, then drives the one service instance that
// OvServiceManager hands out. Raw scan entries are built byte by byte: auth type at offset 2,
// adapter name at 18, SSID at 210, where ReadApList has to find them. Notifications go in through
// DoWifiCallback and act once the event loop runs, while database writes run on the service's
// store work, so a test turns the loop and waits before it looks. The fixture reads the file
// "OvDb" over its own connections, so the checks see what was stored and not what the service
// remembers.
void putEntry(kiv_APEntry &entry, const char *ssid, int auth, int signal)
{
    // Offset 2 need not be aligned for an int, so the value is copied as bytes instead of written
    // through an int pointer.
    std::memcpy(entry.data + 2, &auth, sizeof auth);
    std::strncpy(reinterpret_cast<char *>(entry.data + 18), "adapter", 127);
    // strncpy fills the rest of the 127 bytes with zeros, but a text of 127 bytes or more would
    // get no terminator; the names used here are short.
    std::strncpy(reinterpret_cast<char *>(entry.data + 210), ssid, 127);
    entry.signalLevel = uint32_t(signal);
}

TEST(WifiRulesTest, SignalLevelsAtTheEdges)
{
    // Each threshold stands next to the value just below it: 61 gives 5 and 60 gives 4, 46 gives 4
    // and 45 gives 3, and so on down to 11 and 10. Negative signals stay at level 0.
    const struct { int signal, level; } cases[] = {{61, 5}, {60, 4}, {46, 4}, {45, 3}, {38, 3}, {37, 2},
                                                   {21, 2}, {20, 1}, {11, 1}, {10, 0}, {0, 0},  {-5, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(OvWifiRules::SignalLevel(c.signal), c.level) << c.signal;
}

// Regression: a scan interval that was no number gave a 0 ms rescan, a busy loop.
TEST(WifiRulesTest, ScanCircleFallsBackToTheDefault)
{
    EXPECT_EQ(OvWifiRules::ScanCircle("5000"), 5000);
    EXPECT_EQ(OvWifiRules::ScanCircle("often"), 10000);
    EXPECT_EQ(OvWifiRules::ScanCircle(""), 10000);
    // Zero is a proper number, so the fallback to 10000 has to look at the value and not just at
    // whether the text parsed.
    EXPECT_EQ(OvWifiRules::ScanCircle("0"), 10000);
}

TEST(WifiRulesTest, AccessPointsStrongestFirst)
{
    auto list = std::make_unique<kiv_APList>();
    // Has to match the number of entries filled in below; the size check expects exactly that many
    // back.
    list->count = 3;
    putEntry(list->entries[0], "cafe", 0, 30);
    putEntry(list->entries[1], "home", 4, 80);
    // An SSID outside ASCII, as its UTF-8 bytes; a Latin-1 reading would give two characters for
    // the last letter. Its signal of 55 places it between the other two.
    putEntry(list->entries[2], "caf\xc3\xa9", 2, 55);
    const QVector<WifiAPInfo> aps = OvWifiRules::ReadApList(*list);
    ASSERT_EQ(aps.size(), 3);
    // Put in as 30, 80, 55 and expected back as 80, 55, 30.
    EXPECT_EQ(aps.at(0).ssid, "home");
    EXPECT_EQ(aps.at(0).authType, 4);
    EXPECT_EQ(aps.at(0).name, "adapter");
    EXPECT_EQ(aps.at(1).ssid, QString::fromUtf8("café"));
    EXPECT_EQ(aps.at(2).signal, 30);
}

class WifiServiceTest : public ovtest::ProgramFolderTest {
protected:
    static OvServiceWifiConnect *service()
    {
        return static_cast<OvServiceWifiConnect *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceWifiConnect));
    }
    // The SSIDs of the Wi-Fi connection log, read beside the program.
    static QStringList loggedSsids()
    {
        QStringList ssids;
        // A separate accessor on the same file; the rows it returns belong to the caller and are
        // deleted below.
        OvWifiConnectRecordDbAccessor log(QStringLiteral("OvDb"));
        const auto rows = log.LoadAllItem();
        for (const OvDbItemBase *row : rows)
            ssids << static_cast<const OvWifiConnectRecord *>(row)->getSsid();
        qDeleteAll(rows);
        return ssids;
    }
    static bool tableExists(const QString &table)
    {
        const QString name = QStringLiteral("looking");
        bool found = false;
        {
            // The inner braces end the query and the connection object before removeDatabase,
            // which must not be called while either is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QStringLiteral("OvDb"));
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0")); // held: not there yet
            QSqlQuery query(db);
            // A file that can't be opened or read because of a lock also gives false, so callers
            // poll until the answer turns true.
            found = db.open() &&
                    query.exec(
                        QStringLiteral("select 1 from sqlite_master where type='table' and name='%1'").arg(table)) &&
                    query.next();
        }
        QSqlDatabase::removeDatabase(name);
        return found;
    }
};

TEST_F(WifiServiceTest, WithoutAWlanLibraryConnectGoesBackAndNotificationsAreHandled)
{
    // The local variable hides the fixture's service(), which could not be called in its own
    // initialiser, so the lookup is written out.
    auto *service = static_cast<OvServiceWifiConnect *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceWifiConnect));
    auto *bean = static_cast<OvServiceWifiConnectBeanForUiRead *>(service->GetBeanForUiRead());
    ASSERT_TRUE(service->Init());
    QSignalSpy states(bean, &OvServiceWifiConnectBeanForUiRead::signalConnectStatusChanged);
    QSignalSpy scans(bean, &OvServiceWifiConnectBeanForUiRead::signalApScanResultChanged);

    // What a user sees: no networks, and a connect that comes straight back.
    service->processScan();
    EXPECT_TRUE(service->processGetApList());
    EXPECT_TRUE(bean->m_ApList.isEmpty());
    service->processChangeCurAp("home");
    // The scan list is empty, so "home" matches no network, yet it stays the chosen SSID and is
    // the one logged further down.
    EXPECT_EQ(bean->m_CurApSettings.matched, 0);
    service->setWifiPassWord("secret");
    EXPECT_EQ(bean->m_CurApSettings.networkKey, "secret");
    EXPECT_EQ(service->processConnect(), 104);
    // Both changes are counted before the event loop has run, so processConnect reports them
    // itself, connecting first and then disconnected.
    ASSERT_EQ(states.count(), 2);
    EXPECT_EQ(states.at(0).at(0).toInt(), CONNECT_STATE_CONNECTING);
    EXPECT_EQ(states.at(1).at(0).toInt(), CONNECT_STATE_DISCONNECTED);
    EXPECT_EQ(service->processDisconnect(), 104);
    EXPECT_EQ(bean->m_ConnectState, CONNECT_STATE_DISCONNECTING) << "stays until a notification moves it";

    // Notifications reach the GUI thread as events: a finished scan, an end.
    OvServiceWifiConnect::DoWifiCallback(7);
    OvServiceWifiConnect::DoWifiCallback(9);
    OvServiceWifiConnect::DoWifiCallback(14);
    QCoreApplication::processEvents();
    // The spy has been listening since before processScan, so neither that call nor
    // processGetApList sent this signal.
    EXPECT_EQ(scans.count(), 1);
    EXPECT_EQ(bean->m_ConnectState, CONNECT_STATE_DISCONNECTED);
    // The row is written by the store work, so reading the log without this wait could come too
    // early.
    service->storeWork().waitForDone();
    EXPECT_EQ(loggedSsids(), QStringList{"home"});

    // Saved profiles.
    QSignalSpy profiles(bean, &OvServiceWifiConnectBeanForUiRead::signalProfilesChanged);
    OvWifiRecord saved(0, "home", 2, "secret");
    // Adding stores the new ID in the record, which the edit and the deletion below rely on.
    ASSERT_TRUE(service->processAddSavedWifi(saved));
    saved.setNetworkKey("changed");
    ASSERT_TRUE(service->processEditSavedWifi(saved.getID(), saved));
    // The lookup answers only true or false and leaves the record it found in m_WifiRecord.
    ASSERT_TRUE(service->processGetWifiRecordFromSsid("home"));
    EXPECT_EQ(bean->m_WifiRecord.getNetworkKey(), "changed");
    EXPECT_FALSE(service->processGetWifiRecord(99));
    // Deleting an ID that does not exist counts as done, whereas looking one up fails.
    EXPECT_TRUE(service->processDelSavedWifi({99}));
    EXPECT_TRUE(service->processDelSavedWifi({saved.getID()}));
    const auto left = service->ProcessGetAllSavedWifi();
    EXPECT_TRUE(left.isEmpty());
    qDeleteAll(left);
    // The add, the edit and both deletions, including the one that found no row.
    EXPECT_EQ(profiles.count(), 4);
    EXPECT_TRUE(service->Deinit());
}

// Regression: the tables were made, and an ended connection's row written, on the GUI
// thread, which waited for a database another program held, and the row was lost.
TEST_F(WifiServiceTest, AStartAndAConnectionEndedWhileTheDatabaseIsHeldLandOnceAfterTheHold)
{
    // Set before Init, whose table creation is the first work to be refused; 50 ms leaves room for
    // several tries in the 500 ms of the hold.
    service()->setStoreRetryMs(50);
    {
        ovtest::HeldDatabase holder(QStringLiteral("OvDb"));
        ASSERT_TRUE(holder.held());
        const qint64 stall = ovtest::LongestStallOf(
            [] {
                // An ASSERT in a lambda leaves only the lambda, so the checks below still run
                // after a failure here.
                ASSERT_TRUE(service()->Init());
                service()->processChangeCurAp("cafe");
                OvServiceWifiConnect::DoWifiCallback(14);
            },
            500); // several refused tries
        RecordProperty("longest_gui_block_ms", int(stall));
        EXPECT_LE(stall, ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
        EXPECT_FALSE(tableExists("WifiConnectLog"));
        ASSERT_TRUE(holder.release());
    }
    // qWaitFor keeps the event loop turning between looks, so the service can go on working while
    // the test waits.
    ASSERT_TRUE(QTest::qWaitFor([] { return tableExists("Wifi") && tableExists("WifiConnectLog"); }, 10000))
        << "made once the hold ended";
    ASSERT_TRUE(QTest::qWaitFor([] { return !loggedSsids().isEmpty(); }, 10000)) << "the row was lost";
    // Six retry intervals of 50 ms, enough for a repeated store of the same row to show up.
    QTest::qWait(300);
    EXPECT_EQ(loggedSsids(), QStringList{"cafe"}) << "stored once";
    EXPECT_TRUE(service()->Deinit());
}

}  // namespace
