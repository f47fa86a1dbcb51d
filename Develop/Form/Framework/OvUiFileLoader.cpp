#include "OvUiFileLoader.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUiLoader>

namespace OvUiFileLoader {

QWidget *load(QIODevice *device, QWidget *parent)
{
    // The loader takes its plugin folders from the library paths when it is made and
    // loads what they hold at once; it is made with none, once, on the GUI thread.
    // It goes with the application object.
    static QPointer<QUiLoader> loader;
    if (!loader) {
        const QStringList paths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        loader = new QUiLoader(QCoreApplication::instance());
        QCoreApplication::setLibraryPaths(paths);
    }
    return loader->load(device, parent);
}

} // namespace OvUiFileLoader
