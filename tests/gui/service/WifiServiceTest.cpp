// The Wi-Fi service through the adapter's Wi-Fi connector as it is on this platform
// (no WLAN library): what a user sees, the notification path, saved profiles; and
// its rules by tables.
#include "Interface/IConnectors.h"
#include "OvCoreTestSupport.h"
#include "OvServiceManager.h"
#include "OvServiceWifiConnect.h"
#include "OvWifiConnectRecord.h"
#include "OvWifiConnectRecordDbAccessor.h"
#include "OvWifiRules.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

void putEntry(kiv_APEntry &entry, const char *ssid, int auth, int signal)
{
    std::memcpy(entry.data + 2, &auth, sizeof auth);
    std::strncpy(reinterpret_cast<char *>(entry.data + 18), "adapter", 127);
    std::strncpy(reinterpret_cast<char *>(entry.data + 210), ssid, 127);
    entry.signalLevel = uint32_t(signal);
}

TEST(WifiRulesTest, SignalLevelsAtTheEdges)
{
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
    EXPECT_EQ(OvWifiRules::ScanCircle("0"), 10000);
}

TEST(WifiRulesTest, AccessPointsStrongestFirst)
{
    auto list = std::make_unique<kiv_APList>();
    list->count = 3;
    putEntry(list->entries[0], "cafe", 0, 30);
    putEntry(list->entries[1], "home", 4, 80);
    putEntry(list->entries[2], "caf\xc3\xa9", 2, 55);
    const QVector<WifiAPInfo> aps = OvWifiRules::ReadApList(*list);
    ASSERT_EQ(aps.size(), 3);
    EXPECT_EQ(aps.at(0).ssid, "home");
    EXPECT_EQ(aps.at(0).authType, 4);
    EXPECT_EQ(aps.at(0).name, "adapter");
    EXPECT_EQ(aps.at(1).ssid, QString::fromUtf8("café"));
    EXPECT_EQ(aps.at(2).signal, 30);
}

class WifiServiceTest : public ovtest::ProgramFolderTest {};

TEST_F(WifiServiceTest, WithoutAWlanLibraryConnectGoesBackAndNotificationsAreHandled)
{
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
    EXPECT_EQ(bean->m_CurApSettings.matched, 0);
    service->setWifiPassWord("secret");
    EXPECT_EQ(bean->m_CurApSettings.networkKey, "secret");
    EXPECT_EQ(service->processConnect(), 104);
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
    EXPECT_EQ(scans.count(), 1);
    EXPECT_EQ(bean->m_ConnectState, CONNECT_STATE_DISCONNECTED);
    OvWifiConnectRecordDbAccessor log(QStringLiteral("OvDb"));
    const auto rows = log.LoadAllItem();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(static_cast<OvWifiConnectRecord *>(rows.first())->getSsid(), "home");
    qDeleteAll(rows);

    // Saved profiles.
    QSignalSpy profiles(bean, &OvServiceWifiConnectBeanForUiRead::signalProfilesChanged);
    OvWifiRecord saved(0, "home", 2, "secret");
    ASSERT_TRUE(service->processAddSavedWifi(saved));
    saved.setNetworkKey("changed");
    ASSERT_TRUE(service->processEditSavedWifi(saved.getID(), saved));
    ASSERT_TRUE(service->processGetWifiRecordFromSsid("home"));
    EXPECT_EQ(bean->m_WifiRecord.getNetworkKey(), "changed");
    EXPECT_FALSE(service->processGetWifiRecord(99));
    EXPECT_TRUE(service->processDelSavedWifi({99}));
    EXPECT_TRUE(service->processDelSavedWifi({saved.getID()}));
    const auto left = service->ProcessGetAllSavedWifi();
    EXPECT_TRUE(left.isEmpty());
    qDeleteAll(left);
    EXPECT_EQ(profiles.count(), 4);
    EXPECT_TRUE(service->Deinit());
}

}  // namespace
