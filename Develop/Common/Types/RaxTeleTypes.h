#pragma once
// Records the message, phonebook, voice, USSD, toolkit, push and codec functors hand
// out, shared by the adapter and the services and forms that show them. No Qt.
#include <cstdint>
#include <string>
#include <vector>

#include "OvStoreTypes.h"

struct SmsSpliteCountInfo {
    int m_Parts = 0;
    int m_LastPartChars = 0;
    int m_TotalLength = 0;
};

// Coding of a phonebook text on the SIM: 0 GSM 7-bit (n), 1 UCS2 0x80 (2n + 1),
// 2 UCS2 0x81 (n + 3), 3 UCS2 0x82 (n + 4).
enum PhoneBookCodecType { PB_CODEC_GSM = 0, PB_CODEC_UCS2_80 = 1, PB_CODEC_UCS2_81 = 2, PB_CODEC_UCS2_82 = 3 };

struct KIV_RAX_PUSH_MESSAGE_INFO {
    uint32_t m_Id = 0;
    std::wstring m_Text;
    uint32_t m_Values[8] = {};
};

// A time stamp as the adapter hands it out; the time zone is always 0.
struct KIV_RAX_DATE_TIME {
    uint16_t year = 1971;
    uint16_t month = 1;
    uint16_t day = 1;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t spare = 0;
    int32_t timeZone = 0;
};

struct KIV_RAX_SMS_INFO {
    uint32_t m_ComplexIndex = static_cast<uint32_t>(-1);
    int32_t m_Location = 0; // LOCATION_TYPE: 0 SIM, 1 PC
    KIV_RAX_DATE_TIME m_Time;
    int32_t m_PartsReceived = 1;
    uint32_t m_TotalParts = 1;
    uint32_t m_Reference = 0;
    uint32_t m_Status = 0; // 0 unread, 1 read, 2 unsent, 3 sent, 4 other
    std::wstring m_ReservedData; // storage indexes of the parts, "7;8;9;"
    uint32_t m_Spare = 0;
    std::wstring m_ServiceCenter;
    uint32_t m_ReplaceType = 0;
    std::wstring m_Number;
    std::wstring m_Content;
    std::wstring m_SpareText;
    SmsNationalLanguage m_Language = 0;
    uint32_t m_Port = 0;
    uint8_t m_ShouldSave = 1;
};

struct SMS_SEND_REPORT_INFO {
    uint32_t m_Index = 0;
    uint32_t m_StatusClass = 0; // 0 delivered, 1 still trying, 2 failed, 3 other
    std::wstring m_Number;
    KIV_RAX_DATE_TIME m_Time;
};

struct KIV_RAX_CLASS0_SMS_INFO {
    std::wstring m_Content;
    std::wstring m_Number;
    KIV_RAX_DATE_TIME m_Time;
};

struct KIV_RAX_CELL_BROADCAST_INFO {
    uint32_t m_Length = 0;
    std::wstring m_Content;
};

struct KIV_RAX_CONTACT_ITEM {
    uint32_t m_PhysicalIndex = static_cast<uint32_t>(-1); // -1: the lowest free place
    std::wstring m_Name;         // kind 1
    std::wstring m_SecondName;   // kind 4
    std::wstring m_PhoneNumber;  // kind 0
    std::wstring m_OfficeNumber; // kind 2
    std::wstring m_HomeNumber;   // kind 3
    std::wstring m_Email;        // kind 5
};

struct KIV_RAX_CALLDIVERT_ENTRY {
    bool m_Enabled = false;
    std::wstring m_Number;
};

struct KIV_RAX_VOICE_SETTING {
    KIV_RAX_CALLDIVERT_ENTRY m_Divert[4]; // unconditional, busy, no reply, not reachable
    bool m_BarringAO = false;
    bool m_BarringOI = false;
    bool m_BarringOX = false;
    bool m_BarringAI = false;
    bool m_BarringIR = false;
    bool m_CallWaiting = false;
};

struct KIV_RAX_CALLDIVERT_INFO {
    int m_Reason = 0;
    int m_Mode = 0;
    int m_Status = 0;
    int m_Found = 0;
    std::wstring m_Number;
    int m_Time = 0;
};

// The last USSD answer: +CUSD <m> and the decoded text.
struct KIV_RAX_USSD_RESPONSE {
    int m_Type = 0;
    std::wstring m_Text;
};

struct KIV_RAX_STK_MENUITEM_INFO {
    int m_Id = 0;
    std::wstring m_Text;
};

struct KIV_RAX_STK_MENU_INFO {
    std::wstring m_Title;
    int m_Count = 0;
    std::vector<KIV_RAX_STK_MENUITEM_INFO> m_Items;
};

struct KIV_RAX_STK_TEXT_INFO {
    bool m_Flag = false;
    int m_Value = 1;
    std::wstring m_Text;
};

struct KIV_RAX_STK_INPUT_STRING_INFO {
    bool m_Flag = false;
    std::wstring m_Text;
    int m_Value1 = 0;
    int m_Value2 = 0;
    int m_Value3 = 0;
    int m_Value4 = 0;
};

struct KIV_RAX_STK_INPUT_CHAR_INFO {
    std::wstring m_Text;
    int m_Value = 0;
    int m_Value2 = 0;
};
