#pragma once
// The program's side of the SMS web page: the object the page reaches as "pemdash"
// through the web channel. A call counts only while the view shows one of the
// program's own pages; calls from any other page are dropped and logged.
#include <QObject>
#include <functional>

class OvSmsWebBridge : public QObject {
    Q_OBJECT
public:
    // callerIsOwnPage tells whether the page shown now is one of the program's own.
    explicit OvSmsWebBridge(std::function<bool()> callerIsOwnPage, QObject *parent = nullptr);

public slots:
    // The page finished setting up; title is its document title.
    void pageReady(const QString &title);
    void openInbox();
    void closeView();

signals:
    void signalPageReady(const QString &title);
    void signalOpenInbox();
    void signalCloseView();

private:
    bool allowed(const char *call) const;

    std::function<bool()> m_CallerIsOwnPage;
};
