// The network service against the simulated modem: polling follows the modem's
// registration, signal, operator and roaming; search, selection, modes and bands.
#include <algorithm>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include "OvEvent.h"
#include "OvNetworkDisplay.h"
#include "OvServiceNetwork.h"
#include "OvStallWatch.h"
#include "ServiceSimFixture.h"
#include "modemsim/NetworkEvents.h"

namespace {

using ovtest::WaitUntil;

class NetworkServiceTest : public ovtest::RunningProgramTest {
protected:
    static constexpr int kPollMs = 100;

    void SetUp() override
    {
        RunningProgramTest::SetUp();
        network()->setPollingIntervalMs(kPollMs);
    }
    static OvServiceNetwork *network()
    {
        return static_cast<OvServiceNetwork *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceNetwork));
    }
    static OvServiceNetworkBeanForUiRead *bean()
    {
        return static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    }
    void startAndWaitForInfo()
    {
        start();
        ASSERT_TRUE(WaitUntil(started));
        ASSERT_TRUE(WaitUntil([] { return bean()->m_IsInfoValid; }));
    }
    // Waits until the bean, refreshed by polling, satisfies the condition. The SDK
    // itself asks the modem every 10 s; the service's polling shows the answer next.
    static bool polledUntil(const std::function<bool()> &condition) { return WaitUntil(condition, 25000); }
    // How often the modem received exactly this line.
    std::ptrdiff_t sent(const std::string &line) const
    {
        const auto lines = sim->commands();
        return std::count(lines.begin(), lines.end(), line);
    }
    std::string commandLines() const
    {
        std::string lines;
        for (const std::string &line : sim->commands())
            lines += line + "\n";
        return lines;
    }

    // The lines that ask the modem about its network or set its registration
    // notices; the start-up's phonebook and message reads may still run beside.
    std::vector<std::string> networkLines() const
    {
        std::vector<std::string> lines;
        for (const std::string &line : sim->commands())
            if (line.find("CREG") != std::string::npos || line.find("CSQ") != std::string::npos ||
                line.find("COPS") != std::string::npos || line.find("ZPAS") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
};

TEST_F(NetworkServiceTest, PollingFollowsRegistrationSignalOperatorAndRoaming)
{
    setConfig("PublicConfig", "SPNDisplayType", "1");
    startAndWaitForInfo();
    EXPECT_TRUE(network()->isPolling());
    OvServiceNetworkBeanForUiRead *b = bean();
    EXPECT_EQ(b->m_PlmnCode, "46000");
    EXPECT_EQ(b->m_ServiceType, 7);
    EXPECT_EQ(b->m_ServiceName, "UMTS");
    EXPECT_EQ(b->m_CsqValue, 20);
    EXPECT_EQ(b->m_SignalLevel, 5);
    EXPECT_EQ(b->m_RssiText, "-73dbm");
    EXPECT_EQ(b->m_RegisterDomain, 2);
    EXPECT_EQ(b->m_CellIdText, "01C2D3E4");
    EXPECT_EQ(b->m_LacText, "2A3B");
    EXPECT_FALSE(b->isRoamOn());
    EXPECT_TRUE(b->isNetRegistedSuccess());
    EXPECT_FALSE(b->m_NetworkName.isEmpty());
    EXPECT_EQ(b->m_PlmnDisplayName, b->m_NetworkName);  // display type 1: the network's name only
    const QString homeName = b->m_NetworkName;

    // Signal, roaming, serving network and service type change at once.
    sim->withState([](modemsim::ModemState &state) {
        state.network.rssi = 5;
        state.vendor.network.roaming = true;
        state.vendor.network.serving = {"Other Net", "460", "01"};
        state.vendor.network.networkType = "LTE";
    });
    modemsim::changeRegistration(*sim, {5, "1F1F", "00ABCDEF"});
    ASSERT_TRUE(polledUntil([b] { return b->m_CsqValue == 5 && b->isRoamOn() && b->m_PlmnCode == "46001"; }))
        << b->m_CsqValue << " " << b->m_RoamState.toStdString() << " " << b->m_PlmnCode.toStdString();
    EXPECT_EQ(b->m_NetworkName, "Other Net");
    EXPECT_NE(b->m_NetworkName, homeName);
    EXPECT_EQ(b->m_SignalLevel, OvNetworkDisplay::SignalBars(OvNetworkDisplay::SignalTable::Standard, b->m_ServiceType, 5));
    EXPECT_EQ(b->m_RssiText, "-103dbm");
    EXPECT_EQ(b->m_LacText, "1F1F");
    EXPECT_EQ(b->m_CellIdText, "00ABCDEF");
    EXPECT_EQ(b->m_ServiceType, 21);
    EXPECT_EQ(b->m_ServiceName, "LTE");

    sim->withState([](modemsim::ModemState &state) { state.vendor.network.roaming = false; });
    ASSERT_TRUE(polledUntil([b] { return !b->isRoamOn(); }));
}

// At rest a pass that finds what the last one found wakes nobody: no event on the GUI
// thread, no repaint, no log line; a changed signal or operator still reaches the
// bean's listeners and the log once.
TEST_F(NetworkServiceTest, UnchangedPassesStayQuietAndChangesStillReachListenersAndLog)
{
    startAndWaitForInfo();
    OvServiceNetworkBeanForUiRead *b = bean();
    QSignalSpy changed(b, &OvServiceBeanBase::signalStatusChanged);
    QSignalSpy polled(b, &OvServiceNetworkBeanForUiRead::signalNetworkPolled);
    const auto plmnLines = [this] { return logLines("Service.log").filter("getNetworkInfo PLMN=").size(); };
    const auto serviceLog = [this] { return logLines("Service.log").join('\n'); };
    // The passes of the start settle: the first is shown, and so is the one after the
    // SIM's name is known. Settled means a quiet window longer than the SDK's own
    // 10 s refresh: under the sanitizer on a loaded machine a change of the start
    // came after thirty quiet passes, with the SDK's next refresh. Unchanged passes
    // that still reach the GUI thread break every window.
    for (int tries = 0; tries < 20; ++tries) {
        changed.clear();
        polled.clear();
        QTest::qWait(110 * kPollMs);
        if (polled.isEmpty() && changed.isEmpty())
            break;
    }
    changed.clear();
    polled.clear();
    const QString before = serviceLog();
    QTest::qWait(10 * kPollMs);
    EXPECT_TRUE(network()->isPolling());
    EXPECT_EQ(polled.size(), 0) << "an unchanged pass reached the GUI thread";
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(serviceLog(), before);
    EXPECT_EQ(plmnLines(), 1);

    sim->withState([](modemsim::ModemState &state) {
        state.network.rssi = 9;
        state.vendor.network.serving = {"Other Net", "460", "01"};
    });
    modemsim::changeRegistration(*sim, {5, "1F1F", "00ABCDEF"});
    ASSERT_TRUE(polledUntil([b] { return b->m_CsqValue == 9 && b->m_NetworkName == "Other Net"; }));
    EXPECT_GE(changed.size(), 1);
    EXPECT_TRUE(serviceLog().contains("getNetworkInfo PLMN=Other Net"));
    const int plmnAfterChange = plmnLines();
    EXPECT_EQ(plmnAfterChange, 2);
    const qsizetype changesAfter = changed.size();
    const qsizetype polls = polled.size();
    QTest::qWait(5 * kPollMs);
    EXPECT_EQ(polled.size(), polls);
    EXPECT_EQ(changed.size(), changesAfter);
    EXPECT_EQ(plmnLines(), plmnAfterChange);
}

TEST_F(NetworkServiceTest, RemovalClearsAndStopsPollingAndTheNextSimReadyStartsItAgain)
{
    startAndWaitForInfo();
    sim->unplug();
    ASSERT_TRUE(WaitUntil([] { return !bean()->m_IsInfoValid && bean()->m_PlmnCode.isEmpty(); }));
    ASSERT_TRUE(WaitUntil([] { return !network()->isPolling(); }));
    sim->replug();
    ASSERT_TRUE(WaitUntil(started));
    ASSERT_TRUE(WaitUntil([] { return bean()->m_IsInfoValid && bean()->m_PlmnCode == "46000"; }));
    EXPECT_TRUE(network()->isPolling());
}

// With every window hidden and service found, not resting on the notices (as on a
// modem that refuses them), the network is looked at at the tray's pace; a window
// shown brings a pass at once.
TEST_F(NetworkServiceTest, HiddenWindowsSlowThePollWhileInServiceAndAShownWindowPollsAtOnce)
{
    network()->setPollingIntervalsMs(kPollMs, 120000, 0);
    QWidget window; // the program's window, hidden to the tray
    startAndWaitForInfo();
    QTest::qWait(5 * kPollMs); // the passes of the start
    sim->withState([](modemsim::ModemState &state) { state.network.rssi = 9; });
    // The SDK reads the modem every 10 s; the hidden poll does not look meanwhile.
    EXPECT_FALSE(WaitUntil([] { return bean()->m_CsqValue == 9; }, 12000));
    EXPECT_TRUE(network()->isPolling());
    window.show();
    EXPECT_TRUE(WaitUntil([] { return bean()->m_CsqValue == 9; }, 1500)) << "no pass when the window showed";
    // Shown, it follows changes at its own pace again.
    sim->withState([](modemsim::ModemState &state) { state.network.rssi = 12; });
    EXPECT_TRUE(polledUntil([] { return bean()->m_CsqValue == 12; }));
}

// With every window hidden and service found, the passes rest on the modem's
// registration notices: nothing asks the modem, whatever changes, until a notice;
// its pass shows the loss of service (what the tray shows). Without service the
// notices go off and the passes follow the registration again; with service back
// they rest again, and a window shown ends the rest.
TEST_F(NetworkServiceTest, HiddenInServiceThePassesRestOnTheModemsRegistrationNotices)
{
    network()->setRestOnNotices(true);
    QWidget window; // the program's window, hidden to the tray
    startAndWaitForInfo();
    ASSERT_TRUE(WaitUntil([this] { return sent("AT+CREG=1") == 1; })) << commandLines();
    QTest::qWait(5 * kPollMs); // the pass after the notices went on
    sim->clearTranscript();
    sim->withState([](modemsim::ModemState &state) { state.network.rssi = 9; });
    // Longer than the SDK's own 10 s and a hundred of the service's passes.
    EXPECT_FALSE(WaitUntil([] { return bean()->m_CsqValue == 9; }, 12000));
    EXPECT_EQ(networkLines(), std::vector<std::string>{}) << "the modem was asked while resting";

    QSignalSpy changed(bean(), &OvServiceBeanBase::signalStatusChanged);
    sim->withState([](modemsim::ModemState &state) { state.vendor.network.networkType = "No Service"; });
    ASSERT_TRUE(modemsim::changeRegistration(*sim, {2, "", ""})) << "the modem's notices are off";
    ASSERT_TRUE(polledUntil([] { return bean()->m_ServiceType < 2; })) << commandLines();
    EXPECT_GE(changed.size(), 1) << "the tray was not told";
    EXPECT_EQ(bean()->m_CsqValue, 9) << "the notice's pass asked the modem";
    ASSERT_TRUE(WaitUntil([&] { return sent("AT+CREG=0") == 1; })) << commandLines();

    sim->withState([](modemsim::ModemState &state) { state.vendor.network.networkType = "UMTS"; });
    EXPECT_FALSE(modemsim::changeRegistration(*sim, {1, "", ""})) << "notices on without rest";
    ASSERT_TRUE(polledUntil([] { return bean()->m_ServiceType >= 2; }));
    ASSERT_TRUE(WaitUntil([this] { return sent("AT+CREG=1") == 1; })) << "no rest again: " << commandLines();

    // Shown: the notices off, then a pass that asks the modem (the SDK's own passes
    // come back after it).
    QTest::qWait(5 * kPollMs);
    sim->clearTranscript();
    sim->withState([](modemsim::ModemState &state) { state.network.rssi = 12; });
    window.show();
    ASSERT_TRUE(WaitUntil([&] { return networkLines().size() >= 2; })) << commandLines();
    const std::vector<std::string> shown = networkLines();
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 2),
              (std::vector<std::string>{"AT+CREG=0", "AT+CSQ;+CREG=2;+CREG?;+CREG=0;+ZPAS?;+ZDON?;+ZRSSI"}));
    EXPECT_TRUE(WaitUntil([] { return bean()->m_CsqValue == 12; }));
}

