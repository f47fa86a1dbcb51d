/*
 * Drives the alert page through one table of widget groups, m_Alerts, indexed by kind, so that the
 * four alerts share their switching and storing code. A changed box reaches a one-line slot that
 * calls alertSwitched, which enables or disables the row's other controls and hands the row to
 * storeAlert; saveAlertConfig stores the four rows in turn. A refresh runs the other way, from the
 * read bean to the boxes, with m_Showing raised so that the same path updates the controls without
 * writing back. The widgets have to be bound before bindCtrlSlot runs, since it connects only the
 * boxes it finds in the table.
 */
#include "OvFormAlertSetting_R19K.h"

#include "FormSetting/OvFormSettingModule.h"
#include "OvServiceManager.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
OvServiceSystemSettingInterface *settingService()
{
    // The cast gives null when the manager has no such module or one of another type; storeAlert
    // then reports a failed store.
    return qobject_cast<OvServiceSystemSettingInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}
} // namespace

OvFormAlertSetting_R19K::OvFormAlertSetting_R19K(OvFormBase *parent)
    : OvFormAlertSetting(parent)
{
}

void OvFormAlertSetting_R19K::bindFormCtrlToWidget()
{
    OvFormAlertSetting::bindFormCtrlToWidget();
    // The braces follow the member order of Alert: on, file, choose, listen. The last two have the
    // same type, so swapping them would compile and go unnoticed.
    m_Alerts[Connected] = {child<QCheckBox>("checkBoxConnectalert"), child<QLineEdit>("lineEditConnectalert"),
                           child<QPushButton>("pushButtonConnectalert"), child<QPushButton>("pushButtonListenConnect")};
    m_Alerts[Disconnected] = {child<QCheckBox>("checkBoxDisconnectalert"), child<QLineEdit>("lineEditDisconnectalert"),
                              child<QPushButton>("pushButtonDisconnectalert"), child<QPushButton>("pushButtonListenDisconnect")};
    m_Alerts[Sms] = {child<QCheckBox>("checkBoxSMSalert"), child<QLineEdit>("lineEditSMSalert"),
                     child<QPushButton>("pushButtonSMSalert"), child<QPushButton>("pushButtonListenSms")};
    m_Alerts[Call] = {child<QCheckBox>("checkBoxCallAlert"), child<QLineEdit>("lineEditCallalert"),
                      child<QPushButton>("pushButtonCallalert"), child<QPushButton>("pushButtonListenCall")};
    // Kept outside the table because only the Sms and Call rows have a personal switch; storeAlert
    // sends each along with its row.
    m_pPersonalSms = child<QCheckBox>("checkBoxPersonalSmsAlert");
    m_pPersonalCall = child<QCheckBox>("checkBoxPersonalCallAlert");
    m_pLabelAlertSetting = child<QLabel>("labelAlertSetting");
    m_pCancel = child<QPushButton>("pushButtonCancel");
}

void OvFormAlertSetting_R19K::bindCtrlSlot()
{
    OvFormAlertSetting::bindCtrlSlot();
    using Slot = void (OvFormAlertSetting_R19K::*)(int);
    // Indexed by Kind, so the order has to match the enum. A swap would still compile, but one box
    // would then switch and store another row.
    const Slot handlers[KindCount] = {&OvFormAlertSetting_R19K::slotConnectAlertChecked,
                                   &OvFormAlertSetting_R19K::slotDisconncetAlertChecked,
                                   &OvFormAlertSetting_R19K::slotSMSAlertChecked, &OvFormAlertSetting_R19K::slotCallAlertChecked};
    // stateChanged is emitted when code changes a box as well as when the user clicks it, which is
    // why a refresh needs m_Showing.
    for (int kind = 0; kind < KindCount; ++kind)
        if (m_Alerts[kind].on)
            connect(m_Alerts[kind].on, &QCheckBox::stateChanged, this, handlers[kind]);
}

