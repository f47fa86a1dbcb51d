// The video-call service with the real video-telephony layer, main service, adapter and
// SDK libraries against the simulated modem's video calls on its modem port: an
// outgoing call alerted, connected and hung up; an incoming call with the caller's
// name; a call offered while the data connection is up; busy, no answer, no carrier and
// a far-end hang-up; and the layer missing.
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceVideoCall.h"
#include "ServiceSimFixture.h"
#include "modemsim/State.h"

#include <QFile>
#include <QSignalSpy>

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
    int listens() const
    {
        int n = 0;
        for (const std::string &line : sim->commands())
            n += line == "AT+CLIP=1";
        return n;
    }
    void setVideoAnswer(modemsim::DialupState::Answer answer)
    {
        sim->withState([answer](modemsim::ModemState &s) { s.dialup.videoAnswer = answer; });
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

    const int listened = listens();
    ASSERT_TRUE(video()->hangUpVideoCall());
    ASSERT_TRUE(WaitUntil([&] { return states.count() == 2; }));
    EXPECT_EQ(states.at(1).at(0).value<VIDEO_CALL_BACK_STATE>(), VIDEO_CALL_LOCAL_CANCEL);
    EXPECT_EQ(bean()->m_CallState, VIDEO_STATE_IDLE);
    EXPECT_TRUE(received("ATH"));
    EXPECT_TRUE(WaitUntil([&] { return listens() > listened; })) << "listening again";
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
