#include "OvWebPage.h"

#include <QWebChannel>
#include <QWebEngineCertificateError>
#include <QWebEngineSettings>

OvWebRequestFilter::OvWebRequestFilter(const OvWebPolicy &policy, OvWebEngineView::Log log,
                                             QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_Policy(policy)
    , m_Log(std::move(log))
{
}

void OvWebRequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (m_Policy.mayRequest(info.requestUrl(), info.firstPartyUrl()))
        return;
    info.block(true);
    m_Log(Ov_LOG_WARNING, QStringLiteral("OvWebRequestFilter blocked ") +
                              info.requestUrl().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
}

OvWebPage::OvWebPage(const OvWebPolicy &policy, QWebChannel *channel, Links links, OvWebEngineView::Log log,
                     QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
    , m_Policy(policy)
    , m_Channel(channel)
    , m_Links(std::move(links))
    , m_Log(std::move(log))
{
    QWebEngineSettings *web = settings();
    // Own pages read their own files (the request filter keeps them to the web folder);
    // no page reaches remote content from a file, opens windows or runs insecure content.
    web->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    web->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    web->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    web->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    web->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    web->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    web->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // A navigation the filter or the network ends leaves the channel matching the page shown.
    connect(this, &QWebEnginePage::urlChanged, this, &OvWebPage::attachChannelFor);
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        attachChannelFor(url());
        restIfHidden();
    });
    connect(this, &QWebEnginePage::visibleChanged, this, [this](bool visible) {
        if (visible)
            wake();
        else
            restIfHidden();
    });
    // A certificate the system does not trust ends the load; the log says why.
    connect(this, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError &error) {
        m_Log(Ov_LOG_WARNING, QStringLiteral("OvWebPage refused certificate of %1: %2")
                                  .arg(error.url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), error.description()));
    });
}

void OvWebPage::attachChannelFor(const QUrl &url)
{
    QWebChannel *wanted = m_Policy.isOwnPage(url) ? m_Channel : nullptr;
    if (webChannel() != wanted)
        setWebChannel(wanted);
}

// A delegated click never navigates the view. Only web addresses leave the program
// (to the desktop's browser); a click on anything else is dropped.
void OvWebPage::handOver(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        m_Log(Ov_LOG_WARNING, QStringLiteral("OvWebPage dropped link to ") +
                                  url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        return;
    }
    if (m_Links.clicked)
        m_Links.clicked(url);
}

void OvWebPage::wake()
{
    if (lifecycleState() != LifecycleState::Active)
        setLifecycleState(LifecycleState::Active);
}

void OvWebPage::restIfHidden()
{
    // A page still loading finishes first: loadFinished brings it back here.
    if (!isVisible() && !isLoading() && lifecycleState() == LifecycleState::Active)
        setLifecycleState(LifecycleState::Frozen);
}

bool OvWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked && m_Links.delegate) {
        handOver(url);
        return false;
    }
    bool allowed = m_Policy.mayNavigate(url);
    // An own page embeds nothing but own pages.
    if (allowed && !isMainFrame && showsOwnPage() && !m_Policy.isOwnPage(url) &&
        url != QUrl(QStringLiteral("about:blank")))
        allowed = false;
    if (!allowed) {
        m_Log(Ov_LOG_WARNING, QStringLiteral("OvWebPage refused navigation to ") +
                                  url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        return false;
    }
    // The channel leaves before a remote document exists, so it never sees it.
    if (isMainFrame)
        attachChannelFor(url);
    return true;
}

QWebEnginePage *OvWebPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    return nullptr;
}

void OvWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                            const QString &source)
{
    Q_UNUSED(level);
    m_Log(Ov_LOG_DEBUG, QStringLiteral("OvWebPage console %1:%2 %3").arg(source).arg(line).arg(message));
}
