#include "OvWebEngine.h"

#include "OvGlobalEnv.h"
#include "OvSideThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

#include <thread>

// Qt's own (exported) setter of the context every GL context of the program shares.
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// The driver's load, on a side thread: a context made and dropped there loads the
// driver for the display's connection, which the shared context then finds loaded.
struct DriverLoad {
    std::thread thread;
    ~DriverLoad() { wait(); }
    void wait()
    {
        if (thread.joinable())
            thread.join();
    }
} g_DriverLoad;

void waitForDriverLoad()
{
    g_DriverLoad.wait();
}

// The browser engine shares its textures with the program through the global share
// context, which it expects to exist when it loads. The program does not make it at
// its start (GL brings the driver and its compiler, a good share of the start-up
// time), so it is made here, before the engine's module is loaded and before any
// other GL context or Quick window exists. The engine still warns once that it was
// loaded after the application object; the warning is harmless.
void makeSharedGlContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    waitForDriverLoad();
    auto *shared = new QOpenGLContext;
    shared->create();
    qt_gl_set_global_share_context(shared);
}

// Once loaded, the module stays for the rest of the process: the engine cannot be
// shut down and started again. A failure is tried again on the next view.
OvWebEngineFactory loadFactory(QString *error)
{
    static OvWebEngineFactory factory = nullptr;
    if (factory)
        return factory;
    QString failure = QStringLiteral("%1 not found in the program folder").arg(QLatin1String(kOvWebEngineModule));
    QStringList tried;
    for (const QString &folder : {OvGlobalEnv::GetAppWorkingPath(), QCoreApplication::applicationDirPath()}) {
        const QString file = QDir(folder).absoluteFilePath(QLatin1String(kOvWebEngineModule));
        if (tried.contains(file) || !QFileInfo::exists(file))
            continue;
        tried << file;
        makeSharedGlContext();
        QLibrary module(file);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto found = reinterpret_cast<OvWebEngineFactory>(module.resolve(kOvWebEngineFactory))) {
            factory = found;
            return factory;
        }
        failure = module.errorString();
    }
    if (error)
        *error = failure;
    return nullptr;
}

} // namespace

void OvWarmUpWebEngine()
{
    if (g_DriverLoad.thread.joinable() || QOpenGLContext::globalShareContext() || !qApp)
        return;
    g_DriverLoad.thread = OvSideThread::Start([] {
        QOpenGLContext probe;
        probe.create();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { waitForDriverLoad(); });
}

std::unique_ptr<OvWebEngineView> OvCreateWebEngineView(const OvWebViewOptions &options, QWidget *parent,
                                                       const OvWebEngineView::Log &log, QString *error)
{
    const OvWebEngineFactory factory = loadFactory(error);
    if (!factory)
        return nullptr;
    std::unique_ptr<OvWebEngineView> view(factory(options, parent, log));
    if (!view && error)
        *error = QStringLiteral("the web view could not be made");
    return view;
}

OvWebEngineView::Log OvWebViewFormLog()
{
    return [](Ov_LOG_LEVEL level, const QString &message) { OvWriteLog(level, message, QStringLiteral("Form.log")); };
}
