#include "OvWebEngine.h"

#include "OvGlobalEnv.h"
#include "OvSideThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QPointer>

#include <thread>

// Qt's own (exported) setter of the context every GL context of the program shares.
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// The engine's libraries loaded on a side thread: a GL context made and dropped there
// loads the graphics driver for the display's connection (the shared context then
// finds it loaded), and the module's load brings the engine's libraries, which the
// GUI thread's load then finds in the process.
struct WarmUp {
    std::thread thread;
    ~WarmUp() { wait(); }
    void wait()
    {
        if (thread.joinable())
            thread.join();
    }
} g_WarmUp;

void waitForWarmUp()
{
    g_WarmUp.wait();
}

// The module's file: in the program folder, else beside the executable.
QStringList moduleFiles()
{
    QStringList files;
    for (const QString &folder : {OvGlobalEnv::GetAppWorkingPath(), QCoreApplication::applicationDirPath()}) {
        const QString file = QDir(folder).absoluteFilePath(QLatin1String(kOvWebEngineModule));
        if (!files.contains(file) && QFileInfo::exists(file))
            files << file;
    }
    return files;
}

// The browser engine expects the global share context to exist when it loads, even
// when it draws without GL as here (it crashes without one). The program does not make
// it at its start (GL brings the driver and its compiler, a good share of the start-up
// time), so it is made here, before the engine's module is loaded and before any
// other GL context or Quick window exists. The engine still warns once that it was
// loaded after the application object; the warning is harmless.
void makeSharedGlContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    waitForWarmUp();
    auto *shared = new QOpenGLContext;
    shared->create();
    qt_gl_set_global_share_context(shared);
}

// The module's entries. Once loaded, the module stays for the rest of the process:
// the engine cannot be shut down and started again. A failure is tried again on the
// next call.
struct ModuleEntries {
    OvWebEngineFactory factory = nullptr;
    OvWebEngineStarter starter = nullptr;
};

const ModuleEntries *loadModule(QString *error)
{
    static ModuleEntries entries;
    if (entries.factory)
        return &entries;
    QString failure = QStringLiteral("%1 not found in the program folder").arg(QLatin1String(kOvWebEngineModule));
    for (const QString &file : moduleFiles()) {
        makeSharedGlContext();
        QLibrary module(file);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto found = reinterpret_cast<OvWebEngineFactory>(module.resolve(kOvWebEngineFactory))) {
            entries.starter = reinterpret_cast<OvWebEngineStarter>(module.resolve(kOvWebEngineStarter));
            entries.factory = found;
            return &entries;
        }
        failure = module.errorString();
    }
    if (error)
        *error = failure;
    return nullptr;
}

} // namespace

bool OvWarmUpWebEngine(QObject *context, std::function<void()> done)
{
    if (g_WarmUp.thread.joinable() || QOpenGLContext::globalShareContext() || !qApp)
        return false;
    const QStringList files = moduleFiles();
    g_WarmUp.thread = OvSideThread::Start([files, context = QPointer<QObject>(context), done = std::move(done)] {
        {
            QOpenGLContext probe;
            probe.create();
        }
        for (const QString &file : files) {
            QLibrary module(file);
            module.setLoadHints(QLibrary::PreventUnloadHint);
            if (module.load())
                break;
        }
        // The thread has ended its work when the GUI thread learns it.
        QMetaObject::invokeMethod(
            qApp,
            [context, done] {
                waitForWarmUp();
                if (context && done)
                    done();
            },
            Qt::QueuedConnection);
    });
    if (!g_WarmUp.thread.joinable())
        return false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { waitForWarmUp(); });
    return true;
}

std::unique_ptr<OvWebEngineView> OvCreateWebEngineView(const OvWebViewOptions &options, QWidget *parent,
                                                       const OvWebEngineView::Log &log, QString *error)
{
    const ModuleEntries *module = loadModule(error);
    if (!module)
        return nullptr;
    std::unique_ptr<OvWebEngineView> view(module->factory(options, parent, log));
    if (!view && error)
        *error = QStringLiteral("the web view could not be made");
    return view;
}

bool OvStartWebEngine(QString *error)
{
    const ModuleEntries *module = loadModule(error);
    if (!module)
        return false;
    if (!module->starter) {
        if (error)
            *error = QStringLiteral("%1 cannot start the engine alone").arg(QLatin1String(kOvWebEngineModule));
        return false;
    }
    module->starter();
    return true;
}

OvWebEngineView::Log OvWebViewFormLog()
{
    return [](Ov_LOG_LEVEL level, const QString &message) { OvWriteLog(level, message, QStringLiteral("Form.log")); };
}
