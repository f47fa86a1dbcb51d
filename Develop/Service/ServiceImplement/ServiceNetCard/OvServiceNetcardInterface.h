#pragma once
// What forms and other services may ask of the data-card service.
#include "OvServiceBase.h"

class OvServiceNetcardInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Switches the radio off (on) for airplane mode on (off). True.
    // Sends the switch to the device's worker: true when sent (the bean says
    // m_IsAirplaneSwitching until signalAirplaneModeSwitched); false without a device or
    // while a switch still runs.
    virtual bool processSetAirplaneMode(bool on) = 0;
    // Refreshes the IMEI for the network-unlock dialog.
    virtual void processInfoForLockNetImeiShown() = 0;
};
