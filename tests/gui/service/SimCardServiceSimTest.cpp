// The SIM card service against the simulated modem: the start-up's PIN and PUK
// requests answered through the service, the PIN lock, SIM readiness
// and a missing SIM. Codes never reach a log.
#include <QRegularExpression>
#include "OvServiceNetwork.h"
#include "OvServiceSimCard.h"
#include "OvStallWatch.h"
#include "ServiceSimFixture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <functional>
#include <optional>

namespace {

using ovtest::WaitUntil;

// Shorthand shared by the SIM tests: the service, its read bean, a request-and-answer helper and a
// log reader. Nothing is started here. Each test calls start() itself, so a derived fixture or a
// test body can first set the modem profile, configuration files, delays or failures that the
// start-up has to meet.
class SimCardServiceTest : public ovtest::RunningProgramTest {
protected:
    static OvServiceSimCard *simCard()
    {
        return static_cast<OvServiceSimCard *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSimCard));
    }
    static OvServiceSimCardBeanForUiRead *bean()
    {
        return static_cast<OvServiceSimCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSimCard));
    }
    // Start states these tests rely on: 0 after a removal, 1 PIN asked for, 2 PUK asked for, 3
    // network unlock code asked for, 4 hardware locked, 5 ready.
    static bool stateIs(int state) { return bean()->m_SimStartState == state; }
    // Sends a PIN request and runs the event loop until its answer; nothing when it
    // could not be sent or no answer came.
    static std::optional<bool> answerOf(const std::function<bool()> &send)
    {
        // The spy exists before the request goes out, so an answer signalled during send() itself
        // is counted too.
        QSignalSpy spy(bean(), &OvServiceSimCardBeanForUiRead::signalSimOperationFinished);
        if (!send())
            return std::nullopt;
        // Read before the event loop runs again, so the answer cannot have cleared the flag yet.
        EXPECT_TRUE(bean()->m_IsOperationBusy);
        // send is called a second time here, so it must be repeatable and must return false while
        // the first request is open. A send that leaves the busy flag down, like the settings
        // requests, does not fit this helper.
        EXPECT_FALSE(send()) << "one request at a time";
        if (!WaitUntil([&] { return spy.count() > 0; }))
            return std::nullopt;
        // The flag has to be down by the time the answer is seen, otherwise a page reacting to the
        // signal could not send its next request.
        EXPECT_FALSE(bean()->m_IsOperationBusy);
        // Argument 0 of the signal is the operation, argument 1 its success. A refused code
        // therefore gives false, which callers can tell from the empty optional of a request that
        // got no answer.
        return spy.at(0).at(1).toBool();
    }
    // Every log line of the program folder.
    QString allLogs() const
    {
        QString text;
        // Lists only the files directly in Log; a log written to a subfolder would escape the
        // searches for codes.
        QDirIterator it(path("Log"), QDir::Files);
        while (it.hasNext())
            text += readFile("Log/" + QFileInfo(it.next()).fileName());
        return text;
    }
};

class LockedSimTest : public SimCardServiceTest {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp. Two attempts let a test
    // reach the PUK request with two wrong PINs.
    LockedSimTest() { profileText = "[sim]\npin_lock = on\npin_retries = 2\n"; }
};

class NoSimTest : public SimCardServiceTest {
protected:
    NoSimTest() { profileText = "[sim]\ncard = absent\n"; }
};

