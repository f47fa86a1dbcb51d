#include "OvFormMain.h"
#include "OvServiceWifiConnectBeanForUiRead.h"

#include "FormCall/OvFormUssdModule.h"
#include "OvConfigRecovery.h"
#include "OvSaveFailure.h"
#include "OvEvent.h"
#include "OvFormMessageBox.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainInterface.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvFormSlotByName.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvConfigValue.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceUpdateBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvServiceVoiceInterface.h"
#include "OvRestBackBuffer.h"
#include "OvStackedWidget.h"
#include "OvTopFormManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>
#include <QPointer>

#include <vector>

namespace {

// Object-name id of "MainForm".
constexpr FormNameId kMainNameId = 1;
// The SMS box value that means "not opened from an SMS box".
constexpr int kNotFromSmsBox = 24;

// The pages of the page area, in the order they are added.
constexpr FormId kBasePages[] = {OvForms::Home,     OvForms::ConnectModule, OvForms::Sms,
                                 OvForms::PhonebookModule, OvForms::Setting, OvForms::UssdModule,
                                 OvForms::Stk,      OvForms::CallModule, OvForms::CallLog};

std::vector<std::function<void(OvFormMain &)>> &BuildHooks()
{
    static std::vector<std::function<void(OvFormMain &)>> hooks;
    return hooks;
}

} // namespace

void OvFormMain::AddBuildHook(std::function<void(OvFormMain &)> hook)
{
    if (hook)
        BuildHooks().push_back(std::move(hook));
}

OvFormMain::OvFormMain(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kMainNameId));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    EnableDrag(true);
    m_EnableFadeAnimation = animationSwitch(QStringLiteral("EnableFadeAnimation"));
    m_EnableMenuAnimation = animationSwitch(QStringLiteral("EnableMenuAnimation"));
    m_EnableBtnCenterZoom = animationSwitch(QStringLiteral("EnableBtnCenterZoom"));
    m_ZoomMainFucButton = OvConfig::isOn({QStringLiteral("BasicConfig"), QStringLiteral("isZoomMainFucButton")}, true);
    OvRestBackBuffer::Watch(this);
}

// The pages belong to the registry: they leave the page area before the window goes.
OvFormMain::~OvFormMain()
{
    OvSaveFailure::SetListener({});
    releaseStackedPages(m_pStackedMainFunc);
}

void OvFormMain::releaseStackedPages(QStackedWidget *stack)
{
    if (!stack)
        return;
    while (QWidget *page = stack->widget(0)) {
        stack->removeWidget(page);
        page->hide();
        page->setParent(nullptr, page->windowFlags() | Qt::Dialog);
    }
}

void OvFormMain::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormMain"), QStringLiteral("OvFormMain::GenerateFormCtrl load ui file failed"));
}

void OvFormMain::bindFormCtrlToWidget()
{
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pButtonMinimize = child<QPushButton>("pushButtonMinimize");
    m_pButtonMenu = child<QPushButton>("pushButtonMenu");
    m_pStackedMainFunc = child<QStackedWidget>("stackedMainFunc");
    m_pLabelMainTitle = child<QLabel>("labelMainTitle");
    m_pLabelDatacardStatus = child<QLabel>("labelDatacardStatus");
    m_pLabelSimStatus = child<QLabel>("labelSimStatus");
    m_pLabelDataStatus = child<QLabel>("labelDataStatus");
    m_pLabelSignal = child<QLabel>("labelSignal");
    m_pLabelNetworkType = child<QLabel>("labelNetworkType");
    m_pLabelRoamStatus = child<QLabel>("labelRoamStatus");
    m_pLabelOperator = child<QLabel>("labelOperator");
    m_pLabelSpn = child<QLabel>("labelSPN");
    m_pWidgetTitleBar = child<QWidget>("widgetTitleBar");
    m_pButtonV4V6Info = child<QPushButton>("pushButtonV4V6Info");
    m_pButtonNewSmsSign = child<QPushButton>("pushButtonNewSmsSign");
    m_pButtonUnreadSmsCount = child<QPushButton>("pushButtonUnreadSmsCount");
    m_pButtonUnreadCallCount = child<QPushButton>("pushButtonUnreadCallCount");
    m_pButtonCallingSign = child<QPushButton>("pushButtonCallingSign");
    m_pButtonMissedCallSign = child<QPushButton>("pushButtonMissedCallSign");
    m_pButtonShortMessage = child<QPushButton>("pushButtonShortMessage");
    m_pButtonPhonebook = child<QPushButton>("pushButtonPhonebook");
    m_pButtonSettings = child<QPushButton>("pushButtonSettings");
    m_pButtonUssd = child<QPushButton>("pushButtonUssd");
    m_pButtonStk = child<QPushButton>("pushButtonStk");
    m_pButtonCall = child<QPushButton>("pushButtonCall");
    m_pButtonCallhis = child<QPushButton>("pushButtonCallhis");
    m_pButtonHome = child<QPushButton>("pushButtonHome");
    createContextMenu();
}

