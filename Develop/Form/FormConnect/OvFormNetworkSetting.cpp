/*
 * Lets the user choose the modem's network mode or search for operators by hand, and shows the
 * mode held in the network read-bean. Apply either sends the chosen mode, answered later in
 * slotPreferModeSet(), or puts up the search pop-up, which the success or failure slot takes down.
 * m_IsRefreshingMode marks radio changes made while showing the modem's mode, and m_ApplyWaiting
 * an Apply still without its answer. SIM, connection, call and device signals decide whether the
 * radio buttons can be used.
 */
#include "OvFormNetworkSetting.h"

#include "FormMain/OvFormMain.h"
#include "OvFormMessageBox.h"
#include "OvFormSearchNetwork.h"
#include "OvFormSearchResult.h"
#include "OvConfigValue.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceNetworkInterface.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QApplication>
#include <QGroupBox>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Object-name id of "NetworkSettings".
constexpr FormNameId kNetworkSettingNameId = 54;
constexpr int kNetworkSettingSimReady = 5;

// Preferred mode values of the modem.
enum PrefMode {
    // These numbers are exchanged with the network service as they stand, so they must not be
    // renumbered to close the gaps. The page can show 2 and 13 but never sends them from its
    // buttons: getNetworkPrefMode() yields only 0, 1, 3, 4 or 9.
    ModeAutomatic = 0,
    Mode2gPreferred = 1,
    Mode3gPreferred = 2,
    Mode2gOnly = 3,
    Mode3gOnly = 4,
    ModeManual = 5,
    Mode4gOnly = 9,
    Mode4gPreferred = 13,
};

} // namespace

OvFormNetworkSetting::OvFormNetworkSetting(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kNetworkSettingNameId));
    if (const OvServiceNetworkBeanForUiRead *bean = getNetworkReadBean()) {
        // The page judges by these copies and not by the bean: m_IsLteModem decides whether "4G
        // only" is offered and what the shared 3G/4G button stands for.
        m_IsLteModem = bean->m_IsLteModem;
        m_IsSupportBandSelect = bean->m_IsSupportBandSelect;
    }
}

void OvFormNetworkSetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormNetworkSetting"),
                       QStringLiteral("OvFormNetworkSetting::GenerateFormCtrl load ui file failed"));
}

void OvFormNetworkSetting::bindFormCtrlToWidget()
{
    m_Automatic = child<QRadioButton>("radioButtonAutomatic");
    m_Manual = child<QRadioButton>("radioButtonManual");
    m_GprsPre = child<QRadioButton>("radioButtonGPRSpre");
    m_UmtsOnly = child<QRadioButton>("radioButtonUMTSonly");
    m_GprsOnly = child<QRadioButton>("radioButtonGPRSonle");
    m_UmtsOrLtePre = child<QRadioButton>("radioButtonUMTSOrLTEpre");
    m_LteOnly = child<QRadioButton>("radioButtonLTEOnly");
    // "4G only" is offered on a modem that has 4G only: on another one it would be a
    // mode the modem refuses or cannot register in.
    if (m_LteOnly && !m_IsLteModem)
        m_LteOnly->hide();
    m_Apply = child<QPushButton>("pushButtonApply");
    m_Cancel = child<QPushButton>("pushButtonCancel");
    m_ModePreference = child<QGroupBox>("groupBoxModePreference");
    m_SelectionMode = child<QGroupBox>("groupBoxSelectionMode");
}

void OvFormNetworkSetting::bindCtrlSlot()
{
    if (m_Cancel)
        connect(m_Cancel, &QPushButton::clicked, this, &OvFormNetworkSetting::slotBackSettingForm);
    if (m_Apply)
        connect(m_Apply, &QPushButton::clicked, this, &OvFormNetworkSetting::slotApplyButtonClicked);
    // One connection serves both directions: toggled(true) means manual search, toggled(false)
    // that the choice went back to automatic.
    if (m_Manual)
        connect(m_Manual, &QRadioButton::toggled, this, &OvFormNetworkSetting::slotSerachNetworkModeChanged);
    // A change of choice toggles two buttons, the one left and the one taken; the slot ignores the
    // first, so a choice is handled once.
    for (QRadioButton *button : {m_GprsPre, m_UmtsOnly, m_GprsOnly, m_UmtsOrLtePre, m_LteOnly}) {
        if (button)
            connect(button, &QRadioButton::toggled, this, &OvFormNetworkSetting::slotNetworkPreferModeChanged);
    }
}

