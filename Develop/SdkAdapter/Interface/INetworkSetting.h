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
    // read from: one refresh every ms; 0 the SDK's own pace; kNoModemRefresh none
    // (the caller asks with AskModemForNetworkInfo).
    static constexpr int kNoModemRefresh = -1;
    virtual int SetModemRefreshIntervalMs(int ms) = 0;
    // The SDK asks the modem now, on the calling thread (the device's worker); the
    // next RefreshNetworkInfoSynchronously reads the answers.
    virtual int AskModemForNetworkInfo() = 0;
    // The modem's registration notices ("+CREG: ") on or off; each notice raises
    // KIV_RAX_CALLBACK_DEVICE_REFLSH_NETWORK_CELLID_LAC_INFORMATION.
    virtual int SetRegistrationNotices(bool on) = 0;
    virtual int GetEciPci(int& eci, int& pci) = 0;
    virtual int GetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE& mode) = 0;
    virtual int SetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE mode) = 0;
    virtual CiLacInfo GetCiLacInfo() = 0;
};
