#pragma once
// What forms and other services may ask of the SMS service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceSmsInterface : public OvServiceBase {
    Q_OBJECT
public:
};