void OvFormNetworkSetting::bindServiceSignal()
{
    OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    connect(network, &OvServiceNetworkBeanForUiRead::signalNetworkSearchSuccess, this,
            &OvFormNetworkSetting::slotSearchNetworkSuceess);
    connect(network, &OvServiceNetworkBeanForUiRead::signalNetworkSearchFailed, this,
            &OvFormNetworkSetting::slotSearchNetworkFaied);
    connect(network, &OvServiceNetworkBeanForUiRead::signalPreferModeSet, this, &OvFormNetworkSetting::slotPreferModeSet);
    connect(network, &OvServiceNetworkBeanForUiRead::signalNetworkRequestFinished, this,
            &OvFormNetworkSetting::slotNetworkRequestFinished);
    connect(getSimCardReadBean(), &OvServiceBeanBase::signalStatusChanged, this,
            &OvFormNetworkSetting::slotSimCardStatusChanged);
    OvServiceConnectBeanForUiRead *connection = getConnectReadBean();
    connect(connection, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
            &OvFormNetworkSetting::slotConnectStatusChanged);
    connect(connection, &OvServiceConnectBeanForUiRead::signalConnectFailed, this,
            &OvFormNetworkSetting::slotConnectFailed);
    // The voice bean may be null. callInProgress() then reports no call.
    if (OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean()) {
        connect(voice, &OvServiceBeanBase::signalStatusChanged, this, &OvFormNetworkSetting::slotCallStatusChanged);
        connect(voice, &OvServiceVoiceBeanForUiRead::signalDeviceRemoved, this, &OvFormNetworkSetting::slotDeviceRemoved);
    }
    connect(getSystemSettingReadBean(), &OvServiceSystemSettingBeanForUiRead::signalResetFactoryDefaultSettings, this,
            &OvFormNetworkSetting::slotResetDefualtSettings);
}

void OvFormNetworkSetting::initFormCtrl()
{
    checkDeviceStatus();
    // Runs after the device check and so has the last word on the radio buttons: a started device
    // whose SIM is not ready still leaves them disabled.
    slotSimCardStatusChanged();
    // Comes after the mode has been shown, so the page opens with nothing to apply.
    SetCtrlEnabled(m_Apply, false);
    initSearchNetworkForm();
}

void OvFormNetworkSetting::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
}

OvServiceNetworkInterface *OvFormNetworkSetting::getServiceNetwork()
{
    return qobject_cast<OvServiceNetworkInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceNetwork));
}

void OvFormNetworkSetting::checkDeviceStatus()
{
    prefModeRadioSetEnabled(getMainReadBean()->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceStarted);
}

void OvFormNetworkSetting::initSearchNetworkForm()
{
    if (OvFormBase *result = OvTopFormManager::GetInstance()->GetOvForm(OvForms::SearchResult))
        result->initFormUi();
}

void OvFormNetworkSetting::movePopUpToMainCenter(OvFormBase &form)
{
    auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Main));
    // A main window that is hidden or not yet cached gives no useful place, so the pop-up is
    // centred by itself.
    if (main && main->isVisible())
        form.move(main->getPopUpWindowShowPos(form.size()));
    else
        form.centerWindow();
}

void OvFormNetworkSetting::setMainButtonsEnabled(bool enabled)
{
    if (auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetCachedForm(OvForms::Main)))
        main->setMainButtonStatus(enabled);
}

bool OvFormNetworkSetting::callInProgress() const
{
    const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean();
    // Any state other than 0 counts as a call, not just an established one.
    return voice && voice->m_CallState != 0;
}

void OvFormNetworkSetting::notifyUser(const QString &wordingId, int buttons, int ms)
{
    OvFormMessageBox::Information(GetWording(wordingId), buttons, ms);
}

// ---------------------------------------------------------------- modes