// Hidden and resting on the notices, a notice that repeats the rest's last one asks the
// modem nothing and leaves the GUI thread alone: the signal's figures go unseen then.
// Its trace line is still written. A notice that changes the registration has its
// pass, also one that returns to a registration seen earlier in the rest (roaming,
// then home again). A window shown gets the figures of then.
TEST_F(NetworkServiceTest, HiddenARepeatedNoticeAsksNothingUntilAWindowShows)
{
    network()->setRestOnNotices(true);
    QWidget window; // the program's window, hidden to the tray
    startAndWaitForInfo();
    ASSERT_TRUE(WaitUntil([this] { return sent("AT+CREG=1") == 1; })) << commandLines();
    QTest::qWait(5 * kPollMs); // the pass after the notices went on
    // The first notice of the rest brings the registration's cell and area to the bean
    // and has its pass.
    sim->clearTranscript();
    ASSERT_TRUE(modemsim::changeRegistration(*sim, {1, "", ""})) << "the modem's notices are off";
    ASSERT_TRUE(WaitUntil([this] { return networkLines().size() >= 1; })) << "the first notice had no pass";
    QTest::qWait(5 * kPollMs);
    QSignalSpy polled(bean(), &OvServiceNetworkBeanForUiRead::signalNetworkPolled);
    struct Callbacks : QObject {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Type(OvEventType::ServiceCallback);
            return false;
        }
    } callbacks;
    network()->installEventFilter(&callbacks);
    const auto traced = [this] {
        return logLines("CallingRecorder.log").filter("OvServiceNetwork::DoCallback KIV_RAX_CALLBACK_DEVICE_REFLSH_NETWORK_CELLID_LAC_INFORMATION").size();
    };
    const qsizetype tracedBefore = traced();
    const int before = bean()->m_CsqValue;
    sim->clearTranscript();
    sim->withState([](modemsim::ModemState &state) { state.network.rssi = 9; });
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(modemsim::changeRegistration(*sim, {1, "", ""})) << "the modem's notices are off";
    ASSERT_TRUE(WaitUntil([&] { return traced() == tracedBefore + 3; })) << "each notice's trace line";
    QTest::qWait(10 * kPollMs);
    EXPECT_EQ(networkLines(), std::vector<std::string>{}) << "a repeated notice asked the modem";
    EXPECT_EQ(polled.size(), 0) << "a repeated notice reached the GUI thread of a hidden program";
    EXPECT_EQ(callbacks.count, 0) << "a repeated notice woke the GUI thread";
    EXPECT_EQ(bean()->m_CsqValue, before);

    // Roaming, then home again: each notice changes the registration and has its pass.
    sim->withState([](modemsim::ModemState &state) { state.vendor.network.roaming = true; });
    ASSERT_TRUE(modemsim::changeRegistration(*sim, {5, "", ""}));
    ASSERT_TRUE(WaitUntil([] { return bean()->isRoamOn(); })) << commandLines();
    sim->withState([](modemsim::ModemState &state) { state.vendor.network.roaming = false; });
    ASSERT_TRUE(modemsim::changeRegistration(*sim, {1, "", ""}));
    EXPECT_TRUE(WaitUntil([] { return !bean()->isRoamOn(); })) << "the return home had no pass: " << commandLines();

    sim->withState([](modemsim::ModemState &state) { state.network.rssi = 11; });
    ASSERT_TRUE(modemsim::changeRegistration(*sim, {1, "", ""}));
    QTest::qWait(10 * kPollMs);
    EXPECT_NE(bean()->m_CsqValue, 11) << "the repeated notice asked the modem";
    window.show();
    EXPECT_TRUE(WaitUntil([] { return bean()->m_CsqValue == 11; }, 1500)) << "the window shown did not get the figure";
    EXPECT_GE(polled.size(), 1);
}

