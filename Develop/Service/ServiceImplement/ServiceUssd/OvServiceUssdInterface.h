#pragma once
// What forms and other services may ask of the USSD service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceUssdInterface : public OvServiceBase {
    Q_OBJECT
public:
};
