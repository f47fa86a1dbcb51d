#pragma once
// The network functor's interface: registration snapshot, operator search
// and selection, preferred mode and band, registration notices.
#include <vector>

#include "Interface/IRaxComponent.h"
#include "RaxNetworkTypes.h"

class INetworkSetting : public ISettingFunctor {
public:
    virtual NetworkInfo_General GetNetworkInfo() = 0;
    virtual int SetNetwork(bool automatic, const OperatorInfo& op) = 0;
    virtual int SearchNetwork() = 0;
    virtual int SearchBackgroundLTENetwork() = 0;
    // A copy: the search thread may replace the result at any time.
    virtual std::vector<OperatorInfo> GetSearchNetworkResult() = 0;
    virtual LteOperatorInfo GetSearchLTENetworkResult() = 0;
    virtual int SetPrefMode(KIV_RAX_PREF_MODE mode) = 0;
    virtual int SetZdsntPrefMode(KIV_RAX_PREF_MODE mode) = 0;
    virtual bool IsChooseNetworkAutomatically() = 0;
    virtual int SetNetBand(int band) = 0;
    virtual int GetNetBand(int& band) = 0;
    virtual int DetachFromPacketDomainService() = 0;
    virtual bool GetZRSSI_Qualcomm(NetworkInfo& info) = 0;
    virtual int RefreshNetworkInfoSynchronously() = 0;
    // The pace at which the SDK asks the modem for the information the snapshot is
    // read from: one refresh every ms; 0 the SDK's own pace.
    virtual int SetModemRefreshIntervalMs(int ms) = 0;
    virtual int GetEciPci(int& eci, int& pci) = 0;
    virtual int GetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE& mode) = 0;
    virtual int SetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE mode) = 0;
    virtual CiLacInfo GetCiLacInfo() = 0;
};
