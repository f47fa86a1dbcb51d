// The Quenta SMS web window (see the header).
#include "OvFormSmsWeb_Quenta.h"

#include "OvServiceConnectBeanForUiRead.h"

OvFormSmsWeb_Quenta::OvFormSmsWeb_Quenta(OvFormBase *parent)
    : OvFormSmsWeb(parent)
{
}

void OvFormSmsWeb_Quenta::setOpenWebUrl(const QString &url)
{
    const OvServiceConnectBeanForUiRead *connect = getConnectReadBean();
    // m_LastUrl changes only past this check, so after a refused link lastRequestedUrl() still
    // names the last one handed to loadPage().
    if (url.isEmpty() || !connect || connect->m_ConnectState != CONNECT_STATE_CONNECTED)
        return;
    m_LastUrl = url;
    loadPage(QUrl(url));
}
