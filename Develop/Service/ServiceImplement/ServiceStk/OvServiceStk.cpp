// The SIM toolkit service. Every request that reaches the card runs on the device's
// worker; the card's menus, texts and requests are read from the functor's cached
// records on the GUI thread. Texts from the card stay plain text.
#include "OvServiceStk.h"

#include "Interface/FunctorOf.h"
#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ITeleFunctors.h"
#include "OvLog.h"

namespace {

// The events the service listens to, in registration order.
constexpr KIV_RAX_CALLBACK kStkEvents[] = {
    KIV_RAX_CALLBACK_CONTROLLER_REMOVED,      KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY, KIV_RAX_CALLBACK_DEVICE_STK_RESPONSE_CALLBACK,
    KIV_RAX_CALLBACK_DEVICE_STK_MAIN_MENU,     KIV_RAX_CALLBACK_DEVICE_STK_SUB_MENU,
    KIV_RAX_CALLBACK_DEVICE_STK_DISPLAY_TEXT,  KIV_RAX_CALLBACK_DEVICE_STK_SPARE,
    KIV_RAX_CALLBACK_DEVICE_STK_INPUT_STRING,  KIV_RAX_CALLBACK_DEVICE_STK_INPUT_CHAR,
};

} // namespace

OvServiceStk::OvServiceStk() { m_Bean.m_MenuState = STK_MENU_NONE; }

// The bean is mutable, so this const method can hand out a pointer through which forms also
// connect to its signals.
OvServiceBeanBase *OvServiceStk::GetBeanForUiRead() const { return &m_Bean; }

bool OvServiceStk::Init()
{
    // Registers one code at a time; Deinit() walks the same list, so an event added to kStkEvents
    // is registered and removed without further changes here.
    for (KIV_RAX_CALLBACK code : kStkEvents)
        AddCallBacks({code});
    return true;
}

bool OvServiceStk::Deinit()
{
    for (KIV_RAX_CALLBACK code : kStkEvents)
        RemoveCallBacks({code});
    return true;
}

// Callers test the result before each use, because the device can go away between an event and its
// handling.
HeldFunctor<IStkFunctor> OvServiceStk::stkFunctor()
{
    return HoldFunctor(GetPreferedDevice(), &IFunctorManager::GetStkFunctor);
}

// The return value only tells whether the request was handed over. What the card operation itself
// gave comes later, through onResult.
bool OvServiceStk::sendToStk(const char *name, StkOp op, RequestResult onResult)
{
    // Both functions are moved into the lambdas, which must own them because the request can run
    // after this call has returned.
    return SendRequest(
        name,
        [op = std::move(op)](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetStkFunctor, [&](IStkFunctor &stk) { return op(stk); });
        },
        [onResult = std::move(onResult)](int result) {
            // onResult is empty by default, and calling an empty std::function throws.
            if (onResult)
                onResult(result);
        });
}

// The device name is not used: the handlers read from the preferred device. Each handler that
// emits a signal fills the bean first, so a slot reads the new state.
void OvServiceStk::DoCallback(KIV_RAX_CALLBACK id, std::wstring)
{
    switch (id) {
    case KIV_RAX_CALLBACK_CONTROLLER_REMOVED:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED: onModuleGone(); break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY:
        // With no menu level set, selectMenuItem() sends nothing until a menu has been fetched
        // from the new card.
        m_Bean.m_MenuState = STK_MENU_NONE;
        m_Bean.m_IsStkReady = true;
        emit m_Bean.signalStkModuleReady();
        break;
    case KIV_RAX_CALLBACK_DEVICE_STK_RESPONSE_CALLBACK: DoCallback_StkResponse(); break;
    case KIV_RAX_CALLBACK_DEVICE_STK_MAIN_MENU: DoCallback_StkUpdateMainMenu(); break;
    case KIV_RAX_CALLBACK_DEVICE_STK_SUB_MENU: DoCallback_StkUpdateSubMenu(); break;
    case KIV_RAX_CALLBACK_DEVICE_STK_DISPLAY_TEXT: DoCallback_StkUpdateText(); break;
    case KIV_RAX_CALLBACK_DEVICE_STK_INPUT_STRING: DoCallback_StkInputString(); break;
    case KIV_RAX_CALLBACK_DEVICE_STK_INPUT_CHAR: DoCallback_StkInputKey(); break;
    // A registered event without a case of its own, such as KIV_RAX_CALLBACK_DEVICE_STK_SPARE,
    // ends up here.
    default: OV_WRITE_NOT_IMPLEMENT(QString::number(int(id))); break;
    }
}

