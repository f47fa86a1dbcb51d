#pragma once
// What forms may ask of the network service. Each operation takes the service lock
// and answers false when there is no device or the modem refuses.
#include "Interface/INetworkSetting.h"
#include "OvServiceBase.h"

class OvServiceNetworkInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Registers manually on an operator of the last search.
    virtual bool processSetNetwork(OperatorInfo op) = 0;
    virtual bool processGetPreferedMode() = 0;
    // Sent to the device's worker: true when sent; the answer is signalPreferModeSet.
    virtual bool processSetPreferedMode(KIV_RAX_PREF_MODE mode) = 0;
    // Starts a search; its result arrives as a bean signal.
    virtual bool processSearchNetwork() = 0;
    virtual bool processSetNetBand(int band) = 0;
    virtual bool processGetNetBand() = 0;
    virtual bool processSetPreModeForManualSearch(KIV_RAX_PREF_MODE mode) = 0;
    virtual bool processGetEciPci() = 0;
    virtual bool processGetLteFrequencyPreference() = 0;
    virtual bool processSetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE mode) = 0;
    virtual bool processSearchBackground() = 0;
};
