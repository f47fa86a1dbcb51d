/*
 * Shows the update settings from the update read-bean and sends automatic update, interval and
 * server address together to the update service when one of them changes. Checks take one of two
 * routes, chosen by a configuration switch: an HTTP request with its own result window, or the
 * service's local setup followed by its start. Both routes can be started by hand or
 * automatically. The outcome of a check comes back through the bean's signal, and
 * slotShowCheckResult turns it into text.
 */
#include "OvFormUpdateSetting.h"

#include "FormSetting/OvFormSettingModule.h"
#include "FormSmall/OvFormUpdateHttpRequest.h"
#include "OvFormMessageBox.h"
#include "OvConfigKeys.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceUpdateBeanForUiRead.h"
#include "OvServiceUpdateInterface.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Object-name id of "UpdateSettings".
constexpr FormNameId kUpdateSettingNameId = 77;

// Asked at the start of a check, by the manual and the automatic entry alike, so that both take
// the same route.
bool httpUpdate()
{
    return OvConfig::isOn({OvConfigSection::Public, QStringLiteral("IsSupportHttpUpdate")});
}
} // namespace

OvFormUpdateSetting::OvFormUpdateSetting(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kUpdateSettingNameId));
}

// Null when the update service is absent or of another type; callers then skip the save or the
// check.
OvServiceUpdateInterface *OvFormUpdateSetting::getUpdateServiceInterface()
{
    return qobject_cast<OvServiceUpdateInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUpdate));
}

// The cases follow the order of the list entries that translateFormCtrl words: never is 0, a month
// is 30 * 24 = 720, half a month is 14 * 24 = 336 and a day is 24. Change both places together. An
// index of -1, which a combo box reports when nothing is selected, gives 336.
int OvFormUpdateSetting::hoursOfIndex(int index)
{
    switch (index) {
    case 0: return 0;
    case 1: return 720;
    case 2: return 336;
    case 3: return 24;
    default: return 336;
    }
}

void OvFormUpdateSetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormUpdateSetting"), QStringLiteral("OvFormUpdateSetting::GenerateFormCtrl load ui file failed"));
}

void OvFormUpdateSetting::bindFormCtrlToWidget()
{
    m_pLabelUpdateSetting = child<QLabel>("labelUpdateSetting");
    m_pLabelUpdateResult = child<QLabel>("labelUpdateResult");
    m_pLabelServer = child<QLabel>("labelServer");
    m_pServerAddress = child<QLineEdit>("lineEditServerAddress");
    m_pAutoUpdate = child<QCheckBox>("checkBoxAutoUpdate");
    m_pLabelFrequence = child<QLabel>("labelUpdateFrequence");
    m_pFrequence = child<QComboBox>("comboBoxFrequence");
    m_pApplyUpdate = child<QPushButton>("pushButtonApplyUpdate");
    m_pManualUpdate = child<QPushButton>("pushButtonManualUpdate");
    m_pBack = child<QPushButton>("pushButtonBack");
    m_pWidgetUpdate = child<QWidget>("widgetUpdate");
}

// Only the back button is connected here. The controls that save wait for bindUpdateCtrlSignal,
// which runs once they have been filled.
void OvFormUpdateSetting::bindCtrlSlot()
{
    if (m_pBack)
        connect(m_pBack, &QPushButton::clicked, this, &OvFormUpdateSetting::slotToMainSettingForm);
}

void OvFormUpdateSetting::bindServiceSignal()
{
    if (auto *bean = getUpdateReadBean())
        connect(bean, &OvServiceUpdateBeanForUiRead::signalCheckResultChanged, this,
                &OvFormUpdateSetting::slotShowCheckResult, Qt::UniqueConnection);
}

// A missing bean and a result without a wording both give an empty id, which clears the label and
// hides it, so no old result stays on show.
void OvFormUpdateSetting::slotShowCheckResult()
{
    const auto *bean = getUpdateReadBean();
    const QString id = bean ? OvServiceUpdateBeanForUiRead::checkResultWordingId(bean->m_CheckResult) : QString();
    SetLabelText(m_pLabelUpdateResult, id.isEmpty() ? QString() : GetWording(id));
    SetCtrlVisible(m_pLabelUpdateResult, !id.isEmpty());
}

// Changes on this page are saved at once, so the apply button is disabled and taken out of sight.
void OvFormUpdateSetting::initFormCtrl()
{
    initUpdateSetting();
    SetCtrlEnabled(m_pApplyUpdate, false);
    SetCtrlVisible(m_pApplyUpdate, false);
}

// The interval is held in hours next to the list, because the list can only express four values.
// If 48 is stored, for example, no entry stands for it, yet ticking the automatic box still sends
// 48 back. Only a new choice in the list replaces it.
void OvFormUpdateSetting::initUpdateSetting()
{
    if (auto *bean = getUpdateReadBean()) {
        SetCtrlVisible(m_pWidgetUpdate, bean->m_IsAutoUpdateDisplay);
        setCheckBoxState(m_pAutoUpdate, bean->m_IsAutoUpdate);
        setComboBoxCurrentIndex(m_pFrequence, bean->m_FrequencyIndex);
        setLineEditText(m_pServerAddress, bean->m_ServerAddress);
    }
    // The stored number itself, which may be none of the list's.
    m_IntervalHours = int(OvConfig::number(OvConfigKey::UpdateFrequency));
    bindUpdateCtrlSignal();
}

