// The update service inside the running program against the simulated modem: the
// modem's identity in the facts for the updater, a check started with the modem's
// IMEI, the download-mode switch reported to the updater from the device's worker,
// and "close" told to the updater when the program quits.
#include "FakeUpdater.h"
#include "OvConfigKeys.h"
#include "OvFunctionConfig.h"
#include "OvLocalClientUpdate.h"
#include "OvServiceUpdate.h"
#include "ServiceSimFixture.h"

namespace {

using ovtest::WaitUntil;

class UpdateServiceSimTest : public ovtest::RunningProgramTest {
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        m_Runtime.enter(path(QStringLiteral("run")));
        setConfig("UpdateConfig", "EnableUpdate", "1");
    }
    void TearDown() override
    {
        RunningProgramTest::TearDown();
        m_Runtime.leave();
    }
    static OvServiceUpdate *updateService()
    {
        return static_cast<OvServiceUpdate *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUpdate));
    }

    ovtest::PrivateRuntimeDir m_Runtime;
};

TEST_F(UpdateServiceSimTest, ModemFactsGoToTheUpdaterAndCloseIsToldAtQuit)
{
    ovtest::FakeUpdater updater;
    ASSERT_TRUE(updater.listen());
    start();
    ASSERT_TRUE(WaitUntil([] { return started(); }));
    ASSERT_TRUE(WaitUntil([] { return !cardBean()->m_Imei.isEmpty(); }));
    OvServiceUpdate *update = updateService();
    ASSERT_NE(update->link(), nullptr);

    EXPECT_TRUE(update->initUpdateLocalInfo(false));
    OvFunctionConfig info(QStringLiteral("UpdateInfo.xml"), false);
    EXPECT_EQ(info.ReadConfigItem("ClientInfo", "unsignedid", {}), cardBean()->m_Imei);
    EXPECT_EQ(info.ReadConfigItem("ClientInfo", "device", {}), cardBean()->m_Model);
    EXPECT_FALSE(cardBean()->m_Model.isEmpty());
    EXPECT_EQ(info.ReadConfigItem("ClientInfo", "firmwareversion", {}), cardBean()->m_FirmwareVersion);

    // The modem's IMEI is there: the check goes out with the IMEI check on.
    EXPECT_TRUE(update->startUpdate(false));
    // The adapter knows no update address: empty, and nothing sent.
    EXPECT_EQ(update->startUpdateByHttpRequest(false), QString());
    // The switch runs on the device's worker; its outcome is reported when it is done.
    EXPECT_TRUE(update->setHttpDeviceDownloadMode());
    EXPECT_TRUE(updater.waitFor({QStringLiteral("2"), QStringLiteral("switchfailed")}))
        << updater.received.join(QLatin1Char(',')).toStdString();

    // The program's quit tells the updater first.
    mainService()->quitApp();
    EXPECT_TRUE(updater.waitFor({QStringLiteral("2"), QStringLiteral("switchfailed"), QStringLiteral("close")}))
        << updater.received.join(QLatin1Char(',')).toStdString();
}

} // namespace
