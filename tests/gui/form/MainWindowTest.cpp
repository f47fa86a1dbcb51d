// The main window: the status strip follows the read-beans, the menu holds the
// configured entries, the function buttons switch pages and remember the back target,
// popups centre on the window.
#include "FormMain/OvFormMain.h"
#include "FormTestFixture.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvConfigKeys.h"
#include "OvFunctionConfig.h"
#include "OvLog.h"
#include "OvPictureTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QPushButton>

using namespace ovtest;

namespace {

QLabel *label(const OvFormBase *form, const char *name)
{
    auto *found = form->findChild<QLabel *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class MainWindowTest : public FormTest {
protected:
    void TearDown() override
    {
        OvFormBase::getMainReadBean()->ClearStatus();
        OvFormBase::getNetworkReadBean()->ClearStatus();
        OvFormBase::getSimCardReadBean()->ClearStatus();
        FormTest::TearDown();
    }
};

TEST_F(MainWindowTest, StatusStripFollowsDeviceSimDataAndNetwork)
{
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Nothing known yet: no device picture, the stored tooltips stay the initial ones.
    EXPECT_TRUE(label(main, "labelDatacardStatus")->pixmap().isNull());
    EXPECT_EQ(label(main, "labelDatacardStatus")->toolTip(), QStringLiteral("No modem ready"));
    EXPECT_EQ(labelText(main, "labelOperator"), QStringLiteral("No network"));

    OvServiceMainBeanForUiRead *device = OvFormBase::getMainReadBean();
    device->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceOpened;
    device->EmitSignalStatusChanged();
    // Opened, start-up running: the device picture is on, the tooltip still says off.
    EXPECT_FALSE(label(main, "labelDatacardStatus")->pixmap().isNull());
    EXPECT_EQ(main->deviceStatusTipIdShown(), QStringLiteral("Status_Device_Off"));
    EXPECT_FALSE(main->airplaneModeAction()->isEnabled());
    device->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceStarted;
    device->EmitSignalStatusChanged();
    EXPECT_EQ(label(main, "labelDatacardStatus")->toolTip(), QStringLiteral("Modem ready"));
    EXPECT_TRUE(main->airplaneModeAction()->isEnabled());

    OvServiceNetworkBeanForUiRead *network = OvFormBase::getNetworkReadBean();
    network->m_IsInfoValid = true;
    network->m_PlmnDisplayName = QStringLiteral("Test Net");
    network->m_SpnDisplayName = QStringLiteral("Test SPN");
    network->m_ServiceName = QStringLiteral("HSDPA");
    network->m_SignalLevel = 3;
    network->m_RoamState = QStringLiteral("ROAM_ON");
    network->EmitSignalStatusChanged();
    EXPECT_EQ(labelText(main, "labelOperator"), QStringLiteral("Test Net"));
    EXPECT_EQ(labelText(main, "labelSPN"), QStringLiteral("Test SPN"));
    EXPECT_EQ(labelText(main, "labelNetworkType"), QStringLiteral("HSDPA"));
    EXPECT_EQ(labelText(main, "labelRoamStatus"), QStringLiteral("R"));
    EXPECT_EQ(label(main, "labelSignal")->pixmap().toImage(),
              OvPictureTool::GetFilePixmap(QStringLiteral("rssi3.svg")).toImage());

    // "No service" shows no bars whatever the level; the roaming mark is case-exact.
    network->m_ServiceName = QStringLiteral("No service");
    network->m_RoamState = QStringLiteral("roam_on");
    network->EmitSignalStatusChanged();
    EXPECT_EQ(labelText(main, "labelNetworkType"), QStringLiteral("No service"));
    EXPECT_EQ(labelText(main, "labelRoamStatus"), QString());
    EXPECT_EQ(label(main, "labelSignal")->pixmap().toImage(),
              OvPictureTool::GetFilePixmap(QStringLiteral("rssi0.svg")).toImage());

    // Connecting still shows the disconnected picture; connected the connected one.
    OvServiceConnectBeanForUiRead *connection = OvFormBase::getConnectReadBean();
    emit connection->signalConnectStatusChanged(CONNECT_STATE_CONNECTING);
    EXPECT_EQ(main->dataStatusTipIdShown(), QStringLiteral("Status_Data_Disconnect"));
    emit connection->signalConnectStatusChanged(CONNECT_STATE_CONNECTED);
    EXPECT_EQ(label(main, "labelDataStatus")->toolTip(), QStringLiteral("Connected"));

    device->m_DeviceStatus = OvServiceMainBeanForUiRead::DeviceRemoved;
    device->EmitSignalStatusChanged();
    EXPECT_EQ(label(main, "labelDatacardStatus")->toolTip(), QStringLiteral("No modem ready"));
    EXPECT_FALSE(main->airplaneModeAction()->isEnabled());
    EXPECT_FALSE(main->airplaneModeAction()->isChecked());
}

TEST_F(MainWindowTest, NetworkTypesFollowThe3G2GSwitches)
{
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("ShowNetworkType3G2G"), QStringLiteral("1"));
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    OvServiceNetworkBeanForUiRead *network = OvFormBase::getNetworkReadBean();
    const struct {
        const char *type;
        const char *shown;
    } cases[] = {{"hsdpa", "3G"}, {"DC-HSPA+", "3G"}, {"EDGE", "2G"}, {"LTE", "LTE"}, {"Limited", "Emergency calls only"}};
    for (const auto &c : cases) {
        network->m_ServiceName = QString::fromLatin1(c.type);
        network->EmitSignalStatusChanged();
        EXPECT_EQ(labelText(main, "labelNetworkType"), QString::fromUtf8(c.shown)) << c.type;
    }
}

TEST_F(MainWindowTest, MenuHoldsTheConfiguredEntriesInOrder)
{
    // "Enabled" is not "enabled": the update entry stays out.
    setConfig(QStringLiteral("MainFunction"), QStringLiteral("MainMenu_MainWindowMenu_Update"), QStringLiteral("Enabled"));
    OvServiceSystemSettingBeanForUiRead *settings = OvFormBase::getSystemSettingReadBean();
    settings->m_LanguageList = {{QStringLiteral("English"), QStringLiteral("English")},
                                {QStringLiteral("Deutsch"), QStringLiteral("Deutsch")}};
    auto *main = built<OvFormMain>(OvForms::Main);
    settings->m_LanguageList = {{QStringLiteral("English"), QStringLiteral("English")}};
    ASSERT_NE(main, nullptr);
    QStringList entries;
    for (QAction *action : main->mainMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Log"), QStringLiteral("Help"), QStringLiteral("Language"),
                                    QStringLiteral("-"), QStringLiteral("Diagnostics"), QStringLiteral("-"),
                                    QStringLiteral("Airplane mode"), QStringLiteral("-"),
                                    QStringLiteral("Restore factory settings"), QStringLiteral("-"),
                                    QStringLiteral("About pemdash")}));
    ASSERT_NE(main->languageMenu(), nullptr);
    ASSERT_EQ(main->languageMenu()->actions().size(), 2);
    EXPECT_TRUE(main->languageMenu()->actions().at(0)->isChecked());
    EXPECT_FALSE(main->languageMenu()->actions().at(1)->isChecked());
    EXPECT_TRUE(main->airplaneModeAction()->isCheckable());
    EXPECT_FALSE(main->airplaneModeAction()->isEnabled());
    EXPECT_TRUE(main->findChild<QPushButton *>(QStringLiteral("pushButtonMenu"))->isVisibleTo(main));

    // Factory reset only with the SIM ready and no connection.
    QAction *reset = main->resetDefaultSettingsAction();
    EXPECT_FALSE(reset->isEnabled());
    OvServiceSimCardBeanForUiRead *sim = OvFormBase::getSimCardReadBean();
    sim->m_SimStartState = OvFormMain::SimStepReady;
    sim->EmitSignalStatusChanged();
    EXPECT_TRUE(reset->isEnabled());
    OvServiceConnectBeanForUiRead *connection = OvFormBase::getConnectReadBean();
    connection->m_ConnectState = CONNECT_STATE_CONNECTED;
    emit connection->signalConnectStatusChanged(CONNECT_STATE_CONNECTED);
    EXPECT_FALSE(reset->isEnabled());
    connection->m_ConnectState = CONNECT_STATE_DISCONNECTED;
}

