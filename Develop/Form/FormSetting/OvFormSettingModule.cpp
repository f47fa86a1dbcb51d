/*
 * Fills a stack with three pages and then shows the system settings page; initFormCtrl keeps this
 * order so that a page is in the stack before it is selected. Each selection is recorded in
 * m_CurrentFormId, and translation passes only that page on to the stack helper.
 */
#include "OvFormSettingModule.h"

#include "OvSettingsStack.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>

namespace {
// Object-name id of "SettingModuleForm".
constexpr FormNameId kSettingModuleNameId = 36;
} // namespace

OvFormSettingModule::OvFormSettingModule(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSettingModuleNameId));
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
    OvSettingsStack::addPage(m_pStackedWidget, formId);
}

// When the stack widget was not found, the recorded id stays as it was, so it does not name a page
// nobody asked the stack to show.
void OvFormSettingModule::selectSettingSubForm(int formId)
{
    if (!m_pStackedWidget)
        return;
    OvSettingsStack::showPage(m_pStackedWidget, formId);
    m_CurrentFormId = formId;
}

void OvFormSettingModule::translateCurrentForm()
{
    OvSettingsStack::translatePage(m_CurrentFormId);
}

void OvFormSettingModule::goToSettingsMainForm()
{
    selectSettingSubForm(OvForms::SystemSetting);
}