// The steps build on each other: the lock is switched on with 1234, the PIN becomes 2468, and only
// that new PIN can switch the lock off again.
TEST_F(SimCardServiceTest, SimReadyFillsTheIdentityAndThePinLockFollowsTheService)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return stateIs(5); }));
    EXPECT_EQ(bean()->m_SimStartStep, 5);
    EXPECT_EQ(bean()->m_PinStatus, 1);
    EXPECT_EQ(bean()->m_Imsi, "460001234567890");
    EXPECT_FALSE(bean()->m_Iccid.isEmpty());
    EXPECT_FALSE(bean()->m_IsPinLockEnabled);

    // wrong PIN: refused, and the counts the answer brings say so
    EXPECT_EQ(answerOf([] { return simCard()->processEnablePin(true, "9876"); }), std::optional<bool>(false));
    // One attempt of three is used up by the wrong PIN. The correct codes that follow restore the
    // count, which is why 3 is expected further down.
    EXPECT_EQ(bean()->m_PinLeftTimes, 2);
    EXPECT_EQ(answerOf([] { return simCard()->processEnablePin(true, "1234"); }), std::optional<bool>(true));
    EXPECT_TRUE(bean()->m_IsPinLockEnabled);
    EXPECT_EQ(answerOf([] { return simCard()->processChangePin("1234", "2468"); }), std::optional<bool>(true));
    ASSERT_TRUE(simCard()->processCheckPinPukLeftTimes());
    EXPECT_EQ(bean()->m_PinLeftTimes, 3);
    EXPECT_EQ(bean()->m_PukLeftTimes, 10);
    // A PIN too long for its field was sent as an empty code; it is refused unsent.
    const std::size_t before = sim->commands().size();
    // The request itself is accepted and its failure arrives as a normal answer, so the result is
    // false and not the empty optional.
    EXPECT_EQ(answerOf([] { return simCard()->processEnablePin(false, QString(40, QLatin1Char('1'))); }),
              std::optional<bool>(false));
    // Looks only at commands recorded since the mark; the earlier lock requests rightly contain
    // this text.
    for (std::size_t i = before; i < sim->commands().size(); ++i)
        EXPECT_EQ(sim->commands()[i].find("+CLCK=\"SC\""), std::string::npos) << sim->commands()[i];
    // Succeeds only if the change to 2468 reached the modem and the overlong code left the lock as
    // it was.
    EXPECT_EQ(answerOf([] { return simCard()->processEnablePin(false, "2468"); }), std::optional<bool>(true));
    ASSERT_TRUE(simCard()->processCheckPinLockStatus());
    EXPECT_FALSE(bean()->m_IsPinLockEnabled);

    // A spy of its own instead of answerOf, because storing the PIN does not raise the busy flag
    // that answerOf expects.
    QSignalSpy stored(bean(), &OvServiceSimCardBeanForUiRead::signalSimOperationFinished);
    ASSERT_TRUE(simCard()->processSetPinPwdToDev("2468"));
    ASSERT_TRUE(WaitUntil([&] { return stored.count() > 0; }));
    EXPECT_TRUE(bean()->m_HasPinCodeInDevice);

    const QString logs = allLogs();
    // Searches for the bare digits anywhere in the logs. The first PIN, 1234, could not be
    // searched for this way, since it is also part of the IMSI 460001234567890.
    for (const char *code : {"9876", "2468"})
        EXPECT_FALSE(logs.contains(code)) << code;
}