void OvFormNetworkSetting::setFormNetworkMode()
{
    const int mode = getNetworkReadBean()->m_PreferMode;
    // The toggled slots run inside the SetButtonChecked() calls below, so the flag must cover all
    // of them. Without it, showing the modem's mode would enable Apply or, with no Apply button on
    // screen, send the mode straight back to the modem.
    m_IsRefreshingMode = true;
    // Automatic is the starting point for every mode, so the cases need only pick the preference;
    // ModeManual alone replaces it.
    SetButtonChecked(m_Automatic, true);
    switch (mode) {
    case ModeAutomatic: SetButtonChecked(m_UmtsOrLtePre, true); break;
    case Mode2gPreferred: SetButtonChecked(m_GprsPre, true); break;
    case Mode3gPreferred:
        // One button stands for "3G preferred" on a modem without LTE and for "4G preferred" on
        // one with it. Value 2 on an LTE modem therefore ticks no preference and leaves the
        // earlier one, as 13 does on the other kind.
        if (!m_IsLteModem)
            SetButtonChecked(m_UmtsOrLtePre, true);
        break;
    case Mode2gOnly: SetButtonChecked(m_GprsOnly, true); break;
    case Mode3gOnly: SetButtonChecked(m_UmtsOnly, true); break;
    case ModeManual: SetButtonChecked(m_Manual, true); break;
    case Mode4gOnly: SetButtonChecked(m_LteOnly, true); break;
    case Mode4gPreferred:
        if (m_IsLteModem)
            SetButtonChecked(m_UmtsOrLtePre, true);
        break;
    default: break;
    }
    m_IsRefreshingMode = false;
}

KIV_RAX_PREF_MODE OvFormNetworkSetting::getNetworkPrefMode()
{
    if (getRadioButtonCheckedState(m_GprsPre))
        return Mode2gPreferred;
    if (getRadioButtonCheckedState(m_UmtsOnly))
        return Mode3gOnly;
    if (getRadioButtonCheckedState(m_GprsOnly))
        return Mode2gOnly;
    // The shared button is sent as automatic (0), not as 2 or 13. Shown again, 0 ticks the same
    // button, so the choice looks the same to the user.
    if (getRadioButtonCheckedState(m_UmtsOrLtePre))
        return ModeAutomatic;
    if (getRadioButtonCheckedState(m_LteOnly))
        return Mode4gOnly;
    // With no preference ticked the mode falls back to automatic. m_Manual is not looked at:
    // slotApplyButtonClicked() turns manual search aside before asking for a mode.
    return ModeAutomatic;
}

void OvFormNetworkSetting::prefModeRadioSetEnabled(bool enabled)
{
    for (QRadioButton *button : {m_Automatic, m_Manual, m_GprsPre, m_UmtsOnly, m_GprsOnly, m_UmtsOrLtePre, m_LteOnly})
        SetCtrlEnabled(button, enabled);
}

void OvFormNetworkSetting::slotSerachNetworkModeChanged(bool manual)
{
    // The preferences have no meaning in a manual search, so their group is hidden. This also
    // happens while the modem's mode is being shown; only the Apply button is guarded by the flag.
    SetCtrlVisible(m_ModePreference, !manual);
    // The modem's own mode shown again is no change of the user's.
    if (!m_IsRefreshingMode)
        SetCtrlEnabled(m_Apply, true);
}

void OvFormNetworkSetting::slotNetworkPreferModeChanged(bool checked)
{
    if (!checked || m_IsRefreshingMode)
        return;
    SetCtrlEnabled(m_Apply, networkSearchModeFormChanged());
}

bool OvFormNetworkSetting::networkSearchModeFormChanged()
{
    // With Apply on screen nothing is sent, and true just enables the button. isVisible() is also
    // false while the whole page is hidden, so code that ticks a preference then must do it under
    // m_IsRefreshingMode, or the mode goes out to the modem.
    if (m_Apply && m_Apply->isVisible())
        return true;
    // No Apply button on screen: the user's choice goes to the modem at once.
    OvServiceNetworkInterface *service = getServiceNetwork();
    return service && service->processSetPreferedMode(getNetworkPrefMode());
}

void OvFormNetworkSetting::slotApplyButtonClicked()
{
    if (getRadioButtonCheckedState(m_Manual)) {
        manualSearchNetwork();
        return;
    }
    SetCtrlVisible(m_ModePreference, true);
    autoSearchNetwork();
}

