// The main and data-card services in this process with the real SDK libraries and
// the simulated modem: start-up, the modem's arrival and removal, failed opens,
// suspend and resume, and the quit.
#include "ApnWrites.h"
#include "OvApnDbAccessor.h"
#include "OvApnRecord.h"
#include "OvEvent.h"
#include "Core/AdapterTiming.h"
#include "OvMainStatusText.h"
#include "OvModemWatch.h"
#include "OvMainUi.h"
#include "OvServiceNetcardInterface.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvStallWatch.h"
#include "ServiceSimFixture.h"
#include "OvUssdDbAccessor.h"
#include "OvUssdRecord.h"

#include "OvServiceNetworkInterface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <thread>
#include <filesystem>

namespace {

OvServiceRasInterface *connectService()
{
    return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}

using ovtest::WaitUntil;

using MainServiceTest = ovtest::RunningProgramTest;

TEST_F(MainServiceTest, StartInitialisesTheServicesInOrderAndStartsTheModemThenOpensTheWindow)
{
    startLog();
    QSignalSpy servicesStarted(mainBean(), &OvServiceMainBeanForUiRead::signalServicesStarted);
    ASSERT_TRUE(mainService()->Init());
    // The services and the modem's start come first, so its pauses pass while the
    // window is built; what waits for the first paint still waits for it.
    EXPECT_TRUE(mainBean()->m_ServicesStarted);
    EXPECT_EQ(servicesStarted.count(), 1);
    // The modem the SDK's start found is taken in (its open asked) within the start,
    // before the window is built, not in the event loop's first turn after it.
    EXPECT_TRUE(logMessages("CallingRecorder.log")
                    .contains("after call OvServiceMain::onControllerCallbackRaised  KIV_RAX_CALLBACK_CONTROLLER_INSERTED"));
    QObject context;
    int held = 0;
    OvMainUi::RunAfterFirstPaintOrNow(&context, [&held] { ++held; });
    EXPECT_EQ(held, 0) << "a start that opens the window awaits its paint";
    ASSERT_TRUE(WaitUntil(started)) << mainBean()->m_DeviceStatus;
    EXPECT_EQ(held, 1);
    EXPECT_EQ(servicesStarted.count(), 1);

    const QStringList messages = serviceMessages();
    QStringList ids;
    for (const QString &m : messages) {
        if (m.startsWith("OvServiceMain::initSingleSubService   id="))
            ids << m.section('=', 1);
    }
    // SMS is on in the staged configuration; Wi-Fi and video call are off.
    EXPECT_EQ(ids, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    const qsizetype initOk = messages.indexOf("OvServiceMain::initServiceAndSdk   Service init ok");
    const qsizetype sdkOk = messages.indexOf("OvServiceMain::initServiceAndSdk   sdk init ok");
    const qsizetype windowOk = messages.indexOf("OvServiceMain::initFormMain   formMain init ok");
    EXPECT_TRUE(messages.indexOf("OvServiceMain::doInit   after Prelaunch") < initOk);
    EXPECT_TRUE(initOk >= 0 && initOk < sdkOk && sdkOk < windowOk) << messages.join('\n').toStdString();

    EXPECT_EQ(mainBean()->m_PreferedDeviceName, L"/dev/atttyUSB0");
    EXPECT_EQ(mainBean()->m_SimStatus, OvServiceMainBeanForUiRead::SimOk);
    ASSERT_TRUE(WaitUntil([] { return !cardBean()->m_Imei.isEmpty(); }));
    EXPECT_EQ(cardBean()->m_Imei, "356938035643809");
    EXPECT_EQ(cardBean()->m_Manufacturer, "PEM Mobile");
    EXPECT_EQ(cardBean()->m_Model, "PM100");
    EXPECT_EQ(cardBean()->m_FirmwareVersion, "PM100_V1.0.0B01");
    EXPECT_EQ(cardBean()->m_DeviceName, "/dev/atttyUSB0");
    EXPECT_TRUE(cardBean()->m_IsDeviceInserted);
    EXPECT_TRUE(WaitUntil([] { return cardBean()->m_IsRadioOn; }));  // the modem's answer on the worker

    // A start-up result of another port changes nothing.
    mainService()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED, L"/dev/atttyUSB9");
    EXPECT_TRUE(started());
    EXPECT_TRUE(serviceMessages().contains("OnDeviceStartupFinishedSuccessfully incorrect id"));

    // The start event, then the quit: radio off, flag back to "0", SDK down.
    QCoreApplication::postEvent(mainService(), new QEvent(QEvent::Type(OvEventType::StartupFinished)));
    ASSERT_TRUE(WaitUntil([this] { return config("PublicConfig", "AppStartedFlag") == "1"; }));
    // With it (once the window is on the screen) the updater's hand-over record names
    // this program.
    OvFunctionConfig updateInfo("UpdateInfo.xml", false);
    EXPECT_EQ(updateInfo.ReadConfigItem("UpdatingInfo", "MainUIPid", ""),
              QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(updateInfo.ReadConfigItem("UpdatingInfo", "MainUIExecPath", ""),
              QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    mainService()->quitApp();
    EXPECT_TRUE(received("AT+CFUN=0"));
    EXPECT_EQ(config("PublicConfig", "AppStartedFlag"), "0");
    EXPECT_FALSE(ISdkController::GetController()->IsInited());
}

// Regression: the modem's start-up waited for the GUI thread to take the open's result,
// so its commands ran only once the window had been built. It follows the open on the
// device's worker now, while the GUI thread is still busy.
TEST_F(MainServiceTest, TheModemStartsWhileTheGuiThreadIsStillBusy)
{
    // The open's last question is answered late, so the open ends after Init returned.
    sim->setDelay("+CGSN", std::chrono::milliseconds(300));
    startLog();
    ASSERT_TRUE(mainService()->Init());
    // No turn of the event loop here: the GUI thread stands for one still building the
    // window. The SIM's state is the start-up's first question after the radio.
    EXPECT_TRUE(sim->waitForReceived(sim->primaryPort(), "AT+CPIN?\r", std::chrono::seconds(10)));
    // The open's result still names the device before the start-up's end is taken.
    ASSERT_TRUE(WaitUntil(started)) << mainBean()->m_DeviceStatus;
    EXPECT_EQ(mainBean()->m_PreferedDeviceName, L"/dev/atttyUSB0");
    EXPECT_FALSE(serviceMessages().contains("OnDeviceStartupFinishedSuccessfully incorrect id"));
}

// The SDK cannot start (its libraries are missing): the start fails before any window
// is shown, and no service runs on.
TEST_F(MainServiceTest, AnSdkThatCannotStartEndsTheStartBeforeTheWindow)
{
    QTemporaryDir noLibraries;
    ASSERT_TRUE(noLibraries.isValid());
    qputenv("PEMDASH_SDK_DIR", QFile::encodeName(noLibraries.path()));
    startLog();
    EXPECT_FALSE(mainService()->Init());
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
    EXPECT_FALSE(mainBean()->m_ServicesStarted);
    EXPECT_FALSE(ISdkController::GetController()->IsInited());
}

// Regression: a quit while any request ran on the device's worker (a start-up read,
// a poll) left the radio on; the switch now waits its turn within the grace.
TEST_F(MainServiceTest, TheRadioGoesOffAtQuitBehindARequestThatRuns)
{
    start();
    ASSERT_TRUE(WaitUntil(started));
    ASSERT_TRUE(WaitUntil([] { return cardBean()->m_IsRadioOn; }));
    auto device = ISdkController::GetController()->GetRaxDevice(mainBean()->m_PreferedDeviceName);
    ASSERT_TRUE(device);
    std::atomic<bool> running{false};
    ASSERT_TRUE(device->Request("hold", [&] {
        running = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return 0;
    }, {}));
    ASSERT_TRUE(WaitUntil([&] { return running.load(); }));
    mainService()->quitApp();
    EXPECT_TRUE(received("AT+CFUN=0"));
    EXPECT_FALSE(ISdkController::GetController()->IsInited());
}

TEST_F(MainServiceTest, RestoredItemsAndCompanionProgramsBeforeTheServicesStart)
{
    root.write("Config/OvConfig_Restore.xml",
               "<OvConfiguration><LanguageConfig><config id=\"DefaultLanguage\" value=\"English.xml\"/>"
               "</LanguageConfig><PublicConfig><config id=\"SoftwareName\" value=\"\"/></PublicConfig>"
               "</OvConfiguration>");
    root.write("Config/OvConfigRestoreList.ini", "DefaultLanguage@LanguageConfig\nno-at-sign\nSoftwareName@PublicConfig\n");
    setConfig("LanguageConfig", "DefaultLanguage", "Other.xml");
    // The updater by its name from the program's folder; an empty second item; a
    // postlaunch item placed in section Postlaunch is not looked at.
    root.write("Kovilso", "#!/bin/sh\ntouch \"$(dirname \"$0\")/updater-ran\"\n");
    QFile::setPermissions(path("Kovilso"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setConfig("Prelaunch", "PrelaunchCount", "2");
    setConfig("Prelaunch", "PrelaunchItem0_Name", "Kovilso");
    setConfig("Postlaunch", "PostlaunchCount", "1");
    setConfig("Postlaunch", "PostlaunchItem0_Name", "Kovilso");

    start();
    // The presets are stored off the GUI thread.
    ASSERT_TRUE(ovtest::UntilApnsWritten(connectService()));
    EXPECT_EQ(config("LanguageConfig", "DefaultLanguage"), "English.xml");
    EXPECT_EQ(config("PublicConfig", "SoftwareName"), "pemdash");  // an empty value is not copied
    // Set by the restore and consumed at once by the connection and USSD services, which
    // seed their presets.
    EXPECT_EQ(config("PublicConfig", "NeedReadDefaultApn"), "0");
    EXPECT_EQ(config("PublicConfig", "NeedReadDefaultUSSD"), "0");
    EXPECT_FALSE(root.exists("Config/OvConfig_Restore.xml"));
    EXPECT_TRUE(root.exists("Config/OvConfigRestoreList.ini"));

    ASSERT_TRUE(WaitUntil([this] { return root.exists("updater-ran"); }, 10000));
    const QStringList messages = serviceMessages();
    EXPECT_EQ(messages.count("OvServiceMain::launchApp before start " + path("Kovilso")), 1);
    EXPECT_EQ(messages.count("OvServiceMain::launchApp  info.m_AppName.isEmpty()"), 2);  // prelaunch 1, postlaunch 0
}

TEST_F(MainServiceTest, AirplaneModeSwitchesTheRadioAndEndsWithTheDevice)
{
    start();
    ASSERT_TRUE(WaitUntil(started));
    auto *netCard = dynamic_cast<OvServiceNetcardInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceNetCard));
    ASSERT_NE(netCard, nullptr);
    sim->clearTranscript();
    QSignalSpy switched(cardBean(), &OvServiceNetCardBeanForUiRead::signalAirplaneModeSwitched);
    // The modem answers the switch after 4 s: the event loop runs meanwhile, and the
    // bean says "airplane" only once the modem has switched. The answer stays within
    // the SDK's 5 s time-out for the command (an answer at 5 s races it on a loaded
    // machine and is then a refused switch), and the read-back after it is not slow.
    sim->setDelay("+CFUN=", std::chrono::milliseconds(4000));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(netCard->processSetAirplaneMode(true));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(cardBean()->m_IsAirplaneSwitching);
    EXPECT_FALSE(netCard->processSetAirplaneMode(false)) << "one switch at a time";
    ovtest::StallWatch stalls([&] { EXPECT_EQ(cardBean()->m_IsAirplaneMode, switched.count() > 0); });
    ASSERT_TRUE(WaitUntil([&] { return switched.count() == 1; }));
    stalls.stop();
    EXPECT_GE(clock.elapsed(), 3900);
    EXPECT_LT(stalls.longestMs(), 1000) << "no stall of the modem's length";
    EXPECT_TRUE(switched.at(0).at(0).toBool());
    EXPECT_TRUE(cardBean()->m_IsAirplaneMode);
    EXPECT_FALSE(cardBean()->m_IsAirplaneSwitching);
    EXPECT_TRUE(received("AT+CFUN=0"));
    sim->setDelay("+CFUN=", std::chrono::milliseconds(0));
    ASSERT_TRUE(netCard->processSetAirplaneMode(false));
    ASSERT_TRUE(WaitUntil([&] { return switched.count() == 2; }));
    EXPECT_FALSE(cardBean()->m_IsAirplaneMode);
    EXPECT_TRUE(received("AT+CFUN=1"));

    ASSERT_TRUE(netCard->processSetAirplaneMode(true));
    ASSERT_TRUE(WaitUntil([&] { return switched.count() == 3; }));
    sim->unplug();
    ASSERT_TRUE(WaitUntil([] { return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceRemoved); }));
    EXPECT_FALSE(cardBean()->m_IsAirplaneMode);
    // Without a device nothing is switched, and the caller hears so.
    EXPECT_FALSE(netCard->processSetAirplaneMode(true));
    EXPECT_FALSE(cardBean()->m_IsAirplaneMode);
}

TEST_F(MainServiceTest, UnplugClearsTheStateAndReplugStartsTheModemAgain)
{
    start();
    ASSERT_TRUE(WaitUntil(started));
    ASSERT_TRUE(WaitUntil([] { return !cardBean()->m_Imei.isEmpty(); }));
    int removedSignals = 0;
    QObject::connect(cardBean(), &OvServiceNetCardBeanForUiRead::signalDeviceRemoved, [&] { ++removedSignals; });

    sim->unplug();
    ASSERT_TRUE(WaitUntil([] { return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceRemoved); }));
    EXPECT_TRUE(mainBean()->m_PreferedDeviceName.empty());
    EXPECT_TRUE(cardBean()->m_Imei.isEmpty());
    EXPECT_FALSE(cardBean()->m_IsDeviceInserted);
    EXPECT_EQ(removedSignals, 1);
    EXPECT_TRUE(ISdkController::GetController()->IsInited());  // no quit without the setting

    sim->replug();
    ASSERT_TRUE(WaitUntil(started));
    ASSERT_TRUE(WaitUntil([] { return cardBean()->m_Imei == "356938035643809"; }));
    EXPECT_EQ(mainBean()->m_PreferedDeviceName, L"/dev/atttyUSB0");
}

// Regression: a modem that stopped answering left "Modem ready" on screen for good.
// With a window shown, at the watch's own pace, it is told within 30 s, and ready
// again once it answers, by itself or after a replug; a message that came while it
// said nothing is read then (its notice was lost), not a minute later.
TEST_F(MainServiceTest, AModemThatStopsAnsweringIsToldAndRecovers)
{
    QWidget window(nullptr, Qt::Window);
    ovtest::ShowPainted(window);
    start();
    ASSERT_TRUE(WaitUntil(started));
    const auto *sms = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    ASSERT_TRUE(WaitUntil([&] { return sms->m_SimSmsLoaded; }));
    const int inbox = sms->m_SimInboxCount;
    for (const bool replug : {false, true}) {
        SCOPED_TRACE(replug ? "replugged" : "answers again");
        QSignalSpy changes(mainBean(), &OvServiceBeanBase::signalStatusChanged);
        sim->setSilent();
        QElapsedTimer silence;
        silence.start();
        sim->withState([&](modemsim::ModemState &s) { s.sms.receive(modemsim::pdu::deliver("+4915199999999", "unseen")); });
        ASSERT_TRUE(WaitUntil([] { return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceNotAnswering); }, 60000))
            << mainBean()->m_DeviceStatus;
        // Told after a look's pace and its unanswered wait: 15-20 s here. On a loaded
        // machine it once took 34.6 s, a look behind commands the silent modem left
        // unanswered, so the bound leaves room for one more round of the watch. Under
        // the thread sanitizer the probes and the device's worker run several times
        // slower; the wait above still ends the case at 60 s.
        RecordProperty(replug ? "told_after_ms_replugged" : "told_after_ms", int(silence.elapsed()));
        EXPECT_LE(silence.elapsed(), ovtest::StallBoundMs(45000));
        EXPECT_GE(changes.count(), 1);
        EXPECT_EQ(OvMainStatusText::Device(mainBean()->m_DeviceStatus), QStringLiteral("Modem not answering"));
        if (replug) {
            sim->unplug();
            ASSERT_TRUE(WaitUntil([] { return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceRemoved); }));
            sim->setSilent(false);
            sim->replug();
        } else {
            sim->setSilent(false);
        }
        ASSERT_TRUE(WaitUntil(started, 60000)) << mainBean()->m_DeviceStatus;
        if (!replug) { // a replugged modem starts afresh, and every store is read at its start
            EXPECT_TRUE(WaitUntil([&] { return sms->m_SimInboxCount == inbox + 1; }, 20000)) << sms->m_SimInboxCount;
        }
    }
}

