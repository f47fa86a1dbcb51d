// The USSD page (see the header).
#include "OvFormUssdModule.h"

#include "FormCall/OvFormUssdEdit.h"
#include "FormCall/OvFormUssdSend.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"
#include "OvUssdStkServices.h"

#include <QStackedWidget>

namespace {
// Object-name id of "UssdForm".
constexpr FormNameId kUssdModuleNameId = 42;

// Returns the base type, so each caller casts to the page it expects; qobject_cast gives null for
// a missing or different form, which the callers test.
OvFormBase *ussdModuleForm(int formId)
{
    return OvTopFormManager::GetInstance()->GetOvForm(formId);
}
} // namespace

OvFormUssdModule::OvFormUssdModule(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kUssdModuleNameId));
}

OvFormUssdModule::~OvFormUssdModule() { OvSubPages::release(m_pStack); }

OvFormUssdModule *OvFormUssdModule::instance()
{
    return qobject_cast<OvFormUssdModule *>(ussdModuleForm(OvForms::UssdModule));
}

void OvFormUssdModule::loadGroupOfRegistry(int groupId)
{
    OvFormUssdModule *module = instance();
    if (!module)
        return;
    // The page is built first: loading ends in selectUssdSubForm, which works on the stack that
    // initFormCtrl fills.
    module->initFormUi();
    module->loadUssdDataByGroupId(groupId);
}

void OvFormUssdModule::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormUssd"), QStringLiteral("OvFormUssd::GenerateFormCtrl load ui file failed"));
}

void OvFormUssdModule::bindFormCtrlToWidget()
{
    m_pStack = child<QStackedWidget>("stackedWidgetUssd");
}

void OvFormUssdModule::initFormCtrl()
{
    initStackedFormUssd();
    selectUssdSubForm(OvForms::UssdSend);
}

void OvFormUssdModule::initStackedFormUssd()
{
    if (!m_pStack)
        return;
    // The designer's empty pages give way to the real ones.
    while (m_pStack->count() > 0) {
        // Index 0 each time, as a removal moves the rest down. removeWidget only takes the page
        // out of the stack and leaves it alive, hence the deleteLater.
        QWidget *page = m_pStack->widget(0);
        m_pStack->removeWidget(page);
        page->deleteLater();
    }
    addSubFormUssd(OvForms::UssdSend);
    addSubFormUssd(OvForms::UssdEdit);
}

void OvFormUssdModule::addSubFormUssd(int formId)
{
    if (m_pStack)
        OvSubPages::add(m_pStack, formId);
}

void OvFormUssdModule::selectUssdSubForm(int formId)
{
    OvSubPages::show(m_pStack, formId);
    // Kept for translateCurrentForm and for a change of group, which both act on the sub-page
    // shown.
    m_CurrentFormId = formId;
    OvFormBase *page = ussdModuleForm(formId);
    if (auto *send = qobject_cast<OvFormUssdSend *>(page); send && formId == OvForms::UssdSend)
        send->setInitSelectUssdCommandRow();
    else if (auto *edit = qobject_cast<OvFormUssdEdit *>(page); edit && formId == OvForms::UssdEdit)
        edit->setInitUssdEditState(m_GroupId);
}

void OvFormUssdModule::loadUssdDataByGroupId(int groupId)
{
    // The initial -1 lets a first load of group 0 through.
    if (groupId == m_GroupId)
        return;
    if (OvServiceUssdInterface *ussd = OvCallForms::ussdService())
        ussd->processLoadRecordsByGroupId(groupId);
    // Set before the sub-page is selected, since the editor's entry step is handed m_GroupId: on a
    // change from group 1 to 2 it would otherwise be set up for group 1.
    m_GroupId = groupId;
    // Selects the page already shown, to rerun its entry step for the new group.
    selectUssdSubForm(m_CurrentFormId);
}

void OvFormUssdModule::translateCurrentForm()
{
    if (OvFormBase *shown = ussdModuleForm(m_CurrentFormId))
        shown->translateFormCtrl();
}
