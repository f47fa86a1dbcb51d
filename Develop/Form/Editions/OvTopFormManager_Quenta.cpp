// No Quenta form is built yet: every id goes on to the R19K layer until its class
// exists and takes its row here.
#include "OvTopFormManager_Quenta.h"

OvTopFormManager_Quenta OvTopFormManager_Quenta::FormMnger;

OvTopFormManager_Quenta::OvTopFormManager_Quenta(QObject *parent)
    : OvTopFormManager_R19K(parent)
{
}

OvFormBase *OvTopFormManager_Quenta::CreateForm(FormId id)
{
    return OvTopFormManager_R19K::CreateForm(id);
}
