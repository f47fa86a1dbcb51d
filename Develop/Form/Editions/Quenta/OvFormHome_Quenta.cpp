/*
 * Creates the pane with the page but leaves building its view to the first show.
 */
#include "OvFormHome_Quenta.h"

#include "OvQuentaOfflinePage.h"

OvFormHome_Quenta::OvFormHome_Quenta(OvFormBase *parent)
    : OvFormHome(parent)
    , m_pPane(OvQuentaOfflinePage::makePane(QStringLiteral("home"), "HomeOfflineHtml", true))
{
}

OvFormHome_Quenta::~OvFormHome_Quenta() = default;

void OvFormHome_Quenta::showEvent(QShowEvent *event)
{
    OvFormHome::showEvent(event);
    if (m_ViewAsked)
        return;
    // Set before the build is requested, so showing the page again does not request a second one.
    m_ViewAsked = true;
    OvQuentaOfflinePage::buildSoon(this, m_pPane.get(), QRect(9, 0, width(), height()));
}

void OvFormHome_Quenta::slotLinkClicked(const QUrl &url) { openUrlForDiffOS(url); }

void OvFormHome_Quenta::slotDealAllDownloadFolderFinished() { m_pPane->reload(); }
