#pragma once
// The SIM toolkit service (service 8): fetches the card's menus, sends choices, back
// commands and the answers to its texts, input and key requests through the adapter's
// toolkit functor on the device's worker, and keeps what the card showed last in the
// read-bean. The module status guards the answers: an answer the card does not wait
// for is refused without reaching the modem.
#include "OvServiceStkBeanForUiRead.h"
#include "OvServiceStkInterface.h"

#include <functional>

template <class Functor>
class HeldFunctor;
class IStkFunctor;

class OvServiceStk : public OvServiceStkInterface {
    Q_OBJECT
public:
    OvServiceStk();

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    bool selectMenuItem(int itemId) override;
    bool createMenu() override;
    bool backToLastMenu() override;
    bool inputText(const QString &text) override;
    bool cancelInput() override;
    bool confirmDisplayText() override;
    bool inputKey(const QString &key) override;

    void onStkUpdateMenu(STK_MENU_STATE level);
    void DoCallback_StkUpdateMainMenu() { onStkUpdateMenu(STK_MENU_MAIN); }
    void DoCallback_StkUpdateSubMenu() { onStkUpdateMenu(STK_MENU_SUB); }
    void DoCallback_StkUpdateText();
    void DoCallback_StkInputString();
    void DoCallback_StkInputKey();
    // Forgets the last input request before the card's next one is read.
    void clearInputRequest();
    void DoCallback_StkResponse();

private:
    using StkOp = std::function<int(IStkFunctor &stk)>;
    // The operation on the device's worker; onResult (if any) here with its result.
    bool sendToStk(const char *name, StkOp op, RequestResult onResult = {});
    // The functor's cached records, read here (no exchange); null without a device.
    HeldFunctor<IStkFunctor> stkFunctor();
    void onModuleGone();

    mutable OvServiceStkBeanForUiRead m_Bean;
};
