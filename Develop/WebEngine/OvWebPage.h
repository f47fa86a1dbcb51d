#pragma once
// The page of a web view: navigations and requests pass the view's policy, no page
// opens windows, link clicks go to the program when the view delegates them, and the
// page-to-program channel is attached only while one of the program's own pages is
// shown.
#include "OvWebEngine.h"
#include "OvWebPolicy.h"

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class QWebChannel;

// Blocks every request the policy refuses (files and own resources for remote pages,
// any scheme but https and the own pages).
class OvWebRequestFilter : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    OvWebRequestFilter(const OvWebPolicy &policy, OvWebEngineView::Log log, QObject *parent = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    const OvWebPolicy m_Policy;
    const OvWebEngineView::Log m_Log;
};

class OvWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    // What becomes of a clicked link: followed, or handed to clicked (which may be
    // empty: the click is then dropped).
    struct Links {
        bool delegate = false;
        std::function<void(const QUrl &)> clicked;
    };

    OvWebPage(const OvWebPolicy &policy, QWebChannel *channel, Links links, OvWebEngineView::Log log,
              QWebEngineProfile *profile, QObject *parent);

    bool showsOwnPage() const { return m_Policy.isOwnPage(url()); }

    // A page no one sees is frozen (its timers, scripts and animations stop) and runs
    // again when it is shown. Work the program asks of it (a load, a script) wakes it
    // first; restIfHidden() freezes it again once that work is done.
    void wake();
    void restIfHidden();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override;

private:
    void attachChannelFor(const QUrl &url);
    void handOver(const QUrl &url);

    const OvWebPolicy m_Policy;
    QWebChannel *m_Channel = nullptr;
    const Links m_Links;
    const OvWebEngineView::Log m_Log;
};
