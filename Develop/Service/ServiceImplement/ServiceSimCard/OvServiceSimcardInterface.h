#pragma once
// What forms and other services may ask of the SIM card service (PIN, PUK and unlock codes, SIM state).
#include "OvServiceBase.h"

#include <QString>

class OvServiceSimcardInterface : public OvServiceBase {
    Q_OBJECT
public:
};
