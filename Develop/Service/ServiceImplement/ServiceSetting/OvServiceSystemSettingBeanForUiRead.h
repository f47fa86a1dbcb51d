#pragma once
// What forms may read of the system settings service.
#include "OvServiceBeanBase.h"

class OvServiceSystemSettingBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
