// The voice service with the real main service, adapter and SDK libraries against the
// simulated modem with a voice port: dialled, received and missed calls end as one
// call-log row each, the duration counts while connected, a refused dial changes
// nothing, a removal keeps the call in progress, and a call without an audio path
// is logged as missed instead of vanishing.
#include "Core/AdapterTiming.h"
#include "Interface/FunctorOf.h"
#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvGlobalEnv.h"
#include "OvServiceVoice.h"
#include "OvVoiceDbAccessor.h"
#include "OvVoiceRecordNumberModel.h"
#include "ServiceSimFixture.h"
#include "modemsim/CallState.h"

#include <future>
#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

using ovtest::WaitUntil;

constexpr char kVoicePorts[] = "[ports]\nat = 0\nmodem = 1\ndiag = 2\nvoice = 3\n[voice]\nframe_ms = 5\n";

class VoiceServiceTest : public ovtest::RunningProgramTest {
protected:
    void SetUp() override
    {
        if (profileText.empty())
            profileText = std::string(kVoicePorts) + "[calls]\nanswer = off\n";
        RunningProgramTest::SetUp();
        // The microphone: a file the sound device reads.
        root.write("vousb-capture.raw", std::string(16000, '\x11'));
    }

    static OvServiceVoice *voice()
    {
        return static_cast<OvServiceVoice *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
    }
    static OvServiceVoiceBeanForUiRead *bean()
    {
        return static_cast<OvServiceVoiceBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceVoice));
    }
    // Starts the program and waits until any call may be made.
    void startVoice(CallServiceAbility wanted = CallAbilityAny)
    {
        start();
        ASSERT_TRUE(WaitUntil(started));
        const bool ready = WaitUntil([&] { return bean()->m_VoiceAbility == wanted; });
        if (!ready) {
            std::string seen;
            for (const std::string &line : sim->commands())
                seen += line + "\n";
            ADD_FAILURE() << "ability " << bean()->m_VoiceAbility << " ready " << bean()->m_Ready << "\n" << seen
                          << serviceMessages().join('\n').toStdString();
        }
        ASSERT_TRUE(ready);
        voice()->setDurationTickMs(20);
    }
    // Runs a request and waits for its outcome.
    static std::optional<bool> outcomeOf(const std::function<bool()> &send)
    {
        QSignalSpy spy(bean(), &OvServiceVoiceBeanForUiRead::signalCallRequestFinished);
        if (!send() || !WaitUntil([&] { return spy.count() > 0; }))
            return std::nullopt;
        return spy.takeFirst().at(1).toBool();
    }
    static bool stateIs(int state)
    {
        return WaitUntil([&] { return bean()->m_CallState == state; }, 10000);
    }
    // The side thread has written every row and count handed to it.
    static bool sideWorkDone()
    {
        return WaitUntil([] { return !voice()->hasPendingSideWork(); });
    }
    // The call log, last written first, once the rows on their way are in.
    static QList<OvVoiceRecord> rows()
    {
        sideWorkDone();
        OvVoiceDbAccessor db(OvGlobalEnv::GetDBAbsolutePath());
        QList<OvVoiceRecord> out;
        for (OvDbItemBase *item : db.loadAllRecordItems()) {
            out.append(*static_cast<OvVoiceRecord *>(item));
            delete item;
        }
        std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.getID() > b.getID(); });
        return out;
    }
    static void addContact(const QString &name, const QString &number)
    {
        OvContactRecord c;
        c.setContactName(name);
        c.setPhoneNumber(number);
        c.setLocation(1);
        OvContactsDbAccessor(OvGlobalEnv::GetDBAbsolutePath()).InsertItem(c);
    }
};

