// Installs the simple window as the main service's windows when this object is linked
// into a program without the form framework (a test of the services): the service
// shows whatever the form side installs and knows no widget itself.
#include "OvMainUi.h"
#include "OvPlaceholderWindow.h"
#include "OvStartWarmUp.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

QPointer<OvPlaceholderWindow> g_Window;

OvPlaceholderWindow *window()
{
    OvStartWarmUp::Finish();  // what a start read beside is ready before the window
    if (!g_Window)
        g_Window = new OvPlaceholderWindow;
    return g_Window;
}

void centre(QWidget *widget)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = widget->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        widget->move(frame.topLeft());
    }
}

void showWindow(bool minimized)
{
    OvPlaceholderWindow *shown = window();
    shown->resize(shown->sizeHint().expandedTo(shown->minimumSize()));
    centre(shown);
    if (minimized)
        shown->showMinimized();
    else
        shown->show();
}

void closeWindow()
{
    if (g_Window)
        g_Window->close();
}

// Runs when the program starts, before any service exists.
[[maybe_unused]] const bool g_Installed = [] {
    OvMainUi::Hooks hooks;
    hooks.buildMainWindow = [] { window(); };
    hooks.showMainWindow = &showWindow;
    hooks.closeAllForms = &closeWindow;
    OvMainUi::InstallHooks(hooks);
    return true;
}();

} // namespace