// A PIN change the modem answers after seconds: the window's event loop keeps
// running (no tick of a 10 ms timer waits for the modem) and the cached counts
// answer while the answer is awaited. The stall figures are the GUI bench's.
TEST_F(SimCardServiceTest, SlowPinChangeLeavesTheEventLoopRunning)
{
    start();
    ASSERT_TRUE(WaitUntil(started));
    // A SIM accepts a PIN change only while its PIN lock is on, so the lock is switched on before
    // the delay is set.
    ASSERT_EQ(answerOf([] { return simCard()->processEnablePin(true, "1234"); }), std::optional<bool>(true));
    sim->setDelay("+CPWD", std::chrono::milliseconds(3000));

    QSignalSpy answered(bean(), &OvServiceSimCardBeanForUiRead::signalSimOperationFinished);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(simCard()->processChangePin("1234", "2468"));
    // The modem holds its answer for 3000 ms, so a call that waited for it could not return within
    // this limit.
    EXPECT_LT(clock.elapsed(), 1000);
    qint64 slowestCached = 0;
    // The callback asks for the counts again and again while the change is pending, and keeps the
    // slowest call. One call that queued behind the modem would take up to 3000 ms and show in the
    // maximum.
    ovtest::StallWatch stalls([&] {
        QElapsedTimer cached;
        cached.start();
        simCard()->processCheckPinPukLeftTimes();
        slowestCached = std::max(slowestCached, cached.elapsed());
    });
    ASSERT_TRUE(WaitUntil([&] { return answered.count() > 0; }, 20000));
    stalls.stop();
    // Guards the test itself: if the delay had not applied, the answer would come early and the
    // stall limits would prove nothing. 100 ms are allowed for timer inaccuracy.
    EXPECT_GE(clock.elapsed(), 2900) << "the answer came with the modem's";
    EXPECT_LT(stalls.longestMs(), 1000) << "no stall of the modem's length";
    EXPECT_LT(slowestCached, 1000) << "the cached counts never wait for the modem";
    EXPECT_TRUE(answered.at(0).at(1).toBool());
}

