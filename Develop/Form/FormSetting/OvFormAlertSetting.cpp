/*
 * Moves alert settings between the settings bean, the page's widgets and the system setting
 * service. slotAlertSettingChanged copies the bean into the widgets, and saveAlertConfig sends the
 * widgets' contents to the service; the page holds no copy of its own in between. The four
 * occasions share one table, m_Occasions, so the slot of a single occasion just passes its index
 * to muteChanged, chooseFile or listen. bindFormCtrlToWidget has to fill that table before
 * bindCtrlSlot and initFormCtrl can use it.
 */
#include "OvFormAlertSetting.h"

#include "FormSetting/OvFormSetting.h"
#include "FormSetting/OvSettingsFileDialog.h"
#include "OvFormMessageBox.h"
#include "OvGlobalEnv.h"
#include "OvServiceManager.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Object-name id of "AlertSettings".
constexpr FormNameId kAlertSettingNameId = 52;
} // namespace

OvFormAlertSetting::OvFormAlertSetting(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kAlertSettingNameId));
}

// The service is looked up again on each call. The cast gives null when the module is not of this
// interface, so listen and saveAlertConfig test the result first.
OvServiceSystemSettingInterface *OvFormAlertSetting::getSysSettingServiceInterface()
{
    return qobject_cast<OvServiceSystemSettingInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

void OvFormAlertSetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormAlertSetting"), QStringLiteral("OvFormAlertSetting::GenerateFormCtrl load ui file failed"));
}

void OvFormAlertSetting::bindFormCtrlToWidget()
{
    // The rows are indexed by the enum in the header and each is filled in the order file, mute,
    // choose, listen. The ui object names follow no common pattern (the SMS mute box is
    // checkBoxComingalert_2), so they cannot be built from the occasion.
    m_Occasions[Connected] = {child<QLineEdit>("lineEditConnectalert"), child<QCheckBox>("checkBoxConnectalert_2"),
                              child<QPushButton>("pushButtonConnectalert"), child<QPushButton>("pushButtonListenConnect")};
    m_Occasions[Disconnected] = {child<QLineEdit>("lineEditDisconnectalert"), child<QCheckBox>("checkBoxDisconnectalert_2"),
                                 child<QPushButton>("pushButtonDisconnectalert"), child<QPushButton>("pushButtonListenDisconnect")};
    m_Occasions[Sms] = {child<QLineEdit>("lineEditSMSalert"), child<QCheckBox>("checkBoxComingalert_2"),
                        child<QPushButton>("pushButtonSMSalert"), child<QPushButton>("pushButtonListenSms")};
    m_Occasions[Call] = {child<QLineEdit>("lineEditCallalert"), child<QCheckBox>("checkBoxCall"),
                         child<QPushButton>("pushButtonCallalert"), child<QPushButton>("pushButtonListenCall")};
    m_pPersonalSms = child<QCheckBox>("checkBoxPersonalSmsAlert");
    m_pPersonalCall = child<QCheckBox>("checkBoxPersonalCallAlert");
    m_pApply = child<QPushButton>("pushButtonApply");
    m_pCancel = child<QPushButton>("pushButtonCancel");
}

void OvFormAlertSetting::bindCtrlSlot()
{
    using Mute = void (OvFormAlertSetting::*)(int);
    using Click = void (OvFormAlertSetting::*)();
    // Entry i of these three tables has to belong to occasion i: 0 connected, 1 disconnected, 2
    // SMS, 3 call. Swapping two entries would still compile, but a click would then act on another
    // occasion's row.
    const Mute mutes[OccasionCount] = {&OvFormAlertSetting::slotConnectMute, &OvFormAlertSetting::slotDisconnectMute,
                                       &OvFormAlertSetting::slotSmsMute, &OvFormAlertSetting::slotCallMute};
    const Click choosers[OccasionCount] = {&OvFormAlertSetting::slotConnectFile, &OvFormAlertSetting::slotDisconnectFile,
                                           &OvFormAlertSetting::slotSMSFile, &OvFormAlertSetting::slotCallFile};
    const Click listeners[OccasionCount] = {&OvFormAlertSetting::slotListenConnect, &OvFormAlertSetting::slotListenDisconnect,
                                            &OvFormAlertSetting::slotListenSms, &OvFormAlertSetting::slotListenCall};
    for (int i = 0; i < OccasionCount; ++i) {
        const Occasion &o = m_Occasions[i];
        // A widget pointer may be null here, so each is tested before it is connected.
        if (o.mute)
            connect(o.mute, &QCheckBox::stateChanged, this, mutes[i]);
        if (o.choose)
            connect(o.choose, &QPushButton::clicked, this, choosers[i]);
        if (o.listen)
            connect(o.listen, &QPushButton::clicked, this, listeners[i]);
    }
    // Both personal switches share one slot because no other widget depends on them; a change just
    // has to be noted as an edit.
    for (QCheckBox *box : {m_pPersonalSms, m_pPersonalCall})
        if (box)
            connect(box, &QCheckBox::stateChanged, this, &OvFormAlertSetting::slotPersonalChanged);
    if (m_pCancel)
        connect(m_pCancel, &QPushButton::clicked, this, &OvFormAlertSetting::slotBackSettingForm);
    if (m_pApply)
        connect(m_pApply, &QPushButton::clicked, this, &OvFormAlertSetting::slotApplyButtonClicked);
}

