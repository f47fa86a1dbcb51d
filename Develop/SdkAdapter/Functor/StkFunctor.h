#pragma once
// The SIM toolkit: menus, texts and inputs. The SDK's toolkit event is
// parked on the SDK thread and processed on the GUI thread.
#include <atomic>
#include <mutex>

#include "Interface/ITeleFunctors.h"
#include "SdkApi/SdkApiTables.h"

class CStkFunctor : public IStkFunctor {
public:
    int GetStkMainMenu(KIV_RAX_STK_MENU_INFO& menu) override;
    int GetStkSubMenu(KIV_RAX_STK_MENU_INFO& menu) override;
    int SelectMainMenuItem(int id) override;
    int SelectSubMenuItem(int id) override;
    int BackToLastMenu(int menu) override;
    int GetStkRepotText(KIV_RAX_STK_TEXT_INFO& text) override;
    int GetStkInputString(KIV_RAX_STK_INPUT_STRING_INFO& request) override;
    int GetStkInputChar(KIV_RAX_STK_INPUT_CHAR_INFO& request) override;
    int CreateMainMenu() override;
    int SetInputString(int type, std::wstring text, int reserved) override;
    int SetInputKey(std::wstring key) override;
    int ConfirmDisplayText(int reserved) override;
    int GetRaiseEventStkInfo() override;
    int StkInputTextCancel() override { return 0; }
    int RegisterSTKEventCallback() override;
    virtual void DecodeMenu(const _AT_STK_MENU_LIST_PARA_T& record, KIV_RAX_STK_MENU_INFO& menu);

    void RegisterSdkCallbacks() { RegisterSTKEventCallback(); }

    // The SDK's toolkit callback (SDK thread): parks the event.
    static void tFucSTKEventCallback(u32 id);
    static std::atomic<int> m_eTypeCatEvent;

private:
    void raise(int code);

    std::mutex m_Lock;
    KIV_RAX_STK_MENU_INFO m_MainMenu;
    KIV_RAX_STK_MENU_INFO m_SubMenu;
    KIV_RAX_STK_TEXT_INFO m_Text;
    KIV_RAX_STK_INPUT_STRING_INFO m_InputString;
    KIV_RAX_STK_INPUT_CHAR_INFO m_InputChar;
};
