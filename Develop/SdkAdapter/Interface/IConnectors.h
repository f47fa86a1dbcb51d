/*
 * Declares what a data connection and a Wi-Fi connection offer, with the records they exchange.
 * Both interfaces extend IAbstractConnector, so a caller can poll either for its state in the same
 * numbering, but they take different settings to connect. The Wi-Fi records are fixed-size arrays
 * without pointers, so they copy as plain memory.
 */
#pragma once
// Interfaces of the data connector and the Wi-Fi connector.
#include <cstdint>
#include <string>

#include "Interface/IRaxComponent.h"
#include "RaxConnectTypes.h"

enum _PORT_TYPE { PORT_TYPE_MODEM = 1, PORT_TYPE_NDIS = 2, PORT_TYPE_ECM = 4 };

struct NETWORK_CONNECTION_BASE_INFO {
    std::wstring str1;
    std::wstring str2;
    std::wstring str3;
    std::wstring str4;
    // Starts true, so a record nobody filled in already has it set.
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
// Zero-filled, so up to 32 bytes of ssid and 63 of key keep a terminator.
struct kiv_APSettings {
    char ssid[33] = {};
    uint32_t authentication = 0;
    char key[64] = {};
};
struct kiv_APEntry {
    // 338 is no multiple of 4, so two padding bytes normally precede signalLevel.
    uint8_t data[338] = {};
    uint32_t signalLevel = 0; // 0-100
};
// Large for a thread's stack: 256 entries of 344 bytes make about 88 KB. count stops at 255, one
// short of the array, and wraps to 0 beyond that.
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
    // Not const, unlike the method of the same name in IAbstractTeleFunctor, so a class with both
    // bases has to override each.
    virtual bool IsRunningLongTimeOperation() = 0;
};
