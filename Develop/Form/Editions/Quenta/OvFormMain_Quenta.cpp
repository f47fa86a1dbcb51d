// Buttons open configured addresses through the desktop's browser launcher; the own
// number is network text and reaches the labels only as plain text.
#include "OvFormMain_Quenta.h"

#include "FormCall/OvFormUssdModule.h"
#include "FormSms/OvFormSms.h"
#include "FormWeb/OvWebEngine.h"
#include "OvConfigKeys.h"
#include "OvConfigValue.h"
#include "OvFormId.h"
#include "OvFormUssdSend_Quenta.h"
#include "OvGlobalEnv.h"
#include "OvPictureTool.h"
#include "OvQuentaOfflinePage.h"
#include "OvQuentaRules.h"
#include "OvQuentaToolbarBridge.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceUssdInterface.h"
#include "OvTopFormManager.h"
#include "OvWebContentRefresh.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

namespace {

QString publicText(const char *key)
{
    return OvConfig::text({OvConfigSection::Public, QString::fromLatin1(key)});
}

constexpr int kQuentaSimReady = 1;
// The mini window's size and distance from the screen's bottom right corner.
constexpr int kMiniFromRight = 200;
constexpr int kMiniFromBottom = 260;

} // namespace

OvFormMain_Quenta::OvFormMain_Quenta(OvFormBase *parent)
    : OvFormMain_R19K(parent)
{
    m_AccountForUssd = OvConfig::number({OvConfigSection::Public, QStringLiteral("AccountForUssd")}) != 0;
}

OvFormMain_Quenta::~OvFormMain_Quenta()
{
    releaseWebViews();
}

// ---------------------------------------------------------------- build steps

void OvFormMain_Quenta::bindFormCtrlToWidget()
{
    OvFormMain_R19K::bindFormCtrlToWidget();
    m_pButtonAccount = child<QPushButton>("pushButtonAccount");
    m_pButtonTools = child<QPushButton>("pushButtonTools");
    m_pButtonQuentaUssd = child<QPushButton>("pushButtonQuentaUssd");
    m_pButtonUpgrade = child<QPushButton>("pushButtonUpgrade");
    m_pButtonQuentaHome = child<QPushButton>("pushButtonQuentaHome");
    m_pButtonHelpCall = child<QPushButton>("pushButtonHelpCall");
    m_pButtonSearch = child<QPushButton>("pushButtonGoogleSearch");
    m_pEditSearch = child<QLineEdit>("lineEditGoogleSearch");
    m_pWidgetSearch = child<QWidget>("widgetGoogleSearch");
    m_pLabelMyPhoneNumber = child<QLabel>("labelMyPhoneNumber");
    m_pLabelSimNumber = child<QLabel>("labelSIMNumber");
    m_pButtonFaq = child<QPushButton>("pushButtonFaq");
    m_pToolbarArea = child<QWidget>("widgetWebToolbar");
    m_pSideArea = child<QWidget>("widgetWebSideAd");
    // Network text: never read as markup.
    for (QLabel *label : {m_pLabelMyPhoneNumber, m_pLabelSimNumber})
        if (label)
            label->setTextFormat(Qt::PlainText);

    m_pToolsMenu = new QMenu(m_pButtonTools ? static_cast<QWidget *>(m_pButtonTools) : this);
    m_pToolsMenu->setObjectName(QStringLiteral("menuQuentaTools"));
    if (m_pActDiagnose)
        m_pToolsMenu->addAction(m_pActDiagnose);
    m_pActOptions = m_pToolsMenu->addAction(QStringLiteral("Options..."));
    m_pActOptions->setObjectName(QStringLiteral("actionQuentaOptions"));
    m_pActVoiceCall = m_pToolsMenu->addAction(QStringLiteral("Voice call"));
    // The window has no function bar and its menu button is hidden: the toolkit page,
    // airplane mode, the update check, the factory reset and About are reached here,
    // each where the configuration offers it (the main menu's own conditions).
    m_pActStk = new QAction(GetWording(QStringLiteral("MainMenu_Stk_Str")), this);
    m_pActStk->setObjectName(QStringLiteral("actionQuentaStk"));
    if (OvConfig::isEnabled({QStringLiteral("MainFunction"), QStringLiteral("MainFunc_Stk")}))
        m_pToolsMenu->addAction(m_pActStk);
    const QList<QAction *> offered = mainMenu() ? mainMenu()->actions() : QList<QAction *>{};
    bool separated = false;
    for (QAction *action : {airplaneModeAction(), manualUpdateAction(), resetDefaultSettingsAction()}) {
        if (!action || !offered.contains(action))
            continue;
        if (!separated)
            m_pToolsMenu->addSeparator();
        separated = true;
        m_pToolsMenu->addAction(action);
    }
    m_pActTcpConfig = m_pToolsMenu->addAction(QStringLiteral("TCP Optimiztion config"));
    m_pToolsMenu->addSeparator();
    if (m_pActHelp)
        m_pToolsMenu->addAction(m_pActHelp);
    if (aboutAction() && offered.contains(aboutAction()))
        m_pToolsMenu->addAction(aboutAction());
}

