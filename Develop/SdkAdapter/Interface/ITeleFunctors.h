#pragma once
// Interfaces of the message, phonebook, voice, USSD, toolkit, MMS and codec
// functors.
#include <cstdint>
#include <string>
#include <vector>

#include "Interface/IRaxComponent.h"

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

class ICodecFunctor : public IAbstractTeleFunctor {
public:
    virtual int GetSmsSpliteCount(const std::wstring& text) const = 0;
    virtual SmsSpliteCountInfo GetSmsSpliteCountEx(const std::wstring& text) const = 0;
    virtual int GetPhoneBookCodedTextLength(const std::wstring& text, PhoneBookCodecType& coding) const = 0;
};
class ISmsFunctor : public IAbstractTeleFunctor {};
class IPbFunctor : public IAbstractTeleFunctor {};
class IVoiceFunctor : public IAbstractTeleFunctor {};
// The last USSD answer: +CUSD <m> and the decoded text.
struct KIV_RAX_USSD_RESPONSE {
    int m_Type = 0;
    std::wstring m_Text;
};

// USSD status: 0 no callback yet, 2 ready, 3 request sent, 5 the network waits for a reply.
class IUssdFunctor : public IAbstractTeleFunctor {
public:
    virtual KIV_RAX_USSD_RESPONSE GetUssdResponse() const = 0;
    virtual int SendUssdRequest(std::wstring text) = 0;
    virtual int CancelUssdRequest() = 0;
    virtual int GetUssdStatus() const = 0;
    virtual int RegisterUSSDEventCallback() = 0;
    virtual int NotifyUssdInfo() = 0;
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

class IStkFunctor : public IAbstractTeleFunctor {
public:
    virtual int GetStkMainMenu(KIV_RAX_STK_MENU_INFO& menu) = 0;
    virtual int GetStkSubMenu(KIV_RAX_STK_MENU_INFO& menu) = 0;
    virtual int SelectMainMenuItem(int id) = 0;
    virtual int SelectSubMenuItem(int id) = 0;
    virtual int BackToLastMenu(int menu) = 0;
    virtual int GetStkRepotText(KIV_RAX_STK_TEXT_INFO& text) = 0;
    virtual int GetStkInputString(KIV_RAX_STK_INPUT_STRING_INFO& request) = 0;
    virtual int GetStkInputChar(KIV_RAX_STK_INPUT_CHAR_INFO& request) = 0;
    virtual int CreateMainMenu() = 0;
    virtual int SetInputString(int type, std::wstring text, int reserved) = 0;
    virtual int ConfirmDisplayText(int reserved) = 0;
    virtual int GetRaiseEventStkInfo() = 0;
    virtual int StkInputTextCancel() = 0;
    virtual int RegisterSTKEventCallback() = 0;
};
class IMmsFunctor : public IAbstractTeleFunctor {
public:
    virtual std::vector<KIV_RAX_PUSH_MESSAGE_INFO> GetPushMessage() = 0;
};
class IProcessURCFunctor : public IAbstractTeleFunctor {};
