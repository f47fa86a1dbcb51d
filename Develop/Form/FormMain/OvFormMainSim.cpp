// The main window and the modem: the SIM start-up walk (PIN, PUK, network-unlock code,
// invalid SIM) as the SIM service reports it, the status strip (device, SIM, data,
// signal, network type, roaming, operator, provider name), airplane mode and the
// dual-stack notice. Codes typed by the user go straight to the SIM service and are
// wiped from the dialogs; nothing here logs or keeps them.
#include "OvFormMain.h"

#include "FormConnect/OvFormInputLockNetCode.h"
#include "FormConnect/OvFormInputPin.h"
#include "FormConnect/OvFormInputPuk.h"
#include "FormConnect/OvSimCodeRules.h"
#include "OvFormMessageBox.h"
#include "OvConfigKeys.h"
#include "OvMainStatusText.h"
#include "OvPictureTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceMainInterface.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetcardInterface.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceRasInterface.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSimcardInterface.h"
#include "OvTopFormManager.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Read again at each call. Mode 0 gives a tip and the invalid-SIM warning, 1 the warning and then
// closes the main window, 2 and 3 lead to the unlock dialog; another value shows nothing.
int LockNetMode()
{
    return int(OvConfig::number(OvConfigKey::LockNetMode));
}

// The cast gives null when the module is absent or lacks this interface, so callers test the
// result before sending a code.
OvServiceSimcardInterface *SimService()
{
    return dynamic_cast<OvServiceSimcardInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSimCard));
}

// Builds the dialog before handing it out, so that texts and counts set next land on existing
// widgets. The build runs at every call, so initFormUi must bear being repeated. Null means no
// such form or one of another type.
template <class Form>
Form *BuiltForm(FormId id)
{
    auto *form = qobject_cast<Form *>(GetFormManager()->GetOvForm(id));
    if (form)
        form->initFormUi();
    return form;
}

// Warnings of the walk: blocking, OK alone.
void Warn(OvFormBase &form, const char *wordingId)
{
    OvFormMessageBox::Warning(form.GetWording(QString::fromLatin1(wordingId)), OvMsgBoxOk);
}

// How a SIM code dialog ended.
enum class DialogEnd { Accepted, Cancelled, Superseded };

} // namespace

// ---------------------------------------------------------------- pictures and tooltips

QString OvFormMain::simStatusPicture(int step)
{
    // A step outside these cases, such as SimStepInvalid, gives an empty file name.
    switch (step) {
    case SimStepNone:
    case SimStepPin:
    case SimStepPuk:
    case SimStepLockNet: return QStringLiteral("simoff.svg");
    case SimStepReady: return QStringLiteral("simon.svg");
    default: return {};
    }
}

QString OvFormMain::simStatusTipId(int step)
{
    switch (step) {
    case SimStepNone:
    case SimStepPin:
    case SimStepPuk:
    case SimStepLockNet: return QStringLiteral("Status_Sim_Not_Insert");
    case SimStepReady: return QStringLiteral("Status_Sim_Insert");
    default: return {};
    }
}

QString OvFormMain::deviceStatusPicture(int status)
{
    switch (status) {
    case 0:
    case 1:
    case OvServiceMainBeanForUiRead::DeviceStartFailed:
    case OvServiceMainBeanForUiRead::DeviceNotAnswering: return QStringLiteral("datacardoff.svg");
    case OvServiceMainBeanForUiRead::DeviceOpened:
    case OvServiceMainBeanForUiRead::DeviceStarted: return QStringLiteral("datacardon.svg");
    default: return {};
    }
}

QString OvFormMain::deviceStatusTipId(int status)
{
    // A failed start is the one status whose wording id comes from the bean, because the reason
    // differs from case to case.
    switch (status) {
    case 0:
    case 1:
    case OvServiceMainBeanForUiRead::DeviceOpened: return QStringLiteral("Status_Device_Off");
    case OvServiceMainBeanForUiRead::DeviceStartFailed: return getMainReadBean()->StartFailedWordingId();
    case OvServiceMainBeanForUiRead::DeviceStarted: return QStringLiteral("Status_Device_On");
    case OvServiceMainBeanForUiRead::DeviceNotAnswering: return QStringLiteral("Main_DeviceNotAnswering_Str");
    default: return {};
    }
}

QString OvFormMain::dataStatusPicture(int state)
{
    // Connecting and disconnecting count as not connected, so the picture changes only once the
    // connection is fully up.
    switch (state) {
    case CONNECT_STATE_CONNECTED: return QStringLiteral("dataconnect.svg");
    case CONNECT_STATE_DISCONNECTED:
    case CONNECT_STATE_CONNECTING:
    case CONNECT_STATE_DISCONNECTING: return QStringLiteral("datadisconnect.svg");
    default: return {};
    }
}