// Hidden in the tray the program wakes the modem seldom: the watch's slow looks are
// the message stores' listing, and the stores' own round pauses meanwhile. A message
// whose notice was lost is still taken by the next look (or at once when a window
// shows), and a modem that stops answering is still told soon after a look.
TEST_F(MainServiceTest, AtRestTheWatchsLooksListTheStoresAndStillTellASilentModem)
{
    std::atomic<int> &round = adapter_timing::SmsRescanIntervalMs();
    const int specified = round.load();
    round = 300;
    const auto restore = qScopeGuard([&] { round = specified; });
    OvModemWatch::Timing timing;
    timing.probeMs = 200;
    timing.hiddenProbeMs = 60000;
    timing.unansweredMs = 1000;
    mainService()->modemWatch().setTiming(timing);
    start();
    ASSERT_TRUE(WaitUntil(started)) << mainBean()->m_DeviceStatus;
    const auto *sms = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    ASSERT_TRUE(WaitUntil([&] { return sms->m_SimSmsLoaded; }));
    QWidgetList shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << w;
    for (QWidget *w : shown)
        w->hide();
    ASSERT_TRUE(WaitUntil([&] { return mainService()->modemWatch().atRest(); }, 3000));
    const int inbox = sms->m_SimInboxCount;
    const auto lose = [&](const char *text) {
        sim->withState([&](modemsim::ModemState &s) { s.sms.receive(modemsim::pdu::deliver("+4915199999999", text)); });
    };

    lose("while hidden");
    QTest::qWait(1500);
    EXPECT_EQ(sms->m_SimInboxCount, inbox) << "the stores' quick round ran although the watch's looks list them";
    QWidget window(nullptr, Qt::Window);
    ovtest::ShowPainted(window);
    EXPECT_TRUE(WaitUntil([&] { return !mainService()->modemWatch().atRest(); }, 1000));
    EXPECT_TRUE(WaitUntil([&] { return sms->m_SimInboxCount == inbox + 1; }, 3000)) << "the look as the window shows";

    // Hidden again, at a slow pace the test can wait for: each look lists.
    timing.hiddenProbeMs = 1000;
    mainService()->modemWatch().setTiming(timing);
    window.hide();
    ASSERT_TRUE(WaitUntil([&] { return mainService()->modemWatch().atRest(); }, 3000));
    lose("found by a look");
    EXPECT_TRUE(WaitUntil([&] { return sms->m_SimInboxCount == inbox + 2; }, 5000)) << sms->m_SimInboxCount;

    sim->setSilent();
    QElapsedTimer silence;
    silence.start();
    ASSERT_TRUE(WaitUntil([] { return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceNotAnswering); }, 30000))
        << mainBean()->m_DeviceStatus;
    // One slow interval, then the unanswered look followed up at the quick pace.
    EXPECT_LE(silence.elapsed(), ovtest::StallBoundMs(4000));
    lose("while silent");
    sim->setSilent(false);
    ASSERT_TRUE(WaitUntil(started, 30000)) << mainBean()->m_DeviceStatus;
    EXPECT_TRUE(WaitUntil([&] { return sms->m_SimInboxCount == inbox + 3; }, 10000)) << sms->m_SimInboxCount;
}

