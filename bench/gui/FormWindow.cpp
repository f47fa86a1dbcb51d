// The second reference of the start-up benchmark: the window of a program folder's
// main form alone. It loads the form's .ui file, gives the application the folder's
// style sheet (with the pictures it names) and shows the form, with nothing of the
// program behind it: no configuration, services, database or modem. Timed beside the
// program, it tells what a window like the program's costs by itself, and so what of
// the program's start is its own work.
//
//   PEMBENCH_FORM_FOLDER  the program folder (its UiFile, qss and Skin folders)
//   PEMBENCH_FORM_UI      the .ui file in UiFile (MainForm_Quenta.ui by default)
#include "ReferenceHook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QUiLoader>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The style sheet names its pictures from the program folder, as the program's do.
    if (!QDir::setCurrent(qEnvironmentVariable("PEMBENCH_FORM_FOLDER"))) {
        std::fprintf(stderr, "no program folder in PEMBENCH_FORM_FOLDER\n");
        return 2;
    }
    QFile styleSheet(QStringLiteral("qss/public.qss"));
    if (styleSheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));
    const QString uiName = qEnvironmentVariable("PEMBENCH_FORM_UI", QStringLiteral("MainForm_Quenta.ui"));
    QFile ui(QStringLiteral("UiFile/") + uiName);
    if (!ui.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(ui.fileName()));
        return 2;
    }
    // Made without the library paths, as the program makes its loader: the loader loads
    // the designer plugins it finds there (the web view's with its engine) at once.
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    QUiLoader loader;
    QCoreApplication::setLibraryPaths(paths);
    const std::unique_ptr<QWidget> window(loader.load(&ui));
    if (!window) {
        std::fprintf(stderr, "cannot build %s: %s\n", qPrintable(ui.fileName()), qPrintable(loader.errorString()));
        return 2;
    }
    window->setObjectName(QStringLiteral("FormWindow"));
    benchref::Hook hook(*window);
    window->show();
    return app.exec();
}
