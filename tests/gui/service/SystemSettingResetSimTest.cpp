// The factory reset with the real services, adapter and SDK libraries against the
// simulated modem and the shipped configuration (one preset profile, "Internet", which
// the user may delete): the user's APN profiles and USSD shortcut go, the preset comes
// back as profile 1, becomes the default and is written for the modem (after the call
// returned), the SMS settings go back on the modem, the alerts and auto-connect
// switches to their defaults; the configured exceptions (user profiles kept, start
// with the session) hold. The diagnostics tables fill from the modem and follow its
// registration.
#include "OvApnRecord.h"
#include "ApnWrites.h"
#include "HeldDatabase.h"
#include "OvStallWatch.h"
#include "StoreWrites.h"
#include "OvAutostartEntry.h"
#include "OvGlobalEnv.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceRasInterface.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvServiceSystemSetting.h"
#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceUssdInterface.h"
#include "OvUssdDbAccessor.h"
#include "OvUssdListModel.h"
#include "OvUssdRecord.h"
#include "ServiceSimFixture.h"
#include "modemsim/NetworkEvents.h"
#include "modemsim/State.h"

#include <QFile>
#include <QSignalSpy>
#include <QWidget>

#include <fstream>
#include <sstream>

namespace {

using ovtest::WaitUntil;

template <class T>
T *service(ServiceModuleId id)
{
    return qobject_cast<T *>(OvServiceManager::GetInstance()->GetServiceModule(id));
}

template <class T>
T *bean(ServiceModuleId id)
{
    return static_cast<T *>(OvServiceManager::GetReadBean(id));
}

OvServiceSystemSetting *settings()
{
    return static_cast<OvServiceSystemSetting *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

class FactoryResetTest : public ovtest::RunningProgramTest {
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("xdg-config"))));
    }
    void TearDown() override
    {
        RunningProgramTest::TearDown();
        qunsetenv("XDG_CONFIG_HOME");
    }
    void startModem()
    {
        start();
        ASSERT_TRUE(WaitUntil([] { return started(); }));
        ASSERT_TRUE(WaitUntil([] { return !connect()->hasPendingRequests(); }));
    }
    static OvServiceRasInterface *connect() { return service<OvServiceRasInterface>(ServiceConnect); }
    static OvServiceConnectBeanForUiRead *connectBean() { return bean<OvServiceConnectBeanForUiRead>(ServiceConnect); }
    // Adds a profile of the user's and makes it the default; its id.
    int addUserApn(const QString &name)
    {
        OvApnRecord apn;
        apn.Clear();
        apn.setConfigName(name);
        apn.setApnAddress(name + QStringLiteral(".example"));
        apn.setAbleDeleteFlag(true);
        EXPECT_TRUE(connect()->processAddApn(apn));
        EXPECT_TRUE(ovtest::UntilApnsWritten(connect()));
        return connectBean()->m_LastAddedApnId;
    }
    QStringList apnNames()
    {
        QStringList names;
        for (OvApnRecord *apn : connectBean()->m_ApnMap)
            names << apn->getConfigName();
        return names;
    }
    std::string chatScript() const
    {
        std::ifstream in(path(QStringLiteral("etc/ppp/chat-kvisp")).toStdString());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    QString stored(const char *section, const char *key)
    {
        return config(QLatin1String(section), QLatin1String(key));
    }
};

