#pragma once
// What forms and other services may ask of the connection service.
#include "OvServiceBase.h"

#include <QString>

class OvServiceRasInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Reads the default APN profiles of "OvConfig.xml" into the local APN table.
    virtual int readDefaultApn() = 0;
};