// After the first fill, so that filling saves nothing.
void OvFormUpdateSetting::bindUpdateCtrlSignal()
{
    if (m_pFrequence)
        connect(m_pFrequence, &QComboBox::currentIndexChanged, this, &OvFormUpdateSetting::slotSetUpdateIntervalDays,
                Qt::UniqueConnection);
    if (m_pManualUpdate)
        connect(m_pManualUpdate, &QPushButton::clicked, this, &OvFormUpdateSetting::slotManualUpdate, Qt::UniqueConnection);
    if (m_pAutoUpdate)
        connect(m_pAutoUpdate, &QCheckBox::clicked, this, &OvFormUpdateSetting::slotChangeUpdateSettings, Qt::UniqueConnection);
    // textChanged fires at each edit, so the service gets the address as it reads after each
    // keystroke.
    if (m_pServerAddress)
        connect(m_pServerAddress, &QLineEdit::textChanged, this, &OvFormUpdateSetting::slotChangeUpdateSettings,
                Qt::UniqueConnection);
}

void OvFormUpdateSetting::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    if (m_pFrequence) {
        const QString ids[] = {QStringLiteral("SecuritySettings_ItemTextUpdateNever_Str"), QStringLiteral("SecuritySettings_ItemTextUpdateMonth_Str"),
                               QStringLiteral("SecuritySettings_ItemTextUpdateHalfMonth_Str"), QStringLiteral("SecuritySettings_ItemTextUpdateDay_Str")};
        // The second bound leaves a list with fewer than four entries alone. Rewording an entry
        // doesn't change the current index, so it saves nothing.
        for (int i = 0; i < 4 && i < m_pFrequence->count(); ++i)
            m_pFrequence->setItemText(i, GetWording(ids[i]));
    }
    SetLabelText(m_pLabelUpdateSetting, GetWording(QStringLiteral("UpdateLabel_InformationTip")));
    // The label holds finished text, not the wording id, so it has to be built again from the bean
    // when the language changes.
    slotShowCheckResult();
}

// The hours must be set before the save, which sends m_IntervalHours and not the list index.
// Choosing index 3 stores 24 and then sends 24.
void OvFormUpdateSetting::slotSetUpdateIntervalDays(int index)
{
    m_IntervalHours = hoursOfIndex(index);
    slotChangeUpdateSettings();
}

// The service takes the three values in one call, so a change to one also sends the other two as
// they stand.
void OvFormUpdateSetting::slotChangeUpdateSettings()
{
    if (auto *service = getUpdateServiceInterface())
        service->setUpdateSettings(getCheckBoxState(m_pAutoUpdate), m_IntervalHours, getLineEditText(m_pServerAddress));
}

void OvFormUpdateSetting::slotSetUpdateApplyStatus()
{
    auto *bean = getUpdateReadBean();
    if (!bean)
        return;
    const bool differs = getCheckBoxState(m_pAutoUpdate) != bean->m_IsAutoUpdate ||
                         getComboBoxCurrentIndex(m_pFrequence) != bean->m_FrequencyIndex ||
                         getLineEditText(m_pServerAddress) != bean->m_ServerAddress;
    SetCtrlEnabled(m_pApplyUpdate, differs);
}

void OvFormUpdateSetting::slotManualUpdate()
{
    if (httpUpdate())
        doHttpManualUpdate();
    else
        doNormalManualUpdate();
}

// The window opens even without a service, with an empty address. It is prepared and made modal
// before it is shown, since a change of modality has no effect on a window already visible.
void OvFormUpdateSetting::showHttpResult(bool automatic)
{
    auto *service = getUpdateServiceInterface();
    const QString address = service ? service->startUpdateByHttpRequest(false) : QString();
    if (auto *result = qobject_cast<OvFormUpdateHttpRequest *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::UpdateHttpRequest))) {
        result->initFormUi();
        result->setModal(true);
        result->showUpdateResult(automatic, address);
    }
}

void OvFormUpdateSetting::doHttpManualUpdate() { showHttpResult(false); }
void OvFormUpdateSetting::doHttpAutoUpdate() { showHttpResult(true); }

void OvFormUpdateSetting::doNormalManualUpdate()
{
    auto *netCard = getNetCardReadBean();
    // A missing network card bean counts as an empty IMEI, as does one made up only of spaces.
    const QString imei = netCard ? netCard->m_Imei : QString();
    WriteLog(QStringLiteral("IMEI = ") + imei, Ov_LOG_WARNING);
    if (imei.trimmed().isEmpty()) {
        OvFormMessageBox::Warning(GetWording(QStringLiteral("UpdateCommon_IMEIEmpty_str")), OvMsgBoxOk);
        WriteLog(QStringLiteral("IMEI is empty!!!!"), Ov_LOG_WARNING);
    }
    if (auto *service = getUpdateServiceInterface()) {
        // The local information is set up before the start, and both calls get the same flag:
        // false for a check by hand, true in doNormalAutoUpdate.
        service->initUpdateLocalInfo(false);
        service->startUpdate(false);
    }
}

// Unlike the manual check, this one neither looks at the IMEI nor opens a message box, as the user
// didn't ask for it.
void OvFormUpdateSetting::doNormalAutoUpdate()
{
    if (auto *service = getUpdateServiceInterface()) {
        service->initUpdateLocalInfo(true);
        service->startUpdate(true);
    }
}

// The configuration key guards only automatic checks; slotManualUpdate works whatever it says.
void OvFormUpdateSetting::slotAutoUpdate()
{
    if (!OvConfig::isOn(OvConfigKey::EnableAutoUpdate))
        return;
    if (httpUpdate())
        doHttpAutoUpdate();
    else
        doNormalAutoUpdate();
}

// The settings module does the page change; without it the button has no effect.
void OvFormUpdateSetting::slotToMainSettingForm()
{
    if (auto *module = qobject_cast<OvFormSettingModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SettingModule)))
        module->goToSettingsMainForm();
}