TEST_F(FactoryResetTest, FactoryValuesComeBackAndTheModemTakesProfile1)
{
    startModem();
    ASSERT_EQ(apnNames(), QStringList{QStringLiteral("Internet")});
    const int mine = addUserApn(QStringLiteral("mine"));
    ASSERT_GT(mine, 1);
    QSignalSpy defaultSet(connectBean(), &OvServiceConnectBeanForUiRead::signalDefaultApnSet);
    ASSERT_TRUE(connect()->processSetDefaultApn(mine));
    ASSERT_TRUE(WaitUntil([&] { return defaultSet.count() == 1; }));
    ASSERT_NE(chatScript().find("mine.example"), std::string::npos);

    auto *ussd = service<OvServiceUssdInterface>(ServiceUssd);
    OvUssdRecord shortcut;
    shortcut.setCodeName(QStringLiteral("Balance"));
    shortcut.setCodeHead(QStringLiteral("*100#"));
    ASSERT_TRUE(ussd->processAddUssdRecord(shortcut));
    ASSERT_TRUE(ovtest::UntilWritten(bean<OvServiceUssdBeanForUiRead>(ServiceUssd), &OvServiceUssdBeanForUiRead::m_WriteTicket,
                                     &OvServiceUssdBeanForUiRead::m_WrittenTicket));

    auto *sms = service<OvServiceSmsInterface>(ServiceSms);
    auto *smsBean = bean<OvServiceSmsBeanForUiRead>(ServiceSms);
    ASSERT_TRUE(sms->enableStatusReport(true));
    ASSERT_TRUE(WaitUntil([&] { return smsBean->m_SmsConfig.m_StatusReport; }));

    ASSERT_TRUE(settings()->setAutoConnectState(true));
    ASSERT_TRUE(settings()->setAutoReconnectState(true));
    ASSERT_TRUE(settings()->setRoamHintState(false));
    ASSERT_TRUE(settings()->setDataConectedAlert(QStringLiteral("/mine/up.wav"), true));
    ASSERT_TRUE(settings()->setSmsIncommingAlert(QStringLiteral("/mine/sms.wav"), true, true));

    auto *settingsBean = static_cast<OvServiceSystemSettingBeanForUiRead *>(settings()->GetBeanForUiRead());
    QSignalSpy reset(settingsBean, &OvServiceSystemSettingBeanForUiRead::signalResetFactoryDefaultSettings);
    QSignalSpy alertChanged(settingsBean, &OvServiceSystemSettingBeanForUiRead::signalAlertSettingChanged);
    QSignalSpy basicChanged(settingsBean, &OvServiceSystemSettingBeanForUiRead::signalBasicSettingChanged);
    defaultSet.clear();
    // The modem answers the profile late: the reset does not wait for it.
    sim->setDelay("+CGDCONT=", std::chrono::milliseconds(1500));
    ASSERT_TRUE(settings()->resetFactoryDefaultSettings());
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(defaultSet.count(), 0) << "the modem's answer comes later";
    EXPECT_EQ(alertChanged.count(), 0);
    EXPECT_EQ(basicChanged.count(), 0);

    // Profiles and shortcuts the user made are gone; the preset is profile 1 and the
    // default again (the preset, marked default in the configuration, is sent as it
    // comes back, and profile 1 once more). The profiles are written off the GUI thread.
    ASSERT_TRUE(ovtest::UntilApnsWritten(connect()));
    EXPECT_EQ(apnNames(), QStringList{QStringLiteral("Internet")});
    EXPECT_EQ(connectBean()->m_ApnMap.firstKey(), 1);
    ASSERT_TRUE(WaitUntil([&] { return defaultSet.count() >= 1 && !connect()->hasPendingRequests(); }));
    sim->setDelay("+CGDCONT=", std::chrono::milliseconds(0));
    for (const QList<QVariant> &answer : defaultSet)
        EXPECT_TRUE(answer.at(0).toBool());
    EXPECT_EQ(stored("PublicConfig", "DefaultApnId"), QStringLiteral("1"));
    EXPECT_EQ(connectBean()->m_CurrentApn.getApnAddress(), QStringLiteral("internet"));
    EXPECT_NE(chatScript().find("AT+CGDCONT=1,\"IP\",\"internet\""), std::string::npos) << chatScript();
    OvUssdDbAccessor shortcuts(OvGlobalEnv::GetDBAbsolutePath());
    EXPECT_TRUE(shortcuts.LoadAllItem().isEmpty());
    EXPECT_EQ(bean<OvServiceUssdBeanForUiRead>(ServiceUssd)->m_UssdListModel->rowCount(), 0);

    // The SMS settings reach the modem as requests.
    ASSERT_TRUE(WaitUntil([&] { return !smsBean->m_SmsConfig.m_StatusReport; }));
    ASSERT_TRUE(WaitUntil([&] { return smsBean->m_SmsConfig.m_NewSmsStore == LOCATION_PC; }));
    ASSERT_TRUE(WaitUntil([&] { return smsBean->m_SmsConfig.m_StoreTimeSpan == 3; }));

    // Switches: auto-connect off, the rest as the user left them.
    EXPECT_EQ(stored("BasicConfig", "isAutoConnect"), QStringLiteral("0"));
    EXPECT_EQ(stored("BasicConfig", "isAutoReonnect"), QStringLiteral("0"));
    EXPECT_FALSE(settingsBean->m_IsAutoConnect);
    EXPECT_FALSE(settingsBean->m_IsAutoReconnect);
    EXPECT_EQ(stored("BasicConfig", "isRoamHint"), QStringLiteral("0"));
    EXPECT_EQ(stored("BasicConfig", "isStartWithOs"), QStringLiteral("0"));
    EXPECT_EQ(stored("AlertConfig", "DefaultConnectAlert"),
              OvGlobalEnv::GetSoundAbsolutePath() + QStringLiteral("/online.wav"));
    EXPECT_EQ(stored("AlertConfig", "isConnectMute"), QStringLiteral("0"));
    EXPECT_EQ(stored("AlertConfig", "isPersonalSmsAlert"), QStringLiteral("0"));
}

