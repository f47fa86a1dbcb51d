#pragma once
// What forms and other services may ask of the Wi-Fi connection service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceWifiInterface : public OvServiceBase {
    Q_OBJECT
public:
};
