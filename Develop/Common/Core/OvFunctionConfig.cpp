/*
 * Forwards each read or write to a configuration store chosen per call. Constructing a handle only
 * keeps the name and the mode; the store is fetched or built inside withStore(), which runs the
 * caller's operation on it.
 */
#include "OvFunctionConfig.h"

OvFunctionConfig::OvFunctionConfig(const QString &fileName, bool cached)
    : m_FileName(fileName), m_Cached(cached)
{
}

OvFunctionConfig::~OvFunctionConfig() = default;

// A cached handle uses the shared store; otherwise a fresh store reads the file anew.
template <typename Op> auto OvFunctionConfig::withStore(Op op) const
{
    // The plain auto return type yields a value, not a reference, so a result outlives the fresh
    // store, which is destroyed on return. The operation also runs before that, so lambdas may
    // capture arguments by reference.
    if (m_Cached)
        return op(*OvConfigFile::GetConfigFile(m_FileName));
    OvConfigFile fresh(m_FileName);
    return op(fresh);
}

QString OvFunctionConfig::ReadConfigItem(const QString &section, const QString &key,
                                         const QString &defaultValue) const
{
    return withStore([&](OvConfigFile &f) { return f.ReadConfigItem(section, key, defaultValue); });
}

bool OvFunctionConfig::WriteConfigItem(const QString &section, const QString &key, const QString &value)
{
    return withStore([&](OvConfigFile &f) { return f.WriteConfigItem(section, key, value); });
}

OvConfigRows OvFunctionConfig::readDefaultApn() const
{
    return withStore([](OvConfigFile &f) { return f.readDefaultApn(); });
}

OvConfigRows OvFunctionConfig::readDefaultUSSDRecord() const
{
    return withStore([](OvConfigFile &f) { return f.readDefaultUSSDRecord(); });
}

OvConfigRows OvFunctionConfig::autoMatchApn(const QString &operatorCode)
{
    return withStore([&](OvConfigFile &f) { return f.autoMatchApn(operatorCode); });
}