QString OvFormMain::dataStatusTipId(int state)
{
    switch (state) {
    case CONNECT_STATE_CONNECTED: return QStringLiteral("Status_Data_Connected");
    case CONNECT_STATE_DISCONNECTED:
    case CONNECT_STATE_CONNECTING:
    case CONNECT_STATE_DISCONNECTING: return QStringLiteral("Status_Data_Disconnect");
    default: return {};
    }
}

QString OvFormMain::signalPicture(int level)
{
    // Level 3 gives rssi3.svg; -1 or 6 gives an empty name.
    if (level < 0 || level > 5)
        return {};
    return QStringLiteral("rssi%1.svg").arg(level);
}

// Tells how a wrong PIN is reported: 1 puts up warning boxes, 2 writes into the PIN dialog's own
// prompt. Other text gives 0, and then no check runs before the dialog.
int OvFormMain::getPinWidget()
{
    const QString style = OvConfig::text(OvConfigKey::PinSwitchControlType, QStringLiteral("1"));
    if (style == QLatin1String("1"))
        return 1;
    if (style == QLatin1String("2"))
        return 2;
    return 0;
}

// ---------------------------------------------------------------- SIM walk

int OvFormMain::currentSimStep()
{
    // Reads the bean afresh, which is how the walk notices that the step changed while a box or
    // dialog ran its event loop.
    return getSimCardReadBean()->m_SimStartState;
}

// The picture follows the step, but a declined code takes over the tooltip and turns the cursor
// into a hand, to show that the label can be clicked.
void OvFormMain::setSimcardStatus(int step)
{
    SetLabelPixmap(m_pLabelSimStatus, OvPictureTool::GetFilePixmap(simStatusPicture(step)));
    const bool declined = simCodeDeclined();
    const QString id = declined ? QStringLiteral("Status_Sim_Code_Declined") : simStatusTipId(step);
    // The last non-empty id is kept because showNetworkInfo words the tooltip again from it.
    if (!id.isEmpty())
        m_SimStatusTipId = id;
    SetLabelToolTip(m_pLabelSimStatus, id.isEmpty() ? QString() : GetWording(id));
    if (m_pLabelSimStatus)
        m_pLabelSimStatus->setCursor(declined ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// True when the start-up failed for good, with no retry running, while it stood at the PIN or PUK.
// The step comes from m_SimStartStep here, not from m_SimStartState, which currentSimStep returns.
bool OvFormMain::simCodeDeclined()
{
    const OvServiceMainBeanForUiRead *main = getMainReadBean();
    const int step = getSimCardReadBean()->m_SimStartStep;
    return main->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceStartFailed && !main->m_StartupRetrying &&
           (step == SimStepPin || step == SimStepPuk);
}

void OvFormMain::offerSimCodeAgain()
{
    // Checked here as well, so a call at another moment does not restart a modem that is running
    // or already retrying.
    if (!simCodeDeclined())
        return;
    WriteLog(QStringLiteral("OvFormMain::offerSimCodeAgain   the start-up runs again for the SIM code"), Ov_LOG_NOTICE);
    if (auto *service = dynamic_cast<OvServiceMainInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain)))
        service->processRestartDatacard();
}

// Every SIM change lands here. The first one starts the walk; a change while the walk
// shows a warning or a dialog (nested event loops) never opens a second dialog: the
// same step asked again updates the open dialog, any other step closes it and is
// handled when the walk gets back here.
void OvFormMain::slotSimCardStatusChanged()
{
    const int step = currentSimStep();
    // Done before the re-entry test, so the strip follows even those changes that arrive while a
    // dialog is open.
    setSimcardStatus(step);
    // Here an outer call of this slot is still on the stack. If the PIN dialog is open and the PIN
    // is asked again with 2 tries left, the dialog just shows 2. If the PUK is asked instead, the
    // dialog closes, runSimDialog in the outer call returns superseded, and the loop goes round
    // for the PUK.
    if (m_InSimWalk) {
        if (m_ActiveSimDialog && step == m_ActiveSimStep) {
            refreshActiveSimDialog();
        } else {
            // While a warning is up there is no active dialog to close, and this flag alone
            // carries the change to the outer loop.
            m_SimStepPending = true;
            closeActiveSimDialog();
        }
        return;
    }
    m_InSimWalk = true;
    do {
        // Cleared before the step is read, so a change reported during the handling sets it again
        // and brings another round. Several changes in between merge into one round for the latest
        // step.
        m_SimStepPending = false;
        const OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean();
        switch (currentSimStep()) {
        case SimStepPin: doWithSimWaitPin(sim->m_PinLeftTimes); break;
        case SimStepPuk: showPukInputForm(sim->m_PukLeftTimes); break;
        case SimStepLockNet: showLockNetForm(sim->m_LockNetLeftTimes, getNetCardReadBean()->m_Imei); break;
        case SimStepInvalid: showIncorrectSimMsg(); break;
        case SimStepReady: doWithSimStartSuccess(); break;
        default: break;
        }
    } while (m_SimStepPending);
    // Reset before the signal goes out: a receiver that causes another SIM change then starts a
    // new walk, rather than leaving a pending flag that no loop would pick up.
    m_InSimWalk = false;
    emit signalSimStepShown(currentSimStep());
}

