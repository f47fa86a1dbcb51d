/*
 * Fills six check boxes from the system settings read-bean and hands a box's new state to the
 * system settings service straight away, with no apply step. Both bean signals lead to
 * slotBasicSettingChanged, so a changed setting and a factory reset refill the page just as the
 * first fill does. The slots that save look up the service at the time of the change and do
 * nothing when it can't be found.
 */
#include "OvFormSystemSetting.h"

#include "FormSetting/OvFormSettingModule.h"
#include "OvConfigValue.h"
#include "OvServiceManager.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Object-name id of "SystemSettings".
constexpr FormNameId kSystemSettingNameId = 68;
} // namespace

OvFormSystemSetting::OvFormSystemSetting(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSystemSettingNameId));
}

// The cast gives null when the module is absent or of another type, so callers test the result
// before using it.
OvServiceSystemSettingInterface *OvFormSystemSetting::getSysSettingServiceInterface()
{
    return qobject_cast<OvServiceSystemSettingInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

void OvFormSystemSetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSystemSetting"), QStringLiteral("OvFormSystemSetting::GenerateFormCtrl load ui file failed"));
}

// The names must match the object names in the ui file. bindCtrlSlot connects only the pointers
// that are set, so a name that finds nothing leaves its control without a handler.
void OvFormSystemSetting::bindFormCtrlToWidget()
{
    m_pAutoConnect = child<QCheckBox>("checkBoxAutoConnect");
    m_pAutoReconnect = child<QCheckBox>("checkBoxAutoReConnect");
    m_pRoamPrompt = child<QCheckBox>("checkBoxRoamPrompt");
    m_pStartWhenDeviceReady = child<QCheckBox>("checkBoxStartWhenDeviceReady");
    m_pStartWithOs = child<QCheckBox>("checkBoxStartWithOS");
    m_pAutoQuitApp = child<QCheckBox>("checkBoxAutoQuitApp");
    m_pAdvanced = child<QPushButton>("pushButtonAdvancedSetting");
    m_pLabelBasic = child<QLabel>("labelBasicSettings");
    m_pLabelStart = child<QLabel>("labelStartSettings");
    m_pLabelConnect = child<QLabel>("labelConnectSettings");
}

void OvFormSystemSetting::bindCtrlSlot()
{
    if (m_pAdvanced)
        connect(m_pAdvanced, &QPushButton::clicked, this, &OvFormSystemSetting::slotShowAdvancedSettingForm);
    // stateChanged reports a new state whether the user or code set it, while clicked comes only
    // from the user's action.
    if (m_pRoamPrompt)
        connect(m_pRoamPrompt, &QCheckBox::stateChanged, this, &OvFormSystemSetting::slotRoamHintChecked);
    // Only the user's clicks: a load never saves these two.
    if (m_pAutoConnect)
        connect(m_pAutoConnect, &QCheckBox::clicked, this, &OvFormSystemSetting::slotAutoConnectChecked);
    if (m_pAutoReconnect)
        connect(m_pAutoReconnect, &QCheckBox::stateChanged, this, &OvFormSystemSetting::slotAutoReconnectChecked);
    if (m_pStartWhenDeviceReady)
        connect(m_pStartWhenDeviceReady, &QCheckBox::stateChanged, this, &OvFormSystemSetting::slotStartWhenDeviceReady);
    if (m_pStartWithOs)
        connect(m_pStartWithOs, &QCheckBox::stateChanged, this, &OvFormSystemSetting::slotStartWithOs);
    if (m_pAutoQuitApp)
        connect(m_pAutoQuitApp, &QCheckBox::clicked, this, &OvFormSystemSetting::slotAutoQuitAppChecked);
}

