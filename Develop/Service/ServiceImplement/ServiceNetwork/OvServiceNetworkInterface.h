#pragma once
// What forms and other services may ask of the network service (network information, search and selection, polling).
#include "OvServiceBase.h"

#include <QString>

class OvServiceNetworkInterface : public OvServiceBase {
    Q_OBJECT
public:
};