TEST_F(VoiceServiceTest, ADialledCallConnectsCountsItsSecondsAndIsLoggedOnce)
{
    startVoice();
    QSignalSpy durations(bean(), &OvServiceVoiceBeanForUiRead::signalCallDurationChanged);
    ASSERT_EQ(outcomeOf([] { return voice()->processDoVoiceCall(QStringLiteral("030111")); }), true);
    EXPECT_TRUE(received("ATD030111;"));
    EXPECT_EQ(bean()->m_CallRecordType, CALL_RECORD_DIALLED);
    EXPECT_EQ(bean()->m_CallData.m_Number, QStringLiteral("030111"));
    EXPECT_EQ(bean()->m_CallData.m_Name, QStringLiteral("Unknown"));
    ASSERT_TRUE(stateIs(1));
    EXPECT_TRUE(bean()->m_StartTime.isNull());

    modemsim::calls::answered(*sim);
    ASSERT_TRUE(stateIs(3));
    EXPECT_TRUE(bean()->m_StartTime.isValid());
    ASSERT_TRUE(WaitUntil([&] { return durations.count() >= 3; }));
    EXPECT_NE(bean()->m_CallData.m_Duration, QStringLiteral("00:00:00"));

    // the far end's frames are played while the call is up
    EXPECT_TRUE(WaitUntil([&] { return sim->received({modemsim::Role::Voice, 3}).size() >= 320; }));

    QSignalSpy logged(bean(), &OvServiceVoiceBeanForUiRead::signalCallLogChanged);
    modemsim::calls::hungUp(*sim);
    ASSERT_TRUE(stateIs(0));
    // The row is written off the GUI thread and announced once it is in.
    ASSERT_TRUE(WaitUntil([&] { return logged.count() == 1; }));
    QList<OvDbItemBase *> written = OvVoiceDbAccessor(OvGlobalEnv::GetDBAbsolutePath()).loadAllRecordItems();
    EXPECT_EQ(written.size(), 1);
    qDeleteAll(written);
    EXPECT_EQ(bean()->m_CallData.m_Duration, QStringLiteral("00:00:00"));
    EXPECT_EQ(bean()->m_CallRecordType, CALL_RECORD_NONE);
    const QList<OvVoiceRecord> log = rows();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].getCallNumber(), QStringLiteral("030111"));
    EXPECT_EQ(log[0].getCallType(), CALL_RECORD_DIALLED);
    EXPECT_GE(log[0].getDuration(), 2u);
    EXPECT_TRUE(log[0].getStartTime().isValid());
    EXPECT_EQ(bean()->m_UnreadMissedCallCount, 0);

    // The log as the history page reads it.
    ASSERT_TRUE(voice()->processLoadAllRecords());
    QAbstractItemModelTester tester(bean()->m_NumberListModel, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(bean()->m_NumberListModel->rowCount(), 1);
    EXPECT_EQ(bean()->m_NumberListModel->valueAt(0, OvVoiceKey::Number).toString(), QStringLiteral("030111"));
    EXPECT_EQ(bean()->m_NumberListModel->valueAt(0, OvVoiceKey::Count).toInt(), 1);
}

// The answered dial learns its id from the modem's call list; when that list is
// refused, the far end's hang-up still ends the call.
TEST_F(VoiceServiceTest, ACallWhoseListNeverCameStillEndsAtTheHangUp)
{
    startVoice();
    ASSERT_EQ(outcomeOf([] { return voice()->processDoVoiceCall(QStringLiteral("030111")); }), true);
    ASSERT_TRUE(stateIs(1));
    sim->failNext("+CLCC", 20);
    modemsim::calls::answered(*sim);
    ASSERT_TRUE(stateIs(3));
    ASSERT_TRUE(WaitUntil([&] { return received("AT+CLCC"); }));
    modemsim::calls::hungUp(*sim);
    EXPECT_TRUE(stateIs(0));
}

