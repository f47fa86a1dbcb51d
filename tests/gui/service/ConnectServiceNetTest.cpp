// The connection service in this process with the main service, the real SDK
// libraries and the simulated modem, whose USB ethernet interface is a veth end in
// the test's own network namespace: connect, live statistics with traffic pushed
// through the interface, the connection log, dual stack, auto-connect, reconnect,
// removal while connected, data-limit shares, and APN profiles written to the modem.
#include "EcmLink.h"
#include "HeldDatabase.h"
#include "OvGlobalEnv.h"
#include "ApnWrites.h"
#include "Interface/IConnectors.h"
#include "Interface/ISdkController.h"
#include "OvConnectLogModel.h"
#include "OvConnectRecord.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvConnectTiming.h"
#include "OvEvent.h"
#include "OvServiceConnect.h"
#include "OvServiceMain.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceNetworkInterface.h"
#include "OvServiceManager.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvStallWatch.h"
#include "ProgramFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace pemtest::net;
using ovtest::WaitUntil;

// A preset profile of the configuration, made the default when it is stored.
const char *const kPreset =
    "<NetworkConfig MCCMNC=\"46000\"><Name>Preset</Name><UserName></UserName><UserPass></UserPass>"
    "<DialNum>*99#</DialNum><APN>internet</APN><PDPType>IP</PDPType><AuthType></AuthType><PreferDns></PreferDns>"
    "<AlterDns></AlterDns><PdpAddress></PdpAddress><AutoApn>1</AutoApn><AutoDns>1</AutoDns><AutoPdp>1</AutoPdp>"
    "<AbleEdit>0</AbleEdit><AbleDelete>0</AbleDelete><EnableAuth>0</EnableAuth><EnableUsrName>0</EnableUsrName>"
    "<EnablePwd>0</EnablePwd><AskUsrNameAndPwd>0</AskUsrNameAndPwd><IsDfault>1</IsDfault>"
    "<ConnectType>4</ConnectType></NetworkConfig>";

class ConnectServiceTest : public ovtest::ProgramWithModemTest {
protected:
    void SetUp() override
    {
        if (!ownNetworkNamespace().empty())
            GTEST_SKIP() << ownNetworkNamespace();
        OvConnectTiming timing;
        timing.retryMs = timing.reconnectMs = 300;
        timing.connectTimeMs = timing.pollMs = timing.hiddenPollMs = 50;
        OvConnectTiming::Set(timing);
        ProgramWithModemTest::SetUp();
        QString xml = readText("Config/OvConfig.xml");
        // This test's presets in place of the shipped ones.
        xml.remove(QRegularExpression(QStringLiteral("<NetworkConfig\\b.*?</NetworkConfig>\\s*"),
                                      QRegularExpression::DotMatchesEverythingOption));
        xml.replace("</OvConfiguration>", QString::fromLatin1(presets()) + "</OvConfiguration>");
        writeConfig(xml);
        ASSERT_TRUE(buildEcmLink());
        linked = true;
        root.write(std::string("sys/class/net/") + kEcm + "/device/modalias",
                   "usb:v7C3Fp1432d0000dc02dsc00dp00ic02isc06ip00in04\n");
        root.write("etc/resolv.conf", "nameserver 10.9.9.9\n");
        sim->withState([](modemsim::ModemState &s) { s.network.ipv4.addresses = {"192.0.2.53", "192.0.2.54"}; });
        setConfig("PublicConfig", "IsQuitAppDeviceRemoved", "0");
        setConfig("PublicConfig", "NeedReadDefaultApn", "1");
        setConfig("PublicConfig", "ConnectType", "4");
    }

    void TearDown() override
    {
        if (ISdkController::GetController()->IsInited())
            mainService()->processDoQuitProcess();
        if (linked)
            removeEcmLink();
        OvConnectTiming::Set(OvConnectTiming());
        ProgramWithModemTest::TearDown();
    }

    // The preset profiles of the configuration.
    virtual const char *presets() const { return kPreset; }

    static OvServiceMain *mainService()
    {
        return static_cast<OvServiceMain *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain));
    }
    static OvServiceConnect *service()
    {
        return static_cast<OvServiceConnect *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
    }
    static OvServiceConnectBeanForUiRead *bean()
    {
        return static_cast<OvServiceConnectBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceConnect));
    }
    static bool stateIs(DATA_CONNECT_STATE state) { return bean()->m_ConnectState == state; }

    void start()
    {
        startLog();
        ASSERT_TRUE(mainService()->Init());
        ASSERT_TRUE(WaitUntil([] {
            return static_cast<OvServiceMainBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceMain))->m_DeviceStatus ==
                   OvServiceMainBeanForUiRead::DeviceStarted;
        }));
    }

    void connectByButton()
    {
        ASSERT_TRUE(service()->processRasAction());
        EXPECT_EQ(bean()->m_ConnectState, CONNECT_STATE_CONNECTING);
        ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_CONNECTED); }));
    }

    // Pushes frames into the modem's interface until the live statistics show at least
    // `bytes` received and a receive rate; the bytes pushed.
    quint64 pushTraffic(quint64 bytes)
    {
        quint64 pushed = 0;
        const bool seen = WaitUntil([&] {
            if (pushed < bytes) {
                EXPECT_TRUE(sendFrames(kPeer, kEcmMac, 50, 1000));
                pushed += 50 * 1000;
            }
            return bean()->m_ConnectionInfo.m_RxTotalBytes >= bytes && bean()->m_ConnectionInfo.m_RxRate > 0;
        });
        EXPECT_TRUE(seen) << bean()->m_ConnectionInfo.m_RxTotalBytes;
        return pushed;
    }

    QString readText(const QString &relative) const
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    int logRows() const { return bean()->m_ConnectLogModel->rowCount(); }

    bool linked = false;
};

