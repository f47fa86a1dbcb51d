// The module's view: a profile of its own kept in memory only, the page with the
// view's policy and the web channel for the program's own pages.
#include "OvSmsWebEngine.h"
#include "OvSmsWebPage.h"

#include <QLayout>
#include <QQuickWindow>
#include <QWebChannel>
#include <QWebEngineProfile>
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

// The engine draws through Qt Quick on OpenGL (the program made the context it
// shares before it loaded this module).
void prepareGraphics()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
}

class SmsWebEngineView final : public OvSmsWebEngineView {
public:
    SmsWebEngineView(const QString &webFolder, QWidget *parent, const Log &log)
    {
        const OvSmsWebPolicy policy(webFolder);
        m_Profile = new QWebEngineProfile;
        m_Profile->setUrlRequestInterceptor(new OvSmsWebRequestFilter(policy, log, m_Profile));
        m_Channel = new QWebChannel;
        m_View = new QWebEngineView(parent);
        m_Page = new OvSmsWebPage(policy, m_Channel, log, m_Profile, m_View);
        m_View->setPage(m_Page);
        m_View->setContextMenuPolicy(Qt::NoContextMenu);
    }

    // The view and its page go before the profile they use.
    ~SmsWebEngineView() override
    {
        delete m_View;
        delete m_Channel;
        delete m_Profile;
    }

    QWidget *widget() const override { return m_View; }
    QUrl url() const override { return m_View->url(); }
    bool showsOwnPage() const override { return m_Page->showsOwnPage(); }
    void load(const QUrl &url) override { m_View->setUrl(url); }
    void publish(const QString &name, QObject *object) override { m_Channel->registerObject(name, object); }
    void evaluate(const QString &script, const std::function<void(const QVariant &)> &done) override
    {
        m_Page->runJavaScript(script, done);
    }

private:
    QWebEngineProfile *m_Profile = nullptr;
    QWebChannel *m_Channel = nullptr;
    QWebEngineView *m_View = nullptr;
    OvSmsWebPage *m_Page = nullptr;
};

} // namespace

extern "C" __attribute__((visibility("default"))) OvSmsWebEngineView *
pemdashCreateSmsWebView(const QString &webFolder, QWidget *parent, const OvSmsWebEngineView::Log &log)
{
    prepareEngineForUser();
    prepareGraphics();
    return new SmsWebEngineView(webFolder, parent, log);
}

// The factory has the type the program expects.
static_assert(std::is_same_v<decltype(&pemdashCreateSmsWebView), OvSmsWebEngineFactory>);
