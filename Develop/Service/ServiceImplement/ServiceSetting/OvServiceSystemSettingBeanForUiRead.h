#pragma once
// What forms may read of the system settings service.
#include "OvServiceBeanBase.h"

class OvServiceSystemSettingBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    // "BasicConfig"/"isAutoConnect" and "isAutoReonnect" as last read.
    bool m_IsAutoConnect = false;
    bool m_IsAutoReconnect = false;
    // Whether auto-connect was offered for the current modem; kept only in memory.
    bool m_HasTriedAutoConnect = false;
signals:
    // After the new language file was loaded: every form marks itself for translation.
    void signalLanguageChanged();
    void signalLanguageInitFinished();
    void signalBasicSettingChanged();
    void signalAlertSettingChanged();
    void signalResetFactoryDefaultSettings();
};