void OvFormMain::bindFunctionButton(const char *name, void (OvFormMain::*slot)())
{
    if (auto *button = child<QPushButton>(name))
        connect(button, &QPushButton::clicked, this, slot);
}

void OvFormMain::bindCtrlSlot()
{
    if (m_pLabelSimStatus)
        m_pLabelSimStatus->installEventFilter(this);
    bindFunctionButton("pushButtonClose", &OvFormMain::slotCloseButtonClick);
    bindFunctionButton("pushButtonMinimize", &OvFormMain::slotMinimizeMainForm);
    bindFunctionButton("pushButtonMenu", &OvFormMain::slotMainMenu);
    bindFunctionButton("pushButtonHome", &OvFormMain::slotHomeButtonClicked);
    bindFunctionButton("pushButtonInternet", &OvFormMain::slotInternetButtonClicked);
    bindFunctionButton("pushButtonShortMessage", &OvFormMain::slotSmsButtonClicked);
    bindFunctionButton("pushButtonPhonebook", &OvFormMain::slotPbButtonClicked);
    bindFunctionButton("pushButtonSettings", &OvFormMain::slotSettingButtonClicked);
    bindFunctionButton("pushButtonUssd", &OvFormMain::slotUssdButtonClicked);
    bindFunctionButton("pushButtonStk", &OvFormMain::slotStkButtonClicked);
    bindFunctionButton("pushButtonCall", &OvFormMain::slotVoiceButtonClicked);
    bindFunctionButton("pushButtonCallhis", &OvFormMain::slotVoiceRecordButtonClicked);
    bindFunctionButton("pushButtonHelp", &OvFormMain::slotHelpButtonClicked);
    bindFunctionButton("pushButtonNewSmsSign", &OvFormMain::slotNewReciveSMSClicked);
    bindFunctionButton("pushButtonUnreadSmsCount", &OvFormMain::slotNewReciveSMSClicked);
    bindFunctionButton("pushButtonUnreadCallCount", &OvFormMain::slotMissedCallSignClicked);
    bindFunctionButton("pushButtonMissedCallSign", &OvFormMain::slotMissedCallSignClicked);
    bindFunctionButton("pushButtonCallingSign", &OvFormMain::slotCallingSignClicked);
    bindFunctionButton("pushButtonV4V6Info", &OvFormMain::slotShowV4v6Info);
    bindMenuSlot();
}