TEST_F(ConnectServiceTest, ConnectCountsTrafficThenDisconnectWritesOneLogRow)
{
    start();
    // The preset was seeded once and made the default.
    EXPECT_EQ(config("PublicConfig", "NeedReadDefaultApn"), "0");
    ASSERT_EQ(bean()->m_ApnMap.size(), 1);
    EXPECT_EQ(bean()->m_CurrentApn.getConfigName(), "Preset");
    EXPECT_EQ(config("PublicConfig", "DefaultApnId"), QString::number(bean()->m_CurrentApn.getID()));
    QSignalSpy states(bean(), &OvServiceConnectBeanForUiRead::signalConnectStatusChanged);
    QSignalSpy saved(bean(), &OvServiceConnectBeanForUiRead::signalSavedConnectLogSuccess);
    QSignalSpy failed(bean(), &OvServiceConnectBeanForUiRead::signalConnectFailed);

    connectByButton();
    QElapsedTimer up;
    up.start();
    EXPECT_TRUE(bean()->m_ConnectionInfo.m_DialStarted);
    ASSERT_TRUE(WaitUntil([] { return !bean()->m_ConnectionInfo.m_Ipv4Address.isEmpty(); }));
    EXPECT_EQ(bean()->m_ConnectionInfo.m_Ipv4Address, "192.168.8.100");
    EXPECT_EQ(bean()->m_ConnectionInfo.m_PrimaryDns, "192.0.2.53");

    const quint64 pushed = pushTraffic(200000);
    const ConnectionDataItem live = bean()->m_ConnectionInfo;
    EXPECT_GE(live.m_RxMaxRate, live.m_RxRate);
    EXPECT_EQ(live.m_RxRate % 8, 0u) << "rates are bytes times 8";
    ASSERT_TRUE(WaitUntil([] { return bean()->m_ConnectionInfo.m_DurationInMS >= 300; }));

    ASSERT_TRUE(service()->processRasAction());  // disconnect: the row is written at once
    const qint64 elapsed = up.elapsed();
    ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED); }));
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    ASSERT_EQ(logRows(), 1);
    const OvConnectRecord *row = bean()->m_ConnectLogModel->record(0);
    EXPECT_EQ(row->getProfileName(), "Preset");
    EXPECT_EQ(row->getApnAddress(), "internet");
    EXPECT_EQ(row->getLocalAddress(), "192.168.8.100");
    EXPECT_GE(row->getRxInByte(), 200000u);
    EXPECT_LE(row->getRxInByte(), pushed + 20000);
    // The row's duration is the session's own clock, started when the service saw the
    // link up: a moment before this test saw it.
    EXPECT_LE(qint64(row->getDurationTimeInMS()), elapsed + 200);
    EXPECT_GE(qint64(row->getDurationTimeInMS()), elapsed - 1000);
    EXPECT_LE(qAbs(row->getConnetTime().secsTo(QDateTime::currentDateTime()) - elapsed / 1000), 2);
    // The running item is cleared, the last connection kept for the pages.
    EXPECT_EQ(bean()->m_ConnectionInfo.m_RxTotalBytes, 0u);
    EXPECT_FALSE(bean()->m_ConnectionInfo.m_DialStarted);
    EXPECT_EQ(bean()->m_BackupConnectionInfo.m_RxTotalBytes, row->getRxInByte());
    EXPECT_GE(bean()->m_BackupConnectionInfo.m_RxMaxRate, live.m_RxMaxRate) << "the highest rate of the session";
    EXPECT_EQ(bean()->m_TodayRxBytes, row->getRxInByte());

    QList<int> seen;
    for (const QList<QVariant> &args : states)
        seen << args.at(0).toInt();
    EXPECT_EQ(seen.first(), CONNECT_STATE_CONNECTING);
    EXPECT_TRUE(seen.contains(CONNECT_STATE_CONNECTED));
    EXPECT_EQ(seen.last(), CONNECT_STATE_DISCONNECTED);

    // The log page's totals and deletion.
    EXPECT_TRUE(service()->processGetRecordsTotalData());
    EXPECT_EQ(bean()->m_RecordsTotalData, row->getRxInByte() + row->getTxInByte());
    EXPECT_TRUE(service()->processDeleteAllRecord());
    EXPECT_EQ(logRows(), 0);
}

// Regression: the row of a connection that ended while another program held the
// database was written on the GUI thread, which waited, and was lost when refused.
TEST_F(ConnectServiceTest, ConnectionEndedWhileTheDatabaseIsHeldIsLoggedOnceAfterTheHold)
{
    start();
    service()->setStoreRetryMs(50);
    connectByButton();
    pushTraffic(50000);
    QSignalSpy saved(bean(), &OvServiceConnectBeanForUiRead::signalSavedConnectLogSuccess);
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        const qint64 stall = ovtest::LongestStallOf(
            [] {
                ASSERT_TRUE(service()->processRasAction());
                ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED); }));
            },
            500); // several refused tries
        RecordProperty("longest_gui_block_ms", int(stall));
        EXPECT_LE(stall, ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
        EXPECT_EQ(logRows(), 0);
        EXPECT_EQ(saved.count(), 0);
        EXPECT_EQ(bean()->m_ConnectionInfo.m_RxTotalBytes, 0u) << "the running item is cleared at once";
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(WaitUntil([this] { return logRows() == 1; }));
    EXPECT_GE(bean()->m_ConnectLogModel->record(0)->getRxInByte(), 50000u);
    EXPECT_EQ(bean()->m_TodayRxBytes, bean()->m_ConnectLogModel->record(0)->getRxInByte());
    QTest::qWait(300);
    EXPECT_EQ(logRows(), 1) << "stored once";
    EXPECT_EQ(saved.count(), 1);
}

