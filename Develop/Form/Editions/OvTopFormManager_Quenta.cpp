// Ids whose Quenta class is not built yet go on to the R19K layer; each later Quenta
// form takes its row here.
#include "OvTopFormManager_Quenta.h"

#include "FormMain/OvSystemTrayIcon.h"
#include "OvFormMain_Quenta.h"
#include "OvFormNetworkSetting_Quenta.h"

OvTopFormManager_Quenta OvTopFormManager_Quenta::FormMnger;

OvTopFormManager_Quenta::OvTopFormManager_Quenta(QObject *parent)
    : OvTopFormManager_R19K(parent)
{
}

OvFormBase *OvTopFormManager_Quenta::CreateForm(FormId id)
{
    switch (id) {
    case OvForms::Main:
        OvSystemTrayIcon::installOnMainWindows();
        return new OvFormMain_Quenta(nullptr);
    case OvForms::NetworkSetting:
        return new OvFormNetworkSetting_Quenta(nullptr);
    default:
        return OvTopFormManager_R19K::CreateForm(id);
    }
}
