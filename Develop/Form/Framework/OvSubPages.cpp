#include "OvSubPages.h"

#include "OvFormBase.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>

namespace OvSubPages {

OvFormBase *add(QStackedWidget *stack, int formId)
{
    OvFormBase *page = OvTopFormManager::GetInstance()->GetOvForm(formId);
    if (!page)
        return nullptr;
    page->initFormUi();
    if (stack)
        stack->addWidget(page);
    return page;
}

bool show(QStackedWidget *stack, int formId)
{
    OvFormBase *page = OvTopFormManager::GetInstance()->GetOvForm(formId);
    if (!page || !stack || stack->indexOf(page) < 0)
        return false;
    stack->setCurrentWidget(page);
    return true;
}

void release(QStackedWidget *stack)
{
    if (!stack)
        return;
    while (stack->count() > 0) {
        QWidget *page = stack->widget(0);
        stack->removeWidget(page);
        page->setParent(nullptr);
    }
}

} // namespace OvSubPages
