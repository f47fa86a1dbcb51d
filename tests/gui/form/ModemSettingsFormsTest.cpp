// The SMS settings and diagnostics pages, offscreen. Settings that live on the modem go
// through the real adapter and SDK libraries of this build to the simulated modem and
// are read back from it, through a small service in place of the SMS service that
// forwards the page's requests to the adapter's functors. (The call settings page runs
// against the real voice service in CallSettingsSimTest.)
#include "FormTestFixture.h"
#include "FormLookups.h"
#include "QtPrint.h"

#include "Core/AdapterTiming.h"
#include "Core/FunctorManager.h"
#include "Core/RaxDevice.h"
#include "Core/SdkController.h"
#include "FormSetting/OvFormCallSetting.h"
#include "FormSetting/OvFormDiagnose.h"
#include "FormSetting/OvFormSmsSetting.h"
#include "OvDialString.h"
#include "OvFunctionConfig.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSms.h"
#include "modemsim/Profile.h"
#include "modemsim/Simulator.h"
#include "modemsim/State.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <memory>

using namespace ovtest;

namespace {

using ovtest::find;

// ---- services standing in for the SMS and voice services, over the adapter

class ModemSmsService : public OvServiceSmsInterface {
public:
    // The service keeps a reference to the adapter's functor and owns nothing of it, so its load
    // and save calls work only while the device that holds the functor is there.
    explicit ModemSmsService(CSmsSetting &setting) : m_Setting(setting) {}
    // The bean is handed out non-const from a const method, which is why m_Bean is mutable. Page
    // and test share this one object, so a test can change it directly and the page then reads the
    // change.
    OvServiceBeanBase *GetBeanForUiRead() const override { return &m_Bean; }
    bool Init() override { return true; }
    bool Deinit() override { return true; }

    // Copies the adapter's configuration into the bean. On failure it returns before touching the
    // bean, so the earlier configuration and ready flag stay as they were. It must run before a
    // page is built, or the page has no settings to show.
    bool loadSmsConfig() override
    {
        if (m_Setting.InitSmsConfig() != KIV_RAX_ERROR_SUCCESS)
            return false;
        m_Bean.m_SmsConfig = m_Setting.GetSmsConfig();
        m_Bean.m_SmsReady = true;
        return true;
    }
    bool saveSmsCenterAddress(const QString &address) override
    {
        return m_Setting.SaveSmsc(address.toStdWString()) == KIV_RAX_ERROR_SUCCESS;
    }
    bool enableStatusReport(bool on) override { return m_Setting.EnableStatusReport(on) == KIV_RAX_ERROR_SUCCESS; }
    bool saveSmsStoreTimeSpan(SMS_STORE_TIME_SPAN span) override
    {
        return m_Setting.SaveSmsStoreTimeSpan(span) == KIV_RAX_ERROR_SUCCESS;
    }
    bool setStorageForNewSms(LOCATION_TYPE store) override
    {
        return m_Setting.SetStorageForNewSms(store) == KIV_RAX_ERROR_SUCCESS;
    }
    // The signature is a row of the local database, not a modem setting: the real
    // service shows it in its bean once stored, as this one does at once.
    bool saveSignContent(const QString &content, bool enabled) override
    {
        // The switch is kept as text, "1" or "0", beside the content, so tests compare
        // m_SignEnable with a string and not with a bool.
        m_SignRow = {content, enabled ? QStringLiteral("1") : QStringLiteral("0")};
        m_Bean.m_SignContent = m_SignRow.first;
        m_Bean.m_SignEnable = m_SignRow.second;
        emit m_Bean.signalSmsSignSaved(true);
        return true;
    }
    // Puts the last saved row back into the bean, overwriting whatever the bean held. Before the
    // first save the row is two null strings.
    bool readSignContent() override
    {
        m_Bean.m_SignContent = m_SignRow.first;
        m_Bean.m_SignEnable = m_SignRow.second;
        return true;
    }

