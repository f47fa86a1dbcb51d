#pragma once
// Items of "OvConfig.xml" that the SMS models and painters read (through the shared
// in-memory copy), numbers converted as plain integers: a text that is no number is 0.
#include "OvFunctionConfig.h"

inline QString smsConfigItem(const QString &section, const QString &key, const QString &fallback)
{
    return OvFunctionConfig(QStringLiteral("OvConfig.xml"), true).ReadConfigItem(section, key, fallback);
}

inline int smsPublicConfigInt(const QString &key, const QString &fallback)
{
    return smsConfigItem(QStringLiteral("PublicConfig"), key, fallback).toInt();
}
