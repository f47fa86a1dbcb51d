#pragma once
// What forms and other services may ask of the video-call service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceVideoCallInterface : public OvServiceBase {
    Q_OBJECT
public:
};
