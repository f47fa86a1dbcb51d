#pragma once
// The Quenta SMS page: a message from one of the operator's service numbers
// (PublicConfig/SmsWebSenders) whose text carries a link marked "//http" opens that
// link in the small SMS web window beside the tray, before the usual new-message alert.
#include "OvFormSms_R19K.h"

class OvFormSms_Quenta : public OvFormSms_R19K {
    Q_OBJECT
public:
    explicit OvFormSms_Quenta(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

public slots:
    void slotPlayNewSMSAlert() override;
    virtual void slotDisplayWeb();

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void initFormCtrl() override;
};
