#pragma once
// The Wi-Fi connector and its manager. No WLAN library is bound on this
// platform (its table is never loaded), so every operation takes its path
// for a missing library.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "Interface/IConnectors.h"

class CWifiManager {
public:
    static CWifiManager& GetInstance();

    bool IsWlanBound() const { return m_bWlanDllOK; }
    int State() const { return m_conState.load(); }
    void SetNotifyFunction(void (*notify)(kiv_NotifyCodeType));
    const char* DeviceName() const { return m_DeviceName; }

    // A signal level in dBm as 0-100.
    static int SignalPercent(int dbm);

private:
    CWifiManager() = default;
    char m_InterfaceName[256] = {};
    char m_DeviceName[256] = {};
    bool m_bWlanDllOK = false;
    std::atomic<int> m_conState{0}; // 0 disconnected, 1 connecting, 2 connected, 3 disconnecting
    std::mutex m_Lock;
    void (*m_cbFun)(kiv_NotifyCodeType) = nullptr;
};

class CWifiConnector : public IWifiConnector, public IAbstractTeleFunctor {
public:
    int DoSurvey() override { return 0; }
    int GetConnectionState() override;
    int GetConnectionStateIpv6() override { return 1; }
    int Init() override;
    int Deinit() override;
    int Connect(const kiv_APSettings* settings) override;
    int Disconnect() override;
    int GetLastConnectError(std::wstring&) const override { return 1; }
    void Scan() override {}
    void GetDevname(char* buffer, int size) override;
    int GetApList(kiv_APList*) override { return 1; }
    void RegisterNotifyFunction(void (*notify)(kiv_NotifyCodeType)) override;
    int GetModemState() override;
    void FormatNetworkInfo(const NETWORK_CONNECTION_BASE_INFO&) override {}
    bool IsRunningLongTimeOperation() override;
    bool IsRunningLongTimeOperation() const override;
    // The stored traffic totals (zero without the traffic library).
    SurveyRecord DoSurveyRecord() const { return {}; }

private:
    std::atomic<int> m_LastState{1};
};
