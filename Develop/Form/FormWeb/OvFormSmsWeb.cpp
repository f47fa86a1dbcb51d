/*
 * Hosts a web view in a frameless window and builds it late: the first show or loadPage call
 * creates the view, publishes the bridge object to its page and then loads the address. Closing
 * only hides the window, so the page stays loaded for the next show. View and bridge live and die
 * together in buildWebView and releaseWebView, and a null view means "not built".
 */
#include "OvFormSmsWeb.h"

#include "OvConfigValue.h"
#include "OvGlobalEnv.h"
#include "OvSmsWebBridge.h"
#include "OvTopFormManager.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>

namespace {

// Object-name id of "MiniSmsWeb".
constexpr FormNameId kSmsWebNameId = 74;

} // namespace

OvFormSmsWeb::OvFormSmsWeb(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsWebNameId));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    EnableDrag(true);
}

OvFormSmsWeb::~OvFormSmsWeb()
{
    releaseWebView();
}

// The view goes with its page, channel and profile; a later show builds them again.
void OvFormSmsWeb::releaseWebView()
{
    // The view goes first because the bridge is published to its page. A second call does nothing,
    // which matters since the destructor, DoFormClose and aboutToQuit all lead here.
    m_pWebView.reset();
    delete m_pBridge;
    m_pBridge = nullptr;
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
    // A page loaded earlier through loadPage is kept. If building failed, each new show tries
    // again.
    if (!m_pWebView)
        loadPage();
}

QUrl OvFormSmsWeb::configuredPage() const
{
    const QString address = OvConfig::text({OvConfigSection::Public, QStringLiteral("SmsWebUrl")});
    return address.isEmpty() ? ownPageUrl() : QUrl(address);
}

void OvFormSmsWeb::buildWebView()
{
    if (m_pWebView || !m_pWidgetWebView || !m_pWidgetWebView->layout())
        return;
    QString error;
    OvWebViewOptions options;
    options.webFolder = webFolder();
    m_pWebView = OvCreateWebEngineView(options, m_pWidgetWebView, OvWebViewFormLog(), &error);
    if (!m_pWebView) {
        WriteLog(QStringLiteral("OvFormSmsWeb::buildWebView no web view: ") + error, Ov_LOG_ERROR);
        return;
    }
    // The callback holds a bare pointer to the view, so the bridge must not outlive it;
    // releaseWebView drops both in one go.
    m_pBridge = new OvSmsWebBridge([view = m_pWebView.get()] { return view->showsOwnPage(); }, this);
    m_pWebView->publish(QStringLiteral("pemdash"), m_pBridge);
    connect(m_pBridge, &OvSmsWebBridge::signalCloseView, this, &OvFormSmsWeb::slotFormClose);
    connect(m_pBridge, &OvSmsWebBridge::signalOpenInbox, this, &OvFormSmsWeb::signalOpenInbox);
    m_pWidgetWebView->layout()->addWidget(m_pWebView->widget());
    // The view can be built again after a release; the unique connection keeps this from being
    // added twice.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &OvFormSmsWeb::releaseWebView, Qt::UniqueConnection);
}

void OvFormSmsWeb::loadPage(const QUrl &url)
{
    buildWebView();
    if (!m_pWebView)
        return;
    const QUrl page = url.isEmpty() ? configuredPage() : url;
    // User info and query are left out of the log, as they can carry login data.
    WriteLog(QStringLiteral("OvFormSmsWeb::loadPage ") + page.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    m_pWebView->load(page);
}
