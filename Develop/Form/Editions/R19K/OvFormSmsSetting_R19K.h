#pragma once
// The R19K SMS settings, a page of the SMS page's stack: every change applies at once
// (no Apply button). The SMS centre is saved when its editing finishes (Return or the
// focus leaving), only when it is not empty and differs from the current one; Cancel
// goes back to the conversation list and restores nothing.
#include "FormSetting/OvFormSmsSetting.h"

class OvFormSmsSetting_R19K : public OvFormSmsSetting {
    Q_OBJECT
public:
    explicit OvFormSmsSetting_R19K(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

public slots:
    void slotReportEnableStatusChanged(bool checked) override;
    void slotSetSmsSettingCancel() override;
    void slotSmsCenterAddressChanged() override;
    // Return or the focus leaving the centre field.
    virtual void slotSmsCenterAddressEdited();

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
};
