#pragma once
// Interfaces of the data connector and the Wi-Fi connector.
#include <cstdint>
#include <string>

#include "Interface/IRaxComponent.h"

// Connection states: 1 disconnected, 2 connected, 3 connecting, 4 disconnecting.
enum RAS_CONNECT_STATE {
    DATA_CONNECT_DISCONNECTED = 1,
    DATA_CONNECT_CONNECTED = 2,
    DATA_CONNECT_CONNECTING = 3,
    DATA_CONNECT_DISCONNECTING = 4
};

enum _PORT_TYPE { PORT_TYPE_MODEM = 1, PORT_TYPE_NDIS = 2, PORT_TYPE_ECM = 4 };

struct RasConnectParameter {
    uint32_t dwConnectType = 1;
    uint32_t dwPrimaryDns = 0;
    uint32_t dwSecondaryDns = 0;
    uint32_t dwPrimaryNbns = 0;
    uint32_t dwSecondaryNbns = 0;
    std::wstring strApn;
    std::wstring strDialNumber;
    std::wstring strProfileName;
    uint32_t dwIpAddress = 0;
    uint32_t dwAuthentication = 0;
    uint32_t dwPdpType = 0;
    std::wstring strUserName;
    std::wstring strPassword;
    uint32_t dwFailureReason = 0;
};

struct DataServiceInfo {
    std::wstring strProfileName;
    std::wstring strApn;
    std::wstring strDialNumber;
    std::wstring strUserName;
    std::wstring strIpv4Address;
    std::wstring strIpv4Gateway;
    std::wstring strIpv6Address;
    std::wstring strIpv6Gateway;
    std::wstring strPrimaryDns;
    std::wstring strSecondaryDns;
    std::wstring strPrimaryDnsIpv6;
    std::wstring strSecondaryDnsIpv6;
    uint32_t dwRxRate = 0;
    uint32_t dwTxRate = 0;
    uint64_t ullRxTotalBytes = 0;
    uint64_t ullTxTotalBytes = 0;
    uint64_t ullDurationMs = 0;
    uint32_t dwMaxSpeed = 0;
};

struct NETWORK_CONNECTION_BASE_INFO {
    std::wstring str1;
    std::wstring str2;
    std::wstring str3;
    std::wstring str4;
    bool flag = true;
    std::wstring str5;
    int value = 0;
    std::wstring str6;
};

struct SurveyRecord {
    uint32_t values[4] = {};
};

class IRasConnector : public IAbstractConnector {
public:
    virtual int Init() = 0;
    virtual int Deinit() = 0;
    virtual int Connect(const RasConnectParameter& param) = 0;
    virtual int ConnectIpv6(const RasConnectParameter& param) = 0;
    virtual int Disconnect() = 0;
    virtual int GetLastConnectError(std::wstring& text) = 0;
    virtual int GetConnectionErrorCode() = 0;
    virtual int GetConnectionErrorCodeIpv6() = 0;
    virtual NETWORK_CONNECTION_BASE_INFO GetConnectionBaseInfo() = 0;
    // A snapshot refreshed by the call; a copy, so two callers never share it.
    virtual DataServiceInfo GetDataServiceInfo() = 0;
    virtual int GetConnectNetType() = 0;
    virtual int GetModemState() = 0;
    virtual int GetPortState(_PORT_TYPE kind) = 0;
    virtual std::wstring GetRasRelatedIp() = 0;
    virtual int ShowingConnectedDisplay(const bool& show) = 0;
    virtual int GetNetworkAdapterInfo(std::wstring& id, std::wstring& name) = 0;
};

// Records of the WLAN library (not present on this platform).
using kiv_NotifyCodeType = int;
struct kiv_APSettings {
    char ssid[33] = {};
    uint32_t authentication = 0;
    char key[64] = {};
};
struct kiv_APEntry {
    uint8_t data[338] = {};
    uint32_t signalLevel = 0; // 0-100
};
struct kiv_APList {
    uint8_t count = 0;
    kiv_APEntry entries[256];
    uint32_t strongestLevel = 0;
    uint32_t currentLevel = 0;
};

// The Wi-Fi connector: the data connector's shape over a WLAN library.
class IWifiConnector : public IAbstractConnector {
public:
    virtual int Init() = 0;
    virtual int Deinit() = 0;
    virtual int Connect(const kiv_APSettings* settings) = 0;
    virtual int Disconnect() = 0;
    virtual int GetLastConnectError(std::wstring& text) const = 0;
    virtual void Scan() = 0;
    virtual void GetDevname(char* buffer, int size) = 0;
    virtual int GetApList(kiv_APList* list) = 0;
    virtual void RegisterNotifyFunction(void (*notify)(kiv_NotifyCodeType)) = 0;
    virtual int GetModemState() = 0;
    virtual void FormatNetworkInfo(const NETWORK_CONNECTION_BASE_INFO& info) = 0;
    virtual bool IsRunningLongTimeOperation() = 0;
};
