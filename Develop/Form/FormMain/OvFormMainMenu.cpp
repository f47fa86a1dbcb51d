// The main window's menu (log, help, language, diagnostics, airplane mode, manual
// update, quick-start guide, user manual, factory reset), the files it opens, the
// prompts around updates, the indicators of unread messages and missed calls, and the
// entry points through which other forms open the SMS, contact and call pages.
#include "OvFormMain.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvConfigValue.h"

#include "FormSmall/OvFormUpdateHttpRequest.h"
#include "OvEvent.h"
#include "OvFormMessageBox.h"
#include "OvFormSlotByName.h"
#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvLog.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvServiceUpdateBeanForUiRead.h"
#include "OvServiceUpdateInterface.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QMetaMethod>
#include <QMenu>
#include <QStyle>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {

bool Enabled(const QString &key, bool fallback)
{
    return OvConfig::isEnabled({QStringLiteral("MainFunction"), key}, fallback);
}

OvServiceUpdateInterface *UpdateService()
{
    return dynamic_cast<OvServiceUpdateInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUpdate));
}

OvServiceSystemSettingInterface *SettingService()
{
    return dynamic_cast<OvServiceSystemSettingInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

// Calls a slot of a form by name; nothing when the form or the slot is missing.
void CallForm(FormId id, const char *slot, QGenericArgument argument = QGenericArgument())
{
    OvCallFormSlot(id, slot, argument);
}

constexpr const char *kUpdateInfoFile = "UpdateInfo.xml";

} // namespace

// ---------------------------------------------------------------- the menu

void OvFormMain::createContextMenu()
{
    auto make = [this](const char *wordingId) {
        auto *action = new QAction(GetWording(QString::fromLatin1(wordingId)), this);
        action->setObjectName(QString::fromLatin1(wordingId));
        return action;
    };
    m_pActLog = make("MainMenu_Log_Str");
    m_pActHelp = make("MainMenu_Help_Str");
    m_pActDiagnose = make("MainMenu_Diagnose_Str");
    m_pActAirplaneMode = make("MainMenu_AirplaneMode_Str");
    m_pActManualUpdate = make("MainMenu_ManualUpdate_Str");
    m_pActQuickStartGuide = make("MainMenu_QuickStartGuide_Str");
    m_pActUserManual = make("MainMenu_UserManual_Str");
    m_pActResetDefaultSettings = make("MainMenu_ResetDefaultSettings_Str");
    m_pActAbout = make("MainMenu_About_Str");

    m_pMainMenu = new QMenu(m_pButtonMenu ? static_cast<QWidget *>(m_pButtonMenu) : this);
    m_pMainMenu->setObjectName(QStringLiteral("menuMain"));
    if (Enabled(QStringLiteral("MainMenu_MainWindowMenu_Log"), true))
        m_pMainMenu->addAction(m_pActLog);
    if (Enabled(QStringLiteral("MainMenu_MainWindowMenu_Help"), true))
        m_pMainMenu->addAction(m_pActHelp);
    if (getSystemSettingReadBean()->m_LanguageList.size() > 1) {
        m_pLanguageMenu = m_pMainMenu->addMenu(GetWording(QStringLiteral("MainMenu_Lan_Str")));
        m_pLanguageMenu->setObjectName(QStringLiteral("menuLanguage"));
        createLanguageChangeMenu();
    }
    auto add = [this](QAction *action, bool present) {
        if (!present)
            return;
        m_pMainMenu->addSeparator();
        m_pMainMenu->addAction(action);
    };
    add(m_pActDiagnose, Enabled(QStringLiteral("MainMenu_MainWindowMenu_Diagnose"), false));
    add(m_pActAirplaneMode,
        OvConfig::isOn({OvConfigSection::Public, QStringLiteral("isSupportAirplaneMode")}));
    add(m_pActManualUpdate, Enabled(QStringLiteral("MainMenu_MainWindowMenu_Update"), false));
    add(m_pActQuickStartGuide, Enabled(QStringLiteral("MainMenu_MainWindowMenu_QuickStartGuide"), false));
    add(m_pActUserManual, Enabled(QStringLiteral("MainMenu_MainWindowMenu_UserManual"), false));
    add(m_pActResetDefaultSettings,
        Enabled(QStringLiteral("MainMenu_MainWindowMenu_ResetDefaultSettings"), false));
    add(m_pActAbout, Enabled(QStringLiteral("MainMenu_MainWindowMenu_About"), true));
    m_pActAirplaneMode->setCheckable(true);
    m_pActAirplaneMode->setEnabled(false);
    m_pMainMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    SetCtrlVisible(m_pButtonMenu, Enabled(QStringLiteral("MainFunc_MainWindowMenu"), false));
}