// Shows the stored settings. The personal and on/off boxes change one after another
// here; a store in between would write a half-shown page over the stored one (the
// on/off boxes still showing the previous state), so nothing is stored until all of
// them show the stored values.
void OvFormAlertSetting_R19K::slotAlertSettingChanged()
{
    auto *bean = getSystemSettingReadBean();
    if (!bean)
        return;
    // Raised before the base handler because that one already changes boxes. saveAlertConfig reads
    // the flag too, so a save asked for meanwhile writes nothing.
    m_Showing = true;
    OvFormAlertSetting::slotAlertSettingChanged();
    // In Kind order. The bean holds mutes and the boxes show the opposite: m_IsSmsMute true leaves
    // the Sms box unchecked.
    const bool mutes[KindCount] = {bean->m_IsConnectMute, bean->m_IsDisConnectMute, bean->m_IsSmsMute, bean->m_IsCallMute};
    for (int kind = 0; kind < KindCount; ++kind) {
        setCheckBoxState(m_Alerts[kind].on, !mutes[kind]);
        // Called directly because a box that already has the right state emits no stateChanged.
        // Without this call such a row would keep whatever enabled state its file field and
        // buttons had before.
        alertSwitched(Kind(kind), mutes[kind] ? Qt::Unchecked : Qt::Checked);
    }
    m_Showing = false;
}

// Common end of the four slots and of the refresh. Only Qt::Unchecked counts as off.
void OvFormAlertSetting_R19K::alertSwitched(Kind kind, int state)
{
    const Alert &alert = m_Alerts[kind];
    const bool on = state != Qt::Unchecked;
    SetCtrlEnabled(alert.file, on);
    SetCtrlEnabled(alert.choose, on);
    SetCtrlEnabled(alert.listen, on);
    if (!m_Showing)
        storeAlert(kind);
}

// One kind as the page shows it: its file, mute = box unchecked and, for SMS and
// calls, the personal switch as it shows.
bool OvFormAlertSetting_R19K::storeAlert(Kind kind)
{
    auto *service = settingService();
    if (!service)
        return false;
    const Alert &alert = m_Alerts[kind];
    const QString file = getLineEditText(alert.file);
    const bool mute = !getCheckBoxState(alert.on);
    switch (kind) {
    case Connected:
        return service->setDataConectedAlert(file, mute);
    case Disconnected:
        return service->setDataDisconectedAlert(file, mute);
    case Sms:
        return service->setSmsIncommingAlert(file, mute, getCheckBoxState(m_pPersonalSms));
    case Call:
        return service->setCallIncommingAlert(file, mute, getCheckBoxState(m_pPersonalCall));
    default:
        return false;
    }
}

void OvFormAlertSetting_R19K::slotConnectAlertChecked(int state) { alertSwitched(Connected, state); }
void OvFormAlertSetting_R19K::slotDisconncetAlertChecked(int state) { alertSwitched(Disconnected, state); }
void OvFormAlertSetting_R19K::slotSMSAlertChecked(int state) { alertSwitched(Sms, state); }
void OvFormAlertSetting_R19K::slotCallAlertChecked(int state) { alertSwitched(Call, state); }

bool OvFormAlertSetting_R19K::saveAlertConfig()
{
    if (m_Showing)
        return true;
    // Stops at the first row that is refused, and the rows before it stay stored: if Sms fails,
    // Connected and Disconnected are written and Call is not tried.
    for (Kind kind : {Connected, Disconnected, Sms, Call})
        if (!storeAlert(kind))
            return false;
    return true;
}

void OvFormAlertSetting_R19K::slotBackSettingForm()
{
    if (auto *module = qobject_cast<OvFormSettingModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SettingModule)))
        module->goToSettingsMainForm();
}

void OvFormAlertSetting_R19K::translateFormCtrl()
{
    // The base runs first, so the wordings below win wherever both set the same control.
    OvFormAlertSetting::translateFormCtrl();
    SetButtonText(m_pCancel, GetWording(QStringLiteral("SystemSettings_pushButtonCancel_Str")));
    SetLabelText(m_pLabelAlertSetting, GetWording(QStringLiteral("SettingForm_pushButtonAlertSettings_Str")));
    SetCheckBoxText(m_Alerts[Sms].on, GetWording(QStringLiteral("AlertSettings_labelSMSalert_Str")));
    SetCheckBoxText(m_Alerts[Connected].on, GetWording(QStringLiteral("AlertSettings_labelConnectalert_2_Str")));
    SetCheckBoxText(m_Alerts[Disconnected].on, GetWording(QStringLiteral("AlertSettings_labelDisconnectalert_2_Str")));
}