TEST_F(VoiceServiceTest, IncomingCallsAreLoggedByHowTheyEnd)
{
    addContact(QStringLiteral("Ann Caller"), QStringLiteral("+4917012345"));
    startVoice();
    struct Case {
        const char *what;
        bool userAnswers;
        bool userRejects;
        CALL_RECORD_TYPE logged;
        int missedAfter;
    };
    const Case cases[] = {
        {"answered, ended by the far end", true, false, CALL_RECORD_RECEIVED, 0},
        // the log has no rejected type: a received call of 0 s, not a missed one
        {"rejected by the user", false, true, CALL_RECORD_RECEIVED, 0},
        {"given up by the caller", false, false, CALL_RECORD_MISSED, 1},
    };
    int logged = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy incoming(bean(), &OvServiceVoiceBeanForUiRead::signalIncomingCall);
        modemsim::calls::incoming(*sim, "+4917012345");
        ASSERT_TRUE(WaitUntil([&] { return incoming.count() == 1; }));
        EXPECT_EQ(bean()->m_CallData.m_Number, QStringLiteral("+4917012345"));
        EXPECT_EQ(bean()->m_CallData.m_Name, QStringLiteral("Ann Caller"));
        EXPECT_EQ(bean()->m_CallRecordType, CALL_RECORD_MISSED);
        ASSERT_TRUE(stateIs(2));
        if (c.userAnswers) {
            ASSERT_EQ(outcomeOf([] { return voice()->processAcceptVoiceCall(); }), true);
            ASSERT_TRUE(stateIs(3));
            EXPECT_EQ(bean()->m_CallRecordType, CALL_RECORD_RECEIVED);
        }
        if (c.userRejects)
            ASSERT_EQ(outcomeOf([] { return voice()->processHangUpVoiceCall(); }), true);
        else
            modemsim::calls::hungUp(*sim);
        ASSERT_TRUE(stateIs(0));
        const QList<OvVoiceRecord> log = rows();
        ASSERT_EQ(log.size(), ++logged);
        EXPECT_EQ(log[0].getCallType(), c.logged);
        EXPECT_EQ(log[0].getCallNumber(), QStringLiteral("+4917012345"));
        EXPECT_EQ(log[0].getStartTime().isValid(), c.userAnswers) << "a call that never connected has no start";
        if (!c.userAnswers) {
            EXPECT_EQ(log[0].getDuration(), 0u);
        }
        EXPECT_EQ(bean()->m_UnreadMissedCallCount, c.missedAfter);
        EXPECT_EQ(config(QStringLiteral("PublicConfig"), QStringLiteral("UnreadMissedCallCount")).toInt(), c.missedAfter);
    }
    ASSERT_TRUE(voice()->processResetUnreadMissedCallCount());
    ASSERT_TRUE(sideWorkDone());
    EXPECT_EQ(config(QStringLiteral("PublicConfig"), QStringLiteral("UnreadMissedCallCount")), QStringLiteral("0"));

    ASSERT_TRUE(voice()->processLoadOneNumberRecordsByCallType(QStringLiteral("004917012345"), CALL_RECORD_RECEIVED));
    EXPECT_EQ(bean()->m_NumberViewModel->rowCount(), 2) << "the same number written with the access code";
}

// Regression: a caller-id line with no call behind it (no ring, none in the modem's
// call list) left "Incoming call" on screen for good and was logged as missed. A call
// whose end was never told is still logged as missed once the list no longer has it.
TEST_F(VoiceServiceTest, ARingWithoutACallClearsItselfAndIsNotLogged)
{
    std::atomic<int> &check = adapter_timing::RingCheckMs();
    const int specified = check.load();
    check = 300;
    const auto restore = qScopeGuard([&] { check = specified; });
    startVoice();
    QSignalSpy incoming(bean(), &OvServiceVoiceBeanForUiRead::signalIncomingCall);
    sim->injectUnsolicited("+CLIP: \"+4917055555\",145,,,,0");
    ASSERT_TRUE(WaitUntil([&] { return incoming.count() == 1; }));
    ASSERT_TRUE(stateIs(0)) << "cleared by itself";
    QTest::qWait(300);
    EXPECT_TRUE(rows().isEmpty()) << "no call, no row";
    EXPECT_EQ(bean()->m_UnreadMissedCallCount, 0);

    // a real call whose end is lost: the list shows it ringing, then no more
    modemsim::calls::incoming(*sim, "+4917066666");
    ASSERT_TRUE(WaitUntil([&] { return incoming.count() == 2; }));
    QTest::qWait(800);
    EXPECT_EQ(bean()->m_CallState, 2) << "rings on while the list shows it";
    sim->withState([](modemsim::ModemState &s) { s.calls.calls.clear(); });
    ASSERT_TRUE(stateIs(0));
    const QList<OvVoiceRecord> log = rows();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].getCallType(), CALL_RECORD_MISSED);
    EXPECT_EQ(log[0].getCallNumber(), QStringLiteral("+4917066666"));
    EXPECT_EQ(bean()->m_UnreadMissedCallCount, 1);
}

// A call put on hold and taken back is one call with one clock: it keeps its start
// and goes on counting from where it was.
TEST_F(VoiceServiceTest, HoldAndResumeKeepOneClockPerCall)
{
    startVoice();
    ASSERT_EQ(outcomeOf([] { return voice()->processDoVoiceCall(QStringLiteral("030111")); }), true);
    modemsim::calls::answered(*sim);
    ASSERT_TRUE(stateIs(3));
    const QDateTime connected = bean()->m_StartTime;
    IVoiceFunctor *functor = FunctorOf(voice()->GetPreferedDevice().get(), &IFunctorManager::GetVoiceFunctor);
    ASSERT_NE(functor, nullptr);
    QTest::qWait(1100);  // the start is kept to the millisecond, so a restart would show
    // On the device's worker, as the call page's requests run.
    const DevicePtr device = voice()->GetPreferedDevice();
    const auto swap = [device, functor] {
        auto result = std::make_shared<std::promise<int>>();
        std::future<int> answer = result->get_future();
        device->Request("SwapCalls", [functor] { return functor->SendCallHoldCommand(2); },
                        [result](int code) { result->set_value(code); });
        return answer.get();
    };
    ASSERT_EQ(swap(), KIV_RAX_ERROR_SUCCESS);
    ASSERT_TRUE(stateIs(5));
    ASSERT_EQ(swap(), KIV_RAX_ERROR_SUCCESS);
    ASSERT_TRUE(stateIs(3));
    EXPECT_EQ(bean()->m_StartTime, connected);
    modemsim::calls::hungUp(*sim);
    ASSERT_TRUE(stateIs(0));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0].getStartTime().toSecsSinceEpoch(), connected.toSecsSinceEpoch());
}

