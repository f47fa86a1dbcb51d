/*
 * Turns update intervals into list indexes and decides from plain texts whether the firmware
 * carries a newer program version. The functions share no state: one picks the part for a system,
 * and its result can be given to the comparison.
 */
#include "OvUpdateVersionRules.h"

#include <QStringList>

namespace OvUpdateVersionRules {

int FrequencyIndex(int hours)
{
    switch (hours) {
    case 720: return 1;
    case 336: return 2;
    case 24: return 3;
    default: return 0;
    }
}

QString FirmwareVersionFor(const QString &firmwareText, int os)
{
    if (os < 0 || os > 2)
        return {};
    const QStringList parts = firmwareText.split(QLatin1Char('/'));
    // With "A/B", system 1 gives "B" and system 2 gives an empty text.
    return os < parts.size() ? parts.at(os) : QString();
}

bool IsFirmwareVersionNewer(const QString &installed, const QString &firmware)
{
    // The last "V" splits the text, so a prefix may contain one: "DEV_V1.2" becomes "DEV_" and
    // "V1.2".
    const qsizetype localV = installed.lastIndexOf(QLatin1Char('V'));
    const qsizetype firmwareV = firmware.lastIndexOf(QLatin1Char('V'));
    if (localV < 0 || firmwareV < 0)
        return false;
    const QString localPrefix = installed.left(localV);
    const QString firmwarePrefix = firmware.left(firmwareV);
    if (localPrefix.isEmpty() || firmwarePrefix.isEmpty() || localPrefix != firmwarePrefix)
        return false;
    const QString localVersion = installed.mid(localV);
    const QString firmwareVersion = firmware.mid(firmwareV);
    // Characters are compared by position, so lengths must match: "V1.9" against "V1.10" ends here
    // with false.
    if (localVersion.size() != firmwareVersion.size() || localVersion.isEmpty())
        return false;
    // The first differing position decides: "V1.0" is newer than "V0.9".
    for (qsizetype i = 0; i < localVersion.size(); ++i) {
        if (firmwareVersion.at(i) != localVersion.at(i))
            return firmwareVersion.at(i) > localVersion.at(i);
    }
    return false;
}

} // namespace OvUpdateVersionRules