int OvFormNetworkSetting::autoSearchNetwork()
{
    OvServiceNetworkInterface *service = getServiceNetwork();
    // Disabled before the request, so a second click cannot send another one while the first
    // waits.
    SetCtrlEnabled(m_Apply, false);
    // True means only that the request was taken, not that the modem has changed its mode.
    if (service && service->processSetPreferedMode(getNetworkPrefMode())) {
        // The modem answers later (slotPreferModeSet); the window stays live meanwhile.
        m_ApplyWaiting = true;
        // Qt stacks override cursors, so this one needs exactly one restore; m_ApplyWaiting makes
        // slotPreferModeSet() do it.
        QApplication::setOverrideCursor(Qt::BusyCursor);
        return 0;
    }
    // The request was not taken, so the radio buttons go back to the mode in the read-bean.
    setFormNetworkMode();
    notifyUser(QStringLiteral("Warning_Settings_Failed_Str"), kNoticeButtons, kNoticeMs);
    return 0;
}

void OvFormNetworkSetting::slotPreferModeSet(bool succeeded)
{
    // Remembered before the flag is cleared, because the notice at the end is only for an Apply.
    // Answers to a choice sent without the button, or to a factory reset, bring no notice here.
    const bool fromApply = m_ApplyWaiting;
    if (m_ApplyWaiting) {
        m_ApplyWaiting = false;
        QApplication::restoreOverrideCursor();
    }
    // The page shows the mode the modem holds: the new one, or the old one kept.
    if (!succeeded)
        setFormNetworkMode();
    if (fromApply)
        notifyUser(succeeded ? QStringLiteral("Warning_Settings_Success_Str") : QStringLiteral("Warning_Settings_Failed_Str"),
                   kNoticeButtons, kNoticeMs);
}

void OvFormNetworkSetting::slotNetworkRequestFinished(int request, bool succeeded)
{
    // The mode the modem holds, read when the SIM became ready; a choice the user has
    // made meanwhile (Apply enabled) or one waiting for its answer stays.
    if (request != NETWORK_REQUEST_GET_PREFER_MODE || !succeeded || m_ApplyWaiting || (m_Apply && m_Apply->isEnabled()))
        return;
    setFormNetworkMode();
}

// ---------------------------------------------------------------- search

void OvFormNetworkSetting::manualSearchNetwork()
{
    // The pop-up goes up before the request, so whichever outcome slot runs finds it there to take
    // down.
    startSearchAnimation();
    OvServiceNetworkInterface *service = getServiceNetwork();
    // A search that cannot start (no device, or the modem refuses) sends no outcome
    // signal: it ends here as a failed search, so the pop-up never stays up.
    if (!service || !service->processSearchNetwork())
        slotSearchNetworkFaied();
}

void OvFormNetworkSetting::startSearchAnimation()
{
    auto *popup = qobject_cast<OvFormSearchNetwork *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SearchNetwork));
    if (popup) {
        popup->initFormUi();
        popup->setSearchingLabelText(GetWording(QStringLiteral("NetworkSearch_Search_Str")));
        movePopUpToMainCenter(*popup);
        // Modality must be set before show(), as Qt does not apply it to a window already visible.
        // show() returns at once, which leaves the event loop free to deliver the search outcome.
        popup->setModal(true);
        popup->show();
        popup->startSearchingMovie();
    }
    // The main window's buttons stay off for the whole search, with or without a pop-up;
    // stopSearchAnimation() turns them on again, so each start needs its stop.
    setMainButtonsEnabled(false);
}

void OvFormNetworkSetting::stopSearchAnimation()
{
    auto *popup = qobject_cast<OvFormSearchNetwork *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SearchNetwork));
    if (popup) {
        popup->initFormUi();
        // Hidden before its modality is cleared: Qt keeps a modal window in its list
        // until a modal hide, so the other order would leave a stale entry behind.
        popup->hide();
        if (popup->isModal())
            popup->setModal(false);
        popup->stopSearchingMovie();
    }
    setMainButtonsEnabled(true);
}

void OvFormNetworkSetting::displaySearchNetworkResult()
{
    auto *result = qobject_cast<OvFormSearchResult *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SearchResult));
    // Without a result form a successful search ends here, with the pop-up already closed.
    if (!result)
        return;
    result->initFormUi();
    result->getSearchNetworkResult();
    movePopUpToMainCenter(*result);
    result->setModal(true);
    result->show();
}