// Regression: the log row of a connection that ended while another program held the
// database to the quit got one try at the quit and was lost. It is kept in a file
// beside the database and stored by the next start, once: a start that finds the
// file again (the program ended between storing the row and removing the file) adds
// no second row.
TEST_F(ConnectServiceTest, ALogRowTheDatabaseRefusedUntilTheQuitIsStoredOnceByTheNextStart)
{
    const auto restore = qScopeGuard([] { OvDbSqliteBase::setWorkerBusyWaitMs(5000); });
    OvDbSqliteBase::setWorkerBusyWaitMs(200);
    start();
    service()->setStoreRetryMs(50);
    connectByButton();
    pushTraffic(50000);
    const QString kept = path("ConnectLogUnstored.json");
    quint64 received = 0;
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::DefaultDBPath);
        ASSERT_TRUE(holder.held());
        ASSERT_TRUE(service()->processRasAction());
        ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED); }));
        received = bean()->m_BackupConnectionInfo.m_RxTotalBytes;
        EXPECT_TRUE(WaitUntil([&] { return QFile::exists(kept); })) << "kept while owed, before any quit";
        QElapsedTimer quit;
        quit.start();
        mainService()->processDoQuitProcess();
        EXPECT_LT(quit.elapsed(), 2000) << "the quit keeps its bound";
        delete OvServiceManager::GetInstance()->replaceServiceForTests(ServiceConnect, nullptr);
        ASSERT_TRUE(holder.release());
    }
    EXPECT_EQ(QFile(kept).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    ASSERT_TRUE(QFile::copy(kept, path("again.json")));
    OvConnectRecordDbAccessor log(OvGlobalEnv::DefaultDBPath);
    const auto storedRows = [&] {
        QList<quint64> out;
        const QMap<int, OvDbItemBase *> rows = log.LoadAllItem();
        for (OvDbItemBase *row : rows)
            out << static_cast<OvConnectRecord *>(row)->getRxInByte();
        qDeleteAll(rows);
        return out;
    };
    EXPECT_TRUE(storedRows().isEmpty()) << "held to the end";

    for (const char *what : {"the next start", "a start that finds the file of a row stored already"}) {
        SCOPED_TRACE(what);
        // The services only: the modem's second start is no part of this.
        ASSERT_TRUE(mainService()->Init());
        ASSERT_TRUE(WaitUntil([] {
            return static_cast<OvServiceMainBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceMain))->m_ServicesStarted;
        }));
        service()->setStoreRetryMs(50);
        EXPECT_TRUE(WaitUntil([&] { return !QFile::exists(kept); })) << "gone once stored";
        EXPECT_TRUE(WaitUntil([&] { return logRows() == 1; })) << "the log page shows it";
        EXPECT_EQ(storedRows(), QList<quint64>{received}) << "stored once";
        mainService()->processDoQuitProcess();
        delete OvServiceManager::GetInstance()->replaceServiceForTests(ServiceConnect, nullptr);
        EXPECT_FALSE(QFile::exists(kept)) << "a quit with nothing owed leaves no file";
        ASSERT_TRUE(QFile::copy(path("again.json"), kept));
    }
}

// Regression: a cancel while connecting was reported as a failure and redialled.
// Connected, the statistics are read at the rate a user can see them: slowly while
// every window is hidden (the data limit's pace), once an interval while one shows,
// and at once when one is shown again.
TEST_F(ConnectServiceTest, StatisticsFollowWhetherAWindowShows)
{
    OvConnectTiming timing = OvConnectTiming::Get();
    timing.hiddenPollMs = 60000;
    OvConnectTiming::Set(timing);
    start();
    connectByButton();
    QSignalSpy statistics(bean(), &OvServiceConnectBeanForUiRead::signalConnectStatisticsChanged);
    QSignalSpy ticks(bean(), &OvServiceConnectBeanForUiRead::signalConnectTimeChanged);
    QTest::qWait(600);
    EXPECT_EQ(statistics.count(), 0) << "polled with every window hidden";
    EXPECT_EQ(ticks.count(), 0) << "the time ticked with every window hidden";

    // The hidden pace is a minute here: a poll or a tick that waited for it misses
    // these bounds by far, while a loaded machine only delays the shown pace's 50 ms.
    QWidget window;
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return statistics.count() >= 1; }, 20000)) << "showing a window did not poll at once";
    EXPECT_TRUE(WaitUntil([&] { return statistics.count() >= 5 && ticks.count() >= 5; }, 20000))
        << "not polled at the shown pace: " << statistics.count() << " polls, " << ticks.count() << " ticks";

    window.hide();
    QTest::qWait(2000);  // a pass under way when the window hid ends
    statistics.clear();
    ticks.clear();
    QTest::qWait(600);
    EXPECT_EQ(statistics.count(), 0) << "polled after the window was hidden";
    EXPECT_EQ(ticks.count(), 0);
}

// Every window hidden and no data limit on: a statistics pass that finds the figures of
// the pass before wakes nobody; one that finds traffic is shown.
TEST_F(ConnectServiceTest, HiddenPassesThatFindNothingNewWakeNobody)
{
    start();
    connectByButton();
    ASSERT_TRUE(WaitUntil([] { return !bean()->m_ConnectionInfo.m_Ipv4Address.isEmpty(); }));
    QTest::qWait(300);
    QSignalSpy statistics(bean(), &OvServiceConnectBeanForUiRead::signalConnectStatisticsChanged);
    QTest::qWait(600); // about 12 passes of 50 ms
    EXPECT_LE(statistics.count(), 3) << "passes that found nothing new were posted";
    statistics.clear();
    pushTraffic(100000);
    EXPECT_GE(statistics.count(), 1);
}

TEST_F(ConnectServiceTest, CancelWhileConnectingIsNeitherAFailureNorRedialled)
{
    setConfig("BasicConfig", "isAutoConnect", "1");
    setConfig("BasicConfig", "isAutoReonnect", "1");
    start();
    // The modem refuses the call; the SDK sees that at its first check, seconds later.
    sim->withState([](modemsim::ModemState &s) { s.network.ipv4.failCause = 3; });
    ASSERT_TRUE(service()->processRasAction());
    ASSERT_EQ(bean()->m_ConnectState, CONNECT_STATE_CONNECTING);
    QSignalSpy failed(bean(), &OvServiceConnectBeanForUiRead::signalConnectFailed);
    QSignalSpy autoConnect(bean(), &OvServiceConnectBeanForUiRead::signalAutoConnect);
    service()->processRasAction();  // cancel
    EXPECT_TRUE(bean()->m_IsUserManualDisconnect);
    ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED); }));
    QTest::qWait(1200);  // several retry and reconnect periods
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(autoConnect.count(), 0);
    EXPECT_EQ(logRows(), 0);

    // The same refusal without a cancel is a failure, and the retry offers a new dial.
    service()->setIsUserManulDisconnect(false);
    ASSERT_TRUE(service()->processRasAction());
    ASSERT_TRUE(WaitUntil([&] { return failed.count() == 1; }));
    EXPECT_TRUE(stateIs(CONNECT_STATE_DISCONNECTED));
    ASSERT_TRUE(WaitUntil([&] { return autoConnect.count() >= 1; }));
}

