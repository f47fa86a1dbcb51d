/*
 * Turns calls from the web page into Qt signals, asking the callback anew at each call whether the
 * page shown may do so.
 */
#include "OvSmsWebBridge.h"

#include "OvLog.h"

OvSmsWebBridge::OvSmsWebBridge(std::function<bool()> callerIsOwnPage, QObject *parent)
    : QObject(parent)
    , m_CallerIsOwnPage(std::move(callerIsOwnPage))
{
}

bool OvSmsWebBridge::allowed(const char *call) const
{
    // An empty callback counts as a refusal, so a bridge made without one drops every call.
    if (m_CallerIsOwnPage && m_CallerIsOwnPage())
        return true;
    OvWriteLog(Ov_LOG_WARNING,
               QStringLiteral("OvSmsWebBridge::%1 refused: not the program's own page").arg(QLatin1String(call)),
               QStringLiteral("Form.log"));
    return false;
}

void OvSmsWebBridge::pageReady(const QString &title)
{
    if (allowed("pageReady"))
        emit signalPageReady(title);
}

void OvSmsWebBridge::openInbox()
{
    if (allowed("openInbox"))
        emit signalOpenInbox();
}

void OvSmsWebBridge::closeView()
{
    if (allowed("closeView"))
        emit signalCloseView();
}
