// The R19K SMS settings (see the header).
#include "OvFormSmsSetting_R19K.h"

#include "FormSms/OvFormSms.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "FormSms/OvSmsFormServices.h"

#include <QLineEdit>

OvFormSmsSetting_R19K::OvFormSmsSetting_R19K(OvFormBase *parent)
    : OvFormSmsSetting(parent)
{
}

void OvFormSmsSetting_R19K::translateFormCtrl() { OvFormSmsSetting::translateFormCtrl(); }
void OvFormSmsSetting_R19K::bindFormCtrlToWidget() { OvFormSmsSetting::bindFormCtrlToWidget(); }
void OvFormSmsSetting_R19K::bindServiceSignal() { OvFormSmsSetting::bindServiceSignal(); }
void OvFormSmsSetting_R19K::initFormCtrl() { OvFormSmsSetting::initFormCtrl(); }

void OvFormSmsSetting_R19K::bindCtrlSlot()
{
    OvFormSmsSetting::bindCtrlSlot();
    // A half-typed centre never reaches the modem: only a finished edit is saved.
    if (m_pLineEditMessageCenter)
        connect(m_pLineEditMessageCenter, &QLineEdit::editingFinished, this, [this] { slotSmsCenterAddressEdited(); });
}

void OvFormSmsSetting_R19K::slotSmsCenterAddressChanged() {}

void OvFormSmsSetting_R19K::slotSmsCenterAddressEdited()
{
    saveSmsCenterAddress();
}

void OvFormSmsSetting_R19K::slotReportEnableStatusChanged(bool checked)
{
    // Showing the stored state toggles the button too; only a change goes to the modem.
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (bean && bean->m_SmsConfig.m_StatusReport == checked)
        return;
    SetStatusReportEnable();
}

void OvFormSmsSetting_R19K::slotSetSmsSettingCancel()
{
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::SmsChat);
}