TEST_F(ConnectServiceTest, DualStackWithIpv6RefusedComesUpOnIpv4Only)
{
    sim->withState([](modemsim::ModemState &s) { s.network.ipv6.failCause = 3; });
    start();
    OvApnRecord profile = bean()->m_CurrentApn;
    profile.setPdpType(PDP_Type_IPV4V6);
    ASSERT_TRUE(service()->processEditApn(profile.getID(), profile));
    ASSERT_TRUE(ovtest::UntilApnsWritten(service()));
    ASSERT_TRUE(service()->processGetDefaultApn());
    ASSERT_EQ(bean()->m_CurrentApn.getPdpType(), PDP_Type_IPV4V6);
    QSignalSpy outcomes(bean(), &OvServiceConnectBeanForUiRead::signalConnectedSuccessWhenV4orV6Failed);

    connectByButton();
    ASSERT_TRUE(WaitUntil([&] {
        return !outcomes.isEmpty() && outcomes.last().at(0).toInt() == CONNECT_STATE_IPV4V6_V4_ONLY;
    }));
    EXPECT_EQ(bean()->m_Ipv4DeviceState, CONNECT_STATE_CONNECTED);
    EXPECT_EQ(bean()->m_Ipv6DeviceState, CONNECT_STATE_DISCONNECTED);
    EXPECT_TRUE(received("AT+ZMCONV6=1,1") || received("AT+ZMCONV6=1,0"));
    EXPECT_TRUE(received("AT+ZMCON=1"));

    // The user goes on with IPv6 again: still refused, IPv4 stays up.
    EXPECT_TRUE(service()->processIPV4V6ConnectWithOneFailed(false));
    QTest::qWait(500);
    EXPECT_TRUE(stateIs(CONNECT_STATE_CONNECTED));
}

TEST_F(ConnectServiceTest, AutoConnectAtInsertion)
{
    setConfig("BasicConfig", "isAutoConnect", "1");
    QObject::connect(bean(), &OvServiceConnectBeanForUiRead::signalAutoConnect, service(), [] {
        service()->setIsUserManulDisconnect(false);  // as the connect page does
        service()->processAutoConnect();
    });
    start();
    ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_CONNECTED); }));
    const auto *setting = static_cast<OvServiceSystemSettingBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSystemSetting));
    EXPECT_TRUE(setting->m_HasTriedAutoConnect);
}

TEST_F(ConnectServiceTest, ReconnectAfterADroppedLink)
{
    setConfig("BasicConfig", "isAutoReonnect", "1");
    QSignalSpy autoConnect(bean(), &OvServiceConnectBeanForUiRead::signalAutoConnect);
    QObject::connect(bean(), &OvServiceConnectBeanForUiRead::signalAutoConnect, service(), [] { service()->processAutoConnect(); });
    start();
    connectByButton();
    pushTraffic(50000);

    // The network ends the call.
    sim->withState([](modemsim::ModemState &s) { s.network.ipv4.status = 0; });
    sim->injectUnsolicited("+CON_STATUS: 0,\"IPv4\"");
    ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED); }));
    WaitUntil([this] { return logRows() == 1; }); // written on the store thread
    ASSERT_EQ(logRows(), 1) << "the dropped connection is logged";
    EXPECT_GE(bean()->m_ConnectLogModel->record(0)->getRxInByte(), 50000u);
    ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_CONNECTED); }));
    EXPECT_EQ(autoConnect.count(), 1);
}

// Regression: pulling the modem while connected lost the connection's usage and left
// the timers running.
TEST_F(ConnectServiceTest, RemovalWhileConnectedWritesTheRowAndStopsTheTimers)
{
    start();
    connectByButton();
    pushTraffic(100000);
    QSignalSpy ticks(bean(), &OvServiceConnectBeanForUiRead::signalConnectTimeChanged);
    sim->unplug();
    ASSERT_TRUE(ip({"link", "del", kEcm}));
    ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED) && bean()->m_ConnectionInfo.m_RxTotalBytes == 0; }));
    ASSERT_TRUE(WaitUntil([this] { return logRows() == 1; }));
    EXPECT_GE(bean()->m_ConnectLogModel->record(0)->getRxInByte(), 100000u);
    EXPECT_GT(bean()->m_ConnectLogModel->record(0)->getDurationTimeInMS(), 0u);
    QTest::qWait(300);
    ticks.clear();
    QTest::qWait(400);
    EXPECT_EQ(ticks.count(), 0) << "the connection-time timer is stopped";
    EXPECT_EQ(logRows(), 1);
}

// Regression: quit (and SIGTERM, which quits the same way) ended pppd but wrote no row.
TEST_F(ConnectServiceTest, QuitWhileConnectedWritesOneRow)
{
    start();
    connectByButton();
    pushTraffic(50000);
    mainService()->processDoQuitProcess();
    ASSERT_EQ(logRows(), 1);
    EXPECT_GE(bean()->m_ConnectLogModel->record(0)->getRxInByte(), 50000u);
    EXPECT_GT(bean()->m_ConnectLogModel->record(0)->getDurationTimeInMS(), 0u);
}

TEST_F(ConnectServiceTest, SuspendWhileConnectedLogsAndHangsUp)
{
    start();
    connectByButton();
    pushTraffic(20000);
    QSignalSpy states(bean(), &OvServiceConnectBeanForUiRead::signalConnectStatusChanged);
    QSignalSpy gateway(bean(), &OvServiceConnectBeanForUiRead::signalGatewayConflict);
    OvEvent suspend(QEvent::Type(OvEventType::SystemSuspend));
    QCoreApplication::sendEvent(service(), &suspend);
    WaitUntil([this] { return logRows() == 1; }); // written on the store thread
    EXPECT_EQ(logRows(), 1);
    ASSERT_GE(states.count(), 2);
    EXPECT_EQ(states.at(0).at(0).toInt(), CONNECT_STATE_DISCONNECTING);
    EXPECT_EQ(states.at(1).at(0).toInt(), CONNECT_STATE_DISCONNECTED);
    ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED); }));
    EXPECT_EQ(logRows(), 1);

    service()->DoCallback(KIV_RAX_CALLBACK_DEVICE_GATEWAY_CONFLICT, L"/dev/atttyUSB0");
    EXPECT_EQ(gateway.count(), 1);
}

