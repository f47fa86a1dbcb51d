// The reference of the start-up benchmark: a Qt program that shows one window and
// answers the same test hook as pemdash (ReferenceHook.h), so both are timed the same
// way. With PEMBENCH_TRAY set it also shows a tray icon, and "hide" hides the window
// to it (the idle benchmark's reference).
#include "ReferenceHook.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("MinimalWindow"));
    window.resize(640, 420);
    QSystemTrayIcon tray;
    if (qEnvironmentVariableIsSet("PEMBENCH_TRAY")) {
        QPixmap icon(22, 22);
        icon.fill(Qt::darkCyan);
        tray.setIcon(QIcon(icon));
        tray.setToolTip(QStringLiteral("Minimal"));
        tray.show();
    }
    benchref::Hook hook(window);
    window.show();
    return app.exec();
}
