#pragma once
// Handle through which every part reads and writes one configuration file.
#include "OvConfigFile.h"

class OvFunctionConfig {
public:
    explicit OvFunctionConfig(const QString &fileName, bool cached = true);
    virtual ~OvFunctionConfig();

    QString ReadConfigItem(const QString &section, const QString &key, const QString &defaultValue) const;
    bool WriteConfigItem(const QString &section, const QString &key, const QString &value);
    OvConfigRows readDefaultApn() const;
    OvConfigRows readDefaultUSSDRecord() const;
    OvConfigRows autoMatchApn(const QString &operatorCode);

private:
    template <typename Op> auto withStore(Op op) const;

    QString m_FileName;
    bool m_Cached;
};

// Name of the main configuration file.
inline const QString kOvConfigFileName = QStringLiteral("OvConfig.xml");