TEST_F(ConnectServiceTest, DataLimitSharesReachTheConfiguredPercentAndNinetyPercent)
{
    start();
    ConnectDataLimitControl limit;
    limit.m_ChooseLimitControl = true;
    limit.m_ChooseVolumeOrTimeControl = true;
    limit.m_LimitVolume = 1;
    limit.m_LimitVolUnit = "MB";
    limit.m_WarnBeforeLimit = true;
    limit.m_FirstWarnPercent = 40;
    limit.m_CycleControl = 0;
    ASSERT_TRUE(service()->processSetDataLimitInfo(limit));
    ASSERT_TRUE(service()->processGetLimitDataByLimitInfo());
    ASSERT_EQ(bean()->m_LimitAmount, 1048576u);
    const auto share = [] {
        return double(bean()->m_UsedAmount + bean()->m_SessionAmount) / double(bean()->m_LimitAmount);
    };
    connectByButton();
    pushTraffic(450000);
    EXPECT_GE(share(), 0.40);
    EXPECT_LT(share(), 0.90);
    // The page records the first notice; saving the settings starts the notices afresh.
    ConnectDataLimitControl warned;
    warned.m_HasFirstWarned = true;
    service()->processSetHasPercentWarned(warned);
    service()->processGetHasPercentWarned();
    EXPECT_TRUE(bean()->m_DataLimitControl.m_HasFirstWarned);
    EXPECT_FALSE(bean()->m_DataLimitControl.m_HasSecondWarned);

    pushTraffic(960000);
    EXPECT_GE(share(), 0.90);
    ASSERT_TRUE(service()->processRasAction());
    ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED); }));
    // Once logged, the connection counts as used in the period and no longer as a session.
    EXPECT_EQ(bean()->m_SessionAmount, 0u);
    EXPECT_EQ(bean()->m_UsedAmount, bean()->m_ConnectLogModel->record(0)->getRxInByte() +
                                        bean()->m_ConnectLogModel->record(0)->getTxInByte());
    EXPECT_GE(share(), 0.90);

    ASSERT_TRUE(service()->processSetDataLimitInfo(limit));
    service()->processGetHasPercentWarned();
    EXPECT_FALSE(bean()->m_DataLimitControl.m_HasFirstWarned);
}

// Regression: the form's authentication numbers went to the modem unchanged, so PAP
// became "none" and "none" became both.
TEST_F(ConnectServiceTest, ApnProfilesEditedAndWrittenToTheModemWithTheirAuthentication)
{
    setConfig("PublicConfig", "ConnectType", "1");  // dial-up: the profile becomes pppd's files
    start();
    QSignalSpy listChanged(bean(), &OvServiceConnectBeanForUiRead::signalApnListChanged);
    ASSERT_TRUE(service()->processGetNewApnName());
    EXPECT_EQ(bean()->m_NewApnName, "myconfig");
    OvApnRecord mine;
    mine.Clear();
    mine.setConfigName(bean()->m_NewApnName);
    mine.setApnAddress("web.example");
    mine.setUserName("alice");
    mine.setPassword("s3cret");
    mine.setAuthenticationMode(AuthType_PAP);
    ASSERT_TRUE(service()->processAddApn(mine));
    ASSERT_TRUE(ovtest::UntilApnsWritten(service()));
    // Written on the store thread: the new ID comes with the bean.
    mine.setID(bean()->m_LastAddedApnId);
    EXPECT_NE(mine.getID(), -1);
    EXPECT_EQ(bean()->m_ApnMap.size(), 2);
    EXPECT_TRUE(service()->processSearchApnRecord("myconfig"));
    // The long-lived read-bean holds no password; the editor reads it when it opens.
    EXPECT_TRUE(bean()->m_ApnMap.value(mine.getID())->getPassword().isEmpty());
    QString password;
    ASSERT_TRUE(service()->processReadApnPassword(mine.getID(), password));
    EXPECT_EQ(password, "s3cret");
    QSignalSpy defaultSet(bean(), &OvServiceConnectBeanForUiRead::signalDefaultApnSet);
    ASSERT_TRUE(service()->processSetDefaultApn(mine.getID()));
    ASSERT_TRUE(WaitUntil([&] { return defaultSet.count() == 1; }));
    EXPECT_TRUE(defaultSet.at(0).at(0).toBool());
    EXPECT_EQ(bean()->m_CurrentApn.getConfigName(), "myconfig");
    EXPECT_TRUE(bean()->m_CurrentApn.getPassword().isEmpty());
    EXPECT_EQ(config("PublicConfig", "DefaultApnId"), QString::number(mine.getID()));

    const auto options = [this] { return readText("etc/ppp/options"); };
    EXPECT_TRUE(options().contains("refuse-chap"));
    EXPECT_FALSE(options().contains("refuse-pap"));
    EXPECT_TRUE(readText("etc/ppp/pap-secrets").contains("alice"));
    EXPECT_FALSE(readText("etc/ppp/chap-secrets").contains("alice"));

    const struct { AuthType type; bool refusePap, refuseChap; } cases[] = {
        {AuthType_CHAP, true, false}, {AuthType_PAP_CHAP, false, false}, {AuthType_NONE, true, true}};
    for (const auto &c : cases) {
        mine.setAuthenticationMode(c.type);
        ASSERT_TRUE(service()->processEditApn(mine.getID(), mine));
        ASSERT_TRUE(ovtest::UntilApnsWritten(service()));
        QSignalSpy written(bean(), &OvServiceConnectBeanForUiRead::signalApnWrittenToModem);
        ASSERT_TRUE(service()->processSetApnToFirmware(mine.getID()));
        ASSERT_TRUE(WaitUntil([&] { return written.count() == 1; }));
        EXPECT_TRUE(written.at(0).at(0).toBool());
        EXPECT_EQ(options().contains("refuse-pap"), c.refusePap) << int(c.type);
        EXPECT_EQ(options().contains("refuse-chap"), c.refuseChap) << int(c.type);
    }
    EXPECT_TRUE(readText("etc/ppp/chap-secrets").contains("alice"));

    ASSERT_TRUE(service()->processGetNewApnName());
    EXPECT_EQ(bean()->m_NewApnName, "myconfig1");
    EXPECT_FALSE(service()->processDelMoreApn({}));
    ASSERT_TRUE(service()->processDelMoreApn({mine.getID(), 999}));
    ASSERT_TRUE(ovtest::UntilApnsWritten(service()));
    EXPECT_EQ(bean()->m_ApnMap.size(), 1);
    EXPECT_FALSE(service()->processSearchApnRecord("myconfig"));
    ASSERT_TRUE(service()->processDelPreSimApnMatchedInfo());  // the preset is neither editable nor deletable
    ASSERT_TRUE(ovtest::UntilApnsWritten(service()));
    EXPECT_TRUE(bean()->m_ApnMap.isEmpty());
    EXPECT_GE(listChanged.count(), 6);
}