// Runs one code dialog and says whether its result still counts. Accepted or cancelled is returned
// only if the SIM still waits at the same step and the modem is present; callers send nothing on
// superseded, so a code typed for one step cannot go out for another.
OvFormMain::SimDialogEnd OvFormMain::runSimDialog(OvFormBase *dialog, int step)
{
    // Whether the step the dialog is for is still what the SIM waits for. When the SIM
    // has moved on, the walk goes round once more for the new step; a removed modem
    // needs no more round: the SIM service reports its cleared state by itself.
    auto stillCurrent = [this, step] {
        if (currentSimStep() != step) {
            m_SimStepPending = true;
            return false;
        }
        return getMainReadBean()->m_DeviceStatus != OvServiceMainBeanForUiRead::DeviceRemoved;
    };
    // The warnings shown before the dialog ran their own event loops, so the SIM may have moved on
    // before this point.
    if (!dialog || !stillCurrent())
        return SimDialogSuperseded;
    // Set before exec, because slotSimCardStatusChanged and slotDeviceStatusChanged use them
    // during the dialog's event loop to refresh or close it.
    m_ActiveSimDialog = dialog;
    m_ActiveSimStep = step;
    // The step was just found unchanged, so clearing the flag loses nothing. Left set, it would
    // make the test after exec throw away the code the user typed.
    if (m_SimStepPending) {
        // The same step was reported again while a warning was up: show its latest counts.
        m_SimStepPending = false;
        refreshActiveSimDialog();
    }
    ++m_SimDialogRuns;
    movePopUpToMainCenter(*dialog);
    const int result = dialog->exec();
    // Cleared at once, so a later report does not refresh or close a dialog that has already
    // ended.
    m_ActiveSimDialog = nullptr;
    m_ActiveSimStep = SimStepNone;
    // The pending flag is tested besides the step: if the SIM went from PIN to PUK and back to
    // PIN, the step matches again, but the dialog was closed from here and its result is not the
    // user's answer.
    if (!stillCurrent() || m_SimStepPending)
        return SimDialogSuperseded;
    return result == QDialog::Accepted ? SimDialogAccepted : SimDialogCancelled;
}

void OvFormMain::closeActiveSimDialog()
{
    // Ends the dialog through its own cancel slot. The result looks like a user's cancel, so the
    // caller must first have set m_SimStepPending or seen the modem removed; runSimDialog then
    // reports superseded and no empty code is sent.
    OvFormBase *dialog = m_ActiveSimDialog.data();
    if (!dialog)
        return;
    if (auto *pin = qobject_cast<OvFormInputPin *>(dialog))
        pin->slotInputPinCancel();
    else if (auto *puk = qobject_cast<OvFormInputPuk *>(dialog))
        puk->slotInputPukCancel();
    else if (auto *lockNet = qobject_cast<OvFormInputLockNetCode *>(dialog))
        lockNet->slotInputCancel();
    else
        dialog->reject();
}

void OvFormMain::refreshActiveSimDialog()
{
    // Brings the open dialog up to date in place. Unlike showPinInputForm it does not call
    // clearPinLine. Without an active dialog the casts all give null and nothing happens.
    const OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean();
    if (auto *pin = qobject_cast<OvFormInputPin *>(m_ActiveSimDialog.data())) {
        pin->setPinTimesLeft(sim->m_PinLeftTimes);
        // Only style 2 tells of the last try and the wrong code inside the dialog; style 1 uses
        // boxes for both.
        if (getPinWidget() == 2) {
            if (sim->m_PinLeftTimes == 1)
                pin->setPinLastTime(1, GetWording(QStringLiteral("InputPinForm_labelPINTimesLeftOnce_Str")));
            if (sim->m_IsPinWrong)
                pin->setPincodeText(GetWording(QStringLiteral("InputPinForm_labelPInCode_Wrong_Str")));
        }
    } else if (auto *puk = qobject_cast<OvFormInputPuk *>(m_ActiveSimDialog.data())) {
        const bool lastTry = getPinWidget() == 2 && sim->m_PukLeftTimes == 1;
        puk->setPukTimesLeft(sim->m_PukLeftTimes, GetWording(lastTry ? QStringLiteral("InputPukForm_labelPukTimesLeftOnce_Str")
                                                                      : QStringLiteral("InputPukForm_labelLeftTimes_Str")));
    } else if (auto *lockNet = qobject_cast<OvFormInputLockNetCode *>(m_ActiveSimDialog.data())) {
        lockNet->setUnlockLeftTimes(sim->m_LockNetLeftTimes);
        lockNet->setIMEI(getNetCardReadBean()->m_Imei);
    }
}

