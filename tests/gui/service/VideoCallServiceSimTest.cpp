// The video-call service with the real video-telephony layer, main service, adapter and
// SDK libraries against the simulated modem's video calls on its modem port: an
// outgoing call alerted, connected and hung up; an incoming call with the caller's
// name; a call offered while the data connection is up; busy, no answer, no carrier and
// a far-end hang-up; the layer's commands in turn with the device's other exchanges
// on its worker, and none after the device has stopped; and the layer missing.
#include "Interface/IAbstractDevice.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceVideoCall.h"
#include "ServiceSimFixture.h"
#include "modemsim/State.h"

#include <QFile>
#include <QSignalSpy>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using ovtest::WaitUntil;

class VideoCallTest : public ovtest::RunningProgramTest {
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        setConfig("PublicConfig", "IsSupportVideoCall", "1");
    }
    static OvServiceVideoCall *video()
    {
        return static_cast<OvServiceVideoCall *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVideoCall));
    }
    static OvServiceVideoCallBeanForUiRead *bean()
    {
        return static_cast<OvServiceVideoCallBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceVideoCall));
    }
    // Stages the layer, starts the program and listens for calls.
    void startListening()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(PEM_VTLIB), path(QStringLiteral("vtlib.dll"))));
        start();
        ASSERT_TRUE(WaitUntil([] { return started(); }));
        ASSERT_TRUE(video()->enableListenForCall());
        ASSERT_TRUE(WaitUntil([&] { return received("AT+CLIP=1"); }));
    }
    void setVideoAnswer(modemsim::DialupState::Answer answer)
    {
        sim->withState([answer](modemsim::ModemState &s) { s.dialup.videoAnswer = answer; });
    }
    static DevicePtr device()
    {
        return ISdkController::GetController()->GetRaxDevice(mainBean()->m_PreferedDeviceName);
    }
    // Where the journal's command first is; its size when absent.
    std::ptrdiff_t journalIndex(const std::string &command) const
    {
        const std::vector<std::string> journal = sim->commands();
        return std::find(journal.begin(), journal.end(), command) - journal.begin();
    }

    // A request that holds the device's worker until released, then runs `then` there.
    struct Hold {
        std::atomic<bool> running{false};
        std::atomic<bool> release{false};
    };
    static bool holdWorker(IAbstractDevice &device, Hold &hold, std::function<void()> then = {})
    {
        return device.Request("hold", [&hold, then] {
            hold.running = true;
            while (!hold.release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (then)
                then();
            return 0;
        }, {});
    }

    // A call placed while the worker is held, then the device stopped by `stop` (on a
    // thread of its own: a shutdown joins the worker): the bearer command never
    // reaches the modem, the call fails, and a second call writes nothing either.
    void expectNothingWrittenAfter(const std::function<void(IAbstractDevice &)> &stop)
    {
        startListening();
        const DevicePtr held = device();
        ASSERT_TRUE(held);
        Hold hold;
        ASSERT_TRUE(holdWorker(*held, hold));
        ASSERT_TRUE(WaitUntil([&] { return hold.running.load(); }));
        QSignalSpy states(bean(), &OvServiceVideoCallBeanForUiRead::signalVideoCallStateChanged);
        ASSERT_TRUE(video()->makeVideoCall("+4930123456"));
        std::thread stopper([&] { stop(*held); });
        const bool stopped = WaitUntil([&] { return !held->IsStarted(); });
        hold.release = true;
        stopper.join();
        ASSERT_TRUE(stopped);
        ASSERT_TRUE(WaitUntil([&] { return states.count() == 1; }));
        EXPECT_EQ(states.at(0).at(0).value<VIDEO_CALL_BACK_STATE>(), VIDEO_CALL_FAILURE);
        EXPECT_EQ(bean()->m_CallState, VIDEO_STATE_IDLE);

        ASSERT_TRUE(video()->makeVideoCall("+4930123456"));
        ASSERT_TRUE(WaitUntil([&] { return states.count() == 2; }));
        EXPECT_EQ(states.at(1).at(0).value<VIDEO_CALL_BACK_STATE>(), VIDEO_CALL_FAILURE);
        EXPECT_FALSE(received("AT+CBST=134,1,0"));
        EXPECT_FALSE(received("ATD+4930123456"));
    }
};

