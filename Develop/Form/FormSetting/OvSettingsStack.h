#pragma once
// What the two settings stacks share: pages come from the registry, are built inside
// the stack they go into, and a page not stacked leaves the stack on its previous page.
#include "OvFormBase.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>

namespace OvSettingsStack {

inline void addPage(QStackedWidget *stack, int formId)
{
    OvSubPages::add(stack, formId);
}

inline void showPage(QStackedWidget *stack, int formId)
{
    OvSubPages::show(stack, formId);
}

inline void translatePage(int formId)
{
    if (OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(formId))
        form->translateFormCtrl();
}

} // namespace OvSettingsStack
