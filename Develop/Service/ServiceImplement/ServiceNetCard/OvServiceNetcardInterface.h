#pragma once
// What forms and other services may ask of the data-card service.
#include "OvServiceBase.h"

class OvServiceNetcardInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Switches the radio off (on) for airplane mode on (off). True.
    virtual bool processSetAirplaneMode(bool on) = 0;
    // Refreshes the IMEI for the network-unlock dialog.
    virtual void processInfoForLockNetImeiShown() = 0;
};