// The profile goes to the modem on the device's worker. With the modem answering it
// after 1.5 s the call returns at once and the event loop keeps running while the
// modem holds the write; a dial asked for meanwhile goes out only after the answer,
// and the link comes up. A dial cancelled before the answer never goes out and is no
// failure.
TEST_F(ConnectServiceTest, ApnWriteAnsweredLateLeavesTheEventLoopRunningAndTheDialFollowsIt)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return !service()->hasPendingRequests(); }));  // the write at start-up
    const int id = bean()->m_CurrentApn.getID();
    ASSERT_NE(id, -1);
    // Where in the modem's commands since `from` the dial, or the last profile write, is.
    const auto dialledAt = [this](size_t from) {
        const std::vector<std::string> lines = sim->commands();
        const auto dial = std::find(lines.begin() + qsizetype(from), lines.end(), std::string("AT+ZMCON=1"));
        return dial == lines.end() ? -1 : int(dial - lines.begin());
    };
    const auto lastWriteAt = [this](size_t from) {
        const std::vector<std::string> lines = sim->commands();
        for (size_t i = lines.size(); i-- > from;)
            if (lines[i].rfind("AT+CGDCONT=", 0) == 0)
                return int(i);
        return -1;
    };
    // The modem holds a write from its line's arrival until it has stored the profile.
    const auto contextsStored = [this] {
        bool stored = false;
        sim->withState([&](modemsim::ModemState &s) { stored = !s.security.settings.contexts.empty(); });
        return stored;
    };

    const struct {
        const char *name;
        bool cancel;
    } cases[] = {{"dial", false}, {"dial cancelled", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t from = sim->commands().size();
        sim->withState([](modemsim::ModemState &s) { s.security.settings.contexts.clear(); });
        sim->setDelay("+CGDCONT=", std::chrono::milliseconds(1500));
        QSignalSpy written(bean(), &OvServiceConnectBeanForUiRead::signalApnWrittenToModem);
        QSignalSpy failed(bean(), &OvServiceConnectBeanForUiRead::signalConnectFailed);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(service()->processSetApnToFirmware(id));
        ASSERT_TRUE(service()->processRasAction());
        EXPECT_EQ(bean()->m_ConnectState, CONNECT_STATE_CONNECTING);
        if (c.cancel) {
            ASSERT_TRUE(service()->processRasAction());
        }
        EXPECT_LT(clock.elapsed(), 1000);
        // The event loop runs while the modem holds the write. A GUI thread that waited
        // for the worker would stand still through the whole hold and see the write only
        // answered; a loaded machine can pause it, but not for the hold's 1.5 s.
        bool ranWhileHeld = false;
        ovtest::StallWatch stalls([&] { ranWhileHeld = ranWhileHeld || (lastWriteAt(from) != -1 && !contextsStored()); });
        ASSERT_TRUE(WaitUntil([&] { return written.count() == 1; }, 20000));
        EXPECT_GE(clock.elapsed(), 1400) << "the answer came with the modem's";
        EXPECT_TRUE(written.at(0).at(0).toBool());
        const DATA_CONNECT_STATE end = c.cancel ? CONNECT_STATE_DISCONNECTED : CONNECT_STATE_CONNECTED;
        ASSERT_TRUE(WaitUntil([&] { return stateIs(end); }, 20000));
        stalls.stop();
        sim->setDelay("+CGDCONT=", std::chrono::milliseconds(0));
        EXPECT_TRUE(ranWhileHeld) << "the event loop stood still while the modem held the write";
        EXPECT_EQ(failed.count(), 0);
        if (c.cancel) {
            QTest::qWait(300);
            EXPECT_EQ(dialledAt(from), -1);
            EXPECT_TRUE(stateIs(CONNECT_STATE_DISCONNECTED));
        }
        else {
            ASSERT_NE(dialledAt(from), -1);
            EXPECT_NE(lastWriteAt(from), -1);
            EXPECT_GT(dialledAt(from), lastWriteAt(from)) << "the dial follows the profile";
            ASSERT_TRUE(service()->processRasAction());  // hang up for the next case
            ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED); }, 20000));
            service()->setIsUserManulDisconnect(true);
        }
    }
}