// Regression: a modem whose ports' line broke while their names stayed (the terminals
// gone, the links left pointing nowhere) stayed on its dead port: the window said
// "Modem not answering" until the port monitor's quiet poll, ten minutes later. The
// break is the modem's removal, and its return starts it afresh.
TEST_F(MainServiceTest, AModemWhosePortsBreakIsRemovedAndStartsAgainWhenTheyReturn)
{
    start();
    ASSERT_TRUE(WaitUntil(started)) << mainBean()->m_DeviceStatus;
    ASSERT_TRUE(WaitUntil([] { return !cardBean()->m_Imei.isEmpty(); }));

    sim->hangUpPorts();
    ASSERT_TRUE(WaitUntil([] { return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceRemoved); }, 10000))
        << mainBean()->m_DeviceStatus;
    EXPECT_TRUE(mainBean()->m_PreferedDeviceName.empty());
    EXPECT_FALSE(cardBean()->m_IsDeviceInserted);

    sim->replug();
    ASSERT_TRUE(WaitUntil(started, 60000)) << mainBean()->m_DeviceStatus;
    EXPECT_EQ(mainBean()->m_PreferedDeviceName, L"/dev/atttyUSB0");
}

// Regression: a look sent before the modem was started afresh (a reset or a replug)
// and failing after the new start counted toward the new modem's silence, so the new
// modem could be told "Modem not answering" sooner or wrongly. Here one failed look
// tells silence; the old look waits on a command the modem leaves unanswered, the
// watch starts afresh meanwhile, and the modem answers every look after it.
TEST_F(MainServiceTest, ALookSentBeforeTheModemStartedAfreshCountsForNothingAfterIt)
{
    OvModemWatch &watch = mainService()->modemWatch();
    OvModemWatch::Timing timing;
    timing.probeMs = 100;
    timing.hiddenProbeMs = 100;
    timing.unansweredMs = 600000; // only failed looks count here
    timing.failures = 1;
    watch.setTiming(timing);
    start();
    ASSERT_TRUE(WaitUntil(started)) << mainBean()->m_DeviceStatus;
    // The start's reads of the stores are done: the next look is the watch's.
    const auto *sms = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    ASSERT_TRUE(WaitUntil([&] { return sms->m_SimSmsLoaded; }));
    QTest::qWait(500);
    QSignalSpy told(&watch, &OvModemWatch::silenceChanged);

    const modemsim::PortId at = sim->primaryPort();
    const auto looks = [&] {
        int n = 0;
        for (const std::string &line : sim->commands(at))
            n += line == "AT+CFUN?";
        return n;
    };
    sim->clearTranscript();
    sim->setNoAnswer("+CFUN?");
    ASSERT_TRUE(WaitUntil([&] { return looks() >= 1; }, 30000));
    sim->setNoAnswer("+CFUN?", false);
    // The modem's start as the program makes it when a start-up ends.
    watch.start();
    // The next look goes out once the old one has failed; the one after it once
    // that one was answered.
    ASSERT_TRUE(WaitUntil([&] { return looks() >= 3; }, 60000)) << looks();
    EXPECT_EQ(told.count(), 0) << "the old look's failure told the new start's silence";
    EXPECT_FALSE(watch.silent());
    EXPECT_TRUE(started()) << mainBean()->m_DeviceStatus;
}