    OvServiceSmsBeanForUiRead &bean() { return m_Bean; }

private:
    CSmsSetting &m_Setting;
    mutable OvServiceSmsBeanForUiRead m_Bean;
    QPair<QString, QString> m_SignRow;
};

// ---- pages with their notices recorded

class RecordingSmsPage : public OvFormSmsSetting {
public:
    // Notices in the order they came. Tests compare the whole list, so a second notice for the
    // same action fails them just as a missing one does.
    QStringList notices;

protected:
    void notifyUser(const QString &text) override { notices << text; }
};

class RecordingCallPage : public OvFormCallSetting {
public:
    QStringList notices;

protected:
    void notifyUser(const QString &text) override { notices << text; }
};

class RecordingDiagnosePage : public OvFormDiagnose {
public:
    // Paths the page asked to have opened. The override records them and starts no outside
    // program.
    QStringList opened;

protected:
    void openDiagnosticsFile(const QString &path) override { opened << path; }
};

// ---- the simulated modem, opened through the adapter

class ModemSettingsTest : public FormTest {
protected:
    // The order matters: the library folder, the timing scale and the running simulator must be in
    // place before the controller's Init(), which finds the device through them. The SMS service
    // comes last because it needs the functor manager of an opened device.
    void SetUp() override
    {
        FormTest::SetUp();
        QDir().mkpath(path(QStringLiteral("var/run")));
        setenv("PEMDASH_SDK_DIR", PEM_SDK_LIB_DIR, 1);
        // 20 per mille is a fiftieth of the full scale. The setting outlives the test object, so
        // TearDown puts it back to 1000.
        adapter_timing::SetScalePerMille(20);
        sim = std::make_unique<modemsim::Simulator>(root.path(), modemsim::Profile::parse(""));
        sim->start();
        ASSERT_EQ(controller().Init(), 0);
        // Init() returns before the device is necessarily listed, so the test polls for it, for up
        // to 15 seconds.
        ASSERT_TRUE(waitUntil([&] { return controller().GetRaxDevice(L"/dev/atttyUSB0") != nullptr; }, 15000));
        // A plain pointer taken from the controller's smart pointer: the fixture does not own the
        // device and must not use it after the controller's Deinit().
        device = dynamic_cast<CRaxDevice *>(controller().GetRaxDevice(L"/dev/atttyUSB0").get());
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(device->Open(), KIV_RAX_ERROR_SUCCESS);
        // The SDK marks the device online and the SIM ready from these reads.
        int functionality = 0;
        ASSERT_EQ(device->GetFunctionality(functionality), KIV_RAX_ERROR_SUCCESS);
        KIV_RAX_SIM_STATUS simStatus = KIV_RAX_SIM_NOT_INSERTED;
        ASSERT_EQ(device->GetRaxFunctorMgr()->Sim().GetPinState(simStatus), KIV_RAX_ERROR_SUCCESS);
        smsService = std::make_unique<ModemSmsService>(device->GetRaxFunctorMgr()->SmsSetting());
        // The replaced service is remembered, since the manager is shared by the whole process and
        // later tests need the former one back.
        previousSms = OvServiceManager::GetInstance()->replaceServiceForTests(ServiceSms, smsService.get());
    }
    void TearDown() override
    {
        OvTopFormManager::GetInstance()->resetForTests();
        OvServiceManager::GetInstance()->replaceServiceForTests(ServiceSms, previousSms);
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the device may not
        // have been found yet.
        if (device)
            device->Close();
        controller().Deinit();
        smsService.reset();
        sim.reset();
        adapter_timing::SetScalePerMille(1000);
        FormTest::TearDown();
    }

    static CSdkController &controller() { return *CSdkController::GetSdkControllerInstance(); }

