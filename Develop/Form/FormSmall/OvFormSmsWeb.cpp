/*
 * Shows the SMS web page in a small frameless window and builds the browser view only on first
 * showing. showEvent calls loadPage, which has buildWebView create profile, channel, view, page
 * and bridge, then sets the address. Closing merely hides the window, so the page stays loaded for
 * the next show. releaseWebView takes the whole set down, when the application quits or the form
 * is destroyed.
 */
#include "OvFormSmsWeb.h"

#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvSmsWebBridge.h"
#include "OvSmsWebPage.h"
#include "OvTopFormManager.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// Object-name id of "MiniSmsWeb".
constexpr FormNameId kObjectNameId = 74;

// The browser engine refuses its sandbox to the super-user; the program then runs it
// without one. Read once, when the engine starts with the first view.
void prepareEngineForUser()
{
    // A value already present in the environment is left as it is.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace

OvFormSmsWeb::OvFormSmsWeb(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kObjectNameId));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    EnableDrag(true);
}

OvFormSmsWeb::~OvFormSmsWeb()
{
    releaseWebView();
}

// The view and its page go before the profile they use; a later show builds them again.
void OvFormSmsWeb::releaseWebView()
{
    delete m_pWebView;
    m_pWebView = nullptr;
    // The page is a child of the view and was deleted with it, so only the pointer is cleared.
    // Since every pointer ends up null, a second call does nothing; that happens when the
    // destructor follows aboutToQuit.
    m_pPage = nullptr;
    delete m_pBridge;
    m_pBridge = nullptr;
    delete m_pChannel;
    m_pChannel = nullptr;
    delete m_pProfile;
    m_pProfile = nullptr;
}

QString OvFormSmsWeb::webFolder()
{
    return OvGlobalEnv::GetAppWorkingPath() + QStringLiteral("/Data/SmsWeb");
}

QUrl OvFormSmsWeb::ownPageUrl()
{
    return QUrl::fromLocalFile(webFolder() + QStringLiteral("/index.html"));
}

void OvFormSmsWeb::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSmsWeb"), QStringLiteral("OvFormSmsWeb::GenerateFormCtrl load ui file failed"));
}

void OvFormSmsWeb::bindFormCtrlToWidget()
{
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pWidgetWebView = child<QWidget>("widgetWebView");
}

void OvFormSmsWeb::bindCtrlSlot()
{
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormSmsWeb::slotFormClose);
}

void OvFormSmsWeb::slotFormClose()
{
    hide();
}

void OvFormSmsWeb::showEvent(QShowEvent *event)
{
    OvFormBase::showEvent(event);
    // Loads only when there is no view, so hiding and showing again keeps the page where the user
    // left it.
    if (!m_pWebView)
        loadPage();
}

// An empty or absent SmsWebUrl falls back to index.html in the web folder.
QUrl OvFormSmsWeb::configuredPage() const
{
    const QString address = OvFunctionConfig(QStringLiteral("OvConfig.xml"), true)
                                .ReadConfigItem(QStringLiteral("PublicConfig"), QStringLiteral("SmsWebUrl"), {});
    return address.isEmpty() ? ownPageUrl() : QUrl(address);
}

void OvFormSmsWeb::buildWebView()
{
    // Does nothing when the view exists or the .ui file gives it no place with a layout. In the
    // latter case m_pWebView stays null, which loadPage checks.
    if (m_pWebView || !m_pWidgetWebView || !m_pWidgetWebView->layout())
        return;
    // Must come before the first web view is made, because the engine reads the variable as it
    // starts.
    prepareEngineForUser();
    const OvSmsWebPolicy policy(webFolder());
    // A profile of its own, kept in memory only.
    m_pProfile = new QWebEngineProfile(this);
    // The filter is a child of the profile and so lives as long as the profile that calls it.
    // Filter and page get the same policy, built on the web folder.
    m_pProfile->setUrlRequestInterceptor(new OvSmsWebRequestFilter(policy, m_pProfile));
    m_pChannel = new QWebChannel(this);
    m_pWebView = new QWebEngineView(m_pWidgetWebView);
    m_pPage = new OvSmsWebPage(policy, m_pChannel, m_pProfile, m_pWebView);
    // The bridge gets a function, not a fixed answer, so it can ask which page is shown at the
    // moment of a call.
    m_pBridge = new OvSmsWebBridge([page = m_pPage] { return page->showsOwnPage(); }, this);
    m_pChannel->registerObject(QStringLiteral("pemdash"), m_pBridge);
    connect(m_pBridge, &OvSmsWebBridge::signalCloseView, this, &OvFormSmsWeb::slotFormClose);
    connect(m_pBridge, &OvSmsWebBridge::signalOpenInbox, this, &OvFormSmsWeb::signalOpenInbox);
    m_pWebView->setPage(m_pPage);
    m_pWebView->setContextMenuPolicy(Qt::NoContextMenu);
    m_pWidgetWebView->layout()->addWidget(m_pWebView);
    // The engine objects must go while the application still exists. The connection is unique
    // because the view can be built again after a release.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &OvFormSmsWeb::releaseWebView, Qt::UniqueConnection);
}

void OvFormSmsWeb::loadPage(const QUrl &url)
{
    buildWebView();
    if (!m_pWebView)
        return;
    // An empty address stands for the configured page, which is what showEvent asks for.
    const QUrl page = url.isEmpty() ? configuredPage() : url;
    // User name, password and query are cut from the logged address only; the view loads it in
    // full.
    WriteLog(QStringLiteral("OvFormSmsWeb::loadPage ") + page.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    m_pWebView->setUrl(page);
}