// Dial and hang-up run on the device's worker. With the modem answering the dial
// (and the hang-up) 2 s late, each press returns at once and the event loop keeps
// running while the modem holds them. A cancel while the dial waits on the modem ends
// the call right after the modem's answer; a cancel before the dial reached the modem
// (the worker still busy with another request) means no dial at all. A cancel is
// never a failure.
TEST_F(ConnectServiceTest, DialAnsweredLateLeavesTheEventLoopRunningAndACancelEndsIt)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return !service()->hasPendingRequests(); }));  // the start-up's writes
    auto *network = dynamic_cast<OvServiceNetworkInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceNetwork));
    ASSERT_NE(network, nullptr);
    // Where in the modem's commands since `from` a line is; -1 when it is not.
    const auto lineAt = [this](size_t from, const char *line) {
        const std::vector<std::string> lines = sim->commands();
        const auto found = std::find(lines.begin() + qsizetype(from), lines.end(), std::string(line));
        return found == lines.end() ? -1 : int(found - lines.begin());
    };
    // The modem holds a dial or a hang-up from its line's arrival until it has changed
    // the call's status.
    const auto callUp = [this] {
        bool up = false;
        sim->withState([&](modemsim::ModemState &s) { up = s.network.ipv4.status == 2; });
        return up;
    };
    enum class Cancel { Never, OnTheModem, BeforeTheModem };
    const struct {
        const char *name;
        Cancel cancel;
    } cases[] = {{"dial, then hang up", Cancel::Never},
                 {"cancel while the modem holds the dial", Cancel::OnTheModem},
                 {"cancel before the dial reaches the modem", Cancel::BeforeTheModem}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t from = sim->commands().size();
        sim->setDelay("+ZMCON=", std::chrono::milliseconds(2000));
        if (c.cancel == Cancel::BeforeTheModem) {
            sim->setDelay("+ZBANDI?", std::chrono::milliseconds(1500));
            ASSERT_TRUE(network->processGetNetBand());  // holds the worker
            ASSERT_TRUE(WaitUntil([&] { return lineAt(from, "AT+ZBANDI?") != -1; }));
        }
        QSignalSpy failed(bean(), &OvServiceConnectBeanForUiRead::signalConnectFailed);
        QSignalSpy autoConnect(bean(), &OvServiceConnectBeanForUiRead::signalAutoConnect);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(service()->processRasAction());
        EXPECT_EQ(bean()->m_ConnectState, CONNECT_STATE_CONNECTING);
        EXPECT_LT(clock.elapsed(), 1000);
        // The event loop runs while the modem holds the dial and the hang-up. A GUI
        // thread that waited for the worker would stand still through each whole hold;
        // a loaded machine can pause it, but not for the hold's 2 s.
        bool ranWhileDialHeld = false;
        bool ranWhileHangUpHeld = false;
        ovtest::StallWatch stalls([&] {
            const bool hangUpSent = lineAt(from, "AT+ZMCON=0") != -1;
            const bool up = callUp();
            ranWhileDialHeld = ranWhileDialHeld || (lineAt(from, "AT+ZMCON=1") != -1 && !hangUpSent && !up);
            ranWhileHangUpHeld = ranWhileHangUpHeld || (hangUpSent && up);
        });
        if (c.cancel == Cancel::OnTheModem) {
            ASSERT_TRUE(WaitUntil([&] { return lineAt(from, "AT+ZMCON=1") != -1; }));
        }
        if (c.cancel != Cancel::Never) {
            QElapsedTimer press;
            press.start();
            ASSERT_TRUE(service()->processRasAction());
            EXPECT_LT(press.elapsed(), 1000);
            EXPECT_TRUE(bean()->m_IsUserManualDisconnect);
        }
        const DATA_CONNECT_STATE end = c.cancel == Cancel::Never ? CONNECT_STATE_CONNECTED : CONNECT_STATE_DISCONNECTED;
        ASSERT_TRUE(WaitUntil([&] { return stateIs(end); }, 20000)) << bean()->m_ConnectState;
        if (c.cancel == Cancel::Never) {
            EXPECT_GE(clock.elapsed(), 1900) << "connected with the modem's answer";
            QElapsedTimer press;
            press.start();
            ASSERT_TRUE(service()->processRasAction());  // hang up, answered late too
            EXPECT_LT(press.elapsed(), 1000);
            ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED); }, 20000));
        }
        QTest::qWait(700);  // retry and reconnect periods
        stalls.stop();
        sim->setDelay("+ZMCON=", std::chrono::milliseconds(0));
        sim->setDelay("+ZBANDI?", std::chrono::milliseconds(0));
        if (c.cancel != Cancel::BeforeTheModem) {
            EXPECT_TRUE(ranWhileDialHeld) << "the event loop stood still while the modem held the dial";
            EXPECT_TRUE(ranWhileHangUpHeld) << "the event loop stood still while the modem held the hang-up";
        }
        EXPECT_TRUE(stateIs(CONNECT_STATE_DISCONNECTED));
        EXPECT_EQ(failed.count(), 0);
        EXPECT_EQ(autoConnect.count(), 0);
        const int dial = lineAt(from, "AT+ZMCON=1");
        if (c.cancel == Cancel::BeforeTheModem) {
            EXPECT_EQ(dial, -1) << "a cancelled dial never goes out";
        } else {
            ASSERT_NE(dial, -1);
            EXPECT_GT(lineAt(dial, "AT+ZMCON=0"), dial) << "the call is ended after the dial";
        }
        ASSERT_TRUE(WaitUntil([] { return !service()->hasPendingRequests(); }));
        service()->setIsUserManulDisconnect(true);
    }
}

}  // namespace