void OvServiceStk::onModuleGone()
{
    // ClearStatus() does not touch m_MenuState, so the level is reset on its own. With both reset,
    // selectMenuItem() and the answers to the card are refused until new events arrive.
    m_Bean.ClearStatus();
    m_Bean.m_MenuState = STK_MENU_NONE;
    emit m_Bean.signalStkModuleUnready();
}

void OvServiceStk::DoCallback_StkResponse()
{
    // Reading the card's event may fetch the main menu again: the worker does it.
    if (!sendToStk("OvServiceStk::DoCallback_StkResponse", [](IStkFunctor &stk) { return stk.GetRaiseEventStkInfo(); }))
        WriteLog(QStringLiteral("OvServiceStk::DoCallback_StkResponse  no device"), Ov_LOG_WARNING);
}

// Copies the cached menu record of the given level into the bean. The level kept in m_MenuState
// later decides which select command selectMenuItem() sends and which level the back command
// carries.
void OvServiceStk::onStkUpdateMenu(STK_MENU_STATE level)
{
    // Emptied before the device check, so items of an earlier menu do not stay when there is no
    // device; in that case no signal is sent either.
    m_Bean.m_StkMenu = STK_MENU();
    const auto stk = stkFunctor();
    if (!stk) {
        WriteLog(QStringLiteral("OvServiceStk::OnStkUpdateMenu  no device"), Ov_LOG_WARNING);
        return;
    }
    KIV_RAX_STK_MENU_INFO record;
    if (level == STK_MENU_SUB)
        stk->GetStkSubMenu(record);
    else
        stk->GetStkMainMenu(record);
    for (const KIV_RAX_STK_MENUITEM_INFO &item : record.m_Items)
        m_Bean.m_StkMenu.m_Items.append({item.m_Id, QString::fromStdWString(item.m_Text)});
    m_Bean.m_StkMenu.m_Title = QString::fromStdWString(record.m_Title);
    m_Bean.m_MenuState = (level == STK_MENU_MAIN || level == STK_MENU_SUB) ? level : STK_MENU_NONE;
    // A new menu ends any wait for an answer: if the status was StkModuleStatus_WaitInputString, a
    // later inputText() is refused.
    m_Bean.m_Status = StkModuleStatus_MenuShown;
    emit m_Bean.signalMenuUpdated();
}

// Takes over the card's text. Only a text of type 2 changes the module status, and that status is
// what lets confirmDisplayText() through.
void OvServiceStk::DoCallback_StkUpdateText()
{
    // Back to the same values as ClearStatus() sets, so a missing device leaves no old text
    // behind.
    m_Bean.m_DisplayTextType = 1;
    m_Bean.m_DisplayText.clear();
    const auto stk = stkFunctor();
    if (!stk) {
        WriteLog(QStringLiteral("OvServiceStk::DoCallback_StkUpdateText  no device"), Ov_LOG_WARNING);
        return;
    }
    KIV_RAX_STK_TEXT_INFO info;
    stk->GetStkRepotText(info);
    m_Bean.m_DisplayText = QString::fromStdWString(info.m_Text);
    m_Bean.m_DisplayTextType = info.m_Value;
    // A text of type 1, for example, is shown through the same signal but leaves the status as it
    // was, so it opens no confirmation.
    if (info.m_Value == 2)
        m_Bean.m_Status = StkModuleStatus_DisplayTextAndRequireResponse;
    emit m_Bean.signalDisplayText();
}

void OvServiceStk::clearInputRequest()
{
    m_Bean.m_InputType = 0;
    m_Bean.m_InputMaxLength = 0;
    m_Bean.m_InputMinLength = 0;
    m_Bean.m_InputPrompt.clear();
}