void OvFormMain::setPinOrPukFormBeforeShow()
{
    // Runs before the dialog is filled and opened. It may put up boxes, so the SIM state can
    // change by the time it returns.
    switch (getPinWidget()) {
    case 1: checkPinOrPukCode(); break;
    case 2: checkPinOrPukCodeNoPinErrorBox(); break;
    default: break;
    }
}

void OvFormMain::checkPinOrPukCode()
{
    const OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean();
    if (sim->m_IsPinWrong) {
        // The failure box needs a PIN submitted earlier. If the SIM already reports a wrong PIN at
        // the first prompt, no box comes up, but the flag is set and the next wrong report is
        // told.
        if (m_PinSubmitted)
            Warn(*this, "Warning_PIN_Failed_Str");
        m_PinSubmitted = true;
        // The bean is read again because the box above ran an event loop in which a new count may
        // have come in.
        if (getSimCardReadBean()->m_PinLeftTimes == 1)
            Warn(*this, "Main_PIN_LeftWarning_str");
    } else if (sim->m_IsPukWrong) {
        Warn(*this, "Warning_PUK_Failed_Str");
        if (getSimCardReadBean()->m_PukLeftTimes == 1)
            Warn(*this, "Main_PUK_LeftWarning_str");
    }
}

void OvFormMain::checkPinOrPukCodeNoPinErrorBox()
{
    // The dialogs are built when the SIM first asks for a code, not at start-up:
    // the prompt set here must survive the dialog's first build.
    auto *pin = BuiltForm<OvFormInputPin>(OvForms::InputPin);
    const OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean();
    if (sim->m_IsPinWrong) {
        // The wrong-PIN message goes into the dialog's prompt in place of a box, again only after
        // a submitted PIN. With no wrong PIN reported, the branch below puts the normal prompt
        // back.
        if (m_PinSubmitted && pin)
            pin->setPincodeText(GetWording(QStringLiteral("InputPinForm_labelPInCode_Wrong_Str")));
        m_PinSubmitted = true;
    } else if (pin) {
        pin->setPincodeText(GetWording(QStringLiteral("InputPinForm_labelPIncode_Str")));
    }
    // A wrong PUK still gets a box in this style; the last PUK try is told by the label that
    // showPukInputForm sets.
    if (getSimCardReadBean()->m_IsPukWrong)
        Warn(*this, "Warning_PUK_Failed_Str");
}

void OvFormMain::doWithSimWaitPin(int triesLeft)
{
    showPinInputForm(triesLeft);
}

void OvFormMain::showPinInputForm(int triesLeft)
{
    // Comes first, since it may show boxes and set the prompt that the dialog opens with.
    setPinOrPukFormBeforeShow();
    auto *pin = BuiltForm<OvFormInputPin>(OvForms::InputPin);
    if (!pin)
        return;
    // The same dialog object serves every round, so digits left from an earlier try must go.
    pin->clearPinLine();
    pin->setPinTimesLeft(triesLeft);
    if (triesLeft == 1 && getPinWidget() == 2)
        pin->setPinLastTime(1, GetWording(QStringLiteral("InputPinForm_labelPINTimesLeftOnce_Str")));
    const SimDialogEnd end = runSimDialog(pin, SimStepPin);
    if (end == SimDialogSuperseded) {
        // Also wipes whatever was typed before the dialog was closed from outside.
        pin->forgetCodes();
        return;  // the SIM moved on or the modem went while the dialog was open: nothing is sent
    }
    // A cancel is not kept silent: the service receives an empty PIN.
    if (end == SimDialogAccepted)
        acceptPinForm();
    else
        inputPinPassword(QString());
}

