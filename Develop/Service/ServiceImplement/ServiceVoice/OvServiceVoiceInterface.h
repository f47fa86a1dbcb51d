#pragma once
// What forms and other services may ask of the voice service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceVoiceInterface : public OvServiceBase {
    Q_OBJECT
public:
};
