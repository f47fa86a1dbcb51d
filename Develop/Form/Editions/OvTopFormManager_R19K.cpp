// Ids whose edition class is not built yet fall through to the base table, so the
// program runs with what exists; each later edition form adds its row here.
#include "OvTopFormManager_R19K.h"

#include "OvFormMain_R19K.h"
#include "OvFormNewSms_R19K.h"
#include "OvFormSelectContactCall_R19K.h"
#include "OvFormSelectContact_R19K.h"
#include "OvFormSmsChat_R19K.h"
#include "OvFormSmsSetting_R19K.h"
#include "OvFormSms_R19K.h"
#include "FormMain/OvSystemTrayIcon.h"
#include "OvFormToolbar.h"

OvTopFormManager_R19K OvTopFormManager_R19K::FormMnger;

OvTopFormManager_R19K::OvTopFormManager_R19K(QObject *parent)
    : OvTopFormManager(parent)
{
}

OvFormBase *OvTopFormManager_R19K::CreateForm(FormId id)
{
    switch (id) {
    case OvForms::Main:
        OvSystemTrayIcon::installOnMainWindows();
        return new OvFormMain_R19K(nullptr);
    case OvForms::Toolbar:
        // Answered in this layer, the same hover toolbar as the base one.
        return new OvFormToolbar(nullptr, OvForms::kToolbarNameId);
    case OvForms::Sms:
        return new OvFormSms_R19K(nullptr);
    case OvForms::SmsChat:
        return new OvFormSmsChat_R19K(nullptr);
    case OvForms::NewSmsBox:
        return new OvFormNewSms_R19K(nullptr);
    case OvForms::SelectContact:
        return new OvFormSelectContact_R19K(nullptr);
    case OvForms::SelectContactForCall:
        return new OvFormSelectContactCall_R19K(nullptr);
    case OvForms::SmsSetting:
        return new OvFormSmsSetting_R19K(nullptr);
    default:
        return OvTopFormManager::CreateForm(id);
    }
}

// Edition forms keep the object names of the forms they replace.
void OvTopFormManager_R19K::CreateFormNameHash()
{
    OvTopFormManager::CreateFormNameHash();
}
