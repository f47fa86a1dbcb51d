// The R19K SMS page (see the header).
#include "OvFormSms_R19K.h"

#include "OvFormBase.h"
#include "OvServiceManager.h"
#include "OvServicePhonebookInterface.h"

#include <QPushButton>
#include <QTreeView>

OvFormSms_R19K::OvFormSms_R19K(OvFormBase *parent)
    : OvFormSms(parent)
{
}

void OvFormSms_R19K::translateFormCtrl() { OvFormSms::translateFormCtrl(); }
void OvFormSms_R19K::bindFormCtrlToWidget() { OvFormSms::bindFormCtrlToWidget(); }
void OvFormSms_R19K::bindCtrlSlot() { OvFormSms::bindCtrlSlot(); }
void OvFormSms_R19K::bindServiceSignal() { OvFormSms::bindServiceSignal(); }

// The base initFormCtrl is not called here, so setup added there does not reach this page unless
// it is repeated below.
void OvFormSms_R19K::initFormCtrl()
{
    // No box tree and no mode switch in this edition: the stack opens on the
    // conversation list.
    SetCtrlVisible(m_pTreeSmsBox, false);
    SetCtrlVisible(m_pButtonSmsMode, false);
    SetCtrlVisible(m_pButtonNewMessage, false);
    // The stack is filled first, so that the conversation list is there to be brought to the
    // front.
    addSmsStackedWidget();
    setFrontWidget(OvForms::SmsChat);
}

QList<int> OvFormSms_R19K::stackedPageIds() const
{
    // SelectContact and SmsSetting belong here because toSelectContactForm and the conversation
    // list's settings slot ask for them by these ids.
    return {OvForms::NewSmsBox, OvForms::SmsChat,       OvForms::SmsChatSession, OvForms::SmsSimList,
            OvForms::SmsRead,   OvForms::SelectContact, OvForms::SmsSetting,     OvForms::SmsCapacity};
}

void OvFormSms_R19K::toSelectContactForm()
{
    setFrontWidget(OvForms::SelectContact);
    // If the service is missing or has another type, the cast gives null and the picker stays in
    // front without a new load.
    if (auto *book = qobject_cast<OvServicePhonebookInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook)))
        book->loadSelectContactsListModel();
}
