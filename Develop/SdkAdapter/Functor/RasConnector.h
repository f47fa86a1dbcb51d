#pragma once
// The data connection connector: starts, watches and ends the modem's data
// connection through the SDK's data service and turns its state callbacks
// into events 2033 (IPv4) and 2034 (IPv6) on the controller.
#include <atomic>
#include <mutex>

#include "Interface/IConnectors.h"
#include "pem/PemTypes.h"

class CRasConnector : public IRasConnector, public IAbstractTeleFunctor {
public:
    ~CRasConnector() override;

    SurveyRecord DoSurveyRecord() const { return m_Survey; }
    int DoSurvey() override { return 0; }
    int GetConnectionState() override;
    int GetConnectionStateIpv6() override;

    int Init() override;
    int Connect(const RasConnectParameter& param) override;
    int ConnectIpv6(const RasConnectParameter& param) override;
    int Disconnect() override;
    int GetLastConnectError(std::wstring&) override { return m_LastConnectError; }
    int GetConnectionErrorCode() override;
    int GetConnectionErrorCodeIpv6() override;
    NETWORK_CONNECTION_BASE_INFO GetConnectionBaseInfo() override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_BaseInfo;
    }
    DataServiceInfo GetDataServiceInfo() override;
    int GetConnectNetType() override { return 6; }
    int GetModemState() override { return 0; }
    int GetPortState(_PORT_TYPE kind) override;
    std::wstring GetRasRelatedIp() override { return {}; }
    int ShowingConnectedDisplay(const bool& show) override;
    int GetNetworkAdapterInfo(std::wstring& id, std::wstring& name) override;

    bool IsRunningLongTimeOperation() const override;

    // Authentication kind of the profile (0, 1, 2) as the SDK's code (1, 2, 3; else 0).
    static u32 AuthenticationCode(uint32_t kind);
    // "a.b.c.d" with the most significant byte first.
    static std::wstring DottedIpv4(uint32_t address);

private:
    int connect(const RasConnectParameter& param, bool ipv6);
    bool doConnect(const RasConnectParameter& param, bool ipv6);
    int queryState(bool ipv6);
    // The session's constants into info (m_Lock held).
    void readSessionInfo(DataServiceInfo& info);

    mutable std::mutex m_Lock;
    NETWORK_CONNECTION_BASE_INFO m_BaseInfo;
    std::atomic<int> m_State{DATA_CONNECT_DISCONNECTED};
    std::atomic<int> m_StateIpv6{DATA_CONNECT_DISCONNECTED};
    int m_LastConnectError = 0;
    SurveyRecord m_Survey;
    DataServiceInfo m_Info;
    // The session's profile, addresses, DNS servers and theoretical speed are in
    // m_Info: they stay while the session lasts, so a refresh reads the counters alone.
    bool m_SessionInfoRead = false;
    bool m_NeedGet = true;
};
