// The form layer's operations when installed, else the simple first window.
#include "OvMainUi.h"

#include "OvPlaceholderWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

QPointer<OvPlaceholderWindow> g_MainWindow;
OvMainUi::Hooks g_Hooks;

OvPlaceholderWindow *MainWindow()
{
    if (!g_MainWindow)
        g_MainWindow = new OvPlaceholderWindow;
    return g_MainWindow;
}

void Centre(QWidget *window)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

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
        return g_Hooks.buildMainWindow();
    MainWindow();
}

void ShowMainWindow(bool minimized)
{
    if (g_Hooks.showMainWindow)
        return g_Hooks.showMainWindow(minimized);
    OvPlaceholderWindow *window = MainWindow();
    window->resize(window->sizeHint().expandedTo(window->minimumSize()));
    Centre(window);
    if (minimized)
        window->showMinimized();
    else
        window->show();
}

void CloseAllForms()
{
    if (g_Hooks.closeAllForms)
        return g_Hooks.closeAllForms();
    if (g_MainWindow)
        g_MainWindow->close();
}

} // namespace OvMainUi
