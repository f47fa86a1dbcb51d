/*
 * Asks Qt for the machine's facts afresh on each call unless a pinned copy is set. The mutex
 * guards that copy, so Current, Pin and Unpin may run on different threads.
 */
#include "OvSystemFacts.h"

#include <QLocale>
#include <QMutex>
#include <mutex>
#include <QSysInfo>
#include <optional>

namespace {

std::mutex g_PinMutex;
std::optional<OvSystemFacts> g_Pinned;

// "linux" -> "Linux": the kernel's name as people write it.
QString capitalised(const QString &word)
{
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

OvSystemFacts machineFacts()
{
    OvSystemFacts facts;
    const QString version = QSysInfo::productVersion();
    QString digits = version;
    digits.remove(QLatin1Char('.'));
    // One arg call fills all four places in a single pass, so a "%1" inside a value is not
    // replaced again. Kernel "linux", version "22.04" and product "ubuntu" give
    // "Linux-22.04-ubuntu2204".
    facts.operatingSystem = QStringLiteral("%1-%2-%3%4")
                                .arg(capitalised(QSysInfo::kernelType()), version, QSysInfo::productType(), digits);
    facts.wordSize = QStringLiteral("%1bit").arg(QSysInfo::WordSize);
    facts.architecture = QSysInfo::currentCpuArchitecture();
    facts.language = QLocale::languageToString(QLocale::system().language());
    return facts;
}

} // namespace

OvSystemFacts OvSystemFacts::Current()
{
    {
        QMutexLocker lock(&g_PinMutex);
        if (g_Pinned)
            return *g_Pinned;
    }
    return machineFacts();
}

void OvSystemFacts::Pin(const OvSystemFacts &facts)
{
    QMutexLocker lock(&g_PinMutex);
    g_Pinned = facts;
}

void OvSystemFacts::Unpin()
{
    QMutexLocker lock(&g_PinMutex);
    g_Pinned.reset();
}