TEST_F(VideoCallTest, AnOutgoingCallIsAlertedConnectedAndHungUp)
{
    startListening();
    QSignalSpy states(bean(), &OvServiceVideoCallBeanForUiRead::signalVideoCallStateChanged);
    QSignalSpy ringBack(bean(), &OvServiceVideoCallBeanForUiRead::signalVideoPlayRingBack);
    QSignalSpy ringBackStopped(bean(), &OvServiceVideoCallBeanForUiRead::signalVideoStopPlayRingBack);
    ASSERT_TRUE(video()->makeVideoCall("+4930123456"));
    EXPECT_EQ(bean()->m_CallState, VIDEO_STATE_DIALLING) << "placed";
    ASSERT_TRUE(WaitUntil([&] { return states.count() == 1; }));
    EXPECT_EQ(states.at(0).at(0).value<VIDEO_CALL_BACK_STATE>(), VIDEO_CALL_CONNECTED);
    EXPECT_EQ(bean()->m_CallState, VIDEO_STATE_CONNECTED);
    EXPECT_EQ(bean()->m_CallDirection, 1);
    EXPECT_EQ(ringBack.count(), 1);
    EXPECT_EQ(ringBackStopped.count(), 1);
    EXPECT_TRUE(received("AT+CBST=134,1,0"));
    EXPECT_TRUE(received("ATD+4930123456"));
    EXPECT_FALSE(video()->makeVideoCall("+4930999")) << "one call at a time";

    ASSERT_TRUE(video()->hangUpVideoCall());
    ASSERT_TRUE(WaitUntil([&] { return states.count() == 2; }));
    EXPECT_EQ(states.at(1).at(0).value<VIDEO_CALL_BACK_STATE>(), VIDEO_CALL_LOCAL_CANCEL);
    EXPECT_EQ(bean()->m_CallState, VIDEO_STATE_IDLE);
    EXPECT_TRUE(received("ATH"));
    ASSERT_TRUE(sim->offerVideoCall("+4917012345"));
    EXPECT_TRUE(WaitUntil([&] { return states.count() == 3; })) << "listening again";
    EXPECT_EQ(bean()->m_CallState, VIDEO_STATE_INCOMING);
}

TEST_F(VideoCallTest, AnIncomingCallShowsTheCallerAndIsAnswered)
{
    startListening();
    QSignalSpy states(bean(), &OvServiceVideoCallBeanForUiRead::signalVideoCallStateChanged);
    ASSERT_TRUE(sim->offerVideoCall("+4917012345"));
    ASSERT_TRUE(WaitUntil([&] { return states.count() == 1; }));
    EXPECT_EQ(states.at(0).at(0).value<VIDEO_CALL_BACK_STATE>(), VIDEO_CALL_INCOMING);
    EXPECT_EQ(bean()->m_CallState, VIDEO_STATE_INCOMING);
    EXPECT_EQ(bean()->m_CallDirection, 0);
    EXPECT_EQ(bean()->m_CallerName, "+4917012345") << "no contact has the number";
    EXPECT_TRUE(bean()->m_IsNotVoiceCall);

    ASSERT_TRUE(video()->answerVideoCall());
    ASSERT_TRUE(WaitUntil([&] { return states.count() == 2; }));
    EXPECT_EQ(bean()->m_CallState, VIDEO_STATE_CONNECTED);
    EXPECT_EQ(bean()->m_CallDirection, -1);

    // The far end hangs up: the call ends and listening starts again.
    ASSERT_TRUE(sim->hangUpVideoCallFromFarEnd());
    ASSERT_TRUE(WaitUntil([] { return bean()->m_CallState == VIDEO_STATE_IDLE; }));
    EXPECT_EQ(states.count(), 2) << "no state signal for the far end's hang-up";
}

TEST_F(VideoCallTest, WhileTheDataConnectionIsUpAnOfferIsPreparedWithoutASignal)
{
    startListening();
    auto *connect = video()->getConnectBean();
    ASSERT_NE(connect, nullptr);
    connect->m_ConnectState = CONNECT_STATE_CONNECTED;
    QSignalSpy states(bean(), &OvServiceVideoCallBeanForUiRead::signalVideoCallStateChanged);
    ASSERT_TRUE(sim->offerVideoCall("+4917099"));
    ASSERT_TRUE(WaitUntil([] { return bean()->m_CallState == VIDEO_STATE_INCOMING; }));
    EXPECT_EQ(bean()->m_CallerName, "+4917099");
    EXPECT_EQ(states.count(), 0);
    EXPECT_FALSE(video()->makeVideoCall("+4930123")) << "the dial-up connection has the modem port";
    connect->m_ConnectState = CONNECT_STATE_DISCONNECTED;
}