TEST_F(MainServiceTest, UnplugEndsTheProgramWhenConfigured)
{
    setConfig("PublicConfig", "IsQuitAppDeviceRemoved", "1");
    setConfig("PublicConfig", "AppStartedFlag", "1");
    start();
    ASSERT_TRUE(WaitUntil(started));
    sim->unplug();
    ASSERT_TRUE(WaitUntil([this] { return config("PublicConfig", "AppStartedFlag") == "0"; }));
    EXPECT_FALSE(ISdkController::GetController()->IsInited());
}

// Regression: a failed open was announced as a removal and ended the program when
// IsQuitAppDeviceRemoved was set.
// Regression: a restore after an update asked for the shipped profiles again but left
// the old built-in rows in place. They go; the user's own profiles and shortcuts stay.
TEST_F(MainServiceTest, ARestoreReplacesTheBuiltInRowsAndKeepsTheUsersOwn)
{
    {
        OvApnDbAccessor apn(path("OvDb"));
        OvUssdDbAccessor ussd(path("OvDb"));
        for (const auto &[name, builtIn] : {std::pair{"Mine", false}, std::pair{"Old preset", true}}) {
            OvApnRecord row;
            row.Clear();
            row.setConfigName(name);
            row.setAbleDeleteFlag(!builtIn);
            ASSERT_TRUE(apn.InsertItem(row));
        }
        OvUssdRecord mine("My balance", "", "*100#", "", "", true, true, 0);
        OvUssdRecord preset("Old code", "", "*101#", "", "", false, false, 0);
        ASSERT_TRUE(ussd.InsertItem(mine));
        ASSERT_TRUE(ussd.InsertItem(preset));
    }
    root.write("Config/OvConfig_Restore.xml", "<OvConfiguration><PublicConfig/></OvConfiguration>");
    root.write("Config/OvConfigRestoreList.ini", "SoftwareName@PublicConfig\n");

    start();
    ASSERT_TRUE(ovtest::UntilApnsWritten(connectService())); // the presets are stored off the GUI thread
    const auto names = [](auto &&accessor, auto name) {
        QStringList out;
        const auto rows = accessor.LoadAllItem();
        for (OvDbItemBase *row : rows)
            out << name(*row);
        qDeleteAll(rows);
        out.sort();
        return out;
    };
    EXPECT_EQ(names(OvApnDbAccessor(path("OvDb")),
                    [](OvDbItemBase &row) { return static_cast<OvApnRecord &>(row).getConfigName(); }),
              QStringList({"Internet", "Mine"}));
    EXPECT_EQ(names(OvUssdDbAccessor(path("OvDb")),
                    [](OvDbItemBase &row) { return static_cast<OvUssdRecord &>(row).getCodeName(); }),
              QStringList({"My balance"}));
}

