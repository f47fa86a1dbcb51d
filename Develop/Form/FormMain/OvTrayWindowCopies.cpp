#include "OvTrayWindowCopies.h"

#include <QApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

OvTrayWindowCopies::~OvTrayWindowCopies()
{
    release();
}

QWidget *OvTrayWindowCopies::trayWindow()
{
    if (m_Tray)
        return m_Tray;
    // Qt's own window of the tray icon, the one top-level window it names so.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QSystemTrayIconSys")) {
            m_Tray = w;
            break;
        }
    return m_Tray;
}

bool OvTrayWindowCopies::follow(QWidget *tray)
{
    if (!m_X) {
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        m_X = x11 ? x11->connection() : nullptr;
        if (!m_X)
            return false;
    }
    const xcb_window_t window = static_cast<xcb_window_t>(tray->winId());
    const QSize size = tray->size() * tray->devicePixelRatio();
    if (window == m_Window && size == m_Size)
        return true;
    release();
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(m_X, xcb_get_geometry(m_X, window), nullptr);
    if (!geometry)
        return false;
    m_Depth = geometry->depth;
    std::free(geometry);
    m_Window = window;
    m_Size = size;
    m_Gc = xcb_generate_id(m_X);
    // No exposure events for the copies: an answer would wake the program each tick.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(m_X, m_Gc, m_Window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return true;
}

bool OvTrayWindowCopies::show(int which)
{
    QWidget *tray = trayWindow();
    if (!tray || !tray->isVisible() || tray->size().isEmpty() || !follow(tray))
        return false;
    const auto width = static_cast<std::uint16_t>(m_Size.width());
    const auto height = static_cast<std::uint16_t>(m_Size.height());
    // What Qt was given at the last call is painted by now: a copy of it is kept. The
    // requests go in order on Qt's own connection, after Qt's put of the picture.
    if (m_QtPainted >= 0) {
        const int painted = m_QtPainted;
        if (!m_Pixmaps[painted]) {
            m_Pixmaps[painted] = xcb_generate_id(m_X);
            xcb_create_pixmap(m_X, m_Depth, m_Pixmaps[painted], m_Window, width, height);
        }
        xcb_copy_area(m_X, m_Window, m_Pixmaps[painted], m_Gc, 0, 0, 0, 0, width, height);
        m_Kept[painted] = true;
        m_Uses[painted] = 0;
        m_QtPainted = -1;
    }
    if (m_Kept[which] && m_Uses[which] < kCopiesBeforeRepaint) {
        xcb_copy_area(m_X, m_Pixmaps[which], m_Window, m_Gc, 0, 0, 0, 0, width, height);
        xcb_flush(m_X);
        ++m_Uses[which];
        m_ShowsCopy = true;
        return true;
    }
    // Qt may hold this very picture while the window shows a copy of the other: it
    // paints it again whether or not it is given anew.
    if (m_ShowsCopy)
        tray->update();
    m_QtPainted = which;
    m_ShowsCopy = false;
    return false;
}

void OvTrayWindowCopies::reset()
{
    // Qt's picture may be the one it shows: it paints it again over the copy.
    if (m_ShowsCopy && m_Tray)
        m_Tray->update();
    release();
}

void OvTrayWindowCopies::release()
{
    // The connection is Qt's: it is gone with the application.
    if (m_X && m_Window && qGuiApp) {
        for (std::uint32_t &pixmap : m_Pixmaps)
            if (pixmap)
                xcb_free_pixmap(m_X, pixmap);
        if (m_Gc)
            xcb_free_gc(m_X, m_Gc);
        xcb_flush(m_X);
    }
    m_Pixmaps[0] = m_Pixmaps[1] = 0;
    m_Gc = 0;
    m_Window = 0;
    m_Size = {};
    m_Kept[0] = m_Kept[1] = false;
    m_Uses[0] = m_Uses[1] = 0;
    m_QtPainted = -1;
    m_ShowsCopy = false;
}
