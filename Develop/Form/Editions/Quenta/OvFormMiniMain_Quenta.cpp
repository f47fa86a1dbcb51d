/*
 * The constructor makes only the pane. The first show asks for the view to be built into it, below
 * the title strip, and newly installed content reloads that same pane.
 */
#include "OvFormMiniMain_Quenta.h"

#include "OvQuentaOfflinePage.h"

namespace {

// The view's place under the title strip.
const QRect kViewGeometry(0, 28, 200, 172);

} // namespace

OvFormMiniMain_Quenta::OvFormMiniMain_Quenta(OvFormBase *parent)
    : OvFormMiniMain(parent)
    , m_pPane(OvQuentaOfflinePage::makePane(QStringLiteral("mini"), "MiniMainOfflineHtml", false))
{
}

OvFormMiniMain_Quenta::~OvFormMiniMain_Quenta() = default;

void OvFormMiniMain_Quenta::showEvent(QShowEvent *event)
{
    OvFormMiniMain::showEvent(event);
    // The window can be shown many times; the flag keeps later shows from asking for a second
    // view.
    if (m_ViewAsked)
        return;
    m_ViewAsked = true;
    OvQuentaOfflinePage::buildSoon(this, m_pPane.get(), kViewGeometry);
}

void OvFormMiniMain_Quenta::slotLinkClicked(const QUrl &url) { openUrlForDiffOS(url); }

void OvFormMiniMain_Quenta::slotDealAllDownloadFolderFinished() { m_pPane->reload(); }