void OvFormMain::bindServiceSignal()
{
    connect(getMainReadBean(), &OvServiceMainBeanForUiRead::signalServicesStarted, this,
            &OvFormMain::slotServicesStarted);
    connect(getMainReadBean(), &OvServiceBeanBase::signalStatusChanged, this, &OvFormMain::slotDeviceStatusChanged);
    connect(getSimCardReadBean(), &OvServiceBeanBase::signalStatusChanged, this, &OvFormMain::slotSimCardStatusChanged);
    connect(getSimCardReadBean(), &OvServiceBeanBase::signalStatusChanged, this,
            &OvFormMain::slotSetResetDefaultSettingsActionStauts);
    connect(getNetworkReadBean(), &OvServiceBeanBase::signalStatusChanged, this, &OvFormMain::slotRefreshNetworkStatus);
    OvServiceConnectBeanForUiRead *connection = getConnectReadBean();
    connect(connection, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
            &OvFormMain::slotConnectStatusChanged);
    connect(connection, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
            &OvFormMain::slotSetResetDefaultSettingsActionStauts);
    connect(connection, &OvServiceConnectBeanForUiRead::signalConnectFailed, this,
            &OvFormMain::slotSetResetDefaultSettingsActionStauts);
    connect(connection, &OvServiceConnectBeanForUiRead::signalConnectedSuccessWhenV4orV6Failed, this,
            &OvFormMain::slotConnectedSuccessWhenV4orV6Failed);
    connect(connection, &OvServiceConnectBeanForUiRead::signalConnectionLost, this, &OvFormMain::slotConnectionLost);
    connect(getSystemSettingReadBean(), &OvServiceSystemSettingBeanForUiRead::signalLanguageInitFinished, this,
            &OvFormMain::slotInitLanguageMenu);
    connect(getNetCardReadBean(), &OvServiceNetCardBeanForUiRead::signalDeviceRemoved, this,
            &OvFormMain::slotDeviceRemoved);
    connect(getNetCardReadBean(), &OvServiceNetCardBeanForUiRead::signalAirplaneModeSwitched, this,
            &OvFormMain::slotAirplaneModeSwitched);
    connect(getSmsReadBean(), &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMS, this, &OvFormMain::slotHasNewMessage);
    // What the SMS service could not store, told once: new messages (they stay on the
    // modem) and a change the user made. Queued, so the service's pass has ended before
    // the box waits for its answer.
    const auto tellNotStored = [this](void (OvServiceSmsBeanForUiRead::*signal)(),
                                      bool OvServiceSmsBeanForUiRead::*busy, const char *busyText,
                                      const char *otherText) {
        connect(
            getSmsReadBean(), signal, this,
            [this, busy, busyText, otherText] {
                const char *text = getSmsReadBean()->*busy ? busyText : otherText;
                OvFormMessageBox::Warning(GetWording(QString::fromLatin1(text)), OvMsgBoxOk);
            },
            Qt::QueuedConnection);
    };
    tellNotStored(&OvServiceSmsBeanForUiRead::signalSmsNewSmsNotStored, &OvServiceSmsBeanForUiRead::m_NewSmsStoreBusy,
                  "Warning_NewSmsBusy_str", "Warning_NewSmsNotSaved_str");
    tellNotStored(&OvServiceSmsBeanForUiRead::signalSmsStoreWriteRefused, &OvServiceSmsBeanForUiRead::m_StoreWriteBusy,
                  "Warning_SmsChangeBusy_str", "Warning_SmsChangeNotSaved_str");
    // The SIM's contacts the phonebook could not store yet (they stay on the SIM), and a
    // change of contacts or groups it could not store (nothing of it was kept).
    if (OvServicePhoneBookBeanForUiRead *book = getPhoneBookReadBean()) {
        using Book = OvServicePhoneBookBeanForUiRead;
        const auto tellBookNotStored = [this, book](void (Book::*signal)(), bool Book::*busy, const char *busyText,
                                                    const char *otherText) {
            connect(
                book, signal, this,
                [this, book, busy, busyText, otherText] {
                    OvFormMessageBox::Warning(GetWording(QString::fromLatin1(book->*busy ? busyText : otherText)),
                                              OvMsgBoxOk);
                },
                Qt::QueuedConnection);
        };
        tellBookNotStored(&Book::signalSimRowsNotStored, &Book::m_SimRowsStoreBusy, "Warning_PhonebookSimBusy_str",
                          "Warning_PhonebookSimNotSaved_str");
        tellBookNotStored(&Book::signalPcChangeNotStored, &Book::m_PcChangeStoreBusy, "Warning_PhonebookChangeBusy_str",
                          "Warning_PhonebookFailed_str");
    }
    // A change of the saved Wi-Fi profiles the database refused (nothing of it was kept).
    if (OvServiceWifiConnectBeanForUiRead *wifi = getWifiReadBean())
        connect(
            wifi, &OvServiceWifiConnectBeanForUiRead::signalProfilesWritten, this,
            [this](int, bool written) {
                if (!written)
                    OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_WifiProfileNotSaved_Str")), OvMsgBoxOk);
            },
            Qt::QueuedConnection);
    OvServiceUpdateBeanForUiRead *update = getUpdateReadBean();
    connect(update, &OvServiceUpdateBeanForUiRead::signalRecvMsgFormUpdater, this, &OvFormMain::slotRecvMsgFromUpdater);
    connect(update, &OvServiceUpdateBeanForUiRead::signalCheckResultChanged, this, &OvFormMain::slotUpdateCheckResult);
    connect(update, &OvServiceUpdateBeanForUiRead::signalUpdateUIVersionByFW, this,
            &OvFormMain::slotAlertUpdateUIVersionByFW);
    if (OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean()) {
        connect(voice, &OvServiceVoiceBeanForUiRead::signalIncomingCall, this, &OvFormMain::slotHasNewIncomingCall);
        connect(voice, &OvServiceBeanBase::signalStatusChanged, this, &OvFormMain::slotCallStatusChanged);
        connect(voice, &OvServiceBeanBase::signalStatusChanged, this,
                &OvFormMain::slotSetResetDefaultSettingsActionStauts);
        // A call missed without a state change (no audio path) is shown too.
        connect(voice, &OvServiceVoiceBeanForUiRead::signalMissedCallCountChanged, this,
                &OvFormMain::setMissCallButtonStatus);
    }
}