void OvFormNetworkSetting::slotSearchNetworkSuceess()
{
    // The search pop-up goes first, so that two modal windows do not stand at the same time.
    stopSearchAnimation();
    displaySearchNetworkResult();
}

void OvFormNetworkSetting::slotSearchNetworkFaied()
{
    stopSearchAnimation();
    SetButtonChecked(m_Automatic, true);
    // Must follow the line above: leaving manual toggles m_Manual, and
    // slotSerachNetworkModeChanged() then enables Apply as if the user had made a change.
    SetCtrlEnabled(m_Apply, false);
    notifyUser(QStringLiteral("Network_SearchFailed_Str"), kNoticeButtons, kNoticeMs);
}

// ---------------------------------------------------------------- state of the modem

void OvFormNetworkSetting::slotSimCardStatusChanged()
{
    // Only this one step counts as ready; any other value, higher or lower, disables the radio
    // buttons.
    if (getSimCardReadBean()->m_SimStartStep != kNetworkSettingSimReady) {
        prefModeRadioSetEnabled(false);
        return;
    }
    // The page shows the mode known now; the modem's answer refreshes it.
    if (OvServiceNetworkInterface *service = getServiceNetwork())
        service->processGetPreferedMode();
    setFormNetworkMode();
    prefModeRadioSetEnabled(true);
}

void OvFormNetworkSetting::slotConnectStatusChanged(DATA_CONNECT_STATE state)
{
    // The mode can be changed only with no data connection and no call, so a state between
    // connected and disconnected disables the buttons as well.
    prefModeRadioSetEnabled(state == CONNECT_STATE_DISCONNECTED && !callInProgress());
}

void OvFormNetworkSetting::slotCallStatusChanged()
{
    // This signal carries no connection state, so it is read from the bean; the rule is the same
    // as in slotConnectStatusChanged().
    prefModeRadioSetEnabled(getConnectReadBean()->m_ConnectState == CONNECT_STATE_DISCONNECTED && !callInProgress());
}

void OvFormNetworkSetting::slotConnectFailed()
{
    prefModeRadioSetEnabled(true);
}

void OvFormNetworkSetting::slotDeviceRemoved()
{
    prefModeRadioSetEnabled(false);
}

void OvFormNetworkSetting::slotBackSettingForm()
{
    if (OvFormBase *settings = OvTopFormManager::GetInstance()->GetOvForm(OvForms::Setting))
        QMetaObject::invokeMethod(settings, "slotSwitchToConnectSettingForm");
}

bool OvFormNetworkSetting::formShouldClose()
{
    // While a search runs the form refuses to close and tells the user why.
    if (!getNetworkReadBean()->m_IsSearching)
        return true;
    notifyUser(QStringLiteral("Warning_CloseUI_SearchingNetwork_str"), kNoticeButtons, kNoticeMs);
    return false;
}

void OvFormNetworkSetting::slotResetDefualtSettings()
{
    const QString section = QStringLiteral("TrayIconFunction");
    // Only the automatic switch names its own fallback, 1; the mode takes the one built into
    // OvConfig::number().
    const int mode = int(OvConfig::number({section, QStringLiteral("DeafultNetworkPrefModeWhenRestoreFactory")}));
    const uint automatic =
        int(OvConfig::number({section, QStringLiteral("DeafultIsAutoSearchModeWhenRestoreFactory")}, 1));
    WriteLog(QStringLiteral("OvFormNetworkSetting::slotResetDefualtSettings()  deafultNetworkPrefMode=%1;isAutoSearchMode = %2")
                 .arg(mode)
                 .arg(automatic));
    OvServiceNetworkInterface *service = getServiceNetwork();
    // Sent without setting m_ApplyWaiting, so the modem's later answer touches no cursor and adds
    // no second notice.
    if (service && service->processSetPreferedMode(mode)) {
        WriteLog(QStringLiteral("OvFormNetworkSetting::slotResetDefualtSettings() success!!"));
        SetButtonChecked(automatic != 0 ? m_Automatic : m_Manual, true);
        setFormNetworkMode();
    }
    notifyUser(QStringLiteral("Warning_ResettingDefaults_Finish_Str"), 1, 0);
}