class VoiceRefusedTest : public VoiceServiceTest {
protected:
    void SetUp() override
    {
        profileText = std::string(kVoicePorts) + "[calls]\nrefuse = BUSY\n";
        VoiceServiceTest::SetUp();
    }
};

TEST_F(VoiceRefusedTest, ARefusedDialChangesNothingAndIsNotLogged)
{
    startVoice();
    ASSERT_EQ(outcomeOf([] { return voice()->processDoVoiceCall(QStringLiteral("030111")); }), false);
    EXPECT_EQ(bean()->m_CallRecordType, CALL_RECORD_NONE);
    EXPECT_TRUE(bean()->m_CallData.m_Number.isEmpty());
    EXPECT_EQ(bean()->m_CallState, 0);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(VoiceServiceTest, RemovalEndsTheCallInProgressWithItsCountedSeconds)
{
    startVoice();
    ASSERT_EQ(outcomeOf([] { return voice()->processDoVoiceCall(QStringLiteral("030111")); }), true);
    modemsim::calls::answered(*sim);
    ASSERT_TRUE(stateIs(3));
    QSignalSpy durations(bean(), &OvServiceVoiceBeanForUiRead::signalCallDurationChanged);
    ASSERT_TRUE(WaitUntil([&] { return durations.count() >= 2; }));
    QSignalSpy removed(bean(), &OvServiceVoiceBeanForUiRead::signalDeviceRemoved);

    sim->unplug();
    ASSERT_TRUE(WaitUntil([&] { return removed.count() == 1; }));
    EXPECT_EQ(bean()->m_VoiceAbility, CallAbilityNone);
    EXPECT_EQ(bean()->m_CallSettingAbility, CallSettingUnknown);
    EXPECT_EQ(bean()->m_CallState, 0);
    const QList<OvVoiceRecord> log = rows();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].getCallType(), CALL_RECORD_DIALLED);
    EXPECT_GE(log[0].getDuration(), 2u);
    // The clock stopped with the call.
    durations.clear();
    QTest::qWait(100);
    EXPECT_EQ(durations.count(), 0);
}

class VoiceWithoutAudioTest : public VoiceServiceTest {
protected:
    void SetUp() override
    {
        VoiceServiceTest::SetUp();
        // A sound device that cannot be opened: no microphone to read.
        std::remove("vousb-capture.raw");
    }
};

// Without a sound device the call still rings, so the user can answer or reject it;
// the call page is told there is no sound. Unanswered, it is logged missed once.
TEST_F(VoiceWithoutAudioTest, ACallWithoutSoundStillRingsAndIsLoggedMissedOnce)
{
    start();
    ASSERT_TRUE(WaitUntil(started));
    QSignalSpy incoming(bean(), &OvServiceVoiceBeanForUiRead::signalIncomingCall);
    modemsim::calls::incoming(*sim, "030222");
    ASSERT_TRUE(WaitUntil([&] { return incoming.count() >= 1; }, 10000))
        << bean()->m_VoiceAbility << "\n" << serviceMessages().join('\n').toStdString();
    EXPECT_TRUE(bean()->m_NoVoicePath);
    EXPECT_TRUE(serviceMessages().join('\n').contains(QStringLiteral("no audio path")));
    modemsim::calls::hungUp(*sim);
    ASSERT_TRUE(stateIs(0));
    ASSERT_TRUE(WaitUntil([] { return rows().size() == 1; }, 10000));
    EXPECT_EQ(rows()[0].getCallType(), CALL_RECORD_MISSED);
    EXPECT_EQ(rows()[0].getCallNumber(), QStringLiteral("030222"));
    EXPECT_EQ(bean()->m_UnreadMissedCallCount, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows().size(), 1) << "logged once";
}

} // namespace
