// The ids Quenta replaces; every other id goes on to the R19K layer.
#include "OvTopFormManager_Quenta.h"

#include "FormMain/OvSystemTrayIcon.h"
#include "OvFormDiagnostics_Quenta.h"
#include "OvFormHome_Quenta.h"
#include "OvFormMain_Quenta.h"
#include "OvFormMiniMain_Quenta.h"
#include "OvFormNetworkSetting_Quenta.h"
#include "OvFormNewSms_Quenta.h"
#include "OvFormSmsWeb_Quenta.h"
#include "OvFormSms_Quenta.h"
#include "OvFormUssdSend_Quenta.h"

// Constructed during static initialisation, normally before main() has made the application
// object, so the constructor here must not create widgets.
OvTopFormManager_Quenta OvTopFormManager_Quenta::FormMnger;

OvTopFormManager_Quenta::OvTopFormManager_Quenta(QObject *parent)
    : OvTopFormManager_R19K(parent)
{
}

// Each case makes a new form without a parent and keeps no pointer to it here, so the caller has
// to take care of its lifetime. Replacing a further form takes one more case; until then its id
// gets what the R19K layer makes.
OvFormBase *OvTopFormManager_Quenta::CreateForm(FormId id)
{
    switch (id) {
    case OvForms::Main:
        // Runs before the main window is constructed, and again on each request for Main.
        OvSystemTrayIcon::installOnMainWindows();
        return new OvFormMain_Quenta(nullptr);
    case OvForms::Home:
        return new OvFormHome_Quenta(nullptr);
    case OvForms::MiniMain:
        return new OvFormMiniMain_Quenta(nullptr);
    case OvForms::Sms:
        return new OvFormSms_Quenta(nullptr);
    case OvForms::NewSmsBox:
        return new OvFormNewSms_Quenta(nullptr);
    case OvForms::SmsWeb:
        return new OvFormSmsWeb_Quenta(nullptr);
    case OvForms::NetworkSetting:
        return new OvFormNetworkSetting_Quenta(nullptr);
    case OvForms::UssdSend:
        return new OvFormUssdSend_Quenta(nullptr);
    case OvForms::Diagnose:
        return new OvFormDiagnostics_Quenta(nullptr);
    default:
        return OvTopFormManager_R19K::CreateForm(id);
    }
}