void OvFormMain_Quenta::refreshMenu()
{
    OvFormMain_R19K::refreshMenu();
    setActionText(m_pActStk, GetWording(QStringLiteral("MainMenu_Stk_Str")));
    applySideButtonTargets();
}

void OvFormMain_Quenta::bindCtrlSlot()
{
    OvFormMain_R19K::bindCtrlSlot();
    const struct {
        QPushButton *button;
        void (OvFormMain_Quenta::*slot)();
    } buttons[] = {
        {m_pButtonQuentaHome, &OvFormMain_Quenta::slotHomeButtonClicked},
        {m_pButtonAccount, &OvFormMain_Quenta::slotAccountButtonClicked},
        {m_pButtonQuentaUssd, &OvFormMain_Quenta::slotUssdButtonClicked},
        {m_pButtonUpgrade, &OvFormMain_Quenta::slotUpgradeButtonClicked},
        {m_pButtonHelpCall, &OvFormMain_Quenta::slotHelpCallButtonClicked},
        {m_pButtonTools, &OvFormMain_Quenta::slotShowToolsMenu},
        {m_pButtonSearch, &OvFormMain_Quenta::slotGoogleSearch},
        {m_pButtonFaq, &OvFormMain_Quenta::slotFaqButtonClicked},
    };
    for (const auto &b : buttons)
        if (b.button)
            connect(b.button, &QPushButton::clicked, this, b.slot);
    connect(m_pActOptions, &QAction::triggered, this, &OvFormMain_Quenta::slotSettingButtonClicked);
    connect(m_pActVoiceCall, &QAction::triggered, this, &OvFormMain_Quenta::slotVoiceButtonClicked);
    connect(m_pActTcpConfig, &QAction::triggered, this, &OvFormMain_Quenta::slotTcpConfigButtonClicked);
    connect(m_pActStk, &QAction::triggered, this, &OvFormMain_Quenta::slotStkButtonClicked);
    if (m_pEditSearch)
        connect(m_pEditSearch, &QLineEdit::returnPressed, this, &OvFormMain_Quenta::slotGoogleSearch);
}

void OvFormMain_Quenta::bindServiceSignal()
{
    OvFormMain_R19K::bindServiceSignal();
    connect(getNetworkReadBean(), &OvServiceNetworkBeanForUiRead::signalStatusChanged, this,
            &OvFormMain_Quenta::slotNetworkStatusChanged);
    // The network is often registered before the message stores are read: the own
    // number is asked then, not at the next network change, which may never come.
    connect(getSmsReadBean(), &OvServiceSmsBeanForUiRead::signalSmsStartupReady, this,
            &OvFormMain_Quenta::slotNetworkStatusChanged);
    // Queued: the USSD page sees every answer while the query is still waiting, so it
    // can tell the own-number answer from its own.
    connect(getUssdReadBean(), &OvServiceUssdBeanForUiRead::signalUssdResponceArrived, this,
            &OvFormMain_Quenta::slotSetPhoneNumberFromUssd, Qt::QueuedConnection);
    connect(getPhoneBookReadBean(), &OvServicePhoneBookBeanForUiRead::signalSimStatusReady, this,
            &OvFormMain_Quenta::slotReadPhoneNumberAgain);
    // Ten seconds into a connection the operator web content is refreshed; the views
    // reload once it is installed.
    m_pWebContentRefresh = new OvWebContentRefresh(getConnectReadBean(), this);
    connect(m_pWebContentRefresh, &OvWebContentRefresh::signalDealAllDownloadFolderFinished, this,
            &OvFormMain_Quenta::slotDealAllDownloadFolderFinished);
}

