#pragma once
// The R19K USSD send page (form 35): the base page unchanged; the Quenta page builds on
// it.
#include "FormCall/OvFormUssdSend.h"

class OvFormUssdSend_R19K : public OvFormUssdSend {
    Q_OBJECT
public:
    explicit OvFormUssdSend_R19K(QWidget *parent = nullptr);

    void translateFormCtrl() override;

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
};