// The SIM settings beside the PIN management go to the device's worker too: with the
// modem answering after 1.5 s each call returns at once, the event loop keeps running,
// the PIN pages are never made busy by them, and the bean holds the modem's value
// when the answer is signalled.
TEST_F(SimCardServiceTest, SettingsAnsweredLateLeaveTheEventLoopRunning)
{
    start();
    ASSERT_TRUE(WaitUntil(started));
    // A value chosen ahead of the start, so that the last case can recognise the modem's own
    // number in the bean.
    sim->withState([](modemsim::ModemState &state) { state.security.sim.netRetries = 4; });
    struct Case {
        const char *name;
        const char *delayed;  // the command the modem answers late
        SIM_OPERATION_TYPE operation;
        std::function<bool()> send;
        std::function<bool()> holds;  // the bean after the answer
    };
    // The order matters: the first case switches automatic PIN on in the modem, and the second
    // reads back that same setting.
    const Case cases[] = {
        {"switch automatic PIN on", "+ZVPIN=", SIM_OPERATION_SET_PIN_AUTO_VALID,
         [] { return simCard()->processSetPinAutoValid(true); }, [] { return bean()->m_IsPinAutoValid; }},
        {"read automatic PIN", "+ZVPIN?", SIM_OPERATION_GET_PIN_AUTO_VALID,
         [] {
             // Clears what the first case left in the bean, so a true afterwards can only come
             // from the modem's answer.
             bean()->m_IsPinAutoValid = false;
             return simCard()->processGetPinAutoValid();
         },
         [] { return bean()->m_IsPinAutoValid; }},
        {"keep the PIN in the modem", "+ZPSWD=", SIM_OPERATION_STORE_PIN_IN_DEVICE,
         [] { return simCard()->processSetPinPwdToDev("1234"); }, [] { return bean()->m_HasPinCodeInDevice; }},
        {"network unlock attempts", "+ZNCK?", SIM_OPERATION_LOCK_NET_LEFT_TIMES,
         [] { return simCard()->processCheckLockNetLeftTimes(); }, [] { return bean()->m_LockNetLeftTimes == 4; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Delays just this case's command. The delay is taken back after the answer so that it
        // cannot slow a later case.
        sim->setDelay(c.delayed, std::chrono::milliseconds(1500));
        QSignalSpy answered(bean(), &OvServiceSimCardBeanForUiRead::signalSimOperationFinished);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(c.send());
        EXPECT_LT(clock.elapsed(), 1000);
        // Checked while the answer is still outstanding; a flag raised by a setting would block
        // PIN requests for the whole wait.
        EXPECT_FALSE(bean()->m_IsOperationBusy);
        ovtest::StallWatch stalls;
        ASSERT_TRUE(WaitUntil([&] { return answered.count() > 0; }, 20000));
        stalls.stop();
        sim->setDelay(c.delayed, std::chrono::milliseconds(0));
        EXPECT_GE(clock.elapsed(), 1400) << "the answer came with the modem's";
        EXPECT_LT(stalls.longestMs(), 1000) << "no stall of the modem's length";
        // The signal is shared by all SIM operations, so the operation number shows that this
        // answer belongs to this case's request.
        EXPECT_EQ(answered.at(0).at(0).toInt(), int(c.operation));
        EXPECT_TRUE(answered.at(0).at(1).toBool());
        EXPECT_TRUE(c.holds());
    }
    // Reads the modem's own state, since a bean filled from the request alone would pass the
    // checks above.
    bool autoVerify = false;
    std::string storedPin;
    sim->withState([&](modemsim::ModemState &state) {
        autoVerify = state.security.sim.autoVerify;
        storedPin = state.security.sim.storedPin;
    });
    EXPECT_TRUE(autoVerify);
    EXPECT_EQ(storedPin, "1234");
    // The equals sign narrows the search to the code as a command's value; the bare digits also
    // occur inside the IMSI.
    EXPECT_FALSE(allLogs().contains("=1234"));
}

// Walks through the whole lock: two attempts, 9876 leaves one, 9875 leaves none and the PUK is
// asked for, a wrong PUK is asked for again, and the right one sets 2468 as the new PIN.
TEST_F(LockedSimTest, WrongPinThenPukAndANewPin)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return stateIs(1); }));
    EXPECT_EQ(bean()->m_PinStatus, 4);
    EXPECT_EQ(bean()->m_PinLeftTimes, 2);
    EXPECT_FALSE(bean()->m_IsPinWrong);

    ASSERT_TRUE(simCard()->processInputPinPassword("9876"));
    // Waits for the flag and not the state: state 1 already holds before the wrong PIN, so waiting
    // for it would return at once.
    ASSERT_TRUE(WaitUntil([] { return bean()->m_IsPinWrong; }));
    EXPECT_TRUE(stateIs(1));
    EXPECT_EQ(bean()->m_PinLeftTimes, 1);

    ASSERT_TRUE(simCard()->processInputPinPassword("9875"));  // the last attempt: the PUK is asked for
    ASSERT_TRUE(WaitUntil([] { return stateIs(2); }));
    EXPECT_EQ(bean()->m_PinStatus, 5);
    // The wrong-PIN mark outlives the step to the PUK and is cleared only when the PUK is asked
    // for a second time.
    EXPECT_TRUE(bean()->m_IsPinWrong);
    EXPECT_FALSE(bean()->m_IsPukWrong);

    // The new PIN comes first and the PUK second. Swapping two strings would compile unnoticed.
    ASSERT_TRUE(simCard()->processInputPukPassword("2468", "11111111"));
    ASSERT_TRUE(WaitUntil([] { return bean()->m_IsPukWrong; }));
    EXPECT_FALSE(bean()->m_IsPinWrong);

    ASSERT_TRUE(simCard()->processInputPukPassword("2468", "12345678"));
    ASSERT_TRUE(WaitUntil([] { return stateIs(5); }));
    EXPECT_FALSE(bean()->m_IsPukWrong);
    // SIM readiness comes before the device counts as started, so the logs are read only after the
    // rest of the start-up has written to them.
    ASSERT_TRUE(WaitUntil(started));

    const QString logs = allLogs();
    // A code standing alone; the same digits inside a longer number, an
    // address or a time are not a code.
    for (const char *code : {"9876", "9875", "2468", "11111111", "12345678"}) {
        // The look-behind and look-ahead demand that no letter or digit touches the code: "2468"
        // is found in "pin=2468," but not in "124680".
        const QRegularExpression alone(QStringLiteral("(?<![0-9A-Za-z])%1(?![0-9A-Za-z])").arg(QLatin1String(code)));
        EXPECT_FALSE(logs.contains(alone)) << code;
    }
}