TEST_F(MainWindowTest, FilesOfTheMenuAndCountsOfTheIndicators)
{
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->helpFilePath(), path(QStringLiteral("Help/English/help.html")));
    EXPECT_EQ(OvFormMain::quickStartGuidePath(), path(QStringLiteral("QuickStartGuide.html")));
    EXPECT_EQ(OvFormMain::logFilePath(), path(QStringLiteral("Log/") + OvLog::GetLogFileName(QStringLiteral("main.log"))));
    const std::pair<int, const char *> counts[] = {{7, "7"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const auto &[count, text] : counts)
        EXPECT_EQ(OvFormMain::getUnreadSmsCountTip(count), QString::fromLatin1(text));
    main->showUnreadSmsCount(12);
    EXPECT_TRUE(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadSmsCount"))->isVisibleTo(main));
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadSmsCount"))->text(), QStringLiteral("12"));
    main->showUnreadSmsCount(0);
    EXPECT_FALSE(main->findChild<QPushButton *>(QStringLiteral("pushButtonNewSmsSign"))->isVisibleTo(main));

    // the indicator follows the SMS service's new-message count when it announces it
    auto *sms = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    sms->m_NewSmsCount = 3;
    emit sms->signalSmsPlayNewSMS();
    EXPECT_TRUE(main->findChild<QPushButton *>(QStringLiteral("pushButtonNewSmsSign"))->isVisibleTo(main));
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadSmsCount"))->text(), QStringLiteral("3"));
    sms->m_NewSmsCount = 0;
    emit sms->signalSmsPlayNewSMS();
    EXPECT_FALSE(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadSmsCount"))->isVisibleTo(main));
}

// The tray icon and the status panels attach through build hooks and signals.
TEST_F(MainWindowTest, BuildHooksRunAtTheBuildAndButtonStatusIsAnnounced)
{
    static int hookRuns = 0;
    static OvFormMain *seen = nullptr;
    OvFormMain::AddBuildHook([](OvFormMain &window) {
        ++hookRuns;
        seen = &window;
    });
    const int before = hookRuns;
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(hookRuns, before + 1);
    EXPECT_EQ(seen, main);
    QSignalSpy status(main, &OvFormMain::signalMainButtonStatusChanged);
    main->setMainButtonStatus(false);
    EXPECT_FALSE(main->findChild<QPushButton *>(QStringLiteral("pushButtonInternet"))->isEnabled());
    EXPECT_TRUE(main->findChild<QPushButton *>(QStringLiteral("pushButtonClose"))->isEnabled());
    ASSERT_EQ(status.count(), 1);
    EXPECT_FALSE(status.at(0).at(0).toBool());
}

TEST_F(MainWindowTest, UpdateResultIsToldOnceAtSimReady)
{
    OvFunctionConfig info(QStringLiteral("UpdateInfo.xml"), false);
    info.WriteConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("updateReslut"), QStringLiteral("1"));
    info.WriteConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("FirmwareUpdate"), QStringLiteral("0"));
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    OvServiceSimCardBeanForUiRead *sim = OvFormBase::getSimCardReadBean();
    sim->m_SimStartState = OvFormMain::SimStepReady;
    sim->EmitSignalStatusChanged();
    auto *box = qobject_cast<OvFormMessageBox *>(registry().GetCachedForm(OvForms::MessageBox));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(OvFunctionConfig(QStringLiteral("UpdateInfo.xml"), false)
                  .ReadConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("updateReslut"), QString()),
              QStringLiteral("0"));
    box->hide();
    sim->EmitSignalStatusChanged();
    EXPECT_FALSE(box->isVisible());
}

