/*
 * Joins the private runtime folder and the fixed server name into one path.
 */
#include "OvUpdaterSocket.h"

#include "OvConfigLock.h"

namespace OvUpdaterSocket {

QString Path()
{
    const QString dir = OvConfigLock::PrivateRuntimeDir();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + Name;
}

} // namespace OvUpdaterSocket
