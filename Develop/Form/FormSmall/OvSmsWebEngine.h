#pragma once
// The browser-engine side of the SMS web view. It lives in a module of its own,
// "pemdash-smsweb.so" beside the program, loaded when the view is first shown: the
// engine and the graphics stack it brings cost the program's start nothing.
#include "OvLog.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;
class QWidget;

class OvSmsWebEngineView {
public:
    using Log = std::function<void(Ov_LOG_LEVEL level, const QString &message)>;

    virtual ~OvSmsWebEngineView() = default;
    // The view, a child of the parent it was made for.
    virtual QWidget *widget() const = 0;
    virtual QUrl url() const = 0;
    // The page shown is one of the program's own (a file of the web folder).
    virtual bool showsOwnPage() const = 0;
    virtual void load(const QUrl &url) = 0;
    // Makes an object reachable under name by the program's own pages (and by no other).
    virtual void publish(const QString &name, QObject *object) = 0;
    // Runs a script in the page shown; done gets its value.
    virtual void evaluate(const QString &script, const std::function<void(const QVariant &)> &done) = 0;
};

// What the module exports, under kOvSmsWebEngineFactory: a view of the pages the
// policy of webFolder allows, or null.
using OvSmsWebEngineFactory = OvSmsWebEngineView *(*)(const QString &webFolder, QWidget *parent,
                                                      const OvSmsWebEngineView::Log &log);
inline constexpr char kOvSmsWebEngineFactory[] = "pemdashCreateSmsWebView";
inline constexpr char kOvSmsWebEngineModule[] = "pemdash-smsweb.so";

// Loads the module (from the program folder, else the executable's folder) on the
// first call and makes a view; null with the reason in error when it cannot.
std::unique_ptr<OvSmsWebEngineView> OvCreateSmsWebEngineView(const QString &webFolder, QWidget *parent,
                                                             const OvSmsWebEngineView::Log &log, QString *error);
