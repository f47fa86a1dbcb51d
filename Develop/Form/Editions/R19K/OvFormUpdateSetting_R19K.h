#pragma once
// The update settings page of the R19K settings page: the base page as it is, under
// the edition's class so the edition registry answers its id.
#include "FormSetting/OvFormUpdateSetting.h"

class OvFormUpdateSetting_R19K : public OvFormUpdateSetting {
    Q_OBJECT
public:
    explicit OvFormUpdateSetting_R19K(OvFormBase *parent = nullptr) : OvFormUpdateSetting(parent) {}

    void translateFormCtrl() override { OvFormUpdateSetting::translateFormCtrl(); }

protected:
    void generateFormByUiFile() override { OvFormUpdateSetting::generateFormByUiFile(); }
    void bindFormCtrlToWidget() override { OvFormUpdateSetting::bindFormCtrlToWidget(); }
    void bindCtrlSlot() override { OvFormUpdateSetting::bindCtrlSlot(); }
    void bindServiceSignal() override { OvFormUpdateSetting::bindServiceSignal(); }
    void initFormCtrl() override { OvFormUpdateSetting::initFormCtrl(); }
};
