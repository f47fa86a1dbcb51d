#pragma once
// What the toolbar page reaches as "OvFormMain_Quenta": sendLink and nothing else of
// the window. A call counts only while the toolbar view shows its own page; calls
// from any other page are dropped and logged.
#include <QObject>

#include <functional>

class OvQuentaToolbarBridge : public QObject {
    Q_OBJECT
public:
    OvQuentaToolbarBridge(std::function<bool()> callerIsOwnPage, std::function<void(const QString &)> sendLink,
                          QObject *parent = nullptr);

public slots:
    void sendLink(const QString &link);

private:
    std::function<bool()> m_CallerIsOwnPage;
    std::function<void(const QString &)> m_SendLink;
};