void OvFormMain::acceptPinForm()
{
    auto *pin = qobject_cast<OvFormInputPin *>(GetFormManager()->GetOvForm(OvForms::InputPin));
    if (!pin)
        return;
    // Copied before forgetCodes, which wipes it from the dialog.
    const QString code = pin->getInputPinCode();
    pin->forgetCodes();
    // A code of the wrong length is not sent to the SIM service, so it costs no try.
    if (OvSimCodeRules::isPinLength(code)) {
        // Set before sending, so that a wrong-PIN report in answer is shown as a failure.
        m_PinSubmitted = true;
        inputPinPassword(code);
        return;
    }
    Warn(*this, "Warning_PINLessEnter_str");
    pin->setPincodeText(GetWording(QStringLiteral("InputPinForm_labelPIncode_Str")));
    // Nothing was sent this time. If the bean still says wrong from an earlier try, the next round
    // must not announce a failed PIN again.
    m_PinSubmitted = false;
    // The SIM still waits for its PIN: the walk opens the dialog again.
    m_SimStepPending = true;
}

void OvFormMain::inputPinPassword(const QString &pin)
{
    if (OvServiceSimcardInterface *service = SimService())
        service->processInputPinPassword(pin);
}

void OvFormMain::showPukInputForm(int triesLeft)
{
    setPinOrPukFormBeforeShow();
    auto *puk = BuiltForm<OvFormInputPuk>(OvForms::InputPuk);
    if (!puk)
        return;
    const bool lastTry = getPinWidget() == 2 && triesLeft == 1;
    // The plain count text is used for style 1 even at the last try, since checkPinOrPukCode warns
    // about that in a box.
    puk->setPukTimesLeft(triesLeft, GetWording(lastTry ? QStringLiteral("InputPukForm_labelPukTimesLeftOnce_Str")
                                                       : QStringLiteral("InputPukForm_labelLeftTimes_Str")));
    const SimDialogEnd end = runSimDialog(puk, SimStepPuk);
    if (end == SimDialogSuperseded) {
        puk->forgetCodes();
        return;
    }
    const bool accepted = end == SimDialogAccepted;
    // On cancel both codes stay empty and still go to the service, which is how it learns of the
    // cancel. They are read out before forgetCodes wipes the dialog.
    const QString pukCode = accepted ? puk->getInputPukCode() : QString();
    const QString newPin = accepted ? puk->getInputPinCode() : QString();
    puk->forgetCodes();
    if (OvServiceSimcardInterface *service = SimService())
        service->processInputPukPassword(newPin, pukCode);
}

void OvFormMain::showLockNetForm(int triesLeft, const QString &imei)
{
    // The unlock dialog gets the tries and IMEI as they stood when this round began; runSimDialog
    // refreshes them if the step was reported again meanwhile.
    switch (LockNetMode()) {
    case 0:
        emit signalSimFailedTip(GetWording(QStringLiteral("TrayIcon_SIMFailed_Tip")));
        showIncorrectSimMsg();
        break;
    case 1: showIncorrectSimMsgAndExit(); break;
    case 2:
    case 3: showUnlockForm(triesLeft, imei); break;
    default: break;
    }
}

void OvFormMain::showUnlockForm(int triesLeft, const QString &imei)
{
    // No tries left closes the road; a count the modem cannot tell (-1) does not.
    if (LockNetMode() != 3 && triesLeft == 0)
        return;
    // Its box comes before the dialog. Mode 2 warns of the invalid SIM first; mode 3 goes straight
    // to the dialog unless the last code was wrong.
    checkUnlockCode();
    auto *lockNet = BuiltForm<OvFormInputLockNetCode>(OvForms::InputLockNetCode);
    if (!lockNet)
        return;
    lockNet->setUnlockLeftTimes(triesLeft);
    lockNet->setIMEI(imei);
    const SimDialogEnd end = runSimDialog(lockNet, SimStepLockNet);
    if (end == SimDialogSuperseded) {
        lockNet->forgetCodes();
        return;
    }
    const bool accepted = end == SimDialogAccepted;
    // A cancel sends an empty code, as with the PIN.
    const QString code = accepted ? lockNet->getUnlockCode() : QString();
    lockNet->forgetCodes();
    if (OvServiceSimcardInterface *service = SimService())
        service->processInputpwdLocknetSoft(code);
}

void OvFormMain::checkUnlockCode()
{
    if (getSimCardReadBean()->m_IsLockNetCodeWrong)
        Warn(*this, "Warning_Unlock_Failed_Str");
    else if (LockNetMode() != 3)
        showIncorrectSimMsg();
}

void OvFormMain::showIncorrectSimMsg()
{
    Warn(*this, "Warning_SIM_Invalid_Str");
}

void OvFormMain::showIncorrectSimMsgAndExit()
{
    // The warning blocks until OK, so the user can read it before the window closes.
    showIncorrectSimMsg();
    closeMainForm(false);
}

void OvFormMain::doWithSimStartSuccess()
{
    slotAlertUpdateMessage();
}