void OvFormMain_Quenta::initFormCtrl()
{
    // The window is always at its full size: nothing that needs the pages (the
    // diagnostics entry, a call, a message) may grow it to the R19K height.
    setExpanded(true);
    OvFormMain_R19K::initFormCtrl();
    SetCtrlVisible(child<QPushButton>("pushButtonMenu"), false);
    // The options entry opens the tuning tool of another system; none here.
    m_pActTcpConfig->setVisible(OvGlobalEnv::GetCurrentOS() == 0);
    applySideButtonTargets();
    // The data page (the first page as shipped) is in the window's first frame; the
    // mini window, not on the screen, is built once the window is usable.
    if (OvFormBase *form = GetFormManager()->GetOvForm(OvForms::DataModule))
        form->initFormUi();
}

// The window keeps the size of its .ui: no collapsed height, no background change.
void OvFormMain_Quenta::setFormAttribute()
{
    QApplication::setWindowIcon(OvPictureTool::GetFilePixmap(QStringLiteral("widgets.ico")));
}

void OvFormMain_Quenta::showEvent(QShowEvent *event)
{
    OvFormMain_R19K::showEvent(event);
    hideMiniWindow();
}

void OvFormMain_Quenta::changeEvent(QEvent *event)
{
    OvFormMain_R19K::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && isVisible())
        hideMiniWindow();
}

void OvFormMain_Quenta::hideMiniWindow()
{
    if (OvFormBase *mini = GetFormManager()->GetCachedForm(OvForms::MiniMain); mini && mini->isVisible())
        mini->hide();
}

// ---------------------------------------------------------------- pages and buttons

void OvFormMain_Quenta::slotHomeButtonClicked() { openSection(OvForms::Home); }
void OvFormMain_Quenta::slotSettingButtonClicked() { openSection(OvForms::SettingModule); }
void OvFormMain_Quenta::slotVoiceButtonClicked() { openSection(OvForms::CallModule); }
void OvFormMain_Quenta::setSmsWidgetFront() { setFrontWidget(OvForms::Sms); }

void OvFormMain_Quenta::slotUssdButtonClicked()
{
    OvFormUssdModule::loadGroupOfRegistry(0);
    setUssdPageTitle(QStringLiteral("For Prepaid"));
    openSection(OvForms::UssdModule);
}

void OvFormMain_Quenta::slotAccountButtonClicked()
{
    if (!m_AccountForUssd) {
        openConfiguredUrl("AccountUrl");
        return;
    }
    OvFormUssdModule::loadGroupOfRegistry(1);
    setUssdPageTitle(QStringLiteral("Recharge Online"));
    openSection(OvForms::UssdModule);
}

// The operator's upgrade page; without one, the program's own update check.
void OvFormMain_Quenta::slotUpgradeButtonClicked()
{
    if (!publicText("UpgradeUrl").isEmpty())
        openConfiguredUrl("UpgradeUrl");
    else if (OvConfig::isOn(OvConfigKey::EnableUpdate))
        slotManualUpdate();
}