    // Copies the SMS part of the state inside the callback, so the caller gets a snapshot that
    // later commands do not change. Call it again after each action to see the new values.
    modemsim::SmsState smsState()
    {
        modemsim::SmsState copy;
        sim->withState([&](modemsim::ModemState &state) { copy = state.sms; });
        return copy;
    }
    // Looks for a command that starts with the prefix: rfind with position 0 can match at the
    // start alone. "AT+CSCA=" therefore finds a write of the centre but not the query "AT+CSCA?".
    bool sent(const std::string &prefix) const
    {
        for (const std::string &line : sim->commands())
            if (line.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

    std::unique_ptr<modemsim::Simulator> sim;
    CRaxDevice *device = nullptr;
    std::unique_ptr<ModemSmsService> smsService;
    OvServiceBase *previousSms = nullptr;
};

// ---- SMS settings

class SmsSettingsTest : public ModemSettingsTest {
protected:
    // The configuration is loaded before the page is built, because initFormUi() fills the fields
    // from the bean. The widgets are looked up by object name once, and the final assertion stops
    // a test from using one that the UI file lacks.
    void SetUp() override
    {
        ModemSettingsTest::SetUp();
        ASSERT_TRUE(smsService->loadSmsConfig());
        page = std::make_unique<RecordingSmsPage>();
        page->initFormUi();
        centre = find<QLineEdit>(page.get(), "lineEditMessageCenter");
        store = find<QComboBox>(page.get(), "comboBoxSaveLocation");
        period = find<QComboBox>(page.get(), "comboBoxSmsPeriod");
        reportOn = find<QRadioButton>(page.get(), "radioButtonTurnOn");
        reportOff = find<QRadioButton>(page.get(), "radioButtonTurnOff");
        apply = find<QPushButton>(page.get(), "pushButtonApply");
        ASSERT_TRUE(centre && store && period && reportOn && reportOff && apply);
    }
    // The page goes before the base class takes down the service and the bean that the page reads.
    void TearDown() override
    {
        page.reset();
        ModemSettingsTest::TearDown();
    }
    // Expected texts are looked up by id through the page itself, so the tests hold no copy of the
    // translated words.
    QString wording(const char *id) { return page->GetWording(QString::fromLatin1(id)); }

    std::unique_ptr<RecordingSmsPage> page;
    QLineEdit *centre = nullptr;
    QComboBox *store = nullptr, *period = nullptr;
    QRadioButton *reportOn = nullptr, *reportOff = nullptr;
    QPushButton *apply = nullptr;
};

// Follows the settings both ways: from the modem through the bean to the page, then from the page
// through Apply to the simulated modem and back into the fields.
TEST_F(SmsSettingsTest, PageShowsTheModemsSettingsAndAppliedOnesAreReadBack)
{
    EXPECT_EQ(centre->text(), QStringLiteral("+8613800200500")) << "the centre the modem holds";
    EXPECT_EQ(store->itemText(0), wording("SettingSMSForm_ComboBoxSaveLocation0_Str"));
    EXPECT_EQ(period->itemText(3), wording("SettingSMSForm_ComboBoxStoreTimeSpan3_Str"));
    // Filling the fields from code must not count as an edit, so Apply is still off here.
    EXPECT_FALSE(apply->isEnabled());

    centre->setText(QStringLiteral("+447700900123"));
    store->setCurrentIndex(LOCATION_PC);
    period->setCurrentIndex(1);
    reportOff->setChecked(true);
    EXPECT_TRUE(apply->isEnabled());
    apply->click();

    EXPECT_EQ(page->notices, QStringList{wording("Warning_Settings_Success_Str")});
    EXPECT_EQ(smsState().centre, "+447700900123");
    // The type goes with the form of the number: 145 for this one with its leading plus, 161 for
    // the national number without it further down.
    EXPECT_EQ(smsState().centreType, 145);
    EXPECT_EQ(smsState().zsmsd, 2) << "new messages go to the device";
    // The page was refilled from what the modem and the adapter's configuration now hold.
    EXPECT_EQ(centre->text(), QStringLiteral("+447700900123"));
    EXPECT_EQ(store->currentIndex(), int(LOCATION_PC));
    EXPECT_EQ(period->currentIndex(), 1);
    EXPECT_TRUE(reportOff->isChecked());
    // After the refill the fields match the stored settings again, so there is nothing left to
    // apply.
    EXPECT_FALSE(apply->isEnabled());

    // A national number goes with its own type of number.
    centre->setText(QStringLiteral("13800100500"));
    apply->click();
    EXPECT_EQ(smsState().centre, "13800100500");
    EXPECT_EQ(smsState().centreType, 161);
}

// Where new messages go is set by the service after the page was filled (the modem
// answers later): the page says where they really go when it is opened, and keeps
// what the user changed but has not applied.
TEST_F(SmsSettingsTest, OpeningThePageShowsWhereNewMessagesReallyGo)
{
    ASSERT_EQ(store->currentIndex(), int(LOCATION_SIM));
    // The bean is changed without any signal, so the page can learn of it only when it is shown.
    smsService->bean().m_SmsConfig.m_NewSmsStore = LOCATION_PC;
    page->show();
    EXPECT_EQ(store->currentIndex(), int(LOCATION_PC));
    EXPECT_FALSE(apply->isEnabled());

    // Hiding first makes the next show() a fresh opening. This time an unapplied centre is on the
    // page, and it must survive although the bean has changed meanwhile.
    page->hide();
    centre->setText(QStringLiteral("+447700900123")); // changed, not applied
    smsService->bean().m_SmsConfig.m_NewSmsStore = LOCATION_SIM;
    page->show();
    EXPECT_EQ(centre->text(), QStringLiteral("+447700900123"));
    EXPECT_TRUE(apply->isEnabled());
}

// Regression: Apply came on by itself once the service had changed where new messages
// go (the page's fields then differ from the service's), and the page took that for the
// user's edit: it went on saying "SIM card" while messages went to the computer.
TEST_F(SmsSettingsTest, ApplyOnOnlyFromTheServicesChangeIsNoEditOfTheUser)
{
    ASSERT_EQ(store->currentIndex(), int(LOCATION_SIM));
    smsService->bean().m_SmsConfig.m_NewSmsStore = LOCATION_PC;
    // Recomputes the button as the page would. The field says SIM and the bean says PC, so Apply
    // comes on with no user action; the assertion after it makes sure that the test really starts
    // from that state.
    page->setApplyBtnStatus();
    ASSERT_TRUE(apply->isEnabled());
    page->show();
    EXPECT_EQ(store->currentIndex(), int(LOCATION_PC));
    EXPECT_FALSE(apply->isEnabled());
}

// Only the report switch is changed. The page still tells success, so an untouched centre must not
// be taken for a failed save.
TEST_F(SmsSettingsTest, UnchangedCentreIsNotSentAndStillCountsAsSaved)
{
    // Drops the commands of the set-up, so that sent() judges only what Apply causes.
    sim->clearTranscript();
    reportOff->setChecked(true);
    apply->click();
    EXPECT_EQ(page->notices, QStringList{wording("Warning_Settings_Success_Str")});
    EXPECT_FALSE(sent("AT+CSCA=")) << "the centre did not change";
    EXPECT_TRUE(reportOff->isChecked());
}

// Pins the order of saving: store, centre, then period and report. The store reaches the modem,
// the empty centre stops the run, and so the chosen period 0 is never saved and the field returns
// to 3, with the report on again.
TEST_F(SmsSettingsTest, EmptyCentreFailsAfterTheStoreAndBeforeThePeriodAndReport)
{
    centre->clear();
    store->setCurrentIndex(LOCATION_PC);
    period->setCurrentIndex(0);
    reportOff->setChecked(true);
    apply->click();
    EXPECT_EQ(page->notices, QStringList{wording("Warning_Settings_Failed_Str")});
    EXPECT_EQ(smsState().zsmsd, 2) << "the store was saved before the failure";
    // Refilled from what is stored: the centre, period and report are the old ones.
    EXPECT_EQ(centre->text(), QStringLiteral("+8613800200500"));
    EXPECT_EQ(store->currentIndex(), int(LOCATION_PC));
    EXPECT_EQ(period->currentIndex(), 3);
    EXPECT_TRUE(reportOn->isChecked());
}

TEST_F(SmsSettingsTest, CentreFieldTakesAnOptionalLeadingPlusAndDigitsOnly)
{
    centre->clear();
    centre->setFocus();
    // The keys are typed one by one because QLineEdit does not validate text given to setText().
    // Of "+44 77a+00#9" the blank, the letter, the second plus and the # drop out, which leaves
    // "+4477009".
    QTest::keyClicks(centre, QStringLiteral("+44 77a+00#9"));
    EXPECT_EQ(centre->text(), QStringLiteral("+4477009")) << "blank, letter, later plus and # refused";
}

TEST_F(SmsSettingsTest, SignatureBoxEnablesApplyAndKeepsItsStateOnCancel)
{
    auto *box = find<QCheckBox>(page.get(), "checkBoxSignEnable");
    auto *text = find<QTextEdit>(page.get(), "textEditSign");
    ASSERT_TRUE(box && text);
    EXPECT_FALSE(text->isEnabled());
    box->setChecked(true);
    box->setChecked(false);
    // The box is back at its first state, yet Apply is on: the page reacts to the change itself
    // and does not compare with the stored switch.
    EXPECT_TRUE(apply->isEnabled()) << "ticking and unticking enables Apply";

    box->setChecked(true);
    text->setPlainText(QStringLiteral("-- sent from pemdash"));
    centre->setText(QStringLiteral("+447700900999"));
    // No signature has been saved yet, so Cancel empties the text and restores the modem's centre,
    // but leaves the box ticked.
    find<QPushButton>(page.get(), "pushButtonCancel")->click();
    EXPECT_EQ(centre->text(), QStringLiteral("+8613800200500"));
    EXPECT_TRUE(text->toPlainText().isEmpty());
    EXPECT_TRUE(box->isChecked()) << "Cancel leaves the signature switch as the user set it";

    text->setPlainText(QStringLiteral("-- sent from pemdash"));
    apply->click();
    EXPECT_EQ(smsService->bean().m_SignContent, QStringLiteral("-- sent from pemdash"));
    // The box was not ticked again after Cancel, so the "1" shows that its kept state is what
    // Apply saves.
    EXPECT_EQ(smsService->bean().m_SignEnable, QStringLiteral("1"));
}

TEST_F(SmsSettingsTest, SimRemovalDisablesTheModemSettings)
{
    // No event loop runs between the signal and the checks, so the page has to react while the
    // signal is being emitted.
    emit smsService->bean().signalSIMRemoved();
    EXPECT_TRUE(centre->text().isEmpty());
    // The element type is spelled out because the list mixes pointers to different widget classes,
    // from which no common type would be deduced.
    for (QWidget *widget : std::initializer_list<QWidget *>{centre, store, period, reportOn, reportOff, apply})
        EXPECT_FALSE(widget->isEnabled()) << widget->objectName().toStdString();
    // The signature does not live on the modem, so its switch stays usable without a SIM.
    EXPECT_TRUE(find<QCheckBox>(page.get(), "checkBoxSignEnable")->isEnabled());
    emit smsService->bean().signalSmsStartupReady();
    EXPECT_TRUE(centre->isEnabled());
    EXPECT_EQ(centre->text(), QStringLiteral("+8613800200500"));
}

// Built on the base fixture, since SmsSettingsTest would create its page, and insist on an Apply
// button, before the UI file could be changed.
TEST_F(ModemSettingsTest, PageWithoutApplyButtonSavesThePeriodAtOnce)
{
    // The button is cut out by an exact text match. If the markup in the UI file is ever written
    // differently, nothing is removed and the assertion on pushButtonApply below catches it.
    writeFile(QStringLiteral("UiFile/MessageSettings.ui"),
              readFile(QStringLiteral("UiFile/MessageSettings.ui"))
                  .replace(QStringLiteral("<item><widget class=\"QPushButton\" name=\"pushButtonApply\"/></item>"), QString()));
    ASSERT_TRUE(smsService->loadSmsConfig());
    RecordingSmsPage page;
    page.initFormUi();
    ASSERT_EQ(find<QPushButton>(&page, "pushButtonApply"), nullptr);
    // Choosing the entry is the whole action: with no button to wait for, the change of index has
    // to save, and the check reads the adapter's own configuration, not the page.
    find<QComboBox>(&page, "comboBoxSmsPeriod")->setCurrentIndex(1);
    EXPECT_EQ(device->GetRaxFunctorMgr()->SmsSetting().GetSmsConfig().m_StoreTimeSpan, 1);
}

} // namespace

// ---- without a modem: the stand-in services answer "not available"

TEST_F(FormTest, ModemSettingsPagesReportFailureWhileTheServicesAreNotAvailable)
{
    RecordingSmsPage sms;
    sms.initFormUi();
    find<QLineEdit>(&sms, "lineEditMessageCenter")->setText(QStringLiteral("+447700900123"));
    // The signature is the local database's, saved without a modem on the service's
    // store thread: the test ends once it is, not with the write under way.
    auto *smsBean = static_cast<OvServiceSmsBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSms));
    // The spy is attached before the save starts, so a signal that comes quickly from the store
    // thread is not missed.
    QSignalSpy signatureSaved(smsBean, &OvServiceSmsBeanForUiRead::signalSmsSignSaved);
    // Invoked by name from the page's own thread, the slot runs to its end before this call
    // returns, so the notice can be checked at once.
    QMetaObject::invokeMethod(&sms, "slotSetSmsSettingApply");
    EXPECT_EQ(sms.notices, QStringList{sms.GetWording(QStringLiteral("Warning_Settings_Failed_Str"))});
    // wait() counts only signals that arrive after it is called, so a signal already recorded is
    // looked for first; otherwise a fast save would time out after 5 seconds.
    EXPECT_TRUE(!signatureSaved.isEmpty() || signatureSaved.wait(5000));