void OvFormMain::bindMenuSlot()
{
    connect(m_pActLog, &QAction::triggered, this, &OvFormMain::slotOpenLog);
    connect(m_pActHelp, &QAction::triggered, this, &OvFormMain::slotHelpButtonClicked);
    connect(m_pActDiagnose, &QAction::triggered, this, &OvFormMain::slotDiagnoseForm);
    connect(m_pActAirplaneMode, &QAction::triggered, this, &OvFormMain::slotAirplaneModeClicked);
    connect(m_pActManualUpdate, &QAction::triggered, this, &OvFormMain::slotManualUpdate);
    connect(m_pActQuickStartGuide, &QAction::triggered, this, &OvFormMain::slotQuickStartGuideButtonClicked);
    connect(m_pActUserManual, &QAction::triggered, this, &OvFormMain::slotUserManualButtonClicked);
    connect(m_pActResetDefaultSettings, &QAction::triggered, this, &OvFormMain::slotResetDefaultSettings);
    connect(m_pActAbout, &QAction::triggered, this, &OvFormMain::slotShowAbout);
    if (m_pLanguageMenu) {
        connect(m_pLanguageMenu, &QMenu::triggered, this, &OvFormMain::slotClickLanMenu);
        connect(m_pLanguageMenu, &QMenu::aboutToShow, this, &OvFormMain::slotLanMenuWillShow);
    }
    connect(m_pMainMenu, &QMenu::aboutToHide, this, &OvFormMain::slotMainMenuWillHide);
}

void OvFormMain::refreshMenu()
{
    if (m_pLanguageMenu)
        m_pLanguageMenu->setTitle(GetWording(QStringLiteral("MainMenu_Lan_Str")));
    const std::pair<QAction *, const char *> entries[] = {
        {m_pActLog, "MainMenu_Log_Str"},
        {m_pActHelp, "MainMenu_Help_Str"},
        {m_pActDiagnose, "MainMenu_Diagnose_Str"},
        {m_pActAirplaneMode, "MainMenu_AirplaneMode_Str"},
        {m_pActManualUpdate, "MainMenu_ManualUpdate_Str"},
        {m_pActQuickStartGuide, "MainMenu_QuickStartGuide_Str"},
        {m_pActUserManual, "MainMenu_UserManual_Str"},
        {m_pActResetDefaultSettings, "MainMenu_ResetDefaultSettings_Str"},
        {m_pActAbout, "MainMenu_About_Str"},
    };
    for (const auto &[action, id] : entries)
        setActionText(action, GetWording(QString::fromLatin1(id)));
}

void OvFormMain::createLanguageChangeMenu()
{
    if (!m_pLanguageMenu)
        return;
    m_pLanguageMenu->clear();
    const OvServiceSystemSettingBeanForUiRead *settings = getSystemSettingReadBean();
    const QString current = settings->getDefaultLanguage();
    for (const KeyValueStruct &language : settings->m_LanguageList) {
        QAction *action = m_pLanguageMenu->addAction(language.value);
        action->setCheckable(true);
        action->setData(language.key);
        action->setChecked(language.key == current);
    }
}

void OvFormMain::slotMainMenu()
{
    if (!m_pMainMenu)
        return;
    // Below the button, its right edge under the button's, so it stays over the window.
    const QPoint at = m_pButtonMenu ? m_pButtonMenu->mapToGlobal(QPoint(m_pButtonMenu->width(), m_pButtonMenu->height())) -
                                          QPoint(m_pMainMenu->sizeHint().width(), 0)
                                    : pos();
    m_pMainMenu->move(at);
    m_pMainMenu->show();
    menuZoom(m_pMainMenu);
}

void OvFormMain::slotMainMenuWillHide()
{
    update();
}

void OvFormMain::slotLanMenuWillShow()
{
    if (m_pLanguageMenu)
        menuZoom(m_pLanguageMenu);
}

void OvFormMain::slotInitLanguageMenu()
{
    createLanguageChangeMenu();
}

void OvFormMain::slotClickLanMenu(QAction *action)
{
    if (!action || !m_pLanguageMenu)
        return;
    for (QAction *entry : m_pLanguageMenu->actions())
        entry->setChecked(false);
    action->setChecked(true);
    if (OvServiceSystemSettingInterface *settings = SettingService())
        settings->setDefaultLanguage(action->data().toString());
    if (getUpdateReadBean()->m_IsUpdateEnabled)
        if (OvServiceUpdateInterface *update = UpdateService())
            update->updateKovilsoWording();
}