void OvFormMain::initFormCtrl()
{
    setWindowTitle(GetWording(QStringLiteral("MainForm_mainformTitle_Str")));
    SetCtrlVisible(m_pButtonNewSmsSign, false);
    SetCtrlVisible(m_pButtonCallingSign, false);
    SetCtrlVisible(m_pButtonV4V6Info, false);
    applyMaximumSize();
    const int initial = getInitFormId();
    if (m_pStackedMainFunc) {
        m_pMainStack = new OvStackedWidget(initial, this, false);
        // The back-widget mode: every page a child of one translucent widget, switched
        // by showing and hiding, with the sideways slide when the animations are on.
        m_pMainStack->setBackWidget(m_pStackedMainFunc,
                                    OvConfig::isOn({OvConfigSection::Public, QStringLiteral("UseOvStack")}));
        addMainStackedWidget();
        m_pMainStack->selectUnbuilt(initial);
        // The first page is in the window's first frame when the page area is on the
        // screen then; the other pages (and a first page out of sight) are built when
        // first shown.
        if (pagesOnScreenAtStart())
            buildCurrentPage();
    }
    m_CurFormId = initial;
    m_PreFormId = initial;
    getNetworkNameShowModel();
    showServicesState();
    showConfiguredFunctionButtons();
    watchZoomButtons();
    for (const auto &hook : BuildHooks())
        hook(*this);
    // A SIM step reported before the window was built is handled once the event loop runs.
    QMetaObject::invokeMethod(this, &OvFormMain::slotSimCardStatusChanged, Qt::QueuedConnection);
    // A save that failed (settings; data the disk refused) is told once, on this
    // thread, whichever thread saved, unless the form that asked has told it already.
    // A disk that failed to write is told as such, not as a full one.
    OvSaveFailure::SetListener([window = QPointer<OvFormMain>(this)](OvSaveFailure::Kind kind) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, kind] {
                if (!window || !OvSaveFailure::ClaimTelling(kind))
                    return;
                OvFormMessageBox::Warning(window->GetWording(QLatin1String(OvSaveFailure::NoticeId(kind))),
                                          OvMsgBoxOk);
            },
            Qt::QueuedConnection);
    });
    // Settings files that had to be replaced by their defaults at load are told once.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Where the old file went is in the log; the box says that it was kept.
            if (!OvConfigRecovery::TakeRecoveredFiles().isEmpty())
                OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_ConfigRestored_str")), OvMsgBoxOk);
        },
        Qt::QueuedConnection);
}

void OvFormMain::showServicesState()
{
    setMissCallButtonStatus();
    slotHasNewMessage();
    showNetworkInfo();
    slotDeviceStatusChanged();
    slotConnectStatusChanged(getConnectReadBean()->m_ConnectState);
    slotSetResetDefaultSettingsActionStauts();
}

void OvFormMain::slotServicesStarted()
{
    showServicesState();
    slotSimCardStatusChanged();
}

void OvFormMain::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    showNetworkInfo();
    refreshTitleLable(m_CurFormId);
    refreshMenu();
    emit signalTranslated();
}

// ---------------------------------------------------------------- pages

void OvFormMain::addMainStackedWidget()
{
    for (FormId page : kBasePages)
        addSingleWidgetToMainStackedWidget(page);
}

void OvFormMain::addSingleWidgetToMainStackedWidget(int formId)
{
    if (m_pMainStack)
        m_pMainStack->addWidgetToBack(formId);
}

