// The ids this edition replaces; every other id falls through to the base table.
#include "OvTopFormManager_R19K.h"

#include "OvFormAlertSetting_R19K.h"
#include "OvFormCall_R19K.h"
#include "OvFormDiagnostics_R19K.h"
#include "OvFormStk_R19K.h"
#include "OvFormApnSetting_R19K.h"
#include "OvFormConnectDataGraph_R19K.h"
#include "OvFormConnectLog_R19K.h"
#include "OvFormConnectSetting_R19K.h"
#include "OvFormDataLimitSetting_R19K.h"
#include "OvFormMain_R19K.h"
#include "OvFormNewSms_R19K.h"
#include "OvFormCreateContact_R19K.h"
#include "OvFormPbPhotoDefault_R19K.h"
#include "OvFormPbPhoto_R19K.h"
#include "OvFormPhonebookModule_R19K.h"
#include "OvFormPhonebook_R19K.h"
#include "OvFormSelectContactCall_R19K.h"
#include "OvFormSelectContact_R19K.h"
#include "OvFormSmsChat_R19K.h"
#include "OvFormSmsSetting_R19K.h"
#include "OvFormSms_R19K.h"
#include "OvFormNetworkSetting_R19K.h"
#include "OvFormSearchNetwork_R19K.h"
#include "OvFormSearchResult_R19K.h"
#include "OvFormSetting_R19K.h"
#include "OvFormUpdateSetting_R19K.h"
#include "OvFormUssdEdit_R19K.h"
#include "OvFormUssdSend_R19K.h"
#include "FormMain/OvSystemTrayIcon.h"
#include "OvFormToolbar.h"

// The shared instance is a global, so it is built during static initialisation, in no fixed order
// relative to globals of other source files. The constructor should therefore do no work that
// needs the application object or another global.
OvTopFormManager_R19K OvTopFormManager_R19K::FormMnger;

OvTopFormManager_R19K::OvTopFormManager_R19K(QObject *parent)
    : OvTopFormManager(parent)
{
}

// Builds a new form on each call and keeps no pointer to it. The forms made here get a null
// parent, so the caller has to see to their lifetime. An id is replaced by adding a case; without
// one it reaches the base registry.
OvFormBase *OvTopFormManager_R19K::CreateForm(FormId id)
{
    switch (id) {
    case OvForms::Main:
        // Runs at each request for the main form, and is done by the time the form's constructor
        // starts.
        OvSystemTrayIcon::installOnMainWindows();
        return new OvFormMain_R19K(nullptr);
    case OvForms::Toolbar:
        // Answered in this layer, the same hover toolbar as the base one.
        return new OvFormToolbar(nullptr, OvForms::kToolbarNameId);
    case OvForms::PhoneBookListMode:
        return new OvFormPhonebook_R19K(nullptr);
    case OvForms::CreateContact:
        return new OvFormCreateContact_R19K(nullptr);
    case OvForms::PbPhoto:
        return new OvFormPbPhoto_R19K(nullptr);
    case OvForms::PbPhotoDefault:
        return new OvFormPbPhotoDefault_R19K(nullptr);
    case OvForms::PhonebookModule:
        return new OvFormPhonebookModule_R19K(nullptr);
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
    case OvForms::Setting:
        return new OvFormSetting_R19K(nullptr);
    case OvForms::ConnectLog:
        return new OvFormConnectLog_R19K(nullptr);
    case OvForms::DataLimitSetting:
        return new OvFormDataLimitSetting_R19K(nullptr);
    case OvForms::ConnectDataGraph:
        return new OvFormConnectDataGraph_R19K(nullptr);
    case OvForms::NetworkSetting:
        return new OvFormNetworkSetting_R19K(nullptr);
    case OvForms::SearchNetwork:
        return new OvFormSearchNetwork_R19K(nullptr);
    case OvForms::SearchResult:
        return new OvFormSearchResult_R19K(nullptr);
    case OvForms::ConnectSetting:
        return new OvFormConnectSetting_R19K(nullptr);
    case OvForms::ApnSetting:
        return new OvFormApnSetting_R19K(nullptr);
    case OvForms::AlertSetting:
        return new OvFormAlertSetting_R19K(nullptr);
    // This page takes an OvFormBase as its parent where the USSD and SIM toolkit pages take a
    // QWidget. The null pointer fits both, but a real parent passed here would have to be an
    // OvFormBase.
    case OvForms::UpdateSetting:
        return new OvFormUpdateSetting_R19K(nullptr);
    case OvForms::UssdSend:
        return new OvFormUssdSend_R19K(nullptr);
    // The edit page changes behaviour: it has its own row selection and Apply handling. Without
    // this case the base editor with its separate edit step would come back, while the send and
    // SIM toolkit pages only forward to their bases.
    case OvForms::UssdEdit:
        return new OvFormUssdEdit_R19K(nullptr);
    case OvForms::Call:
        return new OvFormCall_R19K(nullptr);
    case OvForms::Stk:
        return new OvFormStk_R19K(nullptr);
    case OvForms::Diagnose:
        return new OvFormDiagnostics_R19K(nullptr);
    default:
        // The qualified call reaches the base table; an unqualified one would come back here with
        // the same id and never end. Whatever the base returns for an id is passed on unchanged.
        return OvTopFormManager::CreateForm(id);
    }
}

// Edition forms keep the object names of the forms they replace.
void OvTopFormManager_R19K::CreateFormNameHash()
{
    // Only the base fills the hash, and no name is added for the edition classes. A form id that
    // exists in this edition alone would need its entry added after this call.
    OvTopFormManager::CreateFormNameHash();
}
