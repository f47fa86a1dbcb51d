#pragma once
// The R19K SIM toolkit page (form 33): the base page unchanged.
#include "FormCall/OvFormStk.h"

class OvFormStk_R19K : public OvFormStk {
    Q_OBJECT
public:
    explicit OvFormStk_R19K(QWidget *parent = nullptr);

    void translateFormCtrl() override;
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
};