QString OvFormMain_Quenta::sideButtonMissingTipId(const QPushButton *button) const
{
    if (!button)
        return {};
    if (button == m_pButtonAccount && !m_AccountForUssd && publicText("AccountUrl").isEmpty())
        return QStringLiteral("MainForm_pushButtonAccount_NotSet_Tip");
    if (button == m_pButtonUpgrade && publicText("UpgradeUrl").isEmpty() && !OvConfig::isOn(OvConfigKey::EnableUpdate))
        return QStringLiteral("MainForm_pushButtonUpgrade_NotSet_Tip");
    if (button == m_pButtonHelpCall && publicText("HelpCallNum").isEmpty())
        return QStringLiteral("MainForm_pushButtonHelpCall_NotSet_Tip");
    if (button == m_pButtonFaq && !QFile::exists(faqPath()))
        return QStringLiteral("MainForm_pushButtonFaq_NotSet_Tip");
    return {};
}

// A side button whose target the configuration leaves out is disabled and its tool tip
// says why, so that no click goes unanswered.
void OvFormMain_Quenta::applySideButtonTargets()
{
    for (QPushButton *button : {m_pButtonAccount, m_pButtonUpgrade, m_pButtonHelpCall, m_pButtonFaq}) {
        if (!button)
            continue;
        const QString missing = sideButtonMissingTipId(button);
        const QString tipId = missing.isEmpty() ? QStringLiteral("MainForm_") + button->objectName() + QStringLiteral("_Tip")
                                                : missing;
        button->setToolTip(GetWording(tipId));
        if (!missing.isEmpty())
            button->setEnabled(false);
        else if (button != m_pButtonHelpCall)
            button->setEnabled(true);
    }
}

void OvFormMain_Quenta::slotHelpCallButtonClicked()
{
    const QString number = publicText("HelpCallNum");
    if (!number.isEmpty())
        slotCallWithNumber(number);
}

QString OvFormMain_Quenta::faqPath()
{
    return OvGlobalEnv::GetHelpAbsolutePath() + QDir::separator() + QStringLiteral("FAQ.html");
}

