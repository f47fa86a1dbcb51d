#pragma once
// The R19K conversation list: no row selection, a hint over the search field and a
// three-button hover toolbar (call, save number, delete) placed from the configuration;
// call and save are greyed for a conversation without a single number, and the call
// button shows only when the program offers calls.
#include "FormSms/OvFormSmsChat.h"

class OvFormWatercolour;

class OvFormSmsChat_R19K : public OvFormSmsChat {
    Q_OBJECT
public:
    explicit OvFormSmsChat_R19K(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    // Pictures and state of the call and save buttons (delete always stays on).
    void setChatToolbarSaveContactStatus(bool enabled);

public slots:
    void slotGroupToolbarAction(ToolbarItem item, const QModelIndex &index) override;
    void slotTableViewEntered(const QModelIndex &index) override;
    // The SMS settings are a page of the SMS page's own stack in this edition.
    void slotSwitchToSmsSetting() override;

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;
    void initSmsToolbar() override;
    virtual void waterSearchLineEdit();

    OvFormWatercolour *m_pWatercolour = nullptr;
    QWidget *m_pSmsTopWidget = nullptr;
};