TEST_F(NetworkServiceTest, PollingPausesWhileAServiceIsBusy)
{
    QWidget window; // shown: a hidden program leaves a signal-only change for later
    window.show();
    startAndWaitForInfo();
    OvServiceBase *sms = OvServiceManager::GetInstance()->GetServiceModule(ServiceSms);
    struct BusyFlag : OvServiceBase {
        static void set(OvServiceBase *service, bool busy) { static_cast<BusyFlag *>(service)->m_IsBusy = busy; }
    };
    BusyFlag::set(sms, true);
    QCoreApplication::processEvents();
    sim->withState([](modemsim::ModemState &state) { state.network.rssi = 8; });
    // Many polling periods pass without a refresh.
    EXPECT_FALSE(WaitUntil([] { return bean()->m_CsqValue == 8; }, 20 * kPollMs));
    BusyFlag::set(sms, false);
    EXPECT_TRUE(polledUntil([] { return bean()->m_CsqValue == 8; }));
}

TEST_F(NetworkServiceTest, SearchListsTheForbiddenNetworkThenManualSelectionAndBackToAutomatic)
{
    sim->withState([](modemsim::ModemState &state) { state.network.scanDelay = std::chrono::milliseconds(50); });
    startAndWaitForInfo();
    int started = 0, found = 0, registered = 0;
    QObject::connect(bean(), &OvServiceNetworkBeanForUiRead::signalNetworkSearchStart, [&] { ++started; });
    QObject::connect(bean(), &OvServiceNetworkBeanForUiRead::signalNetworkSearchSuccess, [&] { ++found; });
    QObject::connect(bean(), &OvServiceNetworkBeanForUiRead::signalNetworkRegisterSuccess, [&] { ++registered; });

    ASSERT_TRUE(network()->processSearchNetwork());
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(bean()->m_IsSearching);
    ASSERT_TRUE(WaitUntil([&] { return found == 1; }));
    EXPECT_FALSE(bean()->m_IsSearching);
    const std::vector<OperatorInfo> result = bean()->m_SearchResult;
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0].m_NumericCode, L"46000");
    EXPECT_EQ(result[0].m_Status, 2);
    EXPECT_EQ(result[2].m_NumericCode, L"46002");
    EXPECT_EQ(result[2].m_Status, 3);  // forbidden

    ASSERT_TRUE(network()->processSetNetwork(result[1]));
    ASSERT_TRUE(WaitUntil([&] { return registered == 1; })) << commandLines();
    EXPECT_EQ(bean()->m_SearchResult[0].m_Status, 1);
    EXPECT_EQ(bean()->m_SearchResult[1].m_Status, 2);
    ASSERT_TRUE(polledUntil([] { return bean()->m_PlmnCode == "46001"; }));

    QSignalSpy modeSet(bean(), &OvServiceNetworkBeanForUiRead::signalPreferModeSet);
    ASSERT_TRUE(network()->processSetPreferedMode(0));
    ASSERT_TRUE(WaitUntil([&] { return modeSet.count() == 1; }));
    EXPECT_EQ(bean()->m_PreferMode, 0);
    EXPECT_TRUE(bean()->isAutoSearchNetwork());
}