// ---------------------------------------------------------------- device and SIM problems

void OvFormMain::slotDeviceStatusChanged()
{
    const OvServiceMainBeanForUiRead *main = getMainReadBean();
    SetDeviceStatus(main->m_DeviceStatus);
    setAirplaneModeMenuStatus(main->m_DeviceStatus);
    // The SIM label is set again here because simCodeDeclined depends on the device status as well
    // as on the SIM step.
    setSimcardStatus(currentSimStep());
    // A removed modem takes its SIM dialog with it, without sending anything.
    if (main->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceRemoved && m_ActiveSimDialog)
        closeActiveSimDialog();
    // Passing 0 for a removed modem replaces the remembered problem, so the same SIM fault is told
    // again when a modem comes back.
    showSimProblemMsg(main->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceRemoved ? 0 : main->m_SimStatus);
}

// No SIM, an invalid SIM or a SIM failure, as the modem's start-up found it: one
// self-closing notice per change, not while the SIM walk shows its own boxes.
void OvFormMain::showSimProblemMsg(int simStatus)
{
    if (simStatus == m_ShownSimProblem)
        return;
    // Remembered even if the walk keeps the notice back: the same status is then not shown after
    // the walk either, until it changes.
    m_ShownSimProblem = simStatus;
    if (simStatus == OvServiceMainBeanForUiRead::SimOk || m_InSimWalk)
        return;
    OvFormMessageBox::Information(OvMainStatusText::Sim(simStatus), OvMsgBoxOkClose, 3000);
}

void OvFormMain::SetDeviceStatus(int status)
{
    SetLabelPixmap(m_pLabelDatacardStatus, OvPictureTool::GetFilePixmap(deviceStatusPicture(status)));
    const QString id = deviceStatusTipId(status);
    if (!id.isEmpty())
        m_DeviceStatusTipId = id;
    SetLabelToolTip(m_pLabelDatacardStatus, id.isEmpty() ? QString() : GetWording(id));
}

void OvFormMain::setAirplaneModeMenuStatus(int status)
{
    // A status not listed, such as DeviceNotAnswering, leaves the menu item as it is.
    switch (status) {
    case OvServiceMainBeanForUiRead::DeviceStarted: setActionEnable(m_pActAirplaneMode, true); break;
    case 0:
    case 1:
    case OvServiceMainBeanForUiRead::DeviceOpened:
    case OvServiceMainBeanForUiRead::DeviceStartFailed: setAirplaneModeMenuUnenable(); break;
    default: break;
    }
}

void OvFormMain::setAirplaneModeMenuUnenable()
{
    if (!m_pActAirplaneMode)
        return;
    if (m_pActAirplaneMode->isChecked())
        m_pActAirplaneMode->setChecked(false);
    m_pActAirplaneMode->setEnabled(false);
}

void OvFormMain::slotAirplaneModeClicked()
{
    auto *card = dynamic_cast<OvServiceNetcardInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceNetCard));
    if (!card)
        return;
    // Turning the mode off needs no question. Turning it on first asks getAirplaneModeSetStatus,
    // which may show a box about the open connection.
    const bool wanted = !getNetCardReadBean()->m_IsAirplaneMode && getAirplaneModeSetStatus();
    // Reached when the mode is off and the user declined: false equals false. Nothing is sent, and
    // the check mark that the click changed is set back to the real state.
    if (wanted == getNetCardReadBean()->m_IsAirplaneMode) {
        syncAirplaneModeAction();
        return;
    }
    // The modem answers later (signalAirplaneModeSwitched); the menu item waits disabled.
    if (card->processSetAirplaneMode(wanted) && m_pActAirplaneMode)
        m_pActAirplaneMode->setEnabled(false);
    else
        syncAirplaneModeAction();
}

void OvFormMain::slotAirplaneModeSwitched(bool succeeded)
{
    // Takes the state from the bean, whatever the outcome, so a failed switch puts the check mark
    // back. The warning comes last because it holds up the code after it until OK.
    syncAirplaneModeAction();
    // The strip follows at once: no operator while the radio is off.
    showNetworkInfo();
    if (!succeeded)
        OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_Settings_Failed_Str")), OvMsgBoxOk);
}

void OvFormMain::syncAirplaneModeAction()
{
    if (!m_pActAirplaneMode)
        return;
    const OvServiceNetCardBeanForUiRead *card = getNetCardReadBean();
    // In Qt setChecked emits toggled but not triggered, so this does not count as a click by the
    // user.
    m_pActAirplaneMode->setChecked(card->m_IsAirplaneMode);
    // Stays disabled while a switch is under way, which keeps a second request from starting
    // before the first is answered.
    m_pActAirplaneMode->setEnabled(!card->m_IsAirplaneSwitching &&
                                   getMainReadBean()->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceStarted);
}