TEST_F(NoSimTest, MissingSimIsShownByTheMainService)
{
    start();
    // The missing card is reported in the main service's bean, not in the SIM card's; the SIM bean
    // only has to stay short of ready.
    ASSERT_TRUE(WaitUntil([] { return mainBean()->m_SimStatus == OvServiceMainBeanForUiRead::SimNotInserted; }));
    EXPECT_FALSE(stateIs(5));
}

TEST_F(SimCardServiceTest, RemovalClearsTheBeanAndTheStep)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return stateIs(5); }));
    sim->unplug();
    // State and step are awaited together, as either could be reset before the other is seen.
    ASSERT_TRUE(WaitUntil([] { return stateIs(0) && bean()->m_SimStartStep == 0; }));
    EXPECT_TRUE(bean()->m_Imsi.isEmpty());
    EXPECT_FALSE(simCard()->processCheckPinLockStatus());  // no device
}

// DoCallback is called directly on the GUI thread, so its effect on the bean is there when it
// returns and no waiting is needed between the steps.
TEST_F(SimCardServiceTest, StartUpEventsOfAnotherDeviceAreIgnoredAndRepeatedRequestsMarkTheCodeWrong)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return stateIs(5); }));
    // The name of the device the program opened; events carrying it are accepted, those with
    // another name are dropped.
    const std::wstring device = mainBean()->m_PreferedDeviceName;
    int changes = 0;
    QObject::connect(bean(), &OvServiceBeanBase::signalStatusChanged, [&] { ++changes; });

    simCard()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, L"/dev/atttyUSB7");
    EXPECT_TRUE(stateIs(5));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(serviceMessages().contains("OvServiceSimCard:DoCallback incorrect id"));

    simCard()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, device);
    EXPECT_TRUE(stateIs(1));
    EXPECT_FALSE(bean()->m_IsPinWrong);
    // The same request twice in a row means that the code given in between was refused, so the
    // repeat, not the first request, marks the PIN as wrong.
    simCard()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PIN, device);
    EXPECT_TRUE(bean()->m_IsPinWrong);
    simCard()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PUK, device);
    EXPECT_TRUE(stateIs(2));
    EXPECT_TRUE(bean()->m_IsPinWrong);
    // The repeat rule again, now for the PUK. It also takes back the wrong-PIN mark, leaving one
    // of the two set.
    simCard()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_WAITING_PUK, device);
    EXPECT_TRUE(bean()->m_IsPukWrong);
    EXPECT_FALSE(bean()->m_IsPinWrong);
    simCard()->DoCallback(KIV_RAX_CALLBACK_DEVICE_STARTUP_HARDWARE_LOCKED, device);
    EXPECT_TRUE(stateIs(4));
    // One change signal for each of the five events of the opened device: two PIN, two PUK and one
    // hardware lock. The other device's event adds none.
    EXPECT_EQ(changes, 5);
}

TEST_F(SimCardServiceTest, DownloadModeOnIsSwitchedOffAndTheModemReopened)
{
    start();
    ASSERT_TRUE(WaitUntil(started));
    // Shortens the pause between two checks so that the switched mode is noticed quickly.
    simCard()->setOtaCheckIntervalMs(50);
    int modeSignals = 0;
    QObject::connect(bean(), &OvServiceSimCardBeanForUiRead::signalSPPDModeChanged, [&] {
        ++modeSignals;
        // A lambda connected without a context object runs on the emitting thread, so this shows
        // that the check's thread hands its finding over to the GUI thread before signalling.
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    });
    int removals = 0;
    QObject::connect(cardBean(), &OvServiceNetCardBeanForUiRead::signalDeviceRemoved, [&] { ++removals; });
    // Emptied before the mode is switched on, so a command found afterwards was sent in answer to
    // it and not during the start-up.
    sim->clearTranscript();
    sim->withState([](modemsim::ModemState &state) { state.vendor.sim.ppdl = 1; });
    ASSERT_TRUE(simCard()->processStartCheckOtaThread());
    ASSERT_TRUE(WaitUntil([&] { return modeSignals == 1; }));
    ASSERT_TRUE(WaitUntil([&] { return removals == 1; }));
    // Must follow the wait for the removal: the device was already started before, and the
    // condition would otherwise hold from the first opening.
    ASSERT_TRUE(WaitUntil([] { return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceStarted); }));
    EXPECT_TRUE(received("AT+Zppdl=0"));
    int mode = -1;
    sim->withState([&](modemsim::ModemState &state) { mode = state.vendor.sim.ppdl; });
    EXPECT_EQ(mode, 0);
    EXPECT_FALSE(simCard()->isOtaChecking());  // the removal stopped the check
}

