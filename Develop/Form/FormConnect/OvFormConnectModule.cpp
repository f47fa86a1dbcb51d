/*
 * Stacks the connect page and the connection log and switches between them by form id. The pages
 * come from the form registry, are built into the stack once and are released from it in the
 * destructor. The id of the shown page is remembered, so that a language change can find that page
 * again.
 */
#include "OvFormConnectModule.h"

#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Object-name id of "ConnectFormModule".
constexpr FormNameId kConnectModuleNameId = 34;
} // namespace

OvFormConnectModule::OvFormConnectModule(QWidget *parent)
    : OvFormBase(parent), m_Stack(new QStackedWidget(this))
{
    setObjectName(OvTopFormManager::GetFormObjName(kConnectModuleNameId));
    m_Stack->setObjectName(QStringLiteral("stackedWidgetConnect"));
}

OvFormConnectModule::~OvFormConnectModule() { OvSubPages::release(m_Stack); }

void OvFormConnectModule::generateFormByUiFile()
{
    for (FormId id : {OvForms::Connect, OvForms::ConnectLog}) {
        OvFormBase *page = OvTopFormManager::GetInstance()->GetOvForm(id);
        if (!page)
            continue;
        // The pages may be made as windows of their own; as plain widgets they can lie inside the
        // stack.
        page->setWindowFlags(Qt::Widget);
        OvSubPages::buildIn(m_Stack, page);
        m_Stack->addWidget(page);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_Stack);
}

void OvFormConnectModule::initFormCtrl()
{
    selectConnectSubForm(OvForms::Connect);
}

void OvFormConnectModule::selectConnectSubForm(int formId)
{
    OvFormBase *page = OvTopFormManager::GetInstance()->GetOvForm(static_cast<FormId>(formId));
    // A page that was not stacked is refused, so the remembered id keeps naming the page shown.
    if (!page || m_Stack->indexOf(page) < 0)
        return;
    m_Stack->setCurrentWidget(page);
    m_CurrentSubFormId = formId;
}

void OvFormConnectModule::slotToConnectForm() { selectConnectSubForm(OvForms::Connect); }
void OvFormConnectModule::slotToConnectLogForm() { selectConnectSubForm(OvForms::ConnectLog); }

void OvFormConnectModule::translateFormCtrl()
{
    if (OvFormBase *page = OvTopFormManager::GetInstance()->GetOvForm(static_cast<FormId>(m_CurrentSubFormId)))
        page->translateFormCtrl();
}