    RecordingCallPage call;
    call.initFormUi();
    call.slotGetStatus();
    EXPECT_EQ(call.notices, QStringList{call.GetWording(QStringLiteral("CallSetting_GetStatusFailed_str"))});
}

// Accepted rows show digits, a leading plus, *, #, comma, p and W. Refused are the empty string,
// other letters, a carriage return, a quote and a semicolon, characters that could end or extend a
// command line.
TEST(DialString, TheSdkRuleOfDialStrings)
{
    struct Case {
        const char *number;
        bool ok;
    } cases[] = {
        {"+447700900123", true}, {"*31#", true}, {"0800,p123W", true}, {"12wW pP", false}, {"", false},
        {"12a", false},          {"1\r", false}, {"1\"", false},       {"0;ATH", false},   {"١٢٣", false},
    };
    // The text is decoded as UTF-8 because one row holds Arabic-Indic digits. Unicode counts them
    // as digits, so the rule must accept ASCII digits alone.
    for (const Case &c : cases)
        EXPECT_EQ(OvIsDialString(QString::fromUtf8(c.number)), c.ok) << c.number;
    // The length limit from both sides: 40 characters pass, 41 do not.
    EXPECT_TRUE(OvIsDialString(QString(40, QLatin1Char('9'))));
    EXPECT_FALSE(OvIsDialString(QString(41, QLatin1Char('9'))));
}

