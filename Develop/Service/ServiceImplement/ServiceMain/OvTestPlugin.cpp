/*
 * Loads an optional plug-in at run time, gated by a configuration switch, and keeps its interface
 * in a global pointer, which stays null unless both the load and the cast succeed.
 */
#include "OvConfigValue.h"
#include "OvTestabilityInterface.h"

#include <QDebug>
#include <QLibraryInfo>
#include <QPluginLoader>

OvTestabilityInterface *testabilityInterface = nullptr;

void OvTestPlugin()
{
    // Loading code into the program is something the user asks for, never a default.
    const bool wanted =
        OvConfig::isOn({OvConfigSection::FeatureSwitch, QStringLiteral("Feature_LoadTestabilityPlugin")});
    if (!wanted)
        return;
    const QString path = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/testability/libtestability.so");
    // The loader is local, but its destructor leaves the library loaded, so the global pointer
    // stays usable after this function returns.
    QPluginLoader loader(path);  // never unloaded
    QObject *plugin = loader.instance();
    if (!plugin) {
        qDebug("Testability plugin %s load failed with error:%s", qPrintable(path), qPrintable(loader.errorString()));
        return;
    }
    qDebug("Testability plugin loaded successfully!");
    testabilityInterface = qobject_cast<OvTestabilityInterface *>(plugin);
    if (!testabilityInterface) {
        qDebug("Failed to get testability interface!");
        return;
    }
    qDebug("Testability interface obtained!");
    testabilityInterface->Initialize();
}