bool OvFormMain::getAirplaneModeSetStatus()
{
    // Connecting and disconnecting also lead to the question; only a fully disconnected state
    // skips it.
    if (getConnectReadBean()->m_ConnectState == CONNECT_STATE_DISCONNECTED)
        return true;
    // Only the answer 1 goes on; another result, including a closed box, counts as no.
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_Disconnect_TurnOnAirplaneMode_str")), OvMsgBoxAll) != 1) {
        if (m_pActAirplaneMode)
            m_pActAirplaneMode->setChecked(false);
        return false;
    }
    // The connection service is told before the airplane mode request goes out. Nothing is
    // disconnected in this method itself.
    if (auto *connect = dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect)))
        connect->setIsUserManulDisconnect(true);
    return true;
}

void OvFormMain::slotConnectStatusChanged(DATA_CONNECT_STATE state)
{
    SetLabelPixmap(m_pLabelDataStatus, OvPictureTool::GetFilePixmap(dataStatusPicture(state)));
    const QString id = dataStatusTipId(state);
    if (!id.isEmpty())
        m_DataStatusTipId = id;
    SetLabelToolTip(m_pLabelDataStatus, id.isEmpty() ? QString() : GetWording(id));
}

void OvFormMain::slotConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6 outcome)
{
    if (outcome == CONNECT_STATE_IPV4V6_V4_ONLY || outcome == CONNECT_STATE_IPV4V6_V6_ONLY) {
        // True when just IPv6 came up, false when just IPv4 did. Kept for slotShowV4v6Info, which
        // hands it to the dialog when the button is used.
        m_V4Failed = outcome == CONNECT_STATE_IPV4V6_V6_ONLY;
        SetCtrlVisible(m_pButtonV4V6Info, true);
    } else {
        SetCtrlVisible(m_pButtonV4V6Info, false);
    }
}

// The dual-stack dialog, when the registry has one.
void OvFormMain::slotShowV4v6Info()
{
    OvFormBase *dialog = GetFormManager()->GetOvForm(OvForms::ConnectIPV4V6);
    if (!dialog)
        return;
    dialog->initFormUi();
    // The dialog is known here only as an OvFormBase, so its method is looked up and called by
    // name. The signature must be in Qt's normalised form, without spaces, and the method must be
    // a slot or invokable; otherwise the call is skipped.
    if (dialog->metaObject()->indexOfMethod("initIPV4V6Status(int,bool)") >= 0)
        QMetaObject::invokeMethod(dialog, "initIPV4V6Status", Q_ARG(int, 0), Q_ARG(bool, m_V4Failed));
    movePopUpToMainCenter(*dialog);
    // Opens without waiting, unlike the code dialogs run with exec.
    dialog->show();
}

// ---------------------------------------------------------------- network display

void OvFormMain::slotRefreshNetworkStatus()
{
    showNetworkInfo();
}

void OvFormMain::slotDeviceRemoved()
{
    showNetworkInfo();
}

void OvFormMain::slotConnectionLost()
{
    OvFormMessageBox::Information(GetWording(QStringLiteral("Warning_ConnectionLost_Str")), kNoticeButtons, kNoticeMs);
}

QPixmap OvFormMain::getSignalLevelPixmap(int level)
{
    return OvPictureTool::GetFilePixmap(signalPicture(level));
}

int OvFormMain::shownSignalLevel()
{
    const OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    // The stored level may belong to an earlier cell, so these states show no bars whatever it
    // says. The service names are compared exactly, including case.
    if (getNetCardReadBean()->m_IsAirplaneMode || network->m_ServiceName == QLatin1String("No service") ||
        network->m_ServiceName == QLatin1String("Limited"))
        return 0;
    return network->m_SignalLevel;
}

QString OvFormMain::shownNetworkName(OvFormBase &form)
{
    // With the radio off the last operator is history: the name says airplane mode.
    const OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    // Order of choice: the airplane mode text, then m_PlmnDisplayName, then m_NetworkName. If the
    // result is empty, the no-operator wording stands in. Wordings come from the form passed in,
    // so another form can use this too.
    const QString name = getNetCardReadBean()->m_IsAirplaneMode ? form.GetWording(QStringLiteral("MainMenu_AirplaneMode_Str"))
                         : network->m_PlmnDisplayName.isEmpty() ? network->m_NetworkName
                                                                : network->m_PlmnDisplayName;
    return name.isEmpty() ? form.GetWording(QStringLiteral("Main_NoOperator_Str")) : name;
}