TEST_F(MainWindowTest, FunctionButtonsSwitchPagesAndBackReturns)
{
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getCurFormId(), OvForms::Home);
    auto *internet = main->findChild<QPushButton *>(QStringLiteral("pushButtonInternet"));
    ASSERT_NE(internet, nullptr);
    internet->click();
    EXPECT_EQ(main->getCurFormId(), OvForms::ConnectModule);
    EXPECT_EQ(main->setFrontWidget(OvForms::Setting), OvForms::ConnectModule);
    main->slotBackToPreForm();
    EXPECT_EQ(main->getCurFormId(), OvForms::ConnectModule);
}

// The call sign shows while a call is up, the missed-call sign while missed calls are
// unread (kept across a restart in the settings), and the call log clears it.
TEST_F(MainWindowTest, CallSignsFollowTheVoiceService)
{
    OvConfig::write(OvConfigKey::UnreadMissedCallCount, QStringLiteral("2"));
    OvServiceVoiceBeanForUiRead *voice = OvFormBase::getVoiceReadBean();
    voice->clearStatus();
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    auto visible = [&](const char *name) {
        return main->findChild<QPushButton *>(QString::fromLatin1(name))->isVisibleTo(main);
    };
    EXPECT_TRUE(visible("pushButtonMissedCallSign"));
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadCallCount"))->text(), QStringLiteral("2"));
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonMissedCallSign"))->toolTip(),
              QStringLiteral("2 missed calls"));
    EXPECT_FALSE(visible("pushButtonCallingSign"));

    const struct {
        int state;
        bool callingSign;
    } states[] = {{1, false}, {3, true}, {5, true}, {2, false}, {3, true}, {0, false}};
    for (const auto &c : states) {
        voice->m_CallState = c.state;
        voice->EmitSignalStatusChanged();
        EXPECT_EQ(visible("pushButtonCallingSign"), c.callingSign) << c.state;
    }
    voice->m_UnreadMissedCallCount = 3;
    emit voice->signalMissedCallCountChanged(3);
    EXPECT_EQ(main->findChild<QPushButton *>(QStringLiteral("pushButtonUnreadCallCount"))->text(), QStringLiteral("3"));

    // The call history of the call page, the call log the voice service keeps.
    main->slotMissedCallSignClicked();
    EXPECT_EQ(main->getCurFormId(), OvForms::CallModule);
    EXPECT_FALSE(visible("pushButtonMissedCallSign"));
    EXPECT_FALSE(visible("pushButtonUnreadCallCount"));
    voice->m_CallState = 0;
    voice->clearStatus();
}

TEST_F(MainWindowTest, PopupsCentreOnTheVisibleWindowOnly)
{
    auto *main = built<OvFormMain>(OvForms::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getPopUpWindowShowPos(QSize(100, 50)), QPoint(0, 0));
    main->setGeometry(100, 200, 801, 601);
    main->show();
    const QRect frame = main->geometry();
    EXPECT_EQ(main->getPopUpWindowShowPos(QSize(100, 50)),
              QPoint(frame.x() + frame.width() / 2 - 50, frame.y() + frame.height() / 2 - 25));
}

} // namespace
