#pragma once
// What the two settings stacks share: pages come from the registry, are built inside
// the stack they go into, and a page not stacked leaves the stack on its previous page.
#include "OvFormBase.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>

namespace OvSettingsStack {

inline void addPage(QStackedWidget *stack, int formId)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(formId);
    if (!form)
        return;
    // The page goes into the stack before its widgets are made: a form given a new
    // parent once its widgets are polished is unpolished and polished all over again.
    const auto asPage = [stack, form] { form->setParent(stack, form->windowFlags() & ~Qt::WindowType_Mask); };
    if (stack && form->parentWidget() != stack)
        asPage();
    form->initFormUi();
    if (!stack)
        return;
    // A form that made itself a window while it was built is a page all the same.
    if (form->isWindow())
        asPage();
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