TEST_F(NetworkServiceTest, ModeAndBandChangesReachTheModem)
{
    startAndWaitForInfo();
    sim->clearTranscript();
    QSignalSpy modeSet(bean(), &OvServiceNetworkBeanForUiRead::signalPreferModeSet);
    ASSERT_TRUE(network()->processSetPreferedMode(2));
    EXPECT_TRUE(bean()->m_IsSettingPreferMode);
    ASSERT_TRUE(WaitUntil([&] { return modeSet.count() == 1; }));
    EXPECT_TRUE(modeSet.at(0).at(0).toBool());
    EXPECT_EQ(bean()->m_PreferMode, 2);
    QSignalSpy answered(bean(), &OvServiceNetworkBeanForUiRead::signalNetworkRequestFinished);
    ASSERT_TRUE(network()->processSetNetBand(1));
    ASSERT_TRUE(WaitUntil([&] { return answered.count() == 1; }));
    EXPECT_EQ(bean()->m_NetBand, 1);
    sim->withState([](modemsim::ModemState &state) { state.vendor.network.zbandi = 3; });
    ASSERT_TRUE(network()->processGetNetBand());
    ASSERT_TRUE(WaitUntil([&] { return answered.count() == 2; }));
    EXPECT_EQ(bean()->m_NetBand, 3);
    // Only the mode and band lines; the SDK's own refresh may run in between.
    std::vector<std::string> sent;
    for (const std::string &line : sim->commands()) {
        if (line.rfind("AT+ZSNT", 0) == 0 || line.rfind("AT+ZBANDI", 0) == 0)
            sent.push_back(line);
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"AT+ZSNT=0,0,2", "AT+ZBANDI=1", "AT+ZBANDI?"})) << commandLines();
}