// ---------------------------------------------------------------- files

QString OvFormMain::helpFilePath() const
{
    const QString extension = OvConfig::text({OvConfigSection::FeatureSwitch, QStringLiteral("Feature_ExtensionOfHelpFile")}, QStringLiteral("html"));
    return OvGlobalEnv::GetHelpAbsolutePath() + QDir::separator() + getSystemSettingReadBean()->getDefaultLanguage() +
           QDir::separator() + QStringLiteral("help.") + extension;
}

QString OvFormMain::quickStartGuidePath()
{
    return OvGlobalEnv::getQuickStartGuideAndUserManualDirPath() + QDir::separator() + QStringLiteral("QuickStartGuide.") +
           OvConfig::text({OvConfigSection::FeatureSwitch, QStringLiteral("Feature_ExtensionOfQuickStartGuideFile")}, QStringLiteral("html"));
}

QString OvFormMain::userManualPath()
{
    return OvGlobalEnv::getQuickStartGuideAndUserManualDirPath() + QDir::separator() + QStringLiteral("UserManual.") +
           OvConfig::text({OvConfigSection::FeatureSwitch, QStringLiteral("Feature_ExtensionOfUserManualFile")}, QStringLiteral("html"));
}

QString OvFormMain::logFilePath()
{
    return OvGlobalEnv::GetLogAbsolutePath() + QDir::separator() + OvLog::GetLogFileName(QStringLiteral("main.log"));
}

void OvFormMain::slotHelpButtonClicked()
{
    openUrlForDiffOS(QUrl::fromLocalFile(helpFilePath()));
}

void OvFormMain::slotQuickStartGuideButtonClicked()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(quickStartGuidePath()));
}

void OvFormMain::slotUserManualButtonClicked()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(userManualPath()));
}

void OvFormMain::slotOpenLog()
{
    openUrlForDiffOS(QUrl::fromLocalFile(logFilePath()));
}

// ---------------------------------------------------------------- settings and dialogs

void OvFormMain::slotDiagnoseForm()
{
    setFrontWidget(OvForms::Setting);
    if (OvFormBase *settings = GetFormManager()->GetOvForm(OvForms::Setting))
        QCoreApplication::postEvent(settings, new OvEvent(QEvent::Type(OvEventType::OpenDiagnostics)));
}

void OvFormMain::slotResetDefaultSettings()
{
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("MainMenu_ResetDefaultSettingsAlert_Str")), OvMsgBoxAll) != 1)
        return;
    if (OvServiceSystemSettingInterface *settings = SettingService())
        settings->resetFactoryDefaultSettings();
}

// Factory reset only while nothing depends on the settings: SIM ready, no connection,
// no call (the call state is idle until the voice service reports calls).
void OvFormMain::slotSetResetDefaultSettingsActionStauts()
{
    if (!m_pMainMenu || !m_pActResetDefaultSettings || !m_pMainMenu->actions().contains(m_pActResetDefaultSettings))
        return;
    const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean();
    const bool idle = getSimCardReadBean()->m_SimStartState == SimStepReady &&
                      getConnectReadBean()->m_ConnectState == CONNECT_STATE_DISCONNECTED &&
                      (!voice || voice->m_CallState == 0);
    setActionEnable(m_pActResetDefaultSettings, idle);
}

void OvFormMain::slotShowAbout()
{
    OvFormBase *about = GetFormManager()->GetOvForm(OvForms::About);
    if (!about)
        return;
    about->initFormUi();
    movePopUpToMainCenter(*about);
    about->show();
    // It takes the keyboard, so Escape closes it as it closes every dialog.
    about->raise();
    about->activateWindow();
}

// ---------------------------------------------------------------- updates

void OvFormMain::slotManualUpdate()
{
    if (OvConfig::isOn({OvConfigSection::Public, QStringLiteral("IsSupportHttpUpdate")}))
        doHttpManualUpdate();
    else
        doNormalManualUpdate();
}

void OvFormMain::doHttpManualUpdate()
{
    OvServiceUpdateInterface *update = UpdateService();
    const QString address = update ? update->startUpdateByHttpRequest(false) : QString();
    auto *result = qobject_cast<OvFormUpdateHttpRequest *>(GetFormManager()->GetOvForm(OvForms::UpdateHttpRequest));
    if (!result)
        return;
    result->initFormUi();
    result->showUpdateResult(false, address);
    movePopUpToMainCenter(*result);
    result->exec();
}

