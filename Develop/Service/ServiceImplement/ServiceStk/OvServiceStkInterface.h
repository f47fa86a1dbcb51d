#pragma once
// What forms and other services may ask of the SIM toolkit service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceStkInterface : public OvServiceBase {
    Q_OBJECT
public:
};
