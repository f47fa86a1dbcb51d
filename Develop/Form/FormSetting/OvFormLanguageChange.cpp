/*
 * Fills a combo box with the languages the system settings bean lists and hands a user's choice to
 * the system settings service. The list is filled when the form is initialised and again when the
 * bean signals that its languages are ready, so either may come first. A choice goes out through
 * setDefaultLanguage; the page's own texts are redone in slotDefaultLanguageChanged, not in the
 * slot that handles the choice.
 */
#include "OvFormLanguageChange.h"

#include "FormSetting/OvFormSetting.h"
#include "OvLanguageTool.h"
#include "OvServiceManager.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvTopFormManager.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>

namespace {
// Object-name id of "LanguageChangeForm".
constexpr FormNameId kLanguageChangeNameId = 65;
} // namespace

OvFormLanguageChange::OvFormLanguageChange(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kLanguageChangeNameId));
}

OvServiceSystemSettingInterface *OvFormLanguageChange::getSysSettingServiceInterface()
{
    return qobject_cast<OvServiceSystemSettingInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

void OvFormLanguageChange::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormLanguageChange"), QStringLiteral("OvFormLanguageChange::GenerateFormCtrl load ui file failed"));
}

void OvFormLanguageChange::bindFormCtrlToWidget()
{
    m_pComboBoxLanguage = child<QComboBox>("comboBoxLanguageList");
    m_pLabelSelectLanguage = child<QLabel>("labelSelectLanguage");
}

void OvFormLanguageChange::bindCtrlSlot()
{
    // The activated signal is emitted for a user's choice, not for setCurrentIndex, so filling the
    // box does not ask the service for a language.
    if (m_pComboBoxLanguage)
        connect(m_pComboBoxLanguage, &QComboBox::activated, this, &OvFormLanguageChange::slotComboBoxLanguageIndexChange);
}

void OvFormLanguageChange::bindServiceSignal()
{
    if (auto *bean = getSystemSettingReadBean())
        connect(bean, &OvServiceSystemSettingBeanForUiRead::signalLanguageInitFinished, this,
                &OvFormLanguageChange::slotInitLanguageSettings, Qt::UniqueConnection);
}

void OvFormLanguageChange::InitComboBoxLanguageItem()
{
    auto *bean = getSystemSettingReadBean();
    if (!m_pComboBoxLanguage || !bean)
        return;
    const QString configured = bean->getDefaultLanguage();
    m_pComboBoxLanguage->clear();
    for (const KeyValueStruct &pair : std::as_const(bean->m_LanguageList)) {
        // The shown text is the pair's value and the item data its key; the key is what
        // slotComboBoxLanguageIndexChange reads back. If no key equals the configured one, the box
        // stays on its first entry.
        m_pComboBoxLanguage->addItem(QIcon(), pair.value, pair.key);
        if (pair.key == configured)
            m_pComboBoxLanguage->setCurrentIndex(m_pComboBoxLanguage->count() - 1);
    }
}

void OvFormLanguageChange::slotInitLanguageSettings()
{
    InitComboBoxLanguageItem();
}

void OvFormLanguageChange::slotComboBoxLanguageIndexChange(int index)
{
    if (index < 0 || !m_pComboBoxLanguage)
        return;
    const QString name = m_pComboBoxLanguage->itemData(index).toString();
    const QString file = OvLanguageTool::translateLanguageFile(name + QStringLiteral(".xml"));
    OvLanguageTool *tool = OvLanguageTool::GetInstance();
    // Choosing the language already in use ends here, as activated is also emitted when the same
    // entry is picked again.
    if (tool && file == tool->GetCurrentLanguageFile())
        return;
    if (OvServiceSystemSettingInterface *service = getSysSettingServiceInterface())
        service->setDefaultLanguage(name);
}

void OvFormLanguageChange::slotDefaultLanguageChanged()
{
    OvFormBase::slotDefaultLanguageChanged();
    translateFormCtrl();
}

void OvFormLanguageChange::slotpushButtonCancel()
{
    if (auto *container = qobject_cast<OvFormSetting *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Setting)))
        container->slotSwitchToConnectSettingForm();
}
