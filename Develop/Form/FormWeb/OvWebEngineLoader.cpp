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

// The engine's libraries loaded on a side thread: the module's load brings them, and
// the GUI thread's load then finds them in the process.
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

// The browser engine reads the global share context's format when it starts, and
// crashes when there is none, although it draws without GL here: the views take Qt
// Quick's software renderer, which leaves the engine's GL off. So the context is there
// but never created, and no graphics driver is loaded for it: on a machine without a
// graphics card the driver (a software one with its compiler) held about 58 MiB.
// The engine also asks whether GL may run on its threads, which on X the platform
// answers by making a context of its own once, loading that driver all the same; the
// answer does not matter to an engine without GL, so the platform is told to skip
// that check, unless the user set it himself, for the engine's start only: programs
// started later (the engine's helpers, the user's browser) do not inherit it. Both are
// done before the engine's module is loaded and before any other GL context or Quick
// window exists. The engine still warns once that it was loaded after the application
// object; the warning is harmless.
const char kSkipGlCheck[] = "QT_OPENGL_NO_SANITY_CHECK";
bool g_GlCheckSkipSetHere = false;

void prepareSharedGlContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    waitForWarmUp();
    if (!qEnvironmentVariableIsSet(kSkipGlCheck))
        g_GlCheckSkipSetHere = qputenv(kSkipGlCheck, "1");
    qt_gl_set_global_share_context(new QOpenGLContext);
}

// The engine has started (its check is made once): the skip set for it goes.
void endGlCheckSkip()
{
    if (g_GlCheckSkipSetHere)
        qunsetenv(kSkipGlCheck);
    g_GlCheckSkipSetHere = false;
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
        prepareSharedGlContext();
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
    endGlCheckSkip();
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
    endGlCheckSkip();
    return true;
}

OvWebEngineView::Log OvWebViewFormLog()
{
    return [](Ov_LOG_LEVEL level, const QString &message) { OvWriteLog(level, message, QStringLiteral("Form.log")); };
}
