#include "OvFormSettingModule.h"

#include "OvTopFormManager.h"

#include <QStackedWidget>

namespace {
// Object-name id of "SettingModuleForm".
constexpr FormNameId kObjectNameId = 36;
} // namespace

OvFormSettingModule::OvFormSettingModule(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kObjectNameId));
}

void OvFormSettingModule::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSettingModule"), QStringLiteral("OvFormSettingModule::GenerateFormCtrl load ui file failed"));
}

void OvFormSettingModule::bindFormCtrlToWidget()
{
    m_pStackedWidget = child<QStackedWidget>("stackedWidgetSettingModule");
}

void OvFormSettingModule::initFormCtrl()
{
    initStackedFormSettings();
    selectSettingSubForm(OvForms::SystemSetting);
}

void OvFormSettingModule::initStackedFormSettings()
{
    for (int id : {65, 29, 44})
        addSubFormSettings(id);
}

void OvFormSettingModule::addSubFormSettings(int formId)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(formId);
    if (!form)
        return;
    form->initFormUi();
    if (m_pStackedWidget)
        m_pStackedWidget->addWidget(form);
}

void OvFormSettingModule::selectSettingSubForm(int formId)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(formId);
    if (!m_pStackedWidget)
        return;
    if (form && m_pStackedWidget->indexOf(form) >= 0)
        m_pStackedWidget->setCurrentWidget(form);
    m_CurrentFormId = formId;
}

void OvFormSettingModule::translateCurrentForm()
{
    if (OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(m_CurrentFormId))
        form->translateFormCtrl();
}

void OvFormSettingModule::goToSettingsMainForm()
{
    selectSettingSubForm(OvForms::SystemSetting);
}