// ---- diagnostics

namespace {

class DiagnoseTest : public FormTest {
protected:
    // The bean tables and the configuration are prepared before initFormUi(), as the page lays out
    // its rows and decides on the open button from them.
    void SetUp() override
    {
        FormTest::SetUp();
        // Qt derives the user's data folder from this variable on Linux, so the written file lands
        // inside the test's own directory.
        qputenv("XDG_DATA_HOME", path(QStringLiteral("home/data")).toUtf8());
        bean = OvFormBase::getSystemSettingReadBean();
        // The bean is not the fixture's own and outlives it, so its three tables are kept here and
        // put back in TearDown.
        saved[0] = bean->m_DiagnosticsTables[0];
        saved[1] = bean->m_DiagnosticsTables[1];
        saved[2] = bean->m_DiagnosticsTables[2];
        bean->m_DiagnosticsTables[DIAGNOSTICS_NETWORK] = {
            {QStringLiteral("SettingDiagnostics_Network_name_Str"), QStringLiteral("Example Mobile")},
            {QStringLiteral("SettingDiagnostics_Network_signal_Str"), QStringLiteral("-71 dBm")}};
        bean->m_DiagnosticsTables[DIAGNOSTICS_HARDWARE] = {{QStringLiteral("SettingDiagnostics_HardWare_imei_Str"),
                                                            QStringLiteral("356938035643809")}};
        // Here the value is itself a wording id, unlike "-71 dBm" above, so both cases of showing
        // a value are covered.
        bean->m_DiagnosticsTables[DIAGNOSTICS_SIM] = {
            {QStringLiteral("SettingDiagnostics_Sim_pin_Str"), QStringLiteral("SettingDiagnostics_PIN_Enabled_Str")}};
        setConfig(QStringLiteral("DiagnosticsConfig"), QStringLiteral("IsDispalyOpenTxtButton"), QStringLiteral("1"));
        page = std::make_unique<RecordingDiagnosePage>();
        page->initFormUi();
    }
    void TearDown() override
    {
        // The page is destroyed before the tables are put back, so it never sees them change
        // underneath it.
        page.reset();
        for (int i = 0; i < 3; ++i)
            bean->m_DiagnosticsTables[i] = saved[i];
        qunsetenv("XDG_DATA_HOME");
        FormTest::TearDown();
    }
    QTableWidget *table(const char *name) { return find<QTableWidget>(page.get(), name); }

