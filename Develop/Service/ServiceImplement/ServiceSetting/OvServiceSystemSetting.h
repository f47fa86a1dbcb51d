#pragma once
// Stand-in for the system settings service until it is built: it only reads the two
// auto-connect options and keeps the has-tried-auto-connect flag.
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceSystemSetting : public OvServicePlaceholder<OvServiceSystemSettingInterface, OvServiceSystemSettingBeanForUiRead> {
    Q_OBJECT
public:
    bool Init() override;
    bool setHasTriedAutoConnect(bool tried) override;
};
