#pragma once
// What forms and other services may ask of the system settings service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceSystemSettingInterface : public OvServiceBase {
    Q_OBJECT
public:
};
