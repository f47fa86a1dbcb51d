#pragma once
// What forms may ask of the network service. Operations that talk to the modem are
// sent to the device's worker: they answer false when there is no device (or one
// such request still waits), and the modem's answer arrives as a bean signal.
#include "RaxNetworkTypes.h"
#include "OvServiceBase.h"

class OvServiceNetworkInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Registers manually on an operator of the last search.
    virtual bool processSetNetwork(OperatorInfo op) = 0;
    // Gives the choice of network back to the modem (automatic selection); the
    // outcome arrives as NETWORK_REGISTER_SUCCESS or NETWORK_REGISTER_FAILED.
    virtual bool processSetNetworkAutomatically() = 0;
    // The answer is signalNetworkRequestFinished(NETWORK_REQUEST_GET_PREFER_MODE).
    virtual bool processGetPreferedMode() = 0;
    // Sent to the device's worker: true when sent; the answer is signalPreferModeSet.
    virtual bool processSetPreferedMode(KIV_RAX_PREF_MODE mode) = 0;
    // Starts a search; its result arrives as a bean signal.
    virtual bool processSearchNetwork() = 0;
    // These answer through signalNetworkRequestFinished with their NETWORK_REQUEST.
    virtual bool processSetNetBand(int band) = 0;
    virtual bool processGetNetBand() = 0;
    virtual bool processSetPreModeForManualSearch(KIV_RAX_PREF_MODE mode) = 0;
    virtual bool processGetEciPci() = 0;
    virtual bool processGetLteFrequencyPreference() = 0;
    virtual bool processSetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE mode) = 0;
    virtual bool processSearchBackground() = 0;
};
