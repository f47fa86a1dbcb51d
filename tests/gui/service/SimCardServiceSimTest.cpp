// The SIM card service against the simulated modem: the start-up's PIN and PUK
// requests answered through the service, the PIN lock, SIM readiness
// and a missing SIM. Codes never reach a log.
#include "OvServiceSimCard.h"
#include "ServiceSimFixture.h"

#include <QDirIterator>

namespace {

using ovtest::WaitUntil;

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
    static bool stateIs(int state) { return bean()->m_SimStartState == state; }
    // Every log line of the program folder.
    QString allLogs() const
    {
        QString text;
        QDirIterator it(path("Log"), QDir::Files);
        while (it.hasNext())
            text += readFile("Log/" + QFileInfo(it.next()).fileName());
        return text;
    }
};

class LockedSimTest : public SimCardServiceTest {
protected:
    LockedSimTest() { profileText = "[sim]\npin_lock = on\npin_retries = 2\n"; }
};

class NoSimTest : public SimCardServiceTest {
protected:
    NoSimTest() { profileText = "[sim]\ncard = absent\n"; }
};

TEST_F(SimCardServiceTest, SimReadyFillsTheIdentityAndThePinLockFollowsTheService)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return stateIs(5); }));
    EXPECT_EQ(bean()->m_SimStartStep, 5);
    EXPECT_EQ(bean()->m_PinStatus, 1);
    EXPECT_EQ(bean()->m_Imsi, "460001234567890");
    EXPECT_FALSE(bean()->m_Iccid.isEmpty());
    EXPECT_FALSE(bean()->m_IsPinLockEnabled);

    EXPECT_FALSE(simCard()->processEnablePin(true, "9876"));  // wrong PIN
    ASSERT_TRUE(simCard()->processEnablePin(true, "1234"));
    ASSERT_TRUE(simCard()->processCheckPinLockStatus());
    EXPECT_TRUE(bean()->m_IsPinLockEnabled);
    ASSERT_TRUE(simCard()->processChangePin("1234", "2468"));
    ASSERT_TRUE(simCard()->processCheckPinPukLeftTimes());
    EXPECT_EQ(bean()->m_PinLeftTimes, 3);
    EXPECT_EQ(bean()->m_PukLeftTimes, 10);
    ASSERT_TRUE(simCard()->processEnablePin(false, "2468"));
    ASSERT_TRUE(simCard()->processCheckPinLockStatus());
    EXPECT_FALSE(bean()->m_IsPinLockEnabled);

    ASSERT_TRUE(simCard()->processSetPinPwdToDev("2468"));
    EXPECT_TRUE(bean()->m_HasPinCodeInDevice);

    const QString logs = allLogs();
    for (const char *code : {"9876", "2468"})
        EXPECT_FALSE(logs.contains(code)) << code;
}

TEST_F(LockedSimTest, WrongPinThenPukAndANewPin)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return stateIs(1); }));
    EXPECT_EQ(bean()->m_PinStatus, 4);
    EXPECT_EQ(bean()->m_PinLeftTimes, 2);
    EXPECT_FALSE(bean()->m_IsPinWrong);

    ASSERT_TRUE(simCard()->processInputPinPassword("9876"));
    ASSERT_TRUE(WaitUntil([] { return bean()->m_IsPinWrong; }));
    EXPECT_TRUE(stateIs(1));
    EXPECT_EQ(bean()->m_PinLeftTimes, 1);

    ASSERT_TRUE(simCard()->processInputPinPassword("9875"));  // the last attempt: the PUK is asked for
    ASSERT_TRUE(WaitUntil([] { return stateIs(2); }));
    EXPECT_EQ(bean()->m_PinStatus, 5);
    EXPECT_TRUE(bean()->m_IsPinWrong);
    EXPECT_FALSE(bean()->m_IsPukWrong);

    ASSERT_TRUE(simCard()->processInputPukPassword("2468", "11111111"));
    ASSERT_TRUE(WaitUntil([] { return bean()->m_IsPukWrong; }));
    EXPECT_FALSE(bean()->m_IsPinWrong);

    ASSERT_TRUE(simCard()->processInputPukPassword("2468", "12345678"));
    ASSERT_TRUE(WaitUntil([] { return stateIs(5); }));
    EXPECT_FALSE(bean()->m_IsPukWrong);
    ASSERT_TRUE(WaitUntil(started));

    const QString logs = allLogs();
    for (const char *code : {"9876", "9875", "2468", "11111111", "12345678"})
        EXPECT_FALSE(logs.contains(code)) << code;
}

TEST_F(NoSimTest, MissingSimIsShownByTheMainService)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return mainBean()->m_SimStatus == OvServiceMainBeanForUiRead::SimNotInserted; }));
    EXPECT_FALSE(stateIs(5));
}

TEST_F(SimCardServiceTest, RemovalClearsTheBeanAndTheStep)
{
    start();
    ASSERT_TRUE(WaitUntil([] { return stateIs(5); }));
    sim->unplug();
    ASSERT_TRUE(WaitUntil([] { return stateIs(0) && bean()->m_SimStartStep == 0; }));
    EXPECT_TRUE(bean()->m_Imsi.isEmpty());
    EXPECT_FALSE(simCard()->processCheckPinLockStatus());  // no device
}

} // namespace
