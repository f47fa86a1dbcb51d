#include "OvRestBackBuffer.h"

#include <QBackingStore>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <malloc.h>

namespace {

const char kWatcherName[] = "pemRestBackBuffer";

// The size a released buffer keeps: not the window's, so the window's next paint
// draws all of it into a buffer of the right size.
constexpr QSize kReleasedSize(1, 1);

class Watcher : public QObject
{
public:
    Watcher(QWidget *window, std::chrono::milliseconds quiet) : QObject(window), m_Window(window)
    {
        setObjectName(QLatin1String(kWatcherName));
        m_Timer.setSingleShot(true);
        m_Timer.setTimerType(Qt::CoarseTimer);
        m_Timer.setInterval(quiet);
        QObject::connect(&m_Timer, &QTimer::timeout, this, [this] { release(); });
        window->installEventFilter(this);
        watchNativeWindow();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_Window) {
            if (type == QEvent::UpdateRequest)
                m_Timer.start();
            else if (type == QEvent::Show || type == QEvent::WinIdChange)
                watchNativeWindow();
        } else if (watched == m_Native && (type == QEvent::Expose || type == QEvent::Paint)) {
            // Qt answers an exposure with nothing dirty from the buffer as it is: a
            // released one must be drawn anew first, all of it.
            if (m_Native->isExposed() && OvRestBackBuffer::IsReleased(m_Window))
                m_Window->update();
            m_Timer.start();
        }
        return false;
    }

private:
    void watchNativeWindow()
    {
        QWindow *native = m_Window->windowHandle();
        if (!native || native == m_Native)
            return;
        if (m_Native)
            m_Native->removeEventFilter(this);
        m_Native = native;
        native->installEventFilter(this);
    }

    void release()
    {
        QBackingStore *store = m_Window->backingStore();
        if (!store || store->size() == kReleasedSize)
            return;
        store->resize(kReleasedSize);
        // The buffer was one block of the heap: its pages go back to the system now.
        malloc_trim(0);
    }

    QWidget *m_Window;
    QPointer<QWindow> m_Native;
    QTimer m_Timer;
};

} // namespace

namespace OvRestBackBuffer {

void Watch(QWidget *window, std::chrono::milliseconds quiet)
{
    if (!window || window->findChild<QObject *>(QLatin1String(kWatcherName), Qt::FindDirectChildrenOnly))
        return;
    new Watcher(window, quiet);
}

bool IsReleased(const QWidget *window)
{
    QBackingStore *store = window ? window->backingStore() : nullptr;
    return store && store->size() == kReleasedSize && window->size() != kReleasedSize;
}

} // namespace OvRestBackBuffer