void OvFormMain::buildCurrentPage()
{
    if (m_pMainStack)
        m_pMainStack->buildCurrent();
}

// PublicConfig/InitFormId names the start page exactly; any other value, none
// included, starts on the connect page.
int OvFormMain::getInitFormId()
{
    const QString value = OvConfig::text({OvConfigSection::Public, QStringLiteral("InitFormId")});
    static const struct {
        const char *name;
        FormId page;
    } kStartPages[] = {{"FormIdConnect", OvForms::ConnectModule},
                       {"FormIdSms", OvForms::Sms},
                       {"FormIdSetting", OvForms::Setting},
                       {"FormIdPhonebook", OvForms::PhonebookModule},
                       {"FormIdHome", OvForms::Home}};
    for (const auto &start : kStartPages)
        if (value == QLatin1String(start.name))
            return start.page;
    return OvForms::ConnectModule;
}

// Each function button shows only when its MainFunction key reads "enabled"; the home
// button has no key and keeps the look of the .ui file.
void OvFormMain::showConfiguredFunctionButtons()
{
    static const struct {
        const char *key;
        const char *button;
    } kFunctionButtons[] = {
        {"MainFunc_Connect", "pushButtonInternet"},   {"MainFunc_Statistics", "pushButtonStatistics"},
        {"MainFunc_Sms", "pushButtonShortMessage"},   {"MainFunc_Phonebook", "pushButtonPhonebook"},
        {"MainFunc_Call", "pushButtonCall"},          {"MainFunc_CallHis", "pushButtonCallhis"},
        {"MainFunc_Ussd", "pushButtonUssd"},          {"MainFunc_Stk", "pushButtonStk"},
        {"MainFunc_Settings", "pushButtonSettings"},  {"MainFunc_Help", "pushButtonHelp"},
        {"MainFunc_MainWindowMenu", "pushButtonMenu"},
    };
    for (const auto &row : kFunctionButtons)
        mainFormIconWetherDisplay(row.button, QString::fromLatin1(row.key));
}

bool OvFormMain::mainFormIconWetherDisplay(const char *buttonName, const QString &key)
{
    auto *button = child<QPushButton>(buttonName);
    if (!button)
        return false;
    const bool shown = OvConfig::isEnabled({QStringLiteral("MainFunction"), key});
    button->setVisible(shown);
    return shown;
}

void OvFormMain::warningSmsSimFull()
{
    const QString text = GetWording(QStringLiteral("Warning_SimSmsFull_str"));
    auto *sms = static_cast<OvServiceSmsInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSms));
    if (text.isEmpty() || !sms)
        return;
    const int count = sms->getSimSmsCount();
    if (count != 0 && count == getSmsReadBean()->m_SmsConfig.m_SimCapacity)
        OvFormMessageBox::Warning(text, OvMsgBoxOk, OvMsgBoxWordingForm, OvForms::MessageBox);
}

void OvFormMain::setNewSMSPrivousState(int previous)
{
    OvCallUnbuiltFormSlot(OvForms::NewSmsBox, "setNewSMSPrivousState", Q_ARG(int, previous));
}

void OvFormMain::setNewContactPrivousState(int box)
{
    OvCallUnbuiltFormSlot(OvForms::CreateContact, "setNewContactPrivousState", Q_ARG(SMS_BOX_TYPE, SMS_BOX_TYPE(box)));
}

int OvFormMain::setFrontWidget(int formId)
{
    const int previous = m_CurFormId;
    if (formId == m_CurFormId)
        return previous;
    if (m_pMainStack)
        m_pMainStack->setCurrentWidgetToBack(formId, true);
    m_PreFormId = m_CurFormId;
    m_CurFormId = formId;
    refreshTitleLable(formId);
    return previous;
}

void OvFormMain::switchPage(const char *titleId, int formId)
{
    setFrontWidget(formId);
    if (titleId)
        SetLabelText(m_pLabelMainTitle, GetWording(QString::fromLatin1(titleId)));
}

