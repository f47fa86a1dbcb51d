#pragma once
// The R19K SMS page: conversations only (no box tree and no mode switch). Its stack
// holds the compose form, the conversation list, a conversation, the SIM list, the
// read dialog, the contact picker, the SMS settings and the capacity page; it opens on
// the conversation list.
#include "FormSms/OvFormSms.h"

class OvFormSms_R19K : public OvFormSms {
    Q_OBJECT
public:
    explicit OvFormSms_R19K(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    QList<int> stackedPageIds() const override;
    // The contact picker in front, filled with every contact.
    void toSelectContactForm();

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
};