void OvFormAlertSetting::bindServiceSignal()
{
    if (auto *bean = getSystemSettingReadBean()) {
        // Qt::UniqueConnection keeps a second run of this method from connecting the slot twice.
        // It works with member function pointers, not with lambdas, so the slots have to stay
        // methods.
        connect(bean, &OvServiceSystemSettingBeanForUiRead::signalAlertSettingChanged, this,
                &OvFormAlertSetting::slotAlertSettingChanged, Qt::UniqueConnection);
        connect(bean, &OvServiceSystemSettingBeanForUiRead::signalResetFactoryDefaultSettings, this,
                &OvFormAlertSetting::slotResetDefualtSettings, Qt::UniqueConnection);
    }
}

void OvFormAlertSetting::initFormCtrl()
{
    for (const Occasion &o : m_Occasions)
        setLineEditReadOnly(o.file, true);
    slotAlertSettingChanged();
    // Comes after the load: boxes that flip while the bean is copied in run their slots, and those
    // enable Apply although the user has edited nothing.
    SetCtrlEnabled(m_pApply, false);
}

// Takes the mute state as an argument instead of reading the box, so a slot can pass the signal's
// state and a reload the bean's value. With muted true the choose and listen buttons are both off.
void OvFormAlertSetting::applyMuteState(const Occasion &occasion, bool muted)
{
    setLineEditReadOnly(occasion.file, !muted);
    SetCtrlEnabled(occasion.choose, !muted);
    SetCtrlEnabled(occasion.listen, !muted);
}

// Reloads the whole page from the bean, which replaces edits not yet applied. Without a bean the
// widgets keep what they show.
void OvFormAlertSetting::slotAlertSettingChanged()
{
    auto *bean = getSystemSettingReadBean();
    if (!bean)
        return;
    const QString files[OccasionCount] = {bean->m_ConnectAlertFile, bean->m_DisconnectAlertFile, bean->m_SmsAlertFile,
                                          bean->m_CallAlertFile};
    const bool mutes[OccasionCount] = {bean->m_IsConnectMute, bean->m_IsDisConnectMute, bean->m_IsSmsMute, bean->m_IsCallMute};
    // The file names go in before the boxes. A flipped box ends in changed(), which saves at once
    // on a page without an Apply button and would then send the old names.
    for (int i = 0; i < OccasionCount; ++i)
        setLineEditText(m_Occasions[i].file, files[i]);
    // Not blocked: a box whose state changes runs its slot.
    for (int i = 0; i < OccasionCount; ++i)
        setCheckBoxState(m_Occasions[i].mute, mutes[i]);
    setCheckBoxState(m_pPersonalSms, bean->m_IsPersonalSmsAlert);
    setCheckBoxState(m_pPersonalCall, bean->m_IsPersonalCallAlert);
    // Still needed after the boxes are set: a box that already had the right state emits no
    // stateChanged, so its slot did not run. On a first load with an unticked box and mute false,
    // this call alone sets the buttons.
    for (int i = 0; i < OccasionCount; ++i)
        applyMuteState(m_Occasions[i], mutes[i]);
}

// Common end of the mute and personal switches: an edit either arms Apply or, where that button
// does not exist, is saved right here.
void OvFormAlertSetting::changed()
{
    SetCtrlEnabled(m_pApply, true);
    if (!m_pApply)
        saveAlertConfig();
}