class ApnMatchTest : public SimCardServiceTest {
protected:
    void SetUp() override
    {
        // The base goes first because it prepares the program folder; the files written next must
        // be in place before a test calls start().
        SimCardServiceTest::SetUp();
        // The simulated SIM's IMSI starts with 46000, so just the first entry belongs to it. The
        // second shows that other networks' profiles stay out.
        root.write("Config/OvGlobalApn.xml",
                   "<OvConfiguration><NetworkConfig MCCMNC=\"46000\"><Name>PEM Internet</Name><APN>pem.net</APN>"
                   "</NetworkConfig><NetworkConfig MCCMNC=\"46001\"><Name>Other</Name></NetworkConfig>"
                   "</OvConfiguration>");
        setConfig("PublicConfig", "GlobalMatchApn", "1");
        auto *network = static_cast<OvServiceNetwork *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceNetwork));
        network->setPollingIntervalMs(100);
    }
};

TEST_F(ApnMatchTest, ANewSimGetsTheProfilesOfItsHomeNetworkOnce)
{
    int matched = 0;
    // Connected before the start, since the match happens by itself during it.
    QObject::connect(bean(), &OvServiceSimCardBeanForUiRead::signalApnAutoMatched, [&] { ++matched; });
    start();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_MatchedApnList.size() == 1; }));
    EXPECT_EQ(bean()->m_MatchedApnList.first().value(0), "PEM Internet");
    EXPECT_GE(matched, 1);
    // The remembered home network is what makes the unforced call below find nothing to do.
    EXPECT_EQ(config("PublicConfig", "OldMccmnc"), "46000");

    // The same SIM again: no new match unless it is forced.
    bean()->m_MatchedApnList.clear();
    simCard()->processAutoMatchApn(false);
    // An unforced call leaves the bean untouched, so the log record is the one sign that the
    // decision has been made. Checking the empty list without it could pass too early.
    ASSERT_TRUE(WaitUntil([this] { return serviceMessages().contains("OvServiceSimCard::processAutoMatchApn  !isNeedMatchApn"); }, 20000));
    EXPECT_TRUE(bean()->m_MatchedApnList.isEmpty());
    simCard()->processAutoMatchApn(true);
    ASSERT_TRUE(WaitUntil([] { return bean()->m_MatchedApnList.size() == 1; }, 20000));
}

// A modem whose vendor lock status says the SIM is network-locked.
// Regression: the home code was a number, so the test networks 001/01 and
// 001/001 both matched the profiles of "101".
class ApnMatchByCodeTextTest : public ApnMatchTest, public ::testing::WithParamInterface<const char *> {
protected:
    ApnMatchByCodeTextTest()
    {
        const std::string mnc = GetParam();
        // With "01" this gives the operator code 00101 and the home entry "001,01"; with "001" it
        // gives 001001 and "001,001".
        profileText = "[network]\noperators = 2,Test Net,TEST,001" + mnc + ",2\n[vendor]\nserving = Test Net,001," + mnc +
                      "\nhome = Test Net,001," + mnc + "\n";
    }
    void SetUp() override
    {
        // The base writes its own profile file, so this one has to be written after it to replace
        // it.
        ApnMatchTest::SetUp();
        root.write("Config/OvGlobalApn.xml",
                   "<OvConfiguration><NetworkConfig MCCMNC=\"101\"><Name>Numeric</Name></NetworkConfig>"
                   "<NetworkConfig MCCMNC=\"00101\"><Name>Two digits</Name></NetworkConfig>"
                   "<NetworkConfig MCCMNC=\"001001\"><Name>Three digits</Name></NetworkConfig></OvConfiguration>");
    }
};

