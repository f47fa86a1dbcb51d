#pragma once
// The phonebook's configuration items, read with their defaults at each use.
#include "OvFunctionConfig.h"

#include <QString>

namespace OvPbConfig {

inline QString text(const QString &section, const QString &key, const QString &defaultValue = QString())
{
    return OvFunctionConfig(kOvConfigFileName).ReadConfigItem(section, key, defaultValue);
}

inline int number(const QString &section, const QString &key, const QString &defaultValue)
{
    return text(section, key, defaultValue).toInt();
}

} // namespace OvPbConfig