    OvServiceSystemSettingBeanForUiRead *bean = nullptr;
    QVector<KeyValueStruct> saved[3];
    std::unique_ptr<RecordingDiagnosePage> page;
};

TEST_F(DiagnoseTest, TablesShowTranslatedNamesAndValuesAndFollowRefreshes)
{
    QTableWidget *network = table("tableWidgetNetwork");
    QTableWidget *sim = table("tableWidgetSim");
    ASSERT_TRUE(network && sim);
    EXPECT_EQ(find<QTabWidget>(page.get(), "tabWidgetDiagnose")->tabText(1),
              page->GetWording(QStringLiteral("SettingDiagnostics_HardWare_title_Str")));
    ASSERT_EQ(network->rowCount(), 2);
    EXPECT_EQ(network->item(1, 0)->text(), QStringLiteral("Signal"));
    EXPECT_EQ(network->item(1, 1)->text(), QStringLiteral("-71 dBm")) << "plain values as they are";
    EXPECT_EQ(sim->item(0, 1)->text(), QStringLiteral("Enabled")) << "value ids translated";

    // One value is changed and one row appended before a single signal, so the refresh has to
    // update an existing row and add a new one in the same pass.
    bean->m_DiagnosticsTables[DIAGNOSTICS_NETWORK][1].value = QStringLiteral("-95 dBm");
    bean->m_DiagnosticsTables[DIAGNOSTICS_NETWORK].append(
        {QStringLiteral("SettingDiagnostics_Network_cellid_Str"), QStringLiteral("1A2B")});
    emit bean->signalRefreshDiagnosticsTable(DIAGNOSTICS_NETWORK);
    EXPECT_EQ(network->item(1, 1)->text(), QStringLiteral("-95 dBm"));
    ASSERT_EQ(network->rowCount(), 3) << "a row the service added later shows";
    EXPECT_EQ(network->item(2, 0)->text(), QStringLiteral("Cell ID"));
    EXPECT_EQ(network->item(2, 1)->text(), QStringLiteral("1A2B"));
}

// Regression: the page laid its rows out once, so rows the service added, dropped or
// replaced after the page was built never showed (or showed under the wrong name).
TEST_F(DiagnoseTest, RefreshLaysTheRowsOutAgainWhenTheServiceChangedThem)
{
    using Rows = QVector<KeyValueStruct>;
    const KeyValueStruct name{QStringLiteral("SettingDiagnostics_Network_name_Str"), QStringLiteral("Example Mobile")};
    const KeyValueStruct signal{QStringLiteral("SettingDiagnostics_Network_signal_Str"), QStringLiteral("-71 dBm")};
    const KeyValueStruct cell{QStringLiteral("SettingDiagnostics_Network_cellid_Str"), QStringLiteral("1A2B")};
    struct Case {
        const char *what;
        Rows rows;
        QStringList shown;  // "name=value" per row
    };
    // The cases run on one page, and each starts from the rows the previous one left: from the
    // fixture's 2 rows to 3, 1, 2, 0 and 2 again. Reordering them changes which transitions are
    // tested. The last one also turns the order round, so names must move with their values.
    const Case cases[] = {
        {"a row added", {name, signal, cell}, {"Network name=Example Mobile", "Signal=-71 dBm", "Cell ID=1A2B"}},
        {"a row dropped", {name}, {"Network name=Example Mobile"}},
        {"a row replaced", {name, cell}, {"Network name=Example Mobile", "Cell ID=1A2B"}},
        {"no rows", {}, {}},
        {"rows back", {cell, name}, {"Cell ID=1A2B", "Network name=Example Mobile"}},
    };
    QTableWidget *network = table("tableWidgetNetwork");
    ASSERT_NE(network, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        bean->m_DiagnosticsTables[DIAGNOSTICS_NETWORK] = c.rows;
        emit bean->signalRefreshDiagnosticsTable(DIAGNOSTICS_NETWORK);
        QStringList shown;
        for (int row = 0; row < network->rowCount(); ++row)
            shown << network->item(row, 0)->text() + QLatin1Char('=') + network->item(row, 1)->text();
        EXPECT_EQ(shown, c.shown);
        // The columns must remain even when the table has no rows, or the rows that come back
        // would have nowhere to go.
        EXPECT_EQ(network->columnCount(), 2);
    }
    page->resize(520, 360);
    page->show();
    // QPixmap::save() does not create folders. The check covers only that the picture could be
    // written, not what it shows.
    QDir().mkpath(QStringLiteral(PEM_ARTIFACT_DIR));
    EXPECT_TRUE(page->grab().save(QStringLiteral(PEM_ARTIFACT_DIR "/diagnostics-rows-relaid.png")));
}

TEST_F(DiagnoseTest, TextFileGoesToTheUsersDataFolderNotTheProgramFolder)
{
    // No refresh signal follows, so the table on the page still has two rows while the bean has
    // three. The cell id in the file then proves that the text is built from the bean.
    bean->m_DiagnosticsTables[DIAGNOSTICS_NETWORK].append(
        {QStringLiteral("SettingDiagnostics_Network_cellid_Str"), QStringLiteral("1A2B")});
    auto *open = find<QPushButton>(page.get(), "pushButtonOpen");
    ASSERT_NE(open, nullptr);
    // The page is never shown in this test, so isVisible() would be false in any case; isHidden()
    // tells whether the button itself was hidden.
    EXPECT_FALSE(open->isHidden());
    open->click();

    const QString file = OvFormDiagnose::diagnosticsFilePath();
    EXPECT_TRUE(file.startsWith(path(QStringLiteral("home/data/"))));
    EXPECT_TRUE(file.endsWith(QStringLiteral("/diagnostics.txt")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("diagnostics.txt"))));
    EXPECT_EQ(page->opened, QStringList{file});
    // The mask keeps the group and other bits for reading and writing, and none may be left: mode
    // 0600 gives an empty set, while 0644 would leave both read bits. The file names the device
    // and its SIM state, so it is for its owner alone.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // Each section is its title, one "name, tab, value" line per row and a blank line, with a
    // dotted line between sections and none after the last. Names and value ids are translated as
    // in the tables, hence "Enabled" for the PIN.
    const QString expected = QStringLiteral("Network\nNetwork name\tExample Mobile\nSignal\t-71 dBm\nCell ID\t1A2B"
                                            "\n\n.........................\nHardware\nIMEI\t356938035643809\n\n"
                                            "........................\nSIM\nPIN\tEnabled\n\n");
    EXPECT_EQ(QString::fromUtf8(text.readAll()), expected) << "rows from the read-bean, also those the table lacks";
}

// Uses the plain fixture, so the configuration switch that DiagnoseTest sets to "1" is absent
// here.
TEST_F(FormTest, DiagnosticsOpenButtonIsHiddenByDefault)
{
    RecordingDiagnosePage page;
    page.initFormUi();
    EXPECT_TRUE(find<QPushButton>(&page, "pushButtonOpen")->isHidden());
}

} // namespace
