/*
 * Maps typed settings to stored texts and back. Reads and writes go through text() and write(),
 * whose handle uses the shared store, the same one that holds the entries noted missing. Number
 * and switch fallbacks travel as text too, so they are parsed by the same rules as stored values.
 */
#include "OvConfigValue.h"

#include "OvFunctionConfig.h"

namespace OvConfig {

QString text(const OvConfigEntry &entry, const QString &fallback)
{
    return OvFunctionConfig(kOvConfigFileName).ReadConfigItem(entry.section, entry.key, fallback);
}

qint64 number(const OvConfigEntry &entry, qint64 fallback)
{
    return numberFromText(text(entry, QString::number(fallback)));
}

quint64 amount(const OvConfigEntry &entry)
{
    return text(entry).trimmed().toULongLong();
}

bool isOn(const OvConfigEntry &entry, bool fallback)
{
    // A fallback of true becomes "1", then 1, then on.
    return switchFromText(text(entry, switchText(fallback)));
}

bool isEnabled(const OvConfigEntry &entry, bool fallback)
{
    const QString enabled = QStringLiteral("enabled");
    // Compared exactly, without trimming: "Enabled" or "enabled " is off.
    return text(entry, fallback ? enabled : QString()) == enabled;
}

bool write(const OvConfigEntry &entry, const QString &value)
{
    return OvFunctionConfig(kOvConfigFileName).WriteConfigItem(entry.section, entry.key, value);
}

bool writeNumber(const OvConfigEntry &entry, qint64 value)
{
    return write(entry, QString::number(value));
}

bool writeSwitch(const OvConfigEntry &entry, bool on)
{
    return write(entry, switchText(on));
}

void noteMissing(const OvConfigEntry &entry, const QString &value)
{
    OvConfigFile::GetConfigFile(kOvConfigFileName)->NoteMissingItem(entry.section, entry.key, value);
}

bool writeNoted()
{
    return OvConfigFile::GetConfigFile(kOvConfigFileName)->WriteNotedItems();
}

void writeNotedAhead()
{
    OvConfigFile::WriteNotedAhead(kOvConfigFileName);
}

QString switchText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

qint64 numberFromText(const QString &text)
{
    // The whole text must be a number in range: " 12 " gives 12, but "12 MB", "1.5" or an overflow
    // gives 0.
    return text.trimmed().toLongLong();
}

bool switchFromText(const QString &text)
{
    return numberFromText(text) != 0;
}

} // namespace OvConfig