// Regression: with the database held by another program the reset waited on it on the
// GUI thread and left the user's profiles and shortcuts in place for good.
TEST_F(FactoryResetTest, ResetWhileTheDatabaseIsHeldLandsAfterTheHold)
{
    startModem();
    addUserApn(QStringLiteral("mine"));
    OvUssdRecord shortcut;
    shortcut.setCodeName(QStringLiteral("Balance"));
    shortcut.setCodeHead(QStringLiteral("*100#"));
    ASSERT_TRUE(service<OvServiceUssdInterface>(ServiceUssd)->processAddUssdRecord(shortcut));
    ASSERT_TRUE(ovtest::UntilWritten(bean<OvServiceUssdBeanForUiRead>(ServiceUssd), &OvServiceUssdBeanForUiRead::m_WriteTicket,
                                     &OvServiceUssdBeanForUiRead::m_WrittenTicket));
    OvUssdDbAccessor shortcuts(OvGlobalEnv::GetDBAbsolutePath());
    {
        ovtest::HeldDatabase holder(OvGlobalEnv::GetDBAbsolutePath());
        ASSERT_TRUE(holder.held());
        const qint64 stall = ovtest::LongestStallOf([] { ASSERT_TRUE(settings()->resetFactoryDefaultSettings()); }, 300);
        RecordProperty("longest_gui_block_ms", int(stall));
        EXPECT_LE(stall, ovtest::StallBoundMs(200)) << "the GUI thread waited on the database";
        EXPECT_EQ(apnNames(), (QStringList{QStringLiteral("Internet"), QStringLiteral("mine")}));
        ASSERT_TRUE(holder.release());
    }
    ASSERT_TRUE(WaitUntil([&] { return apnNames() == QStringList{QStringLiteral("Internet")}; })) << apnNames().join(',').toStdString();
    EXPECT_EQ(connectBean()->m_ApnMap.firstKey(), 1);
    ASSERT_TRUE(WaitUntil([&] { return stored("PublicConfig", "DefaultApnId") == QStringLiteral("1"); }));
    // The shortcuts' delete is retried once a second until the hold has ended.
    ASSERT_TRUE(WaitUntil([&] { return shortcuts.LoadAllItem().isEmpty(); }));
    ASSERT_TRUE(WaitUntil([&] { return bean<OvServiceUssdBeanForUiRead>(ServiceUssd)->m_UssdListModel->rowCount() == 0; }));
    ASSERT_TRUE(WaitUntil([] { return !connect()->hasPendingRequests(); }));
}

