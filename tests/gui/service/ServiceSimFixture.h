#pragma once
// The program's services running in this process against the simulated modem and the
// SDK libraries of this build: started through the main service, quit at the end.
#include "Interface/ISdkController.h"
#include "OvServiceMain.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetwork.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvSideWork.h"
#include "ProgramFixture.h"

#include <memory>

namespace ovtest {

class RunningProgramTest : public ProgramWithModemTest {
protected:
    void SetUp() override
    {
        ProgramWithModemTest::SetUp();
        setConfig("PublicConfig", "IsQuitAppDeviceRemoved", "0");
    }
    void TearDown() override
    {
        if (!ISdkController::GetController()->IsInited()) {
            // A start that failed leaves no quit to end the services' side work (the
            // stores' first rows): it ends here, not in the process's exit, which
            // closes the database under a write still running.
            waitForSideWork();
            return ProgramWithModemTest::TearDown();
        }
        mainService()->processDoQuitProcess();
        // Work a quit leaves running aside ends before the next test's folder replaces
        // this one under it.
        waitForSideWork();
        ProgramWithModemTest::TearDown();
    }
    // Returns once every side thread has run the jobs posted to it before the call, and
    // the next steps their answers posted meanwhile (a restore's scan, then its read).
    static void waitForSideWork()
    {
        for (int round = 0; round < 2; ++round) {
            auto token = std::make_shared<int>(0);
            OvSideWork::PostToEveryStarted([token] {});
            WaitUntil([&token] { return token.use_count() == 1; });
        }
    }

    static OvServiceMain *mainService()
    {
        return static_cast<OvServiceMain *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain));
    }
    static OvServiceMainBeanForUiRead *mainBean()
    {
        return static_cast<OvServiceMainBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceMain));
    }
    static OvServiceNetCardBeanForUiRead *cardBean()
    {
        return static_cast<OvServiceNetCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetCard));
    }
    static OvServiceNetwork *networkService()
    {
        return static_cast<OvServiceNetwork *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceNetwork));
    }
    static OvServiceNetworkBeanForUiRead *networkBean()
    {
        return static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    }
    static OvServiceSimCardBeanForUiRead *simCardBean()
    {
        return static_cast<OvServiceSimCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSimCard));
    }
    // As the program starts: the window first, the services and the SDK just after
    // its first paint.
    void start()
    {
        startLog();
        ASSERT_TRUE(mainService()->Init());
        ASSERT_TRUE(WaitUntil([] { return mainBean()->m_ServicesStarted; }));
    }
    static bool deviceStatusIs(int status) { return mainBean()->m_DeviceStatus == status; }
    static bool started() { return deviceStatusIs(OvServiceMainBeanForUiRead::DeviceStarted); }

    QStringList serviceMessages() const { return logMessages("Service.log"); }
};

} // namespace ovtest