void OvFormMain::doNormalManualUpdate()
{
    const QString imei = getNetCardReadBean()->m_Imei;
    WriteLog(QStringLiteral("IMEI = ") + imei, Ov_LOG_WARNING);
    if (imei.trimmed().isEmpty()) {
        OvFormMessageBox::Information(GetWording(QStringLiteral("UpdateCommon_IMEIEmpty_str")), OvMsgBoxOkClose, 3000);
        WriteLog(QStringLiteral("IMEI is empty!!!!"), Ov_LOG_WARNING);
    }
    if (OvServiceUpdateInterface *update = UpdateService()) {
        update->initUpdateLocalInfo(false);
        update->startUpdate(false);
    }
}

bool OvFormMain::readUIVersonInFW()
{
    return OvConfig::isOn({OvConfigSection::Update, QStringLiteral("ReadUIVersionFromFW")});
}

// Once per update: the marker in UpdateInfo.xml is reset when the notice shows.
void OvFormMain::slotAlertUpdateMessage()
{
    if (readUIVersonInFW())
        return;
    OvFunctionConfig info(QString::fromLatin1(kUpdateInfoFile), false);
    const QString result = info.ReadConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("updateReslut"), QStringLiteral("0"));
    const QString firmware =
        info.ReadConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("FirmwareUpdate"), QStringLiteral("0"));
    if (firmware.toInt() == 1 || result.toInt() != 1)
        return;
    OvFormMessageBox::Information(GetWording(QStringLiteral("UpdateResult_SuccessAlert_str")), OvMsgBoxOkClose, 3000);
    info.WriteConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("updateReslut"), QStringLiteral("0"));
}

void OvFormMain::slotAlertUpdateUIVersionByFW()
{
    QTimer::singleShot(3000, this, &OvFormMain::slotAlertNewVersionInFW);
}

void OvFormMain::slotAlertNewVersionInFW()
{
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("UpdateResult_SuccessAlert_str")), OvMsgBoxAll) != 1)
        return;
    CallForm(OvForms::Connect, "slotBeginUpdateFirmware");
    quitUiForUpdate();
    uninstallCurrentUI();
}

bool OvFormMain::uninstallCurrentUI()
{
    // Nothing to uninstall on this platform.
    return true;
}

void OvFormMain::slotUpdateCheckResult()
{
    const OvServiceUpdateBeanForUiRead *update = getUpdateReadBean();
    const QString id = OvServiceUpdateBeanForUiRead::checkResultWordingId(update->m_CheckResult);
    if (id.isEmpty())
        return;
    const OvFormBase *page = GetFormManager()->GetOvForm(OvForms::UpdateSetting);
    if (page && page->isVisible())
        return;
    OvFormMessageBox::Information(GetWording(id), kNoticeButtons, 2 * kNoticeMs);
}

void OvFormMain::slotRecvMsgFromUpdater()
{
    WriteLog(QStringLiteral("OvFormMain::slotRecvMsgFromUpdater enter"), Ov_LOG_DEBUG);
    const QString message = getUpdateReadBean()->m_UpdaterMessage;
    if (message == QLatin1String("close")) {
        CallForm(OvForms::Connect, "slotBeginUpdateFirmware");
        quitUiForUpdate();
    } else if (message == QLatin1String("switch")) {
        if (OvServiceUpdateInterface *update = UpdateService())
            update->setHttpDeviceDownloadMode();
        WriteLog(QStringLiteral("OvFormMain::slotRecvMsgFromUpdater switch device to download mode"), Ov_LOG_DEBUG);
    }
    WriteLog(QStringLiteral("OvFormMain::slotRecvMsgFromUpdater leave"), Ov_LOG_DEBUG);
}

void OvFormMain::slotQuitUIForUpdate()
{
    quitUiForUpdate();
}

void OvFormMain::quitUiForUpdate()
{
    if (GetFormManager()->QueryFormShouldClose())
        quitMainUI();
}

// ---------------------------------------------------------------- indicators

