#include "OvFormDataModule.h"

#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"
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

// Only the traffic page is built with the container: the data-limit settings and the
// connection records are built when first selected. The limit the traffic page draws
// is read here, as the settings page would have read it when built.
void OvFormDataModule::initDataStackedForm()
{
    if (auto *connect = qobject_cast<OvServiceRasInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect)))
        connect->processGetDataLimitInfo();
    addStackedWidgetSubForm(OvForms::ConnectDataGraph);
}

void OvFormDataModule::addStackedWidgetSubForm(FormId id)
{
    OvSubPages::add(m_Stack, id);
}

// A page is built and stacked before it is shown; one another container took (the
// connection records are also a page of the connection container) comes back.
void OvFormDataModule::selectDataSubForm(FormId id)
{
    if (!m_Stack)
        return;
    if (!OvSubPages::show(m_Stack, id)) {
        addStackedWidgetSubForm(id);
        if (!OvSubPages::show(m_Stack, id))
            return;
    }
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
