#pragma once
// The browser-engine side of the program's web views (the SMS web view, the Quenta
// window's side, toolbar, home and mini views). It lives in a module of its own,
// "pemdash-web.so" beside the program, loaded when the first view is made: the engine
// and the graphics stack it brings cost the program's start nothing. All views share
// one profile kept in memory only; each view has its own folder policy.
#include "OvLog.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;
class QWidget;

// What a view may show and how it behaves.
struct OvWebViewOptions {
    // The folder of the view's own pages: its files and https content are all the
    // view loads; only its files may reach the program.
    QString webFolder;
    // When set, an own page finds the object published under this name as
    // window.<name> (defined before the page's own scripts run; its calls are
    // asynchronous). Other pages never see it.
    QString bridgeName;
    // Link clicks are not followed by the view: each goes to this handler (which may
    // do nothing). Without a handler links navigate within the policy.
    bool delegateLinks = false;
    std::function<void(const QUrl &)> linkClicked;
    bool scrollBars = true;
};

class OvWebEngineView {
public:
    using Log = std::function<void(Ov_LOG_LEVEL level, const QString &message)>;

    virtual ~OvWebEngineView() = default;
    // The view, a child of the parent it was made for.
    virtual QWidget *widget() const = 0;
    virtual QUrl url() const = 0;
    // The page shown is one of the program's own (a file of the web folder).
    virtual bool showsOwnPage() const = 0;
    virtual void load(const QUrl &url) = 0;
    // Loads the page shown again.
    virtual void reload() = 0;
    // Makes an object reachable under name by the program's own pages (and by no other).
    virtual void publish(const QString &name, QObject *object) = 0;
    // Runs a script in the page shown; done gets its value.
    virtual void evaluate(const QString &script, const std::function<void(const QVariant &)> &done) = 0;
};

// What the module exports, under kOvWebEngineFactory: a view with the options given,
// or null.
using OvWebEngineFactory = OvWebEngineView *(*)(const OvWebViewOptions &options, QWidget *parent,
                                                const OvWebEngineView::Log &log);
inline constexpr char kOvWebEngineFactory[] = "pemdashCreateWebView";
// What the module exports under kOvWebEngineStarter: starts the engine without a view.
using OvWebEngineStarter = void (*)();
inline constexpr char kOvWebEngineStarter[] = "pemdashStartWebEngine";
inline constexpr char kOvWebEngineModule[] = "pemdash-web.so";

// Loads the module (from the program folder, else the executable's folder) on the
// first call and makes a view; null with the reason in error when it cannot.
std::unique_ptr<OvWebEngineView> OvCreateWebEngineView(const OvWebViewOptions &options, QWidget *parent,
                                                       const OvWebEngineView::Log &log, QString *error);

// Loads the engine's libraries (its module) on a side thread, so the first view's start holds the GUI thread only for
// the engine's own start; then runs done on the GUI thread (unless context is gone).
// False, and done never runs, when it cannot start (loaded already, no thread).
// Call it when the views are certain to come; the application's end waits for it.
bool OvWarmUpWebEngine(QObject *context, std::function<void()> done);

// Starts the browser engine without making a view (loading the module first when
// OvWarmUpWebEngine has not): its profile and helper processes. It holds
// the GUI thread about 100 ms and changes no pixels; the first view then costs only its
// own making. Call it at a moment the window is still and no answer waits on the GUI
// thread. False with the reason in error when the module cannot be loaded.
bool OvStartWebEngine(QString *error);

// The program's log file for web views ("Form.log").
OvWebEngineView::Log OvWebViewFormLog();