// Takes over a request for a string. The old request is cleared first, so when there is no device
// or the record cannot be read, the bean holds an empty prompt and zero lengths, and no signal is
// sent.
void OvServiceStk::DoCallback_StkInputString()
{
    clearInputRequest();
    const auto stk = stkFunctor();
    if (!stk) {
        WriteLog(QStringLiteral("OvServiceStk::DoCallback_StkInputString  no device"), Ov_LOG_WARNING);
        return;
    }
    KIV_RAX_STK_INPUT_STRING_INFO info;
    if (stk->GetStkInputString(info) != 0)
        return;
    m_Bean.m_InputPrompt = QString::fromStdWString(info.m_Text);
    m_Bean.m_Status = StkModuleStatus_WaitInputString;
    // In this record m_Value2 is the upper length and m_Value3 the lower one. The type from
    // m_Value1 is kept because inputText() has to hand it back with the answer.
    m_Bean.m_InputMaxLength = info.m_Value2;
    m_Bean.m_InputMinLength = info.m_Value3;
    m_Bean.m_InputType = info.m_Value1;
    emit m_Bean.signalInputString();
}

// Works like the string request, but sets a different status, so that only inputKey() can answer
// it and inputText() is refused.
void OvServiceStk::DoCallback_StkInputKey()
{
    clearInputRequest();
    const auto stk = stkFunctor();
    if (!stk) {
        WriteLog(QStringLiteral("OvServiceStk::DoCallback_StkInputKey  no device"), Ov_LOG_WARNING);
        return;
    }
    KIV_RAX_STK_INPUT_CHAR_INFO info;
    if (stk->GetStkInputChar(info) != 0)
        return;
    m_Bean.m_InputPrompt = QString::fromStdWString(info.m_Text);
    m_Bean.m_InputType = info.m_Value;
    // The record carries no lengths: a key request takes exactly one character, which inputKey()
    // checks as well.
    m_Bean.m_InputMinLength = 1;
    m_Bean.m_InputMaxLength = 1;
    m_Bean.m_Status = StkModuleStatus_WaitInputKey;
    emit m_Bean.signalInputKey();
}

// The card has separate commands for its two menu levels, so the level of the menu fetched last
// picks the command. Item 3 goes to SelectMainMenuItem(3) when m_MenuState is 1 and to
// SelectSubMenuItem(3) when it is 2.
bool OvServiceStk::selectMenuItem(int itemId)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (!GetPreferedDevice())
        return false;
    bool sent = false;
    switch (m_Bean.m_MenuState) {
    case STK_MENU_MAIN:
        WriteLog(QStringLiteral("OvServiceStk::InvokeStkMethod  SelectMainMenuItem"), Ov_LOG_DEBUG);
        sent = sendToStk("OvServiceStk::SelectMainMenuItem",
                         [itemId](IStkFunctor &stk) { return stk.SelectMainMenuItem(itemId); });
        break;
    case STK_MENU_SUB:
        WriteLog(QStringLiteral("OvServiceStk::InvokeStkMethod  SelectSubMenuItem"), Ov_LOG_DEBUG);
        sent = sendToStk("OvServiceStk::SelectSubMenuItem",
                         [itemId](IStkFunctor &stk) { return stk.SelectSubMenuItem(itemId); });
        break;
    // No menu has been fetched, so the item ID has nothing to refer to: nothing is sent and the
    // result is false.
    case STK_MENU_NONE: break;
    }
    WriteLog(QStringLiteral("OvServiceStk::SelectMenuItem  menuid=%1").arg(itemId), Ov_LOG_DEBUG);
    return sent;
}

bool OvServiceStk::createMenu()
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    WriteLog(QStringLiteral("OvServiceStk::CreateMenu  begin"), Ov_LOG_DEBUG);
    return sendToStk("OvServiceStk::CreateMenu", [](IStkFunctor &stk) { return stk.CreateMainMenu(); },
                     [this](int result) {
                         // A result of 0 needs no signal here, because the menu itself arrives
                         // through DoCallback_StkUpdateMainMenu(). Any other result is signalled,
                         // so that a form does not go on waiting for it.
                         if (result != 0)
                             emit m_Bean.signalMenuRequestFailed();
                     });
}

