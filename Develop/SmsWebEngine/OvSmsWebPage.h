#pragma once
// The page of the SMS web view: navigations and requests pass the view's policy, no
// page opens windows, and the page-to-program channel is attached only while one of
// the program's own pages is shown.
#include "OvSmsWebEngine.h"
#include "OvSmsWebPolicy.h"

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class QWebChannel;

// Blocks every request the policy refuses (files and own resources for remote pages,
// any scheme but https and the own pages).
class OvSmsWebRequestFilter : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    OvSmsWebRequestFilter(const OvSmsWebPolicy &policy, OvSmsWebEngineView::Log log, QObject *parent = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    const OvSmsWebPolicy m_Policy;
    const OvSmsWebEngineView::Log m_Log;
};

class OvSmsWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    OvSmsWebPage(const OvSmsWebPolicy &policy, QWebChannel *channel, OvSmsWebEngineView::Log log,
                 QWebEngineProfile *profile, QObject *parent);

    bool showsOwnPage() const { return m_Policy.isOwnPage(url()); }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override;

private:
    void attachChannelFor(const QUrl &url);

    const OvSmsWebPolicy m_Policy;
    QWebChannel *m_Channel = nullptr;
    const OvSmsWebEngineView::Log m_Log;
};
