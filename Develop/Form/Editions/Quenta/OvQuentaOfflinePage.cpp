/*
 * Creates the web pane for a configured offline page and defers building its view. makePane takes
 * folder and file from the public configuration and hands ownership of the pane to the caller;
 * buildSoon then queues the build and ties the release to application quit. Both deferred steps
 * carry the pane's name, not its pointer.
 */
#include "OvQuentaOfflinePage.h"

#include "OvConfigValue.h"
#include "OvFormBase.h"
#include "OvQuentaRules.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace OvQuentaOfflinePage {

std::unique_ptr<OvWebPane> makePane(const QString &name, const char *pageKey, bool scrollBars)
{
    const auto text = [](const QString &key) { return OvConfig::text({OvConfigSection::Public, key}); };
    OvWebViewOptions options;
    options.delegateLinks = true;
    options.linkClicked = [](const QUrl &url) { OvFormBase::openUrlForDiffOS(url); };
    options.scrollBars = scrollBars;
    return std::make_unique<OvWebPane>(
        name, OvQuentaRules::pagePath(text(QStringLiteral("OfflinePath")), text(QString::fromLatin1(pageKey))),
        options);
}

void buildSoon(QWidget *host, OvWebPane *pane, const QRect &geometry)
{
    QPointer<QWidget> guard(host);
    const QString name = pane->name();
    // With host as context object, Qt drops the queued call if host is destroyed first.
    QTimer::singleShot(0, host, [guard, name, geometry] {
        // The pane may be gone with its form; it is looked up by name.
        if (OvWebPane *live = OvWebPane::find(name); live && guard)
            live->build(guard, geometry);
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, host, [name] {
        if (OvWebPane *live = OvWebPane::find(name))
            live->release();
    });
}

} // namespace OvQuentaOfflinePage
