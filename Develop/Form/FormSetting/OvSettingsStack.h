#pragma once
// What the two settings stacks share: pages come from the registry, are built before
// they are stacked, and a page not stacked leaves the stack on its previous page.
#include "OvFormBase.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>

namespace OvSettingsStack {

inline void addPage(QStackedWidget *stack, int formId)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(formId);
    if (!form)
        return;
    form->initFormUi();
    if (stack)
        stack->addWidget(form);
}

inline void showPage(QStackedWidget *stack, int formId)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(formId);
    if (stack && form && stack->indexOf(form) >= 0)
        stack->setCurrentWidget(form);
}

inline void translatePage(int formId)
{
    if (OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(formId))
        form->translateFormCtrl();
}

} // namespace OvSettingsStack
