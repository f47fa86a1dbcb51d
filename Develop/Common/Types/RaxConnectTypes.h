#pragma once
// The data connection's records: the dial parameters and the live session, as the
// adapter's connector fills them. Shared by the adapter and the connection service.
// No Qt.
#include <cstdint>
#include <string>

// Connection states: 1 disconnected, 2 connected, 3 connecting, 4 disconnecting.
enum RAS_CONNECT_STATE {
    DATA_CONNECT_DISCONNECTED = 1,
    DATA_CONNECT_CONNECTED = 2,
    DATA_CONNECT_CONNECTING = 3,
    DATA_CONNECT_DISCONNECTING = 4
};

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
