#pragma once
// The records of the SMS, phonebook, connection and hotspot settings functors, shared
// by the adapter and the services and forms. No Qt.
#include <cstdint>
#include <string>

#include "OvStoreTypes.h"

// The modem's message stores.
enum SmsStorage { SMS_STORAGE_BM = 0, SMS_STORAGE_ME = 1, SMS_STORAGE_MT = 2, SMS_STORAGE_SM = 3, SMS_STORAGE_SR = 4 };
using SMS_STORE_TIME_SPAN = int; // validity period choice 0 to 3
using KIV_RAX_SMS_SERVICE_MODE = int;
using KIV_RAX_PB_CHARACTOR = int;

struct SmsConfig {
    int m_SimCapacity = 0;
    int m_SimUsed = 0;
    LOCATION_TYPE m_CurrentStore = LOCATION_SIM;
    LOCATION_TYPE m_CurrentStore2 = LOCATION_SIM;
    LOCATION_TYPE m_NewSmsStore = LOCATION_SIM;
    std::wstring m_ServiceCenter;
    bool m_StatusReport = false;
    bool m_SingleDeliverReport = false;
    SMS_STORE_TIME_SPAN m_StoreTimeSpan = 0;
    bool m_Unused = false;
    bool m_SupportSmsService = false;
    KIV_RAX_SMS_SERVICE_MODE m_SmsServiceMode = 0;
};

struct Storebility {
    int m_Total = 0;
    int m_Used = 0;
};

// The SIM phonebook's parameters, named by what the SDK's field kinds hold
// (kind 0 number, 1 name, 2 office number, 3 home number, 4 second name, 5 e-mail).
struct SimPbConfig {
    uint32_t m_Total = 0;
    uint32_t m_Used = 0;
    uint32_t m_NameFields = 0;         // 1, or 2 with a second name
    uint32_t m_NameLength = 0;         // kind 1
    uint32_t m_SecondNameLength = 0;   // kind 4
    uint32_t m_NumberFields = 0;       // 1 to 3: mobile, office, home
    uint32_t m_NumberLength = 0;       // kind 0
    uint32_t m_OfficeNumberLength = 0; // kind 2
    uint32_t m_HomeNumberLength = 0;   // kind 3
    uint32_t m_HasEmail = 0;           // kind 5 present
    uint32_t m_EmailLength = 0;        // kind 5
    uint32_t m_FirstIndex = 0;
    uint32_t m_LastIndex = 0;
};

struct WcdmaPbPara {
    uint8_t m_Extended = 0;
    uint8_t m_Zcpbm = 0;
    uint8_t m_Usim = 0;
};

// An APN profile as the connection service fills it.
struct ConnectSetParameter {
    int m_ConnectionKind = 1; // 1 dial-up, 2 NDIS, 4 ECM
    uint32_t m_PdpType = 0;
    uint32_t m_IpAddress = 0;
    uint32_t m_PrimaryDns = 0;
    uint32_t m_SecondaryDns = 0;
    uint32_t m_Authentication = 0;
    std::wstring m_ProfileName;
    std::wstring m_Apn;
    std::wstring m_DialNumber;
    std::wstring m_UserName;
    std::wstring m_Password;
};

struct HotspotInfo {
    std::wstring m_Ssid;
    std::wstring m_Key;
};
