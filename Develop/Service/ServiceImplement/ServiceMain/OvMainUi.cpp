// The form layer's operations, as installed; none until they are.
#include "OvMainUi.h"

#include "OvHandOver.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

OvMainUi::Hooks g_Hooks;

// The program's one watch for the first paint: the work held for it, and whether a
// start expects it. One application event filter serves them all, installed while
// anything waits and removed when nothing does, so the filter list of the application
// changes twice per start rather than twice per work.
class FirstPaintHub : public QObject {
public:
    static FirstPaintHub &get()
    {
        static QPointer<FirstPaintHub> hub;
        if (!hub)
            hub = new FirstPaintHub(QCoreApplication::instance());  // goes with the application
        return *hub;
    }

    // Runs the work in the event loop's turn after the next paint (so the paint and its
    // flush to the screen come first), or after waitMs when none comes; never once the
    // context is gone.
    void add(QObject *context, std::function<void()> work, int waitMs)
    {
        const quint64 id = ++m_LastId;
        m_Waiting.push_back({id, QPointer<QObject>(context), std::move(work), false});
        watch();
        QTimer::singleShot(waitMs, this, [this, id] { run(id); });
    }

    // A start is about to show a window: until it paints (or for waitMs), work of
    // addOrRun waits for that paint.
    void expect(int waitMs)
    {
        if (m_ExpectedFor > 0)
            return;
        m_ExpectedFor = waitMs;
        watch();
        QTimer::singleShot(waitMs, this, [this] {
            m_ExpectedFor = 0;
            watch();
        });
    }

    void addOrRun(QObject *context, std::function<void()> work)
    {
        if (m_ExpectedFor > 0)
            add(context, std::move(work), m_ExpectedFor);
        else if (context && work)
            work();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            m_ExpectedFor = 0;
            QList<quint64> due;
            for (Work &work : m_Waiting)
                if (!work.painted) {
                    work.painted = true;
                    due << work.id;
                }
            // Queued as the side threads queue their work, so the sanitizer build sees
            // the queue's order (OvHandOver).
            if (!due.isEmpty())
                OvHandOver::invokeQueued(this, [this, due] {
                    for (quint64 id : due)
                        run(id);
                });
            watch();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Work {
        quint64 id;
        QPointer<QObject> context;
        std::function<void()> run;
        bool painted;  // a paint came: it runs in the next turn
    };

    explicit FirstPaintHub(QObject *parent) : QObject(parent) {}

    void run(quint64 id)
    {
        for (qsizetype i = 0; i < m_Waiting.size(); ++i) {
            if (m_Waiting[i].id != id)
                continue;
            Work work = m_Waiting.takeAt(i);
            watch();
            if (work.context && work.run)
                work.run();
            return;
        }
    }

    // The filter is on while a start expects its paint or work waits for one.
    void watch()
    {
        const bool needed = m_ExpectedFor > 0 || std::any_of(m_Waiting.cbegin(), m_Waiting.cend(),
                                                             [](const Work &work) { return !work.painted; });
        if (needed == m_Watching)
            return;
        m_Watching = needed;
        if (needed)
            QCoreApplication::instance()->installEventFilter(this);
        else
            QCoreApplication::instance()->removeEventFilter(this);
    }

    QList<Work> m_Waiting;
    quint64 m_LastId = 0;
    int m_ExpectedFor = 0;  // a start expects its paint: how long it waits for it (ms)
    bool m_Watching = false;
};

} // namespace

namespace OvMainUi {

void InstallHooks(const Hooks &hooks)
{
    g_Hooks = hooks;
}

void InitFormName()
{
    if (g_Hooks.initFormName)
        g_Hooks.initFormName();
}

void ShowStartUpForm()
{
    if (g_Hooks.showStartUpForm)
        g_Hooks.showStartUpForm();
}

void HideStartUpForm()
{
    if (g_Hooks.hideStartUpForm)
        g_Hooks.hideStartUpForm();
}

void BuildMainWindow()
{
    if (g_Hooks.buildMainWindow)
        g_Hooks.buildMainWindow();
}

void ShowMainWindow(bool minimized)
{
    if (g_Hooks.showMainWindow)
        g_Hooks.showMainWindow(minimized);
}

void CloseAllForms()
{
    if (g_Hooks.closeAllForms)
        g_Hooks.closeAllForms();
}

bool ShowsWindows()
{
    return g_Hooks.showMainWindow != nullptr;
}

void RunAfterFirstPaint(QObject *context, std::function<void()> work, int waitMs)
{
    if (!QCoreApplication::instance() || !context)
        return;
    FirstPaintHub::get().add(context, std::move(work), waitMs);
}

void ExpectFirstPaint(int waitMs)
{
    if (QCoreApplication::instance() && waitMs > 0)
        FirstPaintHub::get().expect(waitMs);
}

void RunAfterFirstPaintOrNow(QObject *context, std::function<void()> work)
{
    if (QCoreApplication::instance())
        FirstPaintHub::get().addOrRun(context, std::move(work));
    else if (context && work)
        work();
}

} // namespace OvMainUi
