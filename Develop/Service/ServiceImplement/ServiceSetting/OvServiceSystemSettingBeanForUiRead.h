#pragma once
// What forms may read of the system settings service.
#include "OvServiceBeanBase.h"

class OvServiceSystemSettingBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
signals:
    // After the new language file was loaded: every form marks itself for translation.
    void signalLanguageChanged();
    void signalLanguageInitFinished();
    void signalBasicSettingChanged();
    void signalAlertSettingChanged();
    void signalResetFactoryDefaultSettings();
};