TEST_F(VideoCallTest, BusyNoAnswerAndNoCarrierEndTheCall)
{
    startListening();
    using Answer = modemsim::DialupState::Answer;
    const struct {
        Answer answer;
        int signal;  // -1: none
    } rows[] = {{Answer::Busy, VIDEO_CALL_REMOTE_REJECT}, {Answer::NoAnswer, VIDEO_CALL_NO_ANSWER},
                {Answer::NoCarrier, -1}};
    for (const auto &row : rows) {
        setVideoAnswer(row.answer);
        QSignalSpy states(bean(), &OvServiceVideoCallBeanForUiRead::signalVideoCallStateChanged);
        QSignalSpy stopped(bean(), &OvServiceVideoCallBeanForUiRead::signalVideoStopPlayRingBack);
        ASSERT_TRUE(video()->makeVideoCall("+4930123456")) << row.signal;
        ASSERT_TRUE(WaitUntil([&] { return stopped.count() > 0; })) << row.signal;
        EXPECT_EQ(bean()->m_CallState, VIDEO_STATE_IDLE);
        if (row.signal < 0) {
            EXPECT_EQ(states.count(), 0);
        } else {
            ASSERT_EQ(states.count(), 1) << row.signal;
            EXPECT_EQ(states.at(0).at(0).value<VIDEO_CALL_BACK_STATE>(), row.signal);
        }
    }
}

// The layer's commands are requests on the device's worker: a call placed while a
// request talks to the modem goes out after that request's exchange, not between.
TEST_F(VideoCallTest, TheLayersCommandsTakeTheirTurnOnTheWorker)
{
    startListening();
    const DevicePtr held = device();
    ASSERT_TRUE(held);
    IAbstractDevice *worker = held.get();
    std::size_t before = 0;
    std::size_t after = 0;
    Hold hold;
    ASSERT_TRUE(holdWorker(*held, hold, [&] {
        before = sim->commands().size();
        int functionality = 0;
        worker->GetFunctionality(functionality);
        after = sim->commands().size();
    }));
    ASSERT_TRUE(WaitUntil([&] { return hold.running.load(); }));
    QSignalSpy states(bean(), &OvServiceVideoCallBeanForUiRead::signalVideoCallStateChanged);
    ASSERT_TRUE(video()->makeVideoCall("+4930123456"));
    hold.release = true;
    ASSERT_TRUE(WaitUntil([&] { return states.count() == 1; }));
    EXPECT_EQ(states.at(0).at(0).value<VIDEO_CALL_BACK_STATE>(), VIDEO_CALL_CONNECTED);
    ASSERT_GT(after, before) << "the held request talked to the modem";
    const std::ptrdiff_t bearer = journalIndex("AT+CBST=134,1,0");
    EXPECT_GE(bearer, std::ptrdiff_t(after)) << "the bearer waited for the request's exchange";
    EXPECT_LT(bearer, journalIndex("ATD+4930123456"));
}

TEST_F(VideoCallTest, NothingIsWrittenAfterTheDeviceStops)
{
    expectNothingWrittenAfter([](IAbstractDevice &device) { device.Stop(); });
}

TEST_F(VideoCallTest, NothingIsWrittenAfterTheDeviceShutsDown)
{
    expectNothingWrittenAfter([](IAbstractDevice &device) { device.Shutdown(0); });
}

TEST_F(VideoCallTest, WithoutTheLayerEveryOperationIsFalse)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return started(); }));
    EXPECT_FALSE(video()->Init());
    EXPECT_FALSE(video()->enableListenForCall());
    EXPECT_FALSE(video()->disableListenForCall());
    EXPECT_FALSE(video()->upDateVideoDevice());
    EXPECT_FALSE(video()->makeVideoCall("+4930123456"));
    EXPECT_FALSE(video()->answerVideoCall());
    EXPECT_FALSE(video()->hangUpVideoCall());
    EXPECT_EQ(bean()->m_CallState, VIDEO_STATE_IDLE);
}

} // namespace