void OvFormSystemSetting::bindServiceSignal()
{
    // Qt::UniqueConnection keeps a repeated bind from connecting twice, which would refill the
    // page twice for one signal. Without a bean nothing is connected.
    if (auto *bean = getSystemSettingReadBean()) {
        connect(bean, &OvServiceSystemSettingBeanForUiRead::signalBasicSettingChanged, this,
                &OvFormSystemSetting::slotBasicSettingChanged, Qt::UniqueConnection);
        connect(bean, &OvServiceSystemSettingBeanForUiRead::signalResetFactoryDefaultSettings, this,
                &OvFormSystemSetting::slotBasicSettingChanged, Qt::UniqueConnection);
    }
}

void OvFormSystemSetting::initFormCtrl()
{
    SetCtrlEnabled(m_pAutoConnect, true);
    SetCtrlEnabled(m_pAutoReconnect, true);
    SetCtrlEnabled(m_pRoamPrompt, true);
    setQuitAppDeviceRemovedStatus();
    // Keeps the button out of the tab order and stops a click from giving it the keyboard focus.
    setWidgetFocusPolicy(m_pAdvanced, Qt::NoFocus);
    slotBasicSettingChanged();
}

// A switch in the public configuration decides whether this box is offered. When it is off the box
// is both hidden and disabled, though slotBasicSettingChanged still fills it in.
void OvFormSystemSetting::setQuitAppDeviceRemovedStatus()
{
    const bool shown = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("IsDispalyQuitAppDeviceRemoved")});
    SetCtrlVisible(m_pAutoQuitApp, shown);
    SetCtrlEnabled(m_pAutoQuitApp, shown);
}

// The slot takes no argument that says which setting changed, so it reads all six again. Without a
// bean the boxes stay as they are.
void OvFormSystemSetting::slotBasicSettingChanged()
{
    auto *bean = getSystemSettingReadBean();
    if (!bean)
        return;
    setCheckBoxState(m_pRoamPrompt, bean->m_IsRoamHint);
    setCheckBoxState(m_pAutoConnect, bean->m_IsAutoConnect);
    setCheckBoxState(m_pAutoReconnect, bean->m_IsAutoReconnect);
    setCheckBoxState(m_pStartWhenDeviceReady, bean->m_IsStartWhenDeviceInserted);
    setCheckBoxState(m_pStartWithOs, bean->m_IsStartWithOs);
    setCheckBoxState(m_pAutoQuitApp, bean->m_IsQuitAppDeviceRemoved);
}

void OvFormSystemSetting::slotRoamHintChecked()
{
    if (auto *service = getSysSettingServiceInterface())
        service->setRoamHintState(getCheckBoxState(m_pRoamPrompt));
}

void OvFormSystemSetting::slotAutoConnectChecked()
{
    if (auto *service = getSysSettingServiceInterface())
        service->setAutoConnectState(getCheckBoxState(m_pAutoConnect));
}

void OvFormSystemSetting::slotAutoReconnectChecked()
{
    if (auto *service = getSysSettingServiceInterface())
        service->setAutoReconnectState(getCheckBoxState(m_pAutoReconnect));
}

// state carries a Qt::CheckState as an int: Checked (2) turns the setting on, while Unchecked (0)
// and PartiallyChecked (1) both turn it off.
void OvFormSystemSetting::slotStartWhenDeviceReady(int state)
{
    if (auto *service = getSysSettingServiceInterface())
        service->setStartWhenDeviceInserted(state == Qt::Checked);
}

void OvFormSystemSetting::slotStartWithOs(int state)
{
    if (auto *service = getSysSettingServiceInterface())
        service->setStartWithOs(state == Qt::Checked);
}

// Qt toggles the box before it emits clicked, so reading the box here gives the new state.
void OvFormSystemSetting::slotAutoQuitAppChecked()
{
    if (auto *service = getSysSettingServiceInterface())
        service->setAutoQuitApp(getCheckBoxState(m_pAutoQuitApp));
}

// Goes through the settings module, which does the page change. If that form is absent or of
// another type, the click has no effect.
void OvFormSystemSetting::slotShowAdvancedSettingForm()
{
    if (auto *module = qobject_cast<OvFormSettingModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SettingModule)))
        module->selectSettingSubForm(OvForms::Setting);
}
