// The module's views: one profile kept in memory only and shared by every view, a
// page with the view's own folder policy and request filter, and the web channel for
// the program's own pages.
#include "OvWebEngine.h"
#include "OvWebPage.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QQuickWindow>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// The browser engine refuses its sandbox to the super-user; the program then runs it
// without one. Read once, when the engine starts with the first view.
void prepareEngineForUser()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Every view shows the program's own pages or the operator's: one renderer process
// serves them all, rather than one each (each wakes at rest and holds its own tens of
// MiB). Read once, when the engine starts with the first view.
void shareOneRenderer()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--renderer-process-limit"))
        return;
    flags += flags.isEmpty() ? "--renderer-process-limit=1" : " --renderer-process-limit=1";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// The engine's idle pool threads, in each of its processes, wake every 30 s to see
// whether they may end, also while every page rests frozen: with the engine's own
// five-minute setting a program hidden to the tray wakes for them a tenth as often.
// A feature list given by the user keeps its features and takes this one.
void slowIdleThreadReclaim()
{
    static const QByteArray feature("UseFiveMinutesThreadReclaimTime");
    static const QByteArray features("--enable-features=");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains(feature))
        return;
    const qsizetype at = flags.indexOf(features);
    if (at >= 0)
        flags.insert(at + features.size(), feature + ',');
    else
        flags += (flags.isEmpty() ? QByteArray() : QByteArray(" ")) + features + feature;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// The views draw through Qt Quick's software renderer and the engine composes its
// pages without GL. On OpenGL a view's Quick widget turns its whole window to GL
// composition when it enters it: the window's native surface made again with two GL
// contexts and its first GL frame (shaders compiled by a software driver) held the
// GUI thread 50 to 100 ms. The pages are small and still: drawn in software they look
// the same.
void prepareGraphics()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// What the engine reads once, when it starts.
void prepareEngine()
{
    prepareEngineForUser();
    shareOneRenderer();
    slowIdleThreadReclaim();
    prepareGraphics();
}

// The profile every view uses: no name, so nothing of it reaches the disk. It lives
// while a view does (or the engine was started without one, until the application
// quits); the views' pages go before it.
std::shared_ptr<QWebEngineProfile> sharedProfile()
{
    static std::weak_ptr<QWebEngineProfile> current;
    std::shared_ptr<QWebEngineProfile> profile = current.lock();
    if (!profile) {
        profile = std::make_shared<QWebEngineProfile>();
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        current = profile;
    }
    return profile;
}

// Defines window.<name> in a page that has the web channel (only own pages get it)
// before the page's scripts run. Calls made before the channel is up are kept and
// passed on once it is.
QString bridgeScript(const QString &name)
{
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!channelScript.open(QIODevice::ReadOnly))
        return QString();
    QString bootstrap = QStringLiteral(R"(
;(function (name) {
    if (typeof qt === 'undefined' || !qt.webChannelTransport || location.protocol !== 'file:')
        return;
    var target = null, pending = [];
    window[name] = new Proxy({}, {
        get: function (self, method) {
            return function () {
                var args = Array.prototype.slice.call(arguments);
                if (!target) pending.push([method, args]); else if (target[method]) target[method].apply(target, args);
            };
        }
    });
    new QWebChannel(qt.webChannelTransport, function (channel) {
        target = channel.objects[name];
        if (!target) return;
        pending.forEach(function (call) { if (target[call[0]]) target[call[0]].apply(target, call[1]); });
        pending = [];
    });
})('@NAME@');
)");
    return QString::fromUtf8(channelScript.readAll()) + bootstrap.replace(QStringLiteral("@NAME@"), name);
}

class WebEngineView final : public OvWebEngineView {
public:
    WebEngineView(const OvWebViewOptions &options, QWidget *parent, const Log &log)
        : m_Profile(sharedProfile())
    {
        const OvWebPolicy policy(options.webFolder);
        m_Channel = new QWebChannel;
        m_View = new QWebEngineView(parent);
        OvWebPage::Links links;
        links.delegate = options.delegateLinks;
        links.clicked = options.linkClicked;
        m_Page = new OvWebPage(policy, m_Channel, links, log, m_Profile.get(), m_View);
        m_Page->setUrlRequestInterceptor(new OvWebRequestFilter(policy, log, m_Page));
        m_Page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, options.scrollBars);
        if (!options.bridgeName.isEmpty())
            addBridge(options.bridgeName, log);
        m_View->setPage(m_Page);
        m_View->setContextMenuPolicy(Qt::NoContextMenu);
    }

    // The view and its page go before the channel and the profile they use.
    ~WebEngineView() override
    {
        delete m_View;
        delete m_Channel;
    }

    QWidget *widget() const override { return m_View; }
    QUrl url() const override { return m_View->url(); }
    bool showsOwnPage() const override { return m_Page->showsOwnPage(); }
    void load(const QUrl &url) override
    {
        m_Page->wake();
        m_View->setUrl(url);
    }
    void reload() override
    {
        m_Page->wake();
        m_View->reload();
    }
    void publish(const QString &name, QObject *object) override { m_Channel->registerObject(name, object); }
    void evaluate(const QString &script, const std::function<void(const QVariant &)> &done) override
    {
        // A hidden page is frozen: it runs the script and rests again.
        m_Page->wake();
        QPointer<OvWebPage> page = m_Page;
        m_Page->runJavaScript(script, [page, done](const QVariant &value) {
            if (done)
                done(value);
            if (page)
                page->restIfHidden();
        });
    }

private:
    void addBridge(const QString &name, const Log &log)
    {
        const QString source = bridgeScript(name);
        if (source.isEmpty()) {
            log(Ov_LOG_ERROR, QStringLiteral("OvWebEngineView no channel script: the bridge stays off"));
            return;
        }
        QWebEngineScript script;
        script.setName(QStringLiteral("bridge"));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(source);
        m_Page->scripts().insert(script);
    }

    std::shared_ptr<QWebEngineProfile> m_Profile;
    QWebChannel *m_Channel = nullptr;
    QWebEngineView *m_View = nullptr;
    OvWebPage *m_Page = nullptr;
};

} // namespace

extern "C" __attribute__((visibility("default"))) OvWebEngineView *
pemdashCreateWebView(const OvWebViewOptions &options, QWidget *parent, const OvWebEngineView::Log &log)
{
    prepareEngine();
    return new WebEngineView(options, parent, log);
}

// The engine starts with the first profile: its own threads and the helper processes.
// The profile made here is kept until the application quits (or the
// views take it over), so the first view finds the engine running.
extern "C" __attribute__((visibility("default"))) void pemdashStartWebEngine()
{
    static std::shared_ptr<QWebEngineProfile> kept;
    if (kept || !qApp)
        return;
    prepareEngine();
    kept = sharedProfile();
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { kept.reset(); });
}

// The entries have the types the program expects.
static_assert(std::is_same_v<decltype(&pemdashCreateWebView), OvWebEngineFactory>);
static_assert(std::is_same_v<decltype(&pemdashStartWebEngine), OvWebEngineStarter>);
