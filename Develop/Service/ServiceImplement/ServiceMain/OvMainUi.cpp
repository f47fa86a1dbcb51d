// The simple first window, until the form framework replaces this file.
#include "OvMainUi.h"

#include "OvPlaceholderWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

QPointer<OvPlaceholderWindow> g_MainWindow;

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

void InitFormName() {}

void ShowStartUpForm() {}

void HideStartUpForm() {}

void BuildMainWindow()
{
    MainWindow();
}

void ShowMainWindow(bool minimized)
{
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
    if (g_MainWindow)
        g_MainWindow->close();
}

} // namespace OvMainUi