TEST_F(MainServiceTest, FailedOpensAreRetriedAndNeverEndTheProgram)
{
    setConfig("PublicConfig", "IsQuitAppDeviceRemoved", "1");
    setConfig("PublicConfig", "AppStartedFlag", "1");
    const std::filesystem::path link = sim->linkPath(modemsim::Role::At);
    const std::filesystem::path pty = std::filesystem::read_symlink(link);
    root.write("not-a-tty", "");
    std::filesystem::remove(link);
    std::filesystem::create_symlink(root.file("not-a-tty"), link);

    mainService()->setOpenRetryDelayMs(50);
    start();
    ASSERT_TRUE(WaitUntil([] { return mainService()->openFailedCount() == 2; }, 60000));
    std::filesystem::remove(link);
    std::filesystem::create_symlink(pty, link);

    ASSERT_TRUE(WaitUntil(started, 60000));
    EXPECT_EQ(mainService()->openFailedCount(), 0);
    EXPECT_EQ(mainBean()->m_PreferedDeviceName, L"/dev/atttyUSB0");
    EXPECT_EQ(config("PublicConfig", "AppStartedFlag"), "1");
    EXPECT_FALSE(received("AT+CFUN=0"));
}

// Regression: a start-up that failed while the modem was silent was never tried again,
// so only a replug brought the modem back. It runs again once the modem answers, and
// the bean says meanwhile that it is being retried.
TEST_F(MainServiceTest, AStartUpThatFailedOnASilentModemRunsAgainWhenItAnswers)
{
    root.write("sdk.config.ini", "[FEATURE_SWITCH]\nFEATURE_Support_ThreadCheck_MaxTime=2\n");
    sim->setNoAnswer("+CFUN");
    mainService()->setOpenRetryDelayMs(50);
    start();
    ASSERT_TRUE(WaitUntil([] { return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceStartFailed); }, 120000))
        << mainBean()->m_DeviceStatus;
    EXPECT_TRUE(mainBean()->m_StartupRetrying);
    EXPECT_EQ(mainBean()->StartFailedWordingId(), "Status_Device_Start_Retry");
    sim->clearFaults();
    ASSERT_TRUE(WaitUntil(started, 120000)) << mainBean()->m_DeviceStatus;
    EXPECT_FALSE(mainBean()->m_StartupRetrying);
}

