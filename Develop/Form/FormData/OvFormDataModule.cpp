#include "OvFormDataModule.h"

#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>

namespace {
// Object-name id of "DataFormModule".
constexpr FormNameId kDataModuleNameId = 67;
} // namespace

OvFormDataModule::OvFormDataModule(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kDataModuleNameId));
}

OvFormDataModule::~OvFormDataModule() { OvSubPages::release(m_Stack); }

void OvFormDataModule::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormDataModule"),
                       QStringLiteral("OvFormDataModule::GenerateFormCtrl load ui file failed"));
}

void OvFormDataModule::bindFormCtrlToWidget()
{
    m_Stack = child<QStackedWidget>("stackedWidgetData");
}

void OvFormDataModule::initFormCtrl()
{
    initDataStackedForm();
}

void OvFormDataModule::initDataStackedForm()
{
    addStackedWidgetSubForm(OvForms::ConnectDataGraph);
    addStackedWidgetSubForm(OvForms::DataLimitSetting);
    addStackedWidgetSubForm(OvForms::ConnectLog);
}

void OvFormDataModule::addStackedWidgetSubForm(FormId id)
{
    OvSubPages::add(m_Stack, id);
}

void OvFormDataModule::selectDataSubForm(FormId id)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(id);
    if (!m_Stack || !form)
        return;
    m_Stack->setCurrentWidget(form);
    m_CurrentPage = id;
}

void OvFormDataModule::slotToDataLimitSetting() { selectDataSubForm(OvForms::DataLimitSetting); }
void OvFormDataModule::slotToDataGraph() { selectDataSubForm(OvForms::ConnectDataGraph); }
void OvFormDataModule::slotToConnectRecords() { selectDataSubForm(OvForms::ConnectLog); }

void OvFormDataModule::translateFormCtrl()
{
    if (OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(m_CurrentPage))
        form->translateFormCtrl();
}