TEST_P(ApnMatchByCodeTextTest, HomeCodeKeepsItsMncLength)
{
    const QString code = QStringLiteral("001") + GetParam();
    start();
    ASSERT_TRUE(WaitUntil([] { return bean()->m_MatchedApnList.size() == 1; }));
    // Expects exactly the entry whose code text has the same length. "Numeric" may never appear,
    // as neither home code is the text "101".
    EXPECT_EQ(bean()->m_MatchedApnList.first().value(0), QString(GetParam()) == "01" ? "Two digits" : "Three digits");
    EXPECT_EQ(config("PublicConfig", "OldMccmnc"), code);
    const auto *network = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    EXPECT_EQ(network->m_PlmnCode, code);
    EXPECT_EQ(network->m_HomePlmnCode, code);
}

INSTANTIATE_TEST_SUITE_P(TwoAndThreeDigits, ApnMatchByCodeTextTest, ::testing::Values("01", "001"));

class NetLockedSimTest : public SimCardServiceTest {
protected:
    // Both the SIM's lock and the vendor status are set; the tests with kNetLocked use the same
    // pair.
    NetLockedSimTest() { profileText = "[sim]\nnet_lock = on\n[vendor]\nzsec = 2,1\n"; }
    void SetUp() override
    {
        SimCardServiceTest::SetUp();
        root.write("sdk.config.ini", "[FEATURE_SWITCH]\nFEATURE_Support_LockNet=1\n");  // the start-up asks for the code
    }
};

TEST_F(NetLockedSimTest, WaitingForTheUnlockCodePreparesTheImeiForTheDialog)
{
    start();
    // The IMEI is checked only after this state, because it has to be in the card's bean by the
    // time the code is asked for.
    ASSERT_TRUE(WaitUntil([] { return stateIs(3); }));
    EXPECT_EQ(bean()->m_SimStartStep, 3);
    EXPECT_FALSE(bean()->m_IsLockNetCodeWrong);
    EXPECT_EQ(cardBean()->m_Imei, "356938035643809");
    // Only the immediate results are checked: the software unlock takes the request, the hardware
    // one declines it. Nothing here waits for the modem's verdict on the code.
    EXPECT_TRUE(simCard()->processInputpwdLocknetSoft("87654321"));
    EXPECT_FALSE(simCard()->processInputpwdLocknetHard());
    EXPECT_FALSE(allLogs().contains("87654321"));
}

