#pragma once
// Stand-in for the system settings service until it is built: it reads the two
// auto-connect options, keeps the has-tried-auto-connect flag and offers the languages.
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceSystemSetting : public OvServicePlaceholder<OvServiceSystemSettingInterface, OvServiceSystemSettingBeanForUiRead> {
    Q_OBJECT
public:
    bool Init() override;
    bool setHasTriedAutoConnect(bool tried) override;
    bool setDefaultLanguage(const QString &name) override;
    void initLanguageSettings() override;

private:
    OvServiceSystemSettingBeanForUiRead *bean();
};