void OvFormMain::refreshTitleLable(int formId)
{
    // The title bar names the page in front, whichever way it was reached (a button,
    // the menu, the tray, another page).
    static const struct {
        int formId;
        const char *titleId;
    } kTitles[] = {
        {OvForms::Connect, "MainForm_pushButtonInternet_Tip"},
        {OvForms::ConnectLog, "MainForm_pushButtonInternet_Tip"},
        {OvForms::ConnectModule, "MainForm_pushButtonInternet_Tip"},
        {OvForms::PhoneBook, "MainForm_pushButtonPhonebook_Tip"},
        {OvForms::PhonebookModule, "MainForm_pushButtonPhonebook_Tip"},
        {OvForms::Sms, "MainForm_pushButtonShortMessage_Tip"},
        {OvForms::Setting, "MainForm_pushButtonSettings_Tip"},
        {OvForms::Home, "MainForm_pushButtonHome_Tip"},
        {OvForms::UssdModule, "MainForm_pushButtonUssd_Tip"},
        {OvForms::Stk, "MainForm_pushButtonStk_Tip"},
        {OvForms::CallModule, "MainForm_pushButtonCall_Tip"},
        {OvForms::CallLog, "MainForm_pushButtonCallhis_Tip"},
        {OvForms::SettingModule, "MainForm_pushButtonSettings_Tip"},
        {OvForms::DataModule, "MainForm_pushButtonDataRecord_Tip"},
        {OvForms::Diagnose, "MainMenu_Diagnose_Str"},
    };
    for (const auto &t : kTitles)
        if (t.formId == formId) {
            SetLabelText(m_pLabelMainTitle, GetWording(QString::fromLatin1(t.titleId)));
            return;
        }
}

void OvFormMain::slotInternetButtonClicked() { switchPage("MainForm_pushButtonInternet_Tip", OvForms::ConnectModule); }
void OvFormMain::slotPbButtonClicked()
{
    switchPage("MainForm_pushButtonPhonebook_Tip", OvForms::PhonebookModule);
    // The contact editor opened from here returns to the phonebook, not to an SMS box.
    setNewContactPrivousState(kNotFromSmsBox);
}
void OvFormMain::slotSettingButtonClicked() { switchPage("MainForm_pushButtonSettings_Tip", OvForms::Setting); }
void OvFormMain::slotUssdButtonClicked()
{
    OvFormUssdModule::loadGroupOfRegistry(0);
    switchPage("MainForm_pushButtonUssd_Tip", OvForms::UssdModule);
}
void OvFormMain::slotStkButtonClicked() { switchPage("MainForm_pushButtonStk_Tip", OvForms::Stk); }
void OvFormMain::slotVoiceButtonClicked()
{
    switchPage("MainForm_pushButtonCall_Tip", OvForms::CallModule);
    // The call page opens on its dial pad, whichever sub-page it showed last.
    OvCallFormSlot(OvForms::CallModule, "slotToVoiceCall");
}
void OvFormMain::slotHomeButtonClicked() { switchPage("MainForm_pushButtonHome_Tip", OvForms::Home); }

void OvFormMain::slotSmsButtonClicked()
{
    SetLabelText(m_pLabelMainTitle, GetWording(QStringLiteral("MainForm_pushButtonShortMessage_Tip")));
    warningSmsSimFull();
    setFrontWidget(OvForms::Sms);
    setNewSMSPrivousState(0);
    const OvServiceSmsBeanForUiRead *sms = getSmsReadBean();
    if (sms && sms->m_DisplayMode == 1)
        return;
    // The counts the first time, the box list afterwards.
    OvCallFormSlot(OvForms::Sms, "ShowSmsBox", Q_ARG(int, m_SmsPageShown ? OvForms::SmsBox : OvForms::SmsCount));
    m_SmsPageShown = true;
}

// The call history of the call page: the call log the voice service keeps, the same
// one the editions' call pages list.
void OvFormMain::slotVoiceRecordButtonClicked()
{
    switchPage("MainForm_pushButtonCallhis_Tip", OvForms::CallModule);
    OvCallFormSlot(OvForms::CallModule, "slotToCallLog");
    if (auto *voice = qobject_cast<OvServiceVoiceInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice)))
        voice->processResetUnreadMissedCallCount();
    showMissedCallCount(0);
}

