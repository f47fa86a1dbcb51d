/*
 * Two callbacks given at construction do the work: the first is asked anew on each sendLink call,
 * and the link reaches the second only if it agrees. A missing first callback counts as a refusal.
 */
#include "OvQuentaToolbarBridge.h"

#include "OvLog.h"

OvQuentaToolbarBridge::OvQuentaToolbarBridge(std::function<bool()> callerIsOwnPage,
                                             std::function<void(const QString &)> sendLink, QObject *parent)
    : QObject(parent)
    , m_CallerIsOwnPage(std::move(callerIsOwnPage))
    , m_SendLink(std::move(sendLink))
{
}

void OvQuentaToolbarBridge::sendLink(const QString &link)
{
    if (!m_CallerIsOwnPage || !m_CallerIsOwnPage()) {
        OvWriteLog(Ov_LOG_WARNING, QStringLiteral("OvQuentaToolbarBridge::sendLink refused: not the toolbar's own page"),
                   QStringLiteral("Form.log"));
        return;
    }
    m_SendLink(link);
}
