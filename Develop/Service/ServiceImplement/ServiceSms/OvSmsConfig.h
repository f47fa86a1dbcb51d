#pragma once
// Items of "OvConfig.xml" that the SMS models and painters read (through the shared
// in-memory copy), numbers converted as plain integers: a text that is no number is 0.
// New code reads through OvConfigValue.h directly.
#include "OvConfigValue.h"

inline QString smsConfigItem(const QString &section, const QString &key, const QString &fallback)
{
    return OvConfig::text({section, key}, fallback);
}

inline int smsPublicConfigInt(const QString &key, const QString &fallback)
{
    return int(OvConfig::number({OvConfigSection::Public, key}, fallback.toLongLong()));
}