void OvFormMain::slotBackToPreForm()
{
    switch (m_PreFormId) {
    case OvForms::PhoneBook:
    case OvForms::PhonebookModule: slotPbButtonClicked(); break;
    case OvForms::Sms: slotSmsButtonClicked(); break;
    case OvForms::Setting: slotSettingButtonClicked(); break;
    case OvForms::CallModule:
    case OvForms::Call: slotVoiceButtonClicked(); break;
    case OvForms::Stk: slotStkButtonClicked(); break;
    case OvForms::UssdModule: slotUssdButtonClicked(); break;
    case OvForms::Home: slotHomeButtonClicked(); break;
    default: slotInternetButtonClicked(); break;
    }
}

void OvFormMain::setMainButtonStatus(bool enabled)
{
    for (const char *name : {"pushButtonPhonebook", "pushButtonShortMessage", "pushButtonSettings", "pushButtonDataRecord",
                             "pushButtonUssd", "pushButtonStk", "pushButtonCall", "pushButtonInternet", "pushButtonCallhis",
                             "pushButtonHelp", "pushButtonHome"})
        SetCtrlEnabled(child<QPushButton>(name), enabled);
    emit signalMainButtonStatusChanged(enabled);
}

QPoint OvFormMain::getPopUpWindowShowPos(QSize size) const
{
    if (!isVisible())
        return {};
    const QRect frame = geometry();
    return {frame.x() + frame.width() / 2 - size.width() / 2, frame.y() + frame.height() / 2 - size.height() / 2};
}

void OvFormMain::movePopUpToMainCenter(OvFormBase &form)
{
    auto *main = qobject_cast<OvFormMain *>(GetFormManager()->GetCachedForm(OvForms::Main));
    if (main && main->isVisible())
        form.move(main->getPopUpWindowShowPos(form.size()));
    else
        form.centerWindow();
}

// ---------------------------------------------------------------- events

namespace {

// Raises the dialogs that are up over the main window: a modal one last, so it is on top.
void raiseDialogsOver(QWidget *main)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != main && top->isVisible() && !top->isMinimized() && qobject_cast<QDialog *>(top))
            top->raise();
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != main)
        modal->raise();
}

// Each time the window it watches comes on the screen (exposed), raises the dialogs
// over it. The show event comes before the window is mapped, and the window is made
// anew when a web view first joins it; without a window manager, a window made later
// lies over every window made before it.
class RaiseDialogsWhenExposed : public QObject
{
public:
    RaiseDialogsWhenExposed(QWidget *main, QWindow *window) : QObject(window), m_Main(main) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            const bool exposed = static_cast<QWindow *>(watched)->isExposed();
            if (exposed && !m_Exposed && m_Main)
                QTimer::singleShot(0, m_Main, [main = m_Main] {
                    if (main)
                        raiseDialogsOver(main);
                });
            m_Exposed = exposed;
        }
        return false;
    }

private:
    QPointer<QWidget> m_Main;
    bool m_Exposed = false;
};

// Watches the main window's native window (once per native window) and raises the
// dialogs that are up over it now.
void watchForExposure(QWidget *main)
{
    QWindow *window = main->windowHandle();
    if (window && !window->findChild<RaiseDialogsWhenExposed *>(QString(), Qt::FindDirectChildrenOnly))
        window->installEventFilter(new RaiseDialogsWhenExposed(main, window));
    QTimer::singleShot(0, main, [main] { raiseDialogsOver(main); });
}

} // namespace

void OvFormMain::showEvent(QShowEvent *event)
{
    if (m_IsFirstShow)
        recordZoomCentres();
    OvFormBase::showEvent(event);
    // An unlock request or a notice may open before the window is shown: the window
    // must not come up over it, or its buttons are out of the user's reach.
    watchForExposure(this);
}

bool OvFormMain::event(QEvent *event)
{
    // A web view joining the window makes its native window anew, on top of the others.
    if (event->type() == QEvent::WinIdChange && isVisible())
        watchForExposure(this);
    return OvFormBase::event(event);
}

void OvFormMain::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case OvEventType::OpenApnSettings:
        setFrontWidget(OvForms::Setting);
        if (OvFormBase *settings = GetFormManager()->GetOvForm(OvForms::Setting))
            QCoreApplication::postEvent(settings, new OvEvent(QEvent::Type(OvEventType::OpenApnSettings)));
        event->accept();
        return;
    case OvEventType::CloseMainWindow:
        closeMainForm(false);
        event->accept();
        return;
    default: break;
    }
    OvFormBase::customEvent(event);
}
