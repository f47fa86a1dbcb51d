#pragma once
// The network records: registration snapshot, operators of a search, registration
// notices, service types. Shared by the adapter and the services and forms. No Qt.
#include <cstdint>
#include <string>

using KIV_RAX_PREF_MODE = int;
using KIV_RAX_LTE_FREQUENCY_PREF_MODE = int;
using KIV_RAX_WORKING_CHANNEL = int;

enum KIV_RAX_SERVICE_TYPE {
    KIV_RAX_SERVICE_NONE = 0,
    KIV_RAX_SERVICE_LIMITED = 1,
    KIV_RAX_SERVICE_GSM = 5,
    KIV_RAX_SERVICE_EDGE = 6,
    KIV_RAX_SERVICE_UMTS = 7,
    KIV_RAX_SERVICE_GPRS = 12,
    KIV_RAX_SERVICE_HSDPA = 13,
    KIV_RAX_SERVICE_HSDPA_PLUS = 14,
    KIV_RAX_SERVICE_HSUPA = 15,
    KIV_RAX_SERVICE_HSUPA_PLUS = 16,
    KIV_RAX_SERVICE_HSPA = 17,
    KIV_RAX_SERVICE_HSPA_PLUS = 18,
    KIV_RAX_SERVICE_3G = 19,
    KIV_RAX_SERVICE_2G = 20,
    KIV_RAX_SERVICE_LTE = 21,
    KIV_RAX_SERVICE_DC_HSPA_PLUS = 23,
    KIV_RAX_SERVICE_4G = 24,
    KIV_RAX_SERVICE_H_PLUS = 25,
    KIV_RAX_SERVICE_H = 26,
    KIV_RAX_SERVICE_3G_PLUS = 27
};

// The registration snapshot; fields in their fixed order.
struct NetworkInfo {
    int m_SignalLevel = 0;
    int m_SignalValue1 = 0;
    int m_SignalValue2 = 0;
    int m_SignalValue3 = 0;
    int m_Unused5 = 0;
    int m_SignalValue6 = 0;
    int m_SignalValue5 = 0;
    int m_SignalValue4 = 0;
    int m_SignalKind = 1;
    uint16_t m_Time1[8] = {1971, 1, 1, 0, 0, 0, 0, 0};
    int m_Unused11 = 0;
    int m_SpnStatus = 0;
    int m_Unused13 = 0;
    int m_Unused14 = 0;
    int m_OtherSignalSecond = 0;
    int m_OtherSignalLevel = 0;
    uint16_t m_Time2[8] = {1971, 1, 1, 0, 0, 0, 0, 0};
    int m_Unused18 = 0;
    int m_Unused19 = 0;
    int m_ServiceType = KIV_RAX_SERVICE_NONE;
    int m_Unused21 = 6;
    std::wstring m_Unused22;
    int m_Unused23 = 0;
    std::wstring m_OperatorName;
    // Network codes as text: the three MCC digits and the two or three MNC
    // digits ("00101" and "001001" are different networks); empty when unknown.
    std::wstring m_ServingNetworkCode;
    std::wstring m_HomeNetworkCode;
    int m_ServiceDomain = 3; // 0 CS only, 1 PS only, 2 both, 3 none
    std::wstring m_Roaming;  // "ROAM_ON" when roaming
    std::wstring m_ServiceName;
    std::wstring m_CellId;
    std::wstring m_Lac;
    int m_Unused32 = 0;
};
using NetworkInfo_General = NetworkInfo;

struct OperatorInfo {
    std::wstring m_NumericCode;
    std::wstring m_Name;
    int m_Status = 0;
    std::wstring m_AccessTechnology; // the modem's number as text: "0", "2", "7"
};
using LteOperatorInfo = OperatorInfo;

// One registration notice: status, area code and cell id texts.
struct CiLacInfo {
    int m_Status = 0;
    char m_Lac[36] = {};
    char m_CellId[36] = {};
};
