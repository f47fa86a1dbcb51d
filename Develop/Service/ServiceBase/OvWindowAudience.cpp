#include "OvWindowAudience.h"

#include "OvHandOver.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

OvWindowAudience::OvWindowAudience(Follow follow, QObject *parent) : QObject(parent), m_Follow(std::move(follow))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

bool OvWindowAudience::anyWindowShown()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *w) {
        const Qt::WindowType type = w->windowType();
        return w->isVisible() && !w->isMinimized() && (type == Qt::Window || type == Qt::Dialog) &&
               !w->inherits("QSystemTrayIconSys");
    });
}

bool OvWindowAudience::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange) && !m_Queued &&
        watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
        m_Queued = true;
        // Queued as the side threads queue their work, so the sanitizer build sees the
        // queue's order (OvHandOver).
        OvHandOver::invokeQueued(this, &OvWindowAudience::follow);
    }
    return false;
}

void OvWindowAudience::follow()
{
    m_Queued = false;
    if (m_Follow)
        m_Follow(anyWindowShown());
}