// Regression: a modem whose answer to the attempts-left query cannot be read gave a
// count of 0 (a blocked code) or no code dialog at all. Refused or unreadable, the
// count is unknown (-1) and the SIM still waits for its code.
struct UnknownTries {
    const char *name;
    const char *profile;
    int step;                // the SIM step the start-up reaches
    const char *command;     // the attempts-left query
    // Part of the match: the PIN and PUK counts are asked for with the test form, the network
    // lock's count with the read form.
    modemsim::Form form;
    const char *garbled;     // an answer that does not read, or nullptr: refused
    // A pointer to member, so that one test body can check whichever of the three counts a case is
    // about.
    int OvServiceSimCardBeanForUiRead::*count;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnknownTries. Without it a failure would print the struct's raw bytes.
void PrintTo(const UnknownTries &c, std::ostream *os) { *os << c.name; }

class UnknownTriesTest : public SimCardServiceTest, public ::testing::WithParamInterface<UnknownTries> {
protected:
    UnknownTriesTest() { profileText = GetParam().profile; }
    void SetUp() override
    {
        SimCardServiceTest::SetUp();
        root.write("sdk.config.ini", "[FEATURE_SWITCH]\nFEATURE_Support_LockNet=1\n");
    }
};

TEST_P(UnknownTriesTest, AnUnreadableCountIsUnknownAndTheCodeIsStillAskedFor)
{
    const UnknownTries &c = GetParam();
    // Set up before start(), because the start-up itself sends the query.
    if (c.garbled)
        sim->setHandler(c.command, c.form, [answer = std::string(c.garbled)](modemsim::ModemState &, const modemsim::Request &) {
            // The unreadable text comes in a successful reply, so it is the reading of the answer
            // that has to fail here, not the command.
            return modemsim::Reply::ok({answer});
        });
    else
        sim->failNext(c.command, 1000, "+CME ERROR: operation not allowed");
    QSignalSpy answered(bean(), &OvServiceSimCardBeanForUiRead::signalSimOperationFinished);
    start();
    ASSERT_TRUE(WaitUntil([&] { return bean()->m_SimStartStep == c.step; }));
    if (c.step == 3) { // the network lock's count comes with the modem's answer
        ASSERT_TRUE(WaitUntil([&] { return answered.count() > 0; }));
    }
    EXPECT_EQ(bean()->*c.count, -1);
    // One answer carries both the PIN and the PUK count, so when it fails neither may keep a
    // number.
    if (c.step != 3) {
        EXPECT_EQ(bean()->m_PinLeftTimes, -1);
        EXPECT_EQ(bean()->m_PukLeftTimes, -1);
    }
}

const char *const kPinLocked = "[sim]\npin_lock = on\n";
// With no PIN attempts left the start-up goes straight to the PUK, without any wrong PIN being
// entered first.
const char *const kPukLocked = "[sim]\npin_lock = on\npin_retries = 0\n";
const char *const kNetLocked = "[sim]\nnet_lock = on\n[vendor]\nzsec = 2,1\n";

// Each of the three locks appears twice, once refused and once garbled. The names become part of
// the test names, so they must be unique and may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    PinPukAndNetworkLock, UnknownTriesTest,
    ::testing::Values(
        UnknownTries{"PinRefused", kPinLocked, 1, "+ZPINPUK", modemsim::Form::Test, nullptr,
                     &OvServiceSimCardBeanForUiRead::m_PinLeftTimes},
        UnknownTries{"PinGarbled", kPinLocked, 1, "+ZPINPUK", modemsim::Form::Test, "+ZPINPUK: three,ten",
                     &OvServiceSimCardBeanForUiRead::m_PinLeftTimes},
        UnknownTries{"PukRefused", kPukLocked, 2, "+ZPINPUK", modemsim::Form::Test, nullptr,
                     &OvServiceSimCardBeanForUiRead::m_PukLeftTimes},
        UnknownTries{"PukGarbled", kPukLocked, 2, "+ZPINPUK", modemsim::Form::Test, "+ZPINPUK: 0",
                     &OvServiceSimCardBeanForUiRead::m_PukLeftTimes},
        UnknownTries{"NetworkLockRefused", kNetLocked, 3, "+ZNCK", modemsim::Form::Read, nullptr,
                     &OvServiceSimCardBeanForUiRead::m_LockNetLeftTimes},
        UnknownTries{"NetworkLockGarbled", kNetLocked, 3, "+ZNCK", modemsim::Form::Read, "+ZNCK: ?",
                     &OvServiceSimCardBeanForUiRead::m_LockNetLeftTimes}),
    [](const ::testing::TestParamInfo<UnknownTries> &info) { return std::string(info.param.name); });

} // namespace
