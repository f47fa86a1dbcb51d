#include "OvSubPages.h"

#include "OvFormBase.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>

namespace OvSubPages {

void buildIn(QWidget *parent, OvFormBase *page)
{
    if (!page)
        return;
    // A form given a new parent once its widgets are polished is unpolished and
    // polished all over again: it goes into its parent before its widgets are made.
    const auto asChild = [parent, page] { page->setParent(parent, page->windowFlags() & ~Qt::WindowType_Mask); };
    if (parent && page->parentWidget() != parent)
        asChild();
    page->initFormUi();
    // A form that made itself a window while it was built is a child all the same.
    if (parent && page->isWindow())
        asChild();
}

OvFormBase *add(QStackedWidget *stack, int formId)
{
    OvFormBase *page = OvTopFormManager::GetInstance()->GetOvForm(formId);
    if (!page)
        return nullptr;
    buildIn(stack, page);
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
