#pragma once
// A web view placed in a form: made on first use from the browser-engine module as a
// child of its host at a fixed place, showing one page of the program folder. Its
// folder (the page's own) is all of the disk it may read. Panes are known by name
// while they live, so the test hook can reach their pages.
#include "OvWebEngine.h"

#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <QList>
#include <QPair>

#include <memory>

class QWidget;

class OvWebPane {
public:
    // page: the page's path relative to the program folder (empty: no page).
    OvWebPane(QString name, QString page, OvWebViewOptions options = {});
    ~OvWebPane();
    OvWebPane(const OvWebPane &) = delete;
    OvWebPane &operator=(const OvWebPane &) = delete;

    // Places the view in host at geometry (once), made there and its page loaded unless
    // prepare() did so. False when the engine cannot be loaded (logged once per try).
    bool build(QWidget *host, const QRect &geometry);
    // Makes the view without a place (never shown) and loads the page, which the
    // engine's renderer then prepares while no window shows it; build() places it.
    bool prepare();
    // Makes object reachable as name by the pane's own pages (before the view is built).
    void publish(const QString &name, QObject *object) { m_Published.append({name, object}); }
    // Loads the page again (new content installed); nothing before the view is built.
    void reload();
    // The view and its page go (before the engine shuts down); build() makes them anew.
    void release();

    const QString &name() const { return m_Name; }
    QUrl pageUrl() const;
    OvWebEngineView *view() const { return m_View.get(); }
    QWidget *widget() const;

    // Runs a script in the page; its value (as text) is kept for lastResult().
    void run(const QString &script);
    // The value of the last script run, or a null string while it runs.
    QString lastResult() const { return m_LastResult; }

    static OvWebPane *find(const QString &name);

private:
    // The view, a child of parent (none: a window never shown), with the published
    // objects; no page loaded yet.
    bool make(QWidget *parent);

    const QString m_Name;
    const QString m_Page;
    OvWebViewOptions m_Options;
    std::unique_ptr<OvWebEngineView> m_View;
    QList<QPair<QString, QObject *>> m_Published;
    QString m_LastResult;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};
