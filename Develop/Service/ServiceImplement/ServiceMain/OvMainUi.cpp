// The form layer's operations, as installed; none until they are.
#include "OvMainUi.h"

#include "OvConfigValue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

OvMainUi::Hooks g_Hooks;

// Watches the application's events for the first paint; runs the work once, in the
// event loop's next turn, so the paint and its flush to the screen come first.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QObject *context, std::function<void()> work, int waitMs)
        : m_Context(context), m_Work(std::move(work))
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(waitMs, this, &FirstPaintWatch::fire);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_Fired) {
            m_Fired = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, &FirstPaintWatch::fire);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fire()
    {
        if (m_Done)
            return;
        m_Done = true;
        QCoreApplication::instance()->removeEventFilter(this);
        if (m_Context && m_Work)
            m_Work();
        deleteLater();
    }

    QPointer<QObject> m_Context;
    std::function<void()> m_Work;
    bool m_Fired = false;
    bool m_Done = false;
};

// Set while a start expects its first paint (GUI thread only).
bool g_PaintExpected = false;
int g_PaintWaitMs = 1000;

// Ends the expectation at the first paint, or after the wait when none comes.
class PaintExpectation : public QObject {
public:
    explicit PaintExpectation(int waitMs)
    {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(waitMs, this, &PaintExpectation::end);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            end();
        return QObject::eventFilter(watched, event);
    }

private:
    void end()
    {
        if (!g_PaintExpected)
            return;
        g_PaintExpected = false;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }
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

bool MainWindowOpensAtStart()
{
    return OvConfig::number({QStringLiteral("OvFormMainConfig"), QStringLiteral("FormMainFirstShowBySelfOrSysTray")}, 1) != 0;
}

void CloseAllForms()
{
    if (g_Hooks.closeAllForms)
        g_Hooks.closeAllForms();
}

void RunAfterFirstPaint(QObject *context, std::function<void()> work, int waitMs)
{
    if (!QCoreApplication::instance() || !context)
        return;
    new FirstPaintWatch(context, std::move(work), waitMs);
}

void ExpectFirstPaint(int waitMs)
{
    if (g_PaintExpected || !QCoreApplication::instance())
        return;
    g_PaintExpected = true;
    g_PaintWaitMs = waitMs;
    new PaintExpectation(waitMs);
}

void RunAfterFirstPaintOrNow(QObject *context, std::function<void()> work)
{
    if (g_PaintExpected)
        RunAfterFirstPaint(context, std::move(work), g_PaintWaitMs);
    else if (context && work)
        work();
}

} // namespace OvMainUi
