// Ids whose edition class is not built yet fall through to the base table, so the
// program runs with what exists; each later edition form adds its row here.
#include "OvTopFormManager_R19K.h"

#include "OvFormMain_R19K.h"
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
    default:
        return OvTopFormManager::CreateForm(id);
    }
}

// Edition forms keep the object names of the forms they replace.
void OvTopFormManager_R19K::CreateFormNameHash()
{
    OvTopFormManager::CreateFormNameHash();
}