bool OvServiceStk::backToLastMenu()
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    WriteLog(QStringLiteral("OvServiceStk::BackToLastMenu  begin"), Ov_LOG_DEBUG);
    // Copied on this side, so the worker does not read the bean while a callback may be changing
    // it.
    const int level = m_Bean.m_MenuState;
    return sendToStk("OvServiceStk::BackToLastMenu", [level](IStkFunctor &stk) { return stk.BackToLastMenu(level); });
}

bool OvServiceStk::inputText(const QString &text)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    // The guard comes before anything is sent: a string is accepted only while the card's string
    // request is pending.
    if (m_Bean.m_Status != StkModuleStatus_WaitInputString) {
        WriteLog(QStringLiteral("OvServiceStk::inputText m_Status!=StkModuleStatus_WaitInputString"), Ov_LOG_DEBUG);
        return false;
    }
    if (!GetPreferedDevice())
        return false;
    // Set before sending, so a second answer to the same request is refused by the check above.
    m_Bean.m_Status = StkModuleStatus_MenuShown;
    const int type = m_Bean.m_InputType;
    const std::wstring answer = text.toStdWString();
    return sendToStk("OvServiceStk::inputText",
                     [type, answer](IStkFunctor &stk) { return stk.SetInputString(type, answer, 0); });
}

bool OvServiceStk::inputKey(const QString &key)
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (m_Bean.m_Status != StkModuleStatus_WaitInputKey) {
        WriteLog(QStringLiteral("OvServiceStk::inputKey m_Status!=StkModuleStatus_WaitInputKey"), Ov_LOG_DEBUG);
        return false;
    }
    // size() counts UTF-16 units, so an empty key gives 0 and a character outside the basic plane
    // gives 2; both are refused. The status is still unchanged here, so the user can try another
    // key.
    if (key.size() != 1 || !GetPreferedDevice())
        return false;
    m_Bean.m_Status = StkModuleStatus_MenuShown;
    const std::wstring answer = key.toStdWString();
    return sendToStk("OvServiceStk::inputKey", [answer](IStkFunctor &stk) { return stk.SetInputKey(answer); });
}

// Serves both kinds of pending request, string and key, since isWaitingForInput() covers the two
// statuses.
bool OvServiceStk::cancelInput()
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (!m_Bean.isWaitingForInput()) {
        WriteLog(QStringLiteral("OvServiceStk::cancelInput m_Status!=StkModuleStatus_WaitInputString"), Ov_LOG_DEBUG);
        return false;
    }
    // Tested before the status changes, so without a device the request stays pending and can be
    // cancelled again.
    if (!GetPreferedDevice())
        return false;
    m_Bean.m_Status = StkModuleStatus_MenuShown;
    // The card waits until it hears back: end its request with the back command of
    // the menu the request came from.
    const int level = m_Bean.m_MenuState == STK_MENU_NONE ? STK_MENU_MAIN : m_Bean.m_MenuState;
    // The level sent is 1 or 2, never 0: a request that came with no menu fetched is ended as if
    // from the main menu.
    return sendToStk("OvServiceStk::cancelInput", [level](IStkFunctor &stk) { return stk.BackToLastMenu(level); });
}

// Answers a text of type 2, once: the status goes back to StkModuleStatus_MenuShown before
// sending, so a second confirmation is refused.
bool OvServiceStk::confirmDisplayText()
{
    OV_SERVICE_TRACE;
    QMutexLocker hold(&m_Mutex);
    if (m_Bean.m_Status != StkModuleStatus_DisplayTextAndRequireResponse) {
        WriteLog(QStringLiteral(
                     "OvServiceStk::confirmDisplayText m_Status!=StkModuleStatus_DisplayTextAndRequireResponse"),
                 Ov_LOG_DEBUG);
        return false;
    }
    if (!GetPreferedDevice())
        return false;
    m_Bean.m_Status = StkModuleStatus_MenuShown;
    return sendToStk("OvServiceStk::confirmDisplayText", [](IStkFunctor &stk) { return stk.ConfirmDisplayText(0); });
}