// Mode and band requests go to the device's worker: with the modem answering
// after 1.5 s each call returns at once, the event loop keeps running, and the bean
// holds the modem's value when the answer is signalled. A poll meanwhile keeps it.
TEST_F(NetworkServiceTest, RequestsAnsweredLateLeaveTheEventLoopRunning)
{
    startAndWaitForInfo();
    sim->withState([](modemsim::ModemState &state) {
        state.vendor.network.zbandi = 3;
        state.vendor.network.zsnt = {0, 0, 2};
    });
    struct Case {
        const char *name;
        const char *delayed;  // the command the modem answers late
        NETWORK_REQUEST request;
        std::function<bool()> send;
        std::function<bool()> holds;  // the bean after the answer
    };
    const Case cases[] = {
        {"get band", "+ZBANDI?", NETWORK_REQUEST_GET_NET_BAND, [] { return network()->processGetNetBand(); },
         [] { return bean()->m_NetBand == 3; }},
        {"set band", "+ZBANDI=", NETWORK_REQUEST_SET_NET_BAND, [] { return network()->processSetNetBand(1); },
         [] { return bean()->m_NetBand == 1; }},
        {"get mode", "+ZSNT?", NETWORK_REQUEST_GET_PREFER_MODE, [] { return network()->processGetPreferedMode(); },
         [] { return bean()->m_PreferMode == 2; }},
        {"manual search mode", "+ZDSNT=", NETWORK_REQUEST_SET_MANUAL_SEARCH_MODE,
         [] { return network()->processSetPreModeForManualSearch(2); },
         [this] { return commandLines().find("AT+ZDSNT=") != std::string::npos; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim->setDelay(c.delayed, std::chrono::milliseconds(1500));
        QSignalSpy answered(bean(), &OvServiceNetworkBeanForUiRead::signalNetworkRequestFinished);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(c.send());
        EXPECT_LT(clock.elapsed(), 1000);
        ovtest::StallWatch stalls;
        ASSERT_TRUE(WaitUntil([&] { return answered.count() == 1; }, 20000));
        stalls.stop();
        sim->setDelay(c.delayed, std::chrono::milliseconds(0));
        EXPECT_GE(clock.elapsed(), 1400) << "the answer came with the modem's";
        EXPECT_LT(stalls.longestMs(), 1000) << "no stall of the modem's length";
        EXPECT_EQ(answered.at(0).at(0).toInt(), int(c.request));
        EXPECT_TRUE(answered.at(0).at(1).toBool());
        EXPECT_TRUE(c.holds());
        QSignalSpy polled(bean(), &OvServiceNetworkBeanForUiRead::signalNetworkPolled);
        network()->showNextNetworkPass(); // unchanged passes are not shown otherwise
        ASSERT_TRUE(WaitUntil([&] { return polled.count() >= 1; }));
        EXPECT_TRUE(c.holds()) << "kept by the poll";
    }
}

TEST_F(NetworkServiceTest, OperationsWithoutADeviceAnswerNo)
{
    startLog();
    int started = 0;
    QObject::connect(bean(), &OvServiceNetworkBeanForUiRead::signalNetworkSearchStart, [&] { ++started; });
    EXPECT_FALSE(network()->processSearchNetwork());
    EXPECT_FALSE(network()->processSetPreferedMode(2));
    EXPECT_FALSE(network()->processSetPreModeForManualSearch(2));
    EXPECT_FALSE(network()->processGetPreferedMode());
    EXPECT_FALSE(network()->processGetNetBand());
    EXPECT_FALSE(network()->processSetNetBand(1));
    EXPECT_EQ(started, 0);
    EXPECT_EQ(bean()->m_PreferMode, 0);
}

} // namespace