QString OvFormMain::getUnreadSmsCountTip(int count)
{
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

namespace {

// A count badge's text; the style sheet gives a badge of three characters ("99+") a
// smaller type, so it fits the badge's width.
void setBadgeText(QPushButton *badge, const QString &text)
{
    if (!badge)
        return;
    badge->setText(text);
    const int digits = int(text.size());
    if (badge->property("digits").toInt() == digits)
        return;
    badge->setProperty("digits", digits);
    badge->style()->unpolish(badge);
    badge->style()->polish(badge);
}

} // namespace

void OvFormMain::showUnreadSmsCount(int count)
{
    SetCtrlVisible(m_pButtonUnreadSmsCount, count > 0);
    SetCtrlVisible(m_pButtonNewSmsSign, count > 0);
    if (count > 0)
        setBadgeText(m_pButtonUnreadSmsCount, getUnreadSmsCountTip(count));
}

void OvFormMain::slotHasNewMessage()
{
    showUnreadSmsCount(getSmsReadBean()->m_NewSmsCount);
}

void OvFormMain::showMissedCallCount(int count)
{
    SetCtrlVisible(m_pButtonMissedCallSign, count > 0);
    SetCtrlVisible(m_pButtonUnreadCallCount, count > 0);
    if (count > 0) {
        setBadgeText(m_pButtonUnreadCallCount, getUnreadSmsCountTip(count));
        // The sign and its count say what they count.
        const QString tip = count == 1 ? GetWording(QStringLiteral("Home_MissedCalls_Str_One"))
                                       : GetWording(QStringLiteral("Home_MissedCalls_Str")).arg(count);
        SetButtonToolTip(m_pButtonMissedCallSign, tip);
        SetButtonToolTip(m_pButtonUnreadCallCount, tip);
    }
}

void OvFormMain::slotNewReciveSMSClicked()
{
    slotSmsButtonClicked();
    const OvServiceSmsBeanForUiRead *sms = getSmsReadBean();
    if (!sms)
        return;
    if (sms->m_DisplayMode == 1) {
        CallForm(OvForms::Sms, "ShowSmsBox", Q_ARG(int, OvForms::SmsChat));
        CallForm(OvForms::Sms, "resetSearchResult");
        return;
    }
    // The inbox of the store where new messages go.
    const int box = sms->m_SmsConfig.m_NewSmsStore != LOCATION_SIM ? 6 : 2;
    CallForm(OvForms::Sms, "ShowInfoSMSBoxClicked", Q_ARG(SMS_BOX_TYPE, SMS_BOX_TYPE(box)));
}

void OvFormMain::slotCallingSignClicked()
{
    slotVoiceButtonClicked();
}

void OvFormMain::slotMissedCallSignClicked()
{
    slotVoiceRecordButtonClicked();
    OvCallFormSlot(OvForms::CallRecord, "slotDisplayMissCall");
}

void OvFormMain::slotHasNewIncomingCall()
{
    if (!OvServiceManager::GetInstance()->isBusy())
        slotVoiceButtonClicked();
}

void OvFormMain::slotCallStatusChanged()
{
    const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean();
    if (!voice)
        return;
    switch (voice->m_CallState) {
    case 0:
        setMissCallButtonStatus();
        SetCtrlVisible(m_pButtonCallingSign, false);
        break;
    case 1:
    case 2: SetCtrlVisible(m_pButtonCallingSign, false); break;
    case 3: SetCtrlVisible(m_pButtonCallingSign, true); break;
    default: break;
    }
}

void OvFormMain::setMissCallButtonStatus()
{
    const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean();
    showMissedCallCount(voice ? voice->m_UnreadMissedCallCount : 0);
}

// ---------------------------------------------------------------- entry points for other forms

void OvFormMain::slotNewSmsButtonClicked(const QString &number)
{
    setFrontWidget(OvForms::Sms);
    CallForm(OvForms::Sms, "ShowSmsBox", Q_ARG(int, OvForms::NewSmsBox));
    CallForm(OvForms::NewSmsBox, "initFormFromPhoneBook", Q_ARG(QString, number));
}

void OvFormMain::slotSmsSaveButtonClicked(const QString &number)
{
    slotSmsSaveButtonClicked(number, 1);
}

void OvFormMain::slotSmsSaveButtonClicked(const QString &number, int location)
{
    SetLabelText(child<QLabel>("labelMainTitle"), GetWording(QStringLiteral("MainForm_pushButtonPhonebook_Tip")));
    setFrontWidget(OvForms::PhonebookModule);
    CallForm(OvForms::PhoneBook, location == 1 ? "slotToCreateContactsFromSMS" : "slotToCreateContactsFromSimSMS",
             Q_ARG(QString, number));
}

bool OvFormMain::askToCall(const QString &number)
{
    if (number.trimmed().isEmpty())
        return false;
    const QString question = GetWording(QStringLiteral("Question_CallNumber_Str")).arg(number);
    return OvFormMessageBox::Warning(question, OvMsgBoxOk | OvMsgBoxCancel, OvMsgBoxWordingYesNo) ==
           OvFormMessageBox::ResultAccepted;
}

void OvFormMain::slotCallWithNumber(const QString &number)
{
    slotVoiceButtonClicked();
    CallForm(OvForms::Call, "initVoiceCallPhoneNumber", Q_ARG(QString, number));
}