// A declined PIN ends the start-up on purpose: it is not run again behind the user.
TEST_F(MainServiceTest, AStartUpEndedByADeclinedPinIsNotRetried)
{
    sim->withState([](modemsim::ModemState &s) { s.security.sim.pinLock = true; });
    mainService()->setOpenRetryDelayMs(50);
    start();
    ASSERT_TRUE(WaitUntil([] { return mainBean()->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceOpened; }));
    auto device = ISdkController::GetController()->GetRaxDevice(mainBean()->m_PreferedDeviceName);
    ASSERT_TRUE(device);
    // Answered (empty: declined) once the start-up waits for it.
    ASSERT_TRUE(WaitUntil([&] {
        device->UserInputPin(L"");
        return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceStartFailed);
    }));
    EXPECT_FALSE(mainBean()->m_StartupRetrying);
    EXPECT_EQ(mainBean()->StartFailedWordingId(), "Status_Device_Start_Failed");
    sim->clearTranscript();
    WaitUntil([] { return false; }, 500);
    EXPECT_FALSE(received("AT+CPIN?")) << "no new start-up";
}

// A modem whose port appears but which never answers: the open probes it on the
// device's worker, the event loop keeps running, and the quit ends it at once.
TEST_F(MainServiceTest, SilentModemIsOpenedOffTheGuiThreadAndQuitEndsItAtOnce)
{
    sim->setNoAnswer("AT");
    QElapsedTimer clock;
    clock.start();
    start();
    // The probes of a silent modem take 100 s; a start that waited for them
    // would take that long. A loaded machine under ThreadSanitizer has taken
    // 5.5 s for the start itself.
    EXPECT_LT(clock.elapsed(), 30000) << "the start waited for the probes";
    ASSERT_TRUE(WaitUntil([] { return mainService()->isOpeningDevice(); }));
    ovtest::StallWatch stalls;
    const qint64 until = clock.elapsed() + 1500;
    WaitUntil([&] { return clock.elapsed() > until; });
    stalls.stop();
    EXPECT_LT(stalls.longestMs(), 1000) << "no stall of the probes' length";
    EXPECT_TRUE(mainService()->isOpeningDevice()) << "still probing the silent modem";

    QElapsedTimer quit;
    quit.start();
    mainService()->processDoQuitProcess();
    EXPECT_LT(quit.elapsed(), 3000) << "not the 100 s of the probes";
    EXPECT_FALSE(ISdkController::GetController()->IsInited());
}