void OvFormMain_Quenta::slotFaqButtonClicked()
{
    const QString path = faqPath();
    if (OvGlobalEnv::GetCurrentOS() == 2)
        openUrlForDiffOS(QUrl::fromLocalFile(path));
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void OvFormMain_Quenta::slotShowToolsMenu()
{
    if (!m_pButtonTools)
        return;
    m_pToolsMenu->move(x() + m_pButtonTools->x(), y() + m_pButtonTools->y() + 20);
    m_pToolsMenu->show();
    menuZoom(m_pToolsMenu);
}

void OvFormMain_Quenta::slotTcpConfigButtonClicked()
{
    OvFormBase *guide = GetFormManager()->GetOvForm(OvForms::GuideBox);
    if (!guide)
        return;
    guide->initFormUi();
    guide->setWindowIcon(OvPictureTool::GetFilePixmap(QStringLiteral("tcp_icon.png")));
    guide->setWindowTitle(QStringLiteral("TCP Optimiztion config"));
    movePopUpToMainCenter(*guide);
    guide->show();
}

void OvFormMain_Quenta::slotGoogleSearch()
{
    if (!m_pEditSearch)
        return;
    const QString text = m_pEditSearch->text();
    m_pEditSearch->clear();
    openUrlForDiffOS(OvQuentaRules::searchUrl(publicText("WebSearchHost"), text));
}

void OvFormMain_Quenta::setMainButtonStatus(bool enabled)
{
    for (QWidget *w : {m_pToolbarArea, static_cast<QWidget *>(m_pButtonQuentaHome),
                       static_cast<QWidget *>(m_pButtonQuentaUssd), static_cast<QWidget *>(m_pButtonTools),
                       static_cast<QWidget *>(m_pButtonHelpCall)})
        SetCtrlEnabled(w, enabled);
    // The help line stays off without a number, whatever the modem's state.
    if (m_pButtonHelpCall && enabled && !sideButtonMissingTipId(m_pButtonHelpCall).isEmpty())
        SetCtrlEnabled(m_pButtonHelpCall, false);
}

void OvFormMain_Quenta::slotMinimizeMainForm()
{
    OvFormMain_R19K::slotMinimizeMainForm();
    OvFormBase *mini = GetFormManager()->GetOvForm(OvForms::MiniMain);
    if (!mini)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    mini->move(area.width() - kMiniFromRight, area.height() - kMiniFromBottom);
    mini->show();
}

void OvFormMain_Quenta::slotSideAdLinkClicked(const QUrl &url) { openUrlForDiffOS(url); }

void OvFormMain_Quenta::slotDealAllDownloadFolderFinished()
{
    if (m_pSidePane)
        m_pSidePane->reload();
    for (FormId id : {OvForms::Home, OvForms::MiniMain})
        if (OvFormBase *form = GetFormManager()->GetCachedForm(id))
            QMetaObject::invokeMethod(form, "slotDealAllDownloadFolderFinished");
}

// ---------------------------------------------------------------- web views

// The browser engine's libraries load on a side thread from the window's first paint,
// while the modem starts. Once they are loaded, and while the window is not yet usable,
// the engine itself starts (its profile and helper processes): it holds the GUI thread
// about 100 ms but changes no pixels, and the modem's start-up is then in its
// pauses, with no answer waiting on the GUI thread. The views are made once the window
// is usable (the modem started, or a while without one), each piece in a turn of its
// own: made earlier they would change the window's picture under the user before it.
void OvFormMain_Quenta::paintEvent(QPaintEvent *event)
{
    OvFormMain_R19K::paintEvent(event);
    if (m_WebViewsAsked)
        return;
    m_WebViewsAsked = true;
    if (!OvWarmUpWebEngine(this, [this] {
            m_EngineLoaded = true;
            startEngineBeforeUsable();
            loadWebViewsSoon();
        }))
        m_EngineLoaded = true;
    OvServiceMainBeanForUiRead *main = getMainReadBean();
    const auto loadWhenStarted = [this, main] {
        if (main->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceStarted)
            onWindowUsable();
    };
    connect(main, &OvServiceBeanBase::signalStatusChanged, this, loadWhenStarted);
    loadWhenStarted();
    QTimer::singleShot(kWebViewsWithoutModemMs, this, [this] { onWindowUsable(); });
}

void OvFormMain_Quenta::startEngineBeforeUsable()
{
    if (m_WebViewsShown)
        return;
    QElapsedTimer took;
    took.start();
    QString error;
    if (!OvStartWebEngine(&error)) {
        WriteLog(QStringLiteral("OvFormMain_Quenta::startEngineBeforeUsable ") + error);
        return;
    }
    WriteLog(QStringLiteral("OvFormMain_Quenta::startEngineBeforeUsable in %1 ms").arg(took.elapsed()));
    // The views' pages are made and loaded without a place, each in a turn of its own:
    // the renderer prepares them while the window waits for the modem.
    QTimer::singleShot(kWebViewStepGapMs, this, [this] {
        if (m_WebViewsShown)
            return;
        makeWebPanes();
        m_pSidePane->prepare();
        QTimer::singleShot(kWebViewStepGapMs, this, [this] {
            if (!m_WebViewsShown)
                m_pToolbarPane->prepare();
        });
    });
}

// The mini window, each page of the SMS page's stack, the SMS page, then each view:
// every step a turn of its own, a pause between them in which the GUI thread answers.
void OvFormMain_Quenta::loadWebViewsSoon()
{
    if (m_WebViewsDue || !m_EngineLoaded || !m_WebViewsShown)
        return;
    m_WebViewsDue = true;
    m_WebViewSteps.clear();
    m_WebViewSteps.push_back([this] {
        if (OvFormBase *mini = GetFormManager()->GetOvForm(OvForms::MiniMain))
            mini->initFormUi();
    });
    // The SMS page's own pages are built first, one a step: the page then only
    // stacks them.
    if (auto *sms = qobject_cast<OvFormSms *>(GetFormManager()->GetOvForm(OvForms::Sms)))
        for (int id : sms->stackedPageIds())
            m_WebViewSteps.push_back([this, id] {
                if (OvFormBase *page = GetFormManager()->GetOvForm(id))
                    page->initFormUi();
            });
    m_WebViewSteps.push_back([this] { buildSmsPage(); });
    m_WebViewSteps.push_back([this] { buildWebViews(); });
    m_WebViewSteps.push_back([this] { buildToolbarView(); });
    QTimer::singleShot(m_WebViewsDelayMs, this, [this] { runNextWebViewStep(); });
}

void OvFormMain_Quenta::runNextWebViewStep()
{
    if (m_WebViewSteps.empty())
        return;
    const std::function<void()> step = std::move(m_WebViewSteps.front());
    m_WebViewSteps.pop_front();
    step();
    QTimer::singleShot(kWebViewStepGapMs, this, [this] { runNextWebViewStep(); });
}

void OvFormMain_Quenta::onWindowUsable()
{
    m_WebViewsShown = true;
    loadWebViewsSoon();
}

// The SMS page reacts to arriving messages (an operator's link opens the SMS web
// window), but a page is only built when first shown: built here, it listens from the
// start, not only once the user has opened it.
void OvFormMain_Quenta::buildSmsPage()
{
    if (OvFormBase *sms = GetFormManager()->GetOvForm(OvForms::Sms))
        sms->initFormUi();
}

// Side view: links open in the desktop's browser. Toolbar view: links are dropped;
// the page acts through the bridge, which only its own page reaches.

void OvFormMain_Quenta::makeWebPanes()
{
    if (m_pSidePane)
        return;
    m_pSidePane = OvQuentaOfflinePage::makePane(QStringLiteral("side"), "SideAdOfflineHtml", false);

    OvWebViewOptions toolbar;
    toolbar.delegateLinks = true;
    toolbar.scrollBars = false;
    toolbar.bridgeName = QLatin1String(kBridgeName);
    m_pToolbarPane = std::make_unique<OvWebPane>(
        QStringLiteral("toolbar"), OvQuentaRules::pagePath(publicText("WebToolbarPath"), publicText("WebToolbarHtml")),
        toolbar);
    OvWebPane *pane = m_pToolbarPane.get();
    m_pToolbarBridge = new OvQuentaToolbarBridge(
        [pane] { return pane->view() && pane->view()->showsOwnPage(); },
        [this](const QString &link) { sendLink(link); }, this);
    m_pToolbarPane->publish(QLatin1String(kBridgeName), m_pToolbarBridge);

    // The views and their pages go before the engine shuts down.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &OvFormMain_Quenta::releaseWebViews, Qt::UniqueConnection);
}

void OvFormMain_Quenta::buildWebViews()
{
    QElapsedTimer took;
    took.start();
    makeWebPanes();
    if (m_pSideArea)
        m_pSidePane->build(m_pSideArea, QRect(QPoint(0, 0), m_pSideArea->size()));
    WriteLog(QStringLiteral("OvFormMain_Quenta::buildWebViews side view in %1 ms").arg(took.elapsed()));
}

void OvFormMain_Quenta::buildToolbarView()
{
    if (!m_pToolbarPane || !m_pToolbarArea)
        return;
    QElapsedTimer took;
    took.start();
    m_pToolbarPane->build(m_pToolbarArea, QRect(QPoint(0, 0), m_pToolbarArea->size()));
    WriteLog(QStringLiteral("OvFormMain_Quenta::buildWebViews toolbar view in %1 ms").arg(took.elapsed()));
}

void OvFormMain_Quenta::releaseWebViews()
{
    m_pSidePane.reset();
    m_pToolbarPane.reset();
    delete m_pToolbarBridge;
    m_pToolbarBridge = nullptr;
}

void OvFormMain_Quenta::openConfiguredUrl(const QString &key)
{
    openUrlForDiffOS(QUrl(OvConfig::text({OvConfigSection::Public, key})));
}

void OvFormMain_Quenta::sendLink(const QString &link)
{
    using OvQuentaRules::Link;
    if (link.isNull())
        return;
    const Link which = OvQuentaRules::linkFromName(link);
    switch (which) {
    case Link::None: return;
    case Link::Sms: slotSmsButtonClicked(); return;
    case Link::Call: slotVoiceButtonClicked(); return;
    case Link::Phonebook: slotPbButtonClicked(); return;
    case Link::NetInfo: slotDataButtonClicked(); return;
    default: openConfiguredUrl(OvQuentaRules::urlKeyOfLink(which)); return;
    }
}

// ---------------------------------------------------------------- own number

void OvFormMain_Quenta::setMyPhoneNumber(const QString &text)
{
    const bool known = OvQuentaRules::looksLikeNumber(text);
    m_MyPhoneNumber = known ? text : QString();
    SetLabelText(m_pLabelMyPhoneNumber, known ? QStringLiteral("My Number: ") + text : QString());
    SetLabelText(m_pLabelSimNumber, m_MyPhoneNumber);
}

void OvFormMain_Quenta::setUssdSendModulButton(bool enabled)
{
    if (auto *send = qobject_cast<OvFormUssdSend_Quenta *>(GetFormManager()->GetCachedForm(OvForms::UssdSend)))
        send->setUSSDSendbuttonEnabled(enabled);
}

void OvFormMain_Quenta::setUssdPageTitle(const QString &text)
{
    auto *send = qobject_cast<OvFormUssdSend_Quenta *>(GetFormManager()->GetOvForm(OvForms::UssdSend));
    if (!send)
        return;
    send->initFormUi();
    send->setUssdSendTitle(text);
}

void OvFormMain_Quenta::stopOwnNumberQuery()
{
    m_OwnNumberTimer.stop();
    setUssdSendModulButton(true);
}

void OvFormMain_Quenta::slotSimCardStatusChanged()
{
    OvFormMain_R19K::slotSimCardStatusChanged();
    if (getSimCardReadBean()->m_PinStatus == kQuentaSimReady) {
        showSimNumber();
        return;
    }
    m_NetworkNumber.clear();
    setMyPhoneNumber(QString());
    if (m_OwnNumberQuery == QueryWaiting)
        setUssdSendModulButton(true);
    m_OwnNumberQuery = QueryNotAsked;
    m_OwnNumberTimer.stop();
}

void OvFormMain_Quenta::slotReadPhoneNumberAgain()
{
    if (getSmsReadBean()->m_SmsReady && getSimCardReadBean()->m_PinStatus == kQuentaSimReady)
        showSimNumber();
}

void OvFormMain_Quenta::showSimNumber()
{
    // The SIM's number when it holds one, else the number the network told: the SIM
    // and its phone book announce themselves ready again after the answer to "*282#",
    // which is asked only once.
    const QString number = getSimCardReadBean()->m_PhoneNumber;
    setMyPhoneNumber(OvQuentaRules::looksLikeNumber(number) ? number : m_NetworkNumber);
}

void OvFormMain_Quenta::slotNetworkStatusChanged()
{
    if (!m_MyPhoneNumber.isEmpty() || m_OwnNumberQuery != QueryNotAsked || !getSmsReadBean()->m_SmsReady)
        return;
    const int domain = getNetworkReadBean()->m_RegisterDomain;
    if (domain != 1 && domain != 2)
        return;
    auto *ussd = static_cast<OvServiceUssdInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUssd));
    if (!ussd)
        return;
    m_OwnNumberQuery = QueryWaiting;
    m_OwnNumberTimer.start(m_OwnNumberAnswerMs, this);
    setUssdSendModulButton(false);
    ussd->processSendUssdRequest(QString::fromLatin1(kOwnNumberCode));
}

void OvFormMain_Quenta::slotSetPhoneNumberFromUssd()
{
    if (m_OwnNumberQuery != QueryWaiting)
        return;
    m_OwnNumberQuery = QueryDone;
    const OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    if (bean->m_ResponseStatus == 0 || bean->m_ResponseStatus == 1) {
        setMyPhoneNumber(OvQuentaRules::numberFromUssdAnswer(bean->m_ResponseText));
        m_NetworkNumber = m_MyPhoneNumber;
    }
    stopOwnNumberQuery();
}

void OvFormMain_Quenta::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_OwnNumberTimer.timerId()) {
        OvFormMain_R19K::timerEvent(event);
        return;
    }
    m_OwnNumberQuery = QueryDone;
    stopOwnNumberQuery();
}
