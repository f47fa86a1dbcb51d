#pragma once
// What forms may read of the SIM toolkit service: the menu last fetched and its level,
// the card's last text and its pending input or key request (plain texts), the module
// status that guards the answers, and whether the toolkit can be used.
#include "OvServiceBeanBase.h"

#include <QString>
#include <QVector>

struct STK_MENUITEM {
    int m_ItemId = 0;
    QString m_ItemText;
};

struct STK_MENU {
    QString m_Title;
    QVector<STK_MENUITEM> m_Items;
};

enum STK_MENU_STATE { STK_MENU_NONE = 0, STK_MENU_MAIN = 1, STK_MENU_SUB = 2 };

enum StkModuleStatus {
    StkModuleStatus_None = 0,
    StkModuleStatus_MenuShown = 1,
    StkModuleStatus_WaitInputString = 2,
    StkModuleStatus_DisplayTextAndRequireResponse = 3,
    StkModuleStatus_WaitInputKey = 4,
};

class OvServiceStkBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    OvServiceStkBeanForUiRead() { ClearStatus(); }

    void ClearStatus()
    {
        m_StkMenu = STK_MENU();
        m_DisplayTextType = 1;
        m_DisplayText.clear();
        m_InputType = 0;
        m_InputMaxLength = 0;
        m_InputMinLength = 0;
        m_InputPrompt.clear();
        m_Status = StkModuleStatus_None;
        m_IsStkReady = false;
    }
    // The card waits for an input string or one key.
    bool isWaitingForInput() const
    {
        return m_Status == StkModuleStatus_WaitInputString || m_Status == StkModuleStatus_WaitInputKey;
    }

    STK_MENU m_StkMenu;
    int m_DisplayTextType = 1;
    QString m_DisplayText;
    int m_InputType = 0;
    int m_InputMaxLength = 0;
    int m_InputMinLength = 0;
    QString m_InputPrompt;
    StkModuleStatus m_Status = StkModuleStatus_None;
    bool m_IsStkReady = false;
    STK_MENU_STATE m_MenuState = STK_MENU_NONE;

signals:
    void signalMenuUpdated();
    void signalDisplayText();
    void signalStkModuleReady();
    void signalStkModuleUnready();
    void signalInputString();
    // The card asks for one key (prompt in m_InputPrompt).
    void signalInputKey();
    // The main-menu request failed on the modem (nothing will arrive for it).
    void signalMenuRequestFailed();
};