// Exit while a manual search runs (+COPS=? answered after 40 s): the port is
// closed before anything is joined, so the quit takes well under a second.
TEST_F(MainServiceTest, QuitDuringALongNetworkSearchEndsWithinASecond)
{
    start();
    ASSERT_TRUE(WaitUntil(started));
    sim->setDelay("+COPS=?", std::chrono::milliseconds(40000));
    auto *network =
        dynamic_cast<OvServiceNetworkInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceNetwork));
    ASSERT_NE(network, nullptr);
    ASSERT_TRUE(network->processSearchNetwork());
    ASSERT_TRUE(WaitUntil([this] { return received("AT+COPS=?"); }));

    QElapsedTimer quit;
    quit.start();
    mainService()->processDoQuitProcess();
    EXPECT_LT(quit.elapsed(), 3000) << "not the 40 s of the search";
}

TEST_F(MainServiceTest, SuspendTakesTheModemOfflineAndResumeBringsItBack)
{
    start();
    ASSERT_TRUE(WaitUntil(started));
    // The start-up's own requests (the radio state) answered: a suspend while one runs
    // leaves the radio as it is.
    ASSERT_TRUE(WaitUntil([] { return !OvServiceManager::GetInstance()->isBusy(); }));

    QCoreApplication::postEvent(mainService(), new OvEvent(QEvent::Type(OvEventType::SystemSuspend)));
    ASSERT_TRUE(WaitUntil([] { return mainBean()->m_IsSuspended; }));
    EXPECT_TRUE(deviceStatusIs(OvServiceMainBeanForUiRead::DeviceRemoved));
    EXPECT_TRUE(received("AT+CFUN=4"));
    EXPECT_FALSE(ISdkController::GetController()->IsInited());
    EXPECT_TRUE(cardBean()->m_Imei.isEmpty());

    QCoreApplication::postEvent(mainService(), new OvEvent(QEvent::Type(OvEventType::SystemResume)));
    ASSERT_TRUE(WaitUntil(started));
    EXPECT_FALSE(mainBean()->m_IsSuspended);
    EXPECT_TRUE(ISdkController::GetController()->IsInited());
}

