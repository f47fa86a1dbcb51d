// The application-wide filter that drops the clicks meant for a dialog just closed.
#include "OvClickGuard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QStyleHints>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace {

// Holds one armed area with its deadline and filters mouse events for the whole application. A
// dropped press is remembered by its window, so its release is dropped too, even after the
// deadline.
class Guard : public QObject {
public:
    void arm(const QRect &area, int ms, bool secondClickOnly)
    {
        m_Area = area;
        m_SecondClickOnly = secondClickOnly;
        m_Until = QDeadlineTimer(ms);
        // Installed on the first call that finds an application object, and kept from then on;
        // once the deadline passes, new presses go through.
        if (!m_Installed && QCoreApplication::instance()) {
            QCoreApplication::instance()->installEventFilter(this);
            m_Installed = true;
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        // Mouse input reaches a window first; its widgets get it from there.
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window)
            return false;
        if (type == QEvent::MouseButtonRelease) {
            // The release of a dropped press goes with it.
            const bool drop = m_DroppedPress == window;
            // Cleared on a release in whichever window, so a remembered press cannot swallow a
            // later click's release.
            m_DroppedPress = nullptr;
            return drop;
        }
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_Until.hasExpired() || !m_Area.contains(mouse->globalPosition().toPoint()))
            return false;
        if (m_SecondClickOnly && type != QEvent::MouseButtonDblClick)
            return false;
        m_DroppedPress = window;
        return true;
    }

private:
    QRect m_Area;
    bool m_SecondClickOnly = false;
    // A deadline of 0 has expired already: an unarmed guard drops nothing.
    QDeadlineTimer m_Until{0};
    QPointer<QWindow> m_DroppedPress;
    bool m_Installed = false;
};

Guard &guard()
{
    // Not deleted, so the installed filter stays valid until the process ends.
    static Guard *instance = new Guard;
    return *instance;
}

} // namespace

namespace OvClickGuard {

void afterClose(const QRect &screenRect, int ms)
{
    // A time of -1 would make a QDeadlineTimer that does not expire and would block the area for
    // good. A refused call leaves an earlier guard as it was.
    if (screenRect.isValid() && ms > 0)
        guard().arm(screenRect, ms, false);
}

void afterClickClose(const QRect &screenRect)
{
    if (screenRect.isValid())
        guard().arm(screenRect, QGuiApplication::styleHints()->mouseDoubleClickInterval(), true);
}

} // namespace OvClickGuard