namespace {

const char *const kTwoPresets =
    "<NetworkConfig><Name>First</Name><APN>first.apn</APN><PDPType>IPV4V6</PDPType><AuthType>PAP</AuthType>"
    "<AutoDns>0</AutoDns><EnableAuth>0</EnableAuth><AbleEdit>1</AbleEdit><AbleDelete>1</AbleDelete>"
    "<ConnectType>1</ConnectType></NetworkConfig>"
    "<NetworkConfig><Name>Second</Name><APN>second.apn</APN><PDPType>ipv6</PDPType><AuthType></AuthType>"
    "<AutoDns></AutoDns><EnableAuth></EnableAuth><IsDfault>1</IsDfault></NetworkConfig>";

class ConnectPresetsTest : public ConnectServiceTest {
protected:
    const char *presets() const override { return kTwoPresets; }
};

// Regression: every preset was formed in one record, so a preset whose switch was left
// empty took the value of the preset before it.
// The test plays the SIM service's match only once the start-up has told its own, at
// phonebook ready, which comes after the modem is reported started: a match told again
// after the delete rightly brings the current SIM's profiles back.
TEST_F(ConnectPresetsTest, PresetsSeededEachFromTheDefaultsAndTheOperatorMatch)
{
    auto *sim = static_cast<OvServiceSimCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSimCard));
    QSignalSpy startupMatch(sim, &OvServiceSimCardBeanForUiRead::signalApnAutoMatched);
    start();
    ASSERT_TRUE(WaitUntil([&] { return startupMatch.count() >= 1; }, 20000)) << "the phonebook ready of the start-up";
    ASSERT_TRUE(sim->m_MatchedApnList.isEmpty());
    ASSERT_EQ(bean()->m_ApnMap.size(), 2);
    const OvApnRecord *first = bean()->m_ApnMap.first();
    const OvApnRecord *second = bean()->m_ApnMap.last();
    EXPECT_EQ(first->getPdpType(), PDP_Type_IPV4V6);
    EXPECT_EQ(first->getAuticationMode(), AuthType_PAP);
    EXPECT_FALSE(first->getDnsMode());
    EXPECT_FALSE(first->getEnableAuth());
    EXPECT_EQ(second->getPdpType(), PDP_Type_IP);  // "ipv6" is no PDP type text
    EXPECT_EQ(second->getAuticationMode(), AuthType_NONE);
    EXPECT_TRUE(second->getDnsMode()) << "an empty switch keeps the default";
    EXPECT_TRUE(second->getEnableAuth());
    EXPECT_EQ(second->getConnectType(), 4) << "an empty connect type takes the configured one";
    EXPECT_EQ(config("PublicConfig", "DefaultApnId"), QString::number(second->getID()));
    EXPECT_EQ(bean()->m_CurrentApn.getConfigName(), "Second");

    // The SIM's operator matched three rows: two are profiles already, one is new.
    sim->m_MatchedApnList = {{"Second", "", "", "", "second.apn", "*99#", "IP"},
                             {"Operator", "op", "pw", "CHAP", "op.apn", "*99#", "IP"},
                             {"First", "", "", "", "first.apn", "*99#", "IP"}};
    sim->EmitSimCardSignal(SIM_APN_AUTO_MATCHED);
    ASSERT_TRUE(ovtest::UntilApnsWritten(service()));
    ASSERT_EQ(bean()->m_ApnMap.size(), 3);
    const OvApnRecord *matched = bean()->m_ApnMap.last();
    EXPECT_EQ(matched->getConfigName(), "Operator");
    EXPECT_EQ(matched->getAuticationMode(), AuthType_CHAP);
    EXPECT_FALSE(matched->getAbleEditFlag());
    EXPECT_FALSE(matched->getAbleDeleteFlag());
    // The modem takes each new default in turn; the answers come back as events.
    EXPECT_TRUE(WaitUntil([] { return bean()->m_CurrentApn.getConfigName() == "First"; }))
        << "the last existing row ends as the default";

    // Profiles from the match (and presets marked the same way) go; the others stay.
    ASSERT_TRUE(service()->processDelPreSimApnMatchedInfo());
    ASSERT_TRUE(ovtest::UntilApnsWritten(service()));
    EXPECT_EQ(bean()->m_ApnMap.size(), 1);
    EXPECT_EQ(bean()->m_ApnMap.first()->getConfigName(), "First");

    // Regression: the delete took the profiles of the list shown, so those of a match
    // told just before it, not yet written, stayed.
    sim->EmitSimCardSignal(SIM_APN_AUTO_MATCHED);
    ASSERT_TRUE(service()->processDelPreSimApnMatchedInfo());
    ASSERT_TRUE(ovtest::UntilApnsWritten(service()));
    ASSERT_EQ(bean()->m_ApnMap.size(), 1);
    EXPECT_EQ(bean()->m_ApnMap.first()->getConfigName(), "First");
}

}  // namespace

#ifdef PEM_PPPD_STANDIN
namespace {

// Dial-up through the stand-in pppd: ppp0 in the test's namespace, every packet sent
// through it coming back in.
class ConnectDialupTest : public ConnectServiceTest {
protected:
    void SetUp() override
    {
        ConnectServiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setenv("PEM_PPPD", PEM_PPPD_STANDIN, 1);
        root.write("etc/ppp/options", "# system options\nlock\n");
        setConfig("PublicConfig", "ConnectType", "1");
        setConfig("PublicConfig", "ConnectType_Linux", "1");
    }
    void TearDown() override
    {
        ConnectServiceTest::TearDown();
        unsetenv("PEM_PPPD");
    }

    // UDP datagrams of `size` bytes to the link's peer; the bytes on the wire (IPv4 and UDP headers included).
    static quint64 sendThroughLink(int count, int size)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(9);
        inet_pton(AF_INET, "10.64.64.1", &to.sin_addr);
        const std::string payload(std::size_t(size), 'x');
        quint64 sent = 0;
        for (int i = 0; i < count; ++i)
            if (::sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr *>(&to), sizeof to) == size)
                sent += quint64(size) + 28;
        ::close(fd);
        return sent;
    }

    qint64 pppdPid() const { return readText("var/run/ppp0.pid").trimmed().toLongLong(); }
};

// Every window hidden and no data limit: after the session's first pass nothing polls
// the statistics, and the row of a link that drops still holds all of its traffic,
// taken from the link's deletion.
TEST_F(ConnectDialupTest, DroppedLinkLoggedWithItsLastTrafficWhileNothingPolls)
{
    start();
    connectByButton();
    ASSERT_TRUE(WaitUntil([] { return !bean()->m_ConnectionInfo.m_Ipv4Address.isEmpty(); }))
        << "the session's first pass";
    const QString address = bean()->m_ConnectionInfo.m_Ipv4Address;
    QTest::qWait(200); // a second pass may be under way at the first pace
    QSignalSpy statistics(bean(), &OvServiceConnectBeanForUiRead::signalConnectStatisticsChanged);
    const quint64 sent = sendThroughLink(40, 1000);
    ASSERT_GT(sent, 0u);
    QTest::qWait(500);
    EXPECT_EQ(statistics.count(), 0) << "polled while hidden with no data limit";
    EXPECT_LT(bean()->m_ConnectionInfo.m_TxTotalBytes, sent) << "the traffic was seen by a poll";

    const qint64 pid = pppdPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0); // the link drops
    ASSERT_TRUE(WaitUntil([] { return stateIs(CONNECT_STATE_DISCONNECTED); }, 10000));
    ASSERT_TRUE(WaitUntil([this] { return logRows() == 1; }));
    const OvConnectRecord *row = bean()->m_ConnectLogModel->record(0);
    EXPECT_GE(row->getTxInByte(), sent);
    EXPECT_GE(row->getRxInByte(), sent) << "the packets that came back";
    EXPECT_LE(row->getTxInByte(), sent + 4000);
    EXPECT_EQ(row->getLocalAddress(), address);
}

} // namespace
#endif