TEST_F(MainServiceTest, MainWindowStartsMinimizedWhenConfiguredAndFollowsTheBeans)
{
    setConfig("BasicConfig", "needStartUpForm", "1");  // with no duration: the main window at once
    setConfig("OvFormMainConfig", "FormMainFirstShowBySelfOrSysTray", "0");
    start();
    // No window opens open: what waits for the first paint runs at once.
    QObject context;
    int ranAtOnce = 0;
    OvMainUi::RunAfterFirstPaintOrNow(&context, [&ranAtOnce] { ++ranAtOnce; });
    EXPECT_EQ(ranAtOnce, 1) << "a minimized start awaits a paint";
    QWidget *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "MainWindow")
            window = widget;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isMinimized());
    ASSERT_TRUE(WaitUntil(started));
    auto *imei = window->findChild<QLabel *>("labelImei");
    ASSERT_NE(imei, nullptr);
    EXPECT_TRUE(WaitUntil([imei] { return imei->text() == "356938035643809"; }));
}

TEST_F(MainServiceTest, PowerLibraryReportsSuspendAndResume)
{
    ASSERT_TRUE(QFile::copy(PEM_POWER_LIBRARY, path("PSListener.so")));
    start();
    ASSERT_TRUE(WaitUntil(started));
    EXPECT_FALSE(serviceMessages().contains("OvServiceMain::doInit  startListen failed"));
    QLibrary library(path("PSListener.so"));
    auto fire = reinterpret_cast<bool (*)(int)>(library.resolve("PowerFire"));
    ASSERT_NE(fire, nullptr);

    std::thread([&] { EXPECT_TRUE(fire(0)); }).join();  // from a thread of the library's own
    ASSERT_TRUE(WaitUntil([] { return mainBean()->m_IsSuspended; }));
    EXPECT_TRUE(deviceStatusIs(OvServiceMainBeanForUiRead::DeviceRemoved));
    std::thread([&] { EXPECT_TRUE(fire(7)); }).join();
    ASSERT_TRUE(WaitUntil(started));
    EXPECT_FALSE(mainBean()->m_IsSuspended);

    mainService()->quitApp();
    EXPECT_FALSE(fire(0));  // the quit de-initialised the library
}

// Work held for the first paint runs once, right after a window paints; with no
// window it runs after the wait; without its context it never runs.
TEST(AfterFirstPaint, RunsOnceAfterTheFirstPaintOrTheWait)
{
    QObject context;
    int painted = 0;
    OvMainUi::RunAfterFirstPaint(&context, [&painted] { ++painted; }, 60000);
    QCoreApplication::processEvents();
    EXPECT_EQ(painted, 0);
    QWidget window;
    ovtest::ShowPainted(window);
    ASSERT_TRUE(WaitUntil([&] { return painted == 1; }, 10000));
    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(painted, 1);

    int waited = 0;
    OvMainUi::RunAfterFirstPaint(&context, [&waited] { ++waited; }, 50);
    ASSERT_TRUE(WaitUntil([&] { return waited == 1; }, 10000));

    int dropped = 0;
    auto *gone = new QObject;
    OvMainUi::RunAfterFirstPaint(gone, [&dropped] { ++dropped; }, 20);
    delete gone;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(dropped, 0);
}

// Work that waits for the first paint only while a start expects one: at once before
// the expectation and after the paint, held until the paint in between.
TEST(AfterFirstPaint, OrNowHoldsWorkOnlyWhileAStartExpectsThePaint)
{
    QObject context;
    int before = 0, held = 0, after = 0;
    OvMainUi::RunAfterFirstPaintOrNow(&context, [&before] { ++before; });
    EXPECT_EQ(before, 1) << "no paint expected: at once";

    OvMainUi::ExpectFirstPaint(60000);
    OvMainUi::RunAfterFirstPaintOrNow(&context, [&held] { ++held; });
    QCoreApplication::processEvents();
    EXPECT_EQ(held, 0);
    QWidget window;
    ovtest::ShowPainted(window);
    ASSERT_TRUE(WaitUntil([&] { return held == 1; }, 10000));

    OvMainUi::RunAfterFirstPaintOrNow(&context, [&after] { ++after; });
    EXPECT_EQ(after, 1) << "the paint came: at once";
}

// With no paint, the expectation ends after its wait and what it held runs.
TEST(AfterFirstPaint, AnExpectedPaintThatNeverComesEndsAfterTheWait)
{
    QObject context;
    int held = 0, after = 0;
    OvMainUi::ExpectFirstPaint(50);
    OvMainUi::RunAfterFirstPaintOrNow(&context, [&held] { ++held; });
    EXPECT_EQ(held, 0);
    ASSERT_TRUE(WaitUntil([&] { return held == 1; }, 10000));
    OvMainUi::RunAfterFirstPaintOrNow(&context, [&after] { ++after; });
    EXPECT_EQ(after, 1);
}

} // namespace