void OvFormAlertSetting::muteChanged(int which, int state)
{
    // Whatever is not Qt::Unchecked counts as muted, a partially checked box too.
    applyMuteState(m_Occasions[which], state != Qt::Unchecked);
    changed();
}

void OvFormAlertSetting::slotConnectMute(int state) { muteChanged(Connected, state); }
void OvFormAlertSetting::slotDisconnectMute(int state) { muteChanged(Disconnected, state); }
void OvFormAlertSetting::slotSmsMute(int state) { muteChanged(Sms, state); }
void OvFormAlertSetting::slotCallMute(int state) { muteChanged(Call, state); }
void OvFormAlertSetting::slotPersonalChanged() { changed(); }

void OvFormAlertSetting::chooseFile(int which)
{
    const QString folder = OvGlobalEnv::GetAppWorkingPath() + QDir::separator() + QStringLiteral("Sound") + QDir::separator();
    const QString file = OvSettingsFileDialog::getOpenFileName(this, QStringLiteral("open"), folder, QStringLiteral("Sound(*.wav)"));
    // An empty result means no file was picked, so the field keeps its name and Apply its state.
    if (!file.isEmpty()) {
        setLineEditText(m_Occasions[which].file, file);
        SetCtrlEnabled(m_pApply, true);
    }
    if (!m_pApply)
        saveAlertConfig();
}

void OvFormAlertSetting::slotConnectFile() { chooseFile(Connected); }
void OvFormAlertSetting::slotDisconnectFile() { chooseFile(Disconnected); }
void OvFormAlertSetting::slotSMSFile() { chooseFile(Sms); }
void OvFormAlertSetting::slotCallFile() { chooseFile(Call); }

// The field's text, so a file chosen but not yet applied can be heard.
void OvFormAlertSetting::listen(int which)
{
    // Without the service a click on a listen button does nothing.
    if (auto *service = getSysSettingServiceInterface())
        service->playAlertSound(getLineEditText(m_Occasions[which].file));
}

void OvFormAlertSetting::slotListenConnect() { listen(Connected); }
void OvFormAlertSetting::slotListenDisconnect() { listen(Disconnected); }
void OvFormAlertSetting::slotListenSms() { listen(Sms); }
void OvFormAlertSetting::slotListenCall() { listen(Call); }

// Reads the widgets, not the bean, so it stores what the page shows at this moment. False means
// the service was missing or one of its four calls returned false.
bool OvFormAlertSetting::saveAlertConfig()
{
    auto *service = getSysSettingServiceInterface();
    if (!service)
        return false;
    auto text = [this](int which) { return getLineEditText(m_Occasions[which].file); };
    auto muted = [this](int which) { return getCheckBoxState(m_Occasions[which].mute); };
    // The chain stops at the first call that returns false. If the SMS call fails, the connect and
    // disconnect alerts have already been handed over and the incoming call alert is not sent.
    return service->setDataConectedAlert(text(Connected), muted(Connected)) &&
           service->setDataDisconectedAlert(text(Disconnected), muted(Disconnected)) &&
           service->setSmsIncommingAlert(text(Sms), muted(Sms), getCheckBoxState(m_pPersonalSms)) &&
           service->setCallIncommingAlert(text(Call), muted(Call), getCheckBoxState(m_pPersonalCall));
}

void OvFormAlertSetting::slotApplyButtonClicked()
{
    // After a failed save Apply stays enabled, so the same edits can be sent again.
    if (!saveAlertConfig())
        return;
    OvFormMessageBox::Information(GetWording(QStringLiteral("Warning_Settings_Success_Str")), kNoticeButtons, kNoticeMs);
    SetCtrlEnabled(m_pApply, false);
}

void OvFormAlertSetting::slotBackSettingForm()
{
    if (auto *container = qobject_cast<OvFormSetting *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Setting)))
        container->slotSwitchToConnectSettingForm();
    // Loads the page from the bean again, which drops edits that were not applied and disables
    // Apply. It runs even when the settings container was not found.
    initFormCtrl();
}

// A factory reset needs no values of its own: the page rereads the bean, which therefore has to
// hold the defaults when the signal arrives.
void OvFormAlertSetting::slotResetDefualtSettings()
{
    slotAlertSettingChanged();
}