// The configured exceptions: user profiles kept on request; start with the session as
// configured (only 1 means on, and the session's autostart entry follows).
TEST_F(FactoryResetTest, ConfiguredExceptionsHold)
{
    startModem();
    auto *settingsBean = static_cast<OvServiceSystemSettingBeanForUiRead *>(settings()->GetBeanForUiRead());
    const struct {
        const char *keepUserApns;  // nullptr: key absent (the first case only)
        const char *startWithOs;
        QStringList profiles;
        QString storedStart;
        bool startOn;
    } cases[] = {
        {nullptr, nullptr, {"Internet"}, "0", false},
        {"1", "1", {"Internet", "kept"}, "1", true},
        {"0", "2", {"Internet"}, "2", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.storedStart.toStdString());
        addUserApn(QStringLiteral("kept"));
        const QString section = QStringLiteral("TrayIconFunction");
        if (c.keepUserApns)
            setConfig(section, QStringLiteral("NoDeleteUserCreatedApnsWhenRetoreFactory"), QLatin1String(c.keepUserApns));
        if (c.startWithOs)
            setConfig(section, QStringLiteral("DeafultValuOfStartWithOsWhenRestoreFactory"), QLatin1String(c.startWithOs));
        ASSERT_TRUE(settings()->resetFactoryDefaultSettings());
        ASSERT_TRUE(ovtest::UntilApnsWritten(connect()));
        EXPECT_EQ(apnNames(), c.profiles);
        EXPECT_EQ(stored("BasicConfig", "isStartWithOs"), c.storedStart);
        EXPECT_EQ(settingsBean->m_IsStartWithOs, c.startOn);
        EXPECT_EQ(QFile::exists(OvAutostartEntry::path()), c.startOn);
        ASSERT_TRUE(WaitUntil([] { return !connect()->hasPendingRequests(); }));
    }
}

class DiagnosticsSimTest : public FactoryResetTest {};

// The tables hold the modem's own values once it is started, and a roaming
// registration reaches the SIM table at the network's next poll, announced.
TEST_F(DiagnosticsSimTest, TablesFollowTheModem)
{
    setConfig(QStringLiteral("PublicConfig"), QStringLiteral("UI_Platform"), QStringLiteral("T36W"));
    // The user reads the tables on a shown page: the network is looked at at a shown
    // window's pace (hidden to the tray it is every 30 s).
    QWidget page;
    page.show();
    startModem();
    auto *settingsBean = static_cast<OvServiceSystemSettingBeanForUiRead *>(settings()->GetBeanForUiRead());
    const auto value = [&](DIAGNOSTICS_TABLE_TYPE type, const char *key) {
        for (const KeyValueStruct &row : settingsBean->m_DiagnosticsTables[type])
            if (row.key == QLatin1String(key))
                return row.value;
        return QStringLiteral("<no row>");
    };
    ASSERT_TRUE(WaitUntil([&] {
        return value(DIAGNOSTICS_HARDWARE, "SettingDiagnostics_HardWare_imei_Str") == QLatin1String("356938035643809");
    }));
    EXPECT_EQ(value(DIAGNOSTICS_HARDWARE, "SettingDiagnostics_HardWare_modemstatus_Str"), QStringLiteral("Status_Device_On"));
    ASSERT_TRUE(WaitUntil([&] {
        return value(DIAGNOSTICS_SIM, "SettingDiagnostics_Sim_simstatus_Str") == QLatin1String("Status_Sim_Insert");
    }));
    EXPECT_EQ(value(DIAGNOSTICS_SIM, "SettingDiagnostics_Sim_roam_Str"), QStringLiteral("SettingDiagnostics_Sim_NotRoaming_Str"));

    QSignalSpy announced(settingsBean, &OvServiceSystemSettingBeanForUiRead::signalRefreshDiagnosticsTable);
    modemsim::changeRegistration(*sim, {5, "1F1F", "00ABCDEF"});
    // The vendor display's roaming flag follows, as on a real modem.
    sim->withState([](modemsim::ModemState &state) { state.vendor.network.roaming = true; });
    ASSERT_TRUE(WaitUntil([&] {
        return value(DIAGNOSTICS_SIM, "SettingDiagnostics_Sim_roam_Str") == QLatin1String("MainForm_labelRoamStatus_Tip");
    }));
    bool simAnnounced = false;
    for (const QList<QVariant> &args : announced)
        simAnnounced = simAnnounced || args.at(0).toInt() == DIAGNOSTICS_SIM;
    EXPECT_TRUE(simAnnounced);
}

} // namespace
