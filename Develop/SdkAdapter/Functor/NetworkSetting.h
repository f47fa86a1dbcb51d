#pragma once
// The network functor: registration snapshot, operator search and selection
// as jobs on the device's worker (the one thread that talks to the modem),
// preferences, and the registration notices the SDK delivers.
#include <atomic>
#include <mutex>

#include "Interface/INetworkSetting.h"
#include "pem/PemNetwork.h"

class CNetworkSetting : public INetworkSetting {
public:
    CNetworkSetting();

    int Close() override;
    bool IsRunningLongTimeOperation() const override;
    void SetDeviceContainer(IRaxDevice* device) override { INetworkSetting::SetDeviceContainer(device); }

    NetworkInfo_General GetNetworkInfo() override;
    int SetNetwork(bool automatic, const OperatorInfo& op) override;
    int SearchNetwork() override;
    int SearchBackgroundLTENetwork() override;
    std::vector<OperatorInfo> GetSearchNetworkResult() override;
    LteOperatorInfo GetSearchLTENetworkResult() override;
    int SetPrefMode(KIV_RAX_PREF_MODE mode) override;
    int SetZdsntPrefMode(KIV_RAX_PREF_MODE mode) override;
    bool IsChooseNetworkAutomatically() override;
    int SetNetBand(int band) override;
    int GetNetBand(int& band) override;
    int DetachFromPacketDomainService() override { return 105; }
    bool GetZRSSI_Qualcomm(NetworkInfo& info) override;
    int RefreshNetworkInfoSynchronously() override;
    int SetModemRefreshIntervalMs(int ms) override;
    int AskModemForNetworkInfo() override;
    int SetRegistrationNotices(bool on) override;
    int GetEciPci(int& eci, int& pci) override;
    int GetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE& mode) override;
    int SetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE mode) override;
    CiLacInfo GetCiLacInfo() override;
    virtual int GetNetworkWorkingChannel(KIV_RAX_WORKING_CHANNEL&) { return 105; }

    int InitNetworkSetting();
    int GetPrefMode(KIV_RAX_PREF_MODE& mode);

    // Pure rules, public for their tests.
    static int ServiceTypeOf(const std::wstring& serviceName, bool zpasNames);
    // "MCC MNC" as digits: the MCC in three, the MNC in mncDigits (2 or 3;
    // any MNC above 99 takes 3); empty when mcc is 0 (no network).
    static std::wstring NetworkCode(unsigned mcc, unsigned mnc, int mncDigits);
    // The MNC length of a network: 3 above 99; else the length of a known
    // code text of the same network (the home network's from the SIM, the
    // last scan's); else the home network's length for the same country;
    // else 2.
    static int MncDigits(unsigned mcc, unsigned mnc, unsigned homeMcc, unsigned homeMnc, int homeMncDigits,
                         const std::vector<OperatorInfo>& known);

    // Registration notices of the SDK (circuit, LTE, packet).
    static void OnCreg(s32 status, char* lac, char* cellId);
    static void OnCereg(s32 status, char* lac, char* cellId);
    static void OnCgreg(s32 status, char* lac, char* cellId);

private:
    void refreshNetworkInfo();
    int homeMncDigits();
    void raise(int code);
    // Queues body on the device's worker with busy raised; busy is lowered by
    // the body, or when the worker drops the job unrun (the device going).
    int startJob(const char* name, std::atomic<bool>& busy, void (CNetworkSetting::*body)());
    void searchBody();
    void selectBody();
    void lteSearchBody();

    mutable std::mutex m_Lock;
    NetworkInfo m_Info;
    std::vector<OperatorInfo> m_SearchResult;
    LteOperatorInfo m_LteResult;
    int m_LteSignal = 0;
    OperatorInfo m_Selection;
    bool m_SelectAutomatically = false;
    std::atomic<bool> m_Searching{false};
    std::atomic<bool> m_Selecting{false};
    bool m_Tsp = false;
    bool m_ZpasNames = false;
    // The home MNC length of the SIM (EF AD): 0 until read, -1 when the SIM
    // does not tell; read once per opened device.
    std::atomic<int> m_HomeMncDigits{0};
};
