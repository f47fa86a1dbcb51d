#pragma once
// Stand-in for the system settings service until it is built.
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceSystemSetting : public OvServicePlaceholder<OvServiceSystemSettingInterface, OvServiceSystemSettingBeanForUiRead> {
    Q_OBJECT
};