void OvFormMain::showNetworkInfo()
{
    const OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    const int level = shownSignalLevel();
    SetLabelPixmap(m_pLabelSignal, getSignalLevelPixmap(level));
    // Level 3 reads 3/5. The text is held to 0 to 5, while the picture gets the level as it is.
    SetLabelToolTip(m_pLabelSignal, QStringLiteral("%1: %2/5").arg(GetWording(QStringLiteral("Main_Signal_Str"))).arg(qBound(0, level, 5)));
    // The network bean is not emptied here, so roaming, type and provider name are blanked one by
    // one while the radio is off.
    const bool airplane = getNetCardReadBean()->m_IsAirplaneMode;
    SetLabelText(m_pLabelOperator, shownNetworkName(*this));
    setRoamLabel(airplane ? QString() : network->m_RoamState);
    setNetworkTypeText(airplane ? QString() : network->m_ServiceName);
    SetLabelText(m_pLabelSpn, airplane ? QString() : network->m_SpnDisplayName);
    // Empty texts take no room in the strip.
    for (QLabel *text : {m_pLabelNetworkType, m_pLabelSpn})
        SetCtrlVisible(text, text && !text->text().isEmpty());
    // Worded again from the ids that the status setters remembered, so these tooltips are renewed
    // even if no status changed.
    SetLabelToolTip(m_pLabelDatacardStatus, GetWording(m_DeviceStatusTipId));
    SetLabelToolTip(m_pLabelSimStatus, GetWording(m_SimStatusTipId));
    SetLabelToolTip(m_pLabelDataStatus, GetWording(m_DataStatusTipId));
}

void OvFormMain::setRoamLabel(const QString &roamState)
{
    // Only this exact text counts as roaming; an empty state, as passed in airplane mode, hides
    // the mark.
    const bool roaming = roamState == QLatin1String("ROAM_ON");
    SetLabelText(m_pLabelRoamStatus, roaming ? QStringLiteral("R") : QString());
    // An empty mark takes no room in the strip.
    SetCtrlVisible(m_pLabelRoamStatus, roaming);
}

void OvFormMain::setNetworkTypeText(const QString &type)
{
    // These two service states are worded before the generation names, so they read the same
    // whether or not ShowNetworkType3G2G is on.
    if (type == QLatin1String("No service"))
        SetLabelText(m_pLabelNetworkType, GetWording(QStringLiteral("Status_NetworkType_NoService")));
    else if (type == QLatin1String("Limited"))
        SetLabelText(m_pLabelNetworkType, GetWording(QStringLiteral("Status_NetworkType_LimitService")));
    else
        modifyNetworkType(type);
}

void OvFormMain::modifyNetworkType(const QString &type)
{
    // This switch governs the 4G name too: with it off, LTE is shown as LTE even if
    // ShowNetworkType4G is on.
    if (!m_ShowNetworkType3G2G) {
        SetLabelText(m_pLabelNetworkType, type);
        return;
    }
    static const QStringList k3G = {QStringLiteral("UMTS"),  QStringLiteral("WCDMA"), QStringLiteral("HSUPA"),
                                    QStringLiteral("HSDPA"), QStringLiteral("HSPA"),  QStringLiteral("HSPA+"),
                                    QStringLiteral("DC-HSPA+")};
    static const QStringList k2G = {QStringLiteral("GSM"), QStringLiteral("GPRS"), QStringLiteral("EDGE")};
    const QString upper = type.toUpper();
    // The whole name must match, after upper-casing: "edge" gives the 2G wording, and HSPA+ needs
    // its own entry beside HSPA. A type in neither list stays as reported, as does LTE with the 4G
    // switch off.
    if (k3G.contains(upper))
        SetLabelText(m_pLabelNetworkType, GetWording(QStringLiteral("NetworkType_3G_Str")));
    else if (k2G.contains(upper))
        SetLabelText(m_pLabelNetworkType, GetWording(QStringLiteral("NetworkType_2G_Str")));
    else if (upper == QLatin1String("LTE") && m_ShowNetworkType4G)
        SetLabelText(m_pLabelNetworkType, GetWording(QStringLiteral("NetworkType_4G_Str")));
    else
        SetLabelText(m_pLabelNetworkType, type);
}

bool OvFormMain::getNetworkNameShowModel()
{
    // Loads both switches into the members that modifyNetworkType uses, so it must run before the
    // type is shown and again after the configuration changes. The result tells only the 3G/2G
    // switch.
    m_ShowNetworkType3G2G = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("ShowNetworkType3G2G")});
    m_ShowNetworkType4G = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("ShowNetworkType4G")});
    return m_ShowNetworkType3G2G;
}
