#pragma once
// The operator's offline pages of the Quenta edition (home, side advertisement, mini
// window): files of PublicConfig/OfflinePath, each shown in a pane whose clicked links
// open in the desktop's browser and never navigate the view.
#include "FormWeb/OvWebPane.h"

#include <memory>

class QWidget;

namespace OvQuentaOfflinePage {

// A pane for the page named by the PublicConfig key pageKey ("HomeOfflineHtml", ...).
std::unique_ptr<OvWebPane> makePane(const QString &name, const char *pageKey, bool scrollBars);

// Makes the pane's view in host at geometry once control is back in the event loop
// (the first show stays quick), and releases it before the engine shuts down.
void buildSoon(QWidget *host, OvWebPane *pane, const QRect &geometry);

} // namespace OvQuentaOfflinePage
