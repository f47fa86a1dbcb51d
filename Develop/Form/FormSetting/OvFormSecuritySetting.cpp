/*
 * Lets the user turn the SIM's PIN lock on or off, change the PIN, enter a PUK when the PIN is
 * blocked, and back up or restore the program's database. A modal dialog collects the codes and
 * the SIM service takes the request; the page then stays disabled until slotSimOperationFinished
 * brings the result. Success updates the controls, while failure opens the PIN or PUK dialog again
 * according to the tries left. The configured control style, read through getPinWidget, decides
 * which controls and which branches apply. The automatic update page is hosted inside this one.
 */
#include "OvFormSecuritySetting.h"

#include "FormConnect/OvFormChangePin.h"
#include "FormConnect/OvFormInputPin.h"
#include "FormConnect/OvFormInputPuk.h"
#include "FormMain/OvFormMain.h"
#include "FormSetting/OvFormSetting.h"
#include "FormSetting/OvFormSettingModule.h"
#include "FormSetting/OvFormUpdateSetting.h"
#include "OvFileDialogFolder.h"
#include "FormSetting/OvSettingsFileDialog.h"
#include "OvFormMessageBox.h"
#include "OvConfigKeys.h"
#include "OvLanguageTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSimcardInterface.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvServiceUpdateBeanForUiRead.h"
#include "OvServiceUpdateInterface.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Object-name id of "SecuritySettings".
constexpr FormNameId kSecuritySettingNameId = 50;
// Compared with the SIM bean's m_SimStartStep; at any other step the PIN controls are shown
// disabled.
constexpr int kSecuritySettingSimReady = 5;
constexpr int kMinPinLength = 4;
constexpr int kMaxPinLength = 8;

} // namespace

OvFormSecuritySetting::OvFormSecuritySetting(OvFormBase *parent)
    : OvFormBase(parent), m_pPinRadioGroup(new QButtonGroup(this))
{
    setObjectName(OvTopFormManager::GetFormObjName(kSecuritySettingNameId));
    // Read once here; it matters only to the radio button style, where doWithPinError shows its
    // wrong PIN warning only if this is on.
    m_WarnIncorrectPin = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("WarnIncorrectPin")});
}

// Gives 1 for the check box with its Apply button and 2 for the pair of radio buttons. Any other
// text gives 0, which matches none of the style branches in this class.
int OvFormSecuritySetting::getPinWidget()
{
    const QString style = OvConfig::text(OvConfigKey::PinSwitchControlType, QStringLiteral("1"));
    if (style == QLatin1String("1"))
        return 1;
    if (style == QLatin1String("2"))
        return 2;
    return 0;
}

// ---- services

OvServiceSimcardInterface *OvFormSecuritySetting::getServiceSimCard()
{
    return qobject_cast<OvServiceSimcardInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSimCard));
}

OvServiceSystemSettingInterface *OvFormSecuritySetting::getSysSettingServiceInterface()
{
    return qobject_cast<OvServiceSystemSettingInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
}

OvServiceUpdateInterface *OvFormSecuritySetting::getUpdateServiceInterface()
{
    return qobject_cast<OvServiceUpdateInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceUpdate));
}

// Has the service check the lock, then reads the bean, so the answer is what the bean holds once
// that call returns. Without a bean it is false, which callers can't tell from a lock that is off.
bool OvFormSecuritySetting::getPinLockEnabled()
{
    if (auto *sim = getServiceSimCard())
        sim->processCheckPinLockStatus();
    auto *bean = getSimCardReadBean();
    return bean && bean->m_IsPinLockEnabled;
}

// Returns -1 when there is no bean to ask. Callers test for 0 to find a blocked PIN, so an unknown
// count still leads to the PIN dialog and not to the PUK one.
int OvFormSecuritySetting::getPinTimesLeft()
{
    if (auto *sim = getServiceSimCard())
        sim->processCheckPinPukLeftTimes();
    auto *bean = getSimCardReadBean();
    return bean ? bean->m_PinLeftTimes : -1;
}

int OvFormSecuritySetting::getPukTimesLeft()
{
    if (auto *sim = getServiceSimCard())
        sim->processCheckPinPukLeftTimes();
    auto *bean = getSimCardReadBean();
    return bean ? bean->m_PukLeftTimes : -1;
}

void OvFormSecuritySetting::movePopUpToMainCenter(OvFormBase &form)
{
    auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main));
    if (main && main->isVisible())
        form.move(main->getPopUpWindowShowPos(form.size()));
    else
        form.centerWindow();
}

// Without a language tool the wording id itself is shown, so the user still gets a message.
void OvFormSecuritySetting::warn(const QString &wordingId, int buttons)
{
    auto *tool = OvLanguageTool::GetInstance();
    OvFormMessageBox::Warning(tool ? tool->GetWording(wordingId) : wordingId, buttons);
}

void OvFormSecuritySetting::notice(const QString &wordingId)
{
    auto *tool = OvLanguageTool::GetInstance();
    OvFormMessageBox::Information(tool ? tool->GetWording(wordingId) : wordingId, kNoticeButtons, kNoticeMs);
}

// ---- building

void OvFormSecuritySetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSecuritySetting"), QStringLiteral("OvFormSecuritySetting::GenerateFormCtrl load ui file failed"));
}

void OvFormSecuritySetting::bindFormCtrlToWidget()
{
    m_pCheckBoxPinEnable = child<QCheckBox>("checkBoxPINenable");
    m_pRadioPinEnable = child<QRadioButton>("radioButtonPINEnable");
    m_pRadioPinDisable = child<QRadioButton>("radioButtonPINDisable");
    m_pApply = child<QPushButton>("pushButtonApply");
    m_pCancel = child<QPushButton>("pushButtonCancel");
    m_pChangePin = child<QPushButton>("pushButtonChangePIN");
    m_pBackup = child<QPushButton>("pushButtonBackup");
    m_pResume = child<QPushButton>("pushButtonResume");
    m_pBack = child<QPushButton>("pushButtonBack");
    m_pWidgetUpdate = child<QWidget>("widgetUpdate");
    addButtonToGroup();
}

void OvFormSecuritySetting::addButtonToGroup()
{
    if (!m_pRadioPinEnable || !m_pRadioPinDisable)
        return;
    // The ids are the lock states: 0 for off, 1 for on. slotRadioButtonEnablePin compares them
    // with m_RadioPinState, which uses the same numbers, so the two must change together.
    m_pPinRadioGroup->addButton(m_pRadioPinDisable, 0);
    m_pPinRadioGroup->addButton(m_pRadioPinEnable, 1);
}

void OvFormSecuritySetting::bindCtrlSlot()
{
    // stateChanged also fires when the code sets the box, so setCheckBoxState leads to a fresh
    // decision about Apply whenever the state really changes.
    if (m_pCheckBoxPinEnable)
        connect(m_pCheckBoxPinEnable, &QCheckBox::stateChanged, this, &OvFormSecuritySetting::slotEnablePin);
    if (m_pChangePin)
        connect(m_pChangePin, &QPushButton::clicked, this, &OvFormSecuritySetting::slotChangePin);
    if (m_pBackup)
        connect(m_pBackup, &QPushButton::clicked, this, &OvFormSecuritySetting::slotBackupDB);
    if (m_pResume)
        connect(m_pResume, &QPushButton::clicked, this, &OvFormSecuritySetting::slotResumeDB);
    if (m_pApply)
        connect(m_pApply, &QPushButton::clicked, this, &OvFormSecuritySetting::slotSettingsApply);
    if (m_pCancel)
        connect(m_pCancel, &QPushButton::clicked, this, &OvFormSecuritySetting::slotSettingsCancel);
    // idClicked comes from a user's click only, so setRadioPinChecked can move the buttons without
    // opening the PIN dialog.
    connect(m_pPinRadioGroup, &QButtonGroup::idClicked, this, &OvFormSecuritySetting::slotRadioButtonEnablePin);
    if (m_pBack)
        connect(m_pBack, &QPushButton::clicked, this, &OvFormSecuritySetting::slotToMainSettingForm);
}

void OvFormSecuritySetting::bindServiceSignal()
{
    // UniqueConnection makes a repeated binding harmless: a slot connected twice would run twice
    // per signal, and for a finished SIM operation that could mean two passes through the result
    // handling.
    if (auto *sim = getSimCardReadBean())
    {
        connect(sim, &OvServiceSimCardBeanForUiRead::signalStatusChanged, this, &OvFormSecuritySetting::slotSimCardStatusChanged,
                Qt::UniqueConnection);
        connect(sim, &OvServiceSimCardBeanForUiRead::signalSimOperationFinished, this,
                &OvFormSecuritySetting::slotSimOperationFinished, Qt::UniqueConnection);
    }
    if (auto *connection = getConnectReadBean()) {
        connect(connection, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
                &OvFormSecuritySetting::slotConnectStatusChanged, Qt::UniqueConnection);
        connect(connection, &OvServiceConnectBeanForUiRead::signalConnectFailed, this, &OvFormSecuritySetting::slotConnectFailed,
                Qt::UniqueConnection);
    }
}

// The order counts. The SIM state is applied first, then initPinFuncCtrlStatus may disable the PIN
// controls again because of a connection. initUpdateSetting must come before
// addUpdateSettingsForm, which looks at whether the update area is hidden when it works out the
// page's height.
void OvFormSecuritySetting::initFormCtrl()
{
    showStyleControls();
    SetCtrlEnabled(m_pApply, false);
    slotSimCardStatusChanged();
    initUpdateSetting();
    initPinFuncCtrlStatus();
    addUpdateSettingsForm();
}

// Only the controls of the configured style are shown; with no style, neither.
void OvFormSecuritySetting::showStyleControls()
{
    const int style = getPinWidget();
    SetCtrlVisible(m_pCheckBoxPinEnable, style == 1);
    SetCtrlVisible(m_pApply, style == 1);
    SetCtrlVisible(m_pRadioPinEnable, style == 2);
    SetCtrlVisible(m_pRadioPinDisable, style == 2);
}

void OvFormSecuritySetting::initUpdateSetting()
{
    auto *bean = getUpdateReadBean();
    SetCtrlVisible(m_pWidgetUpdate, bean && bean->m_IsAutoUpdateDisplay);
}

void OvFormSecuritySetting::initPinFuncCtrlStatus()
{
    auto *connection = getConnectReadBean();
    // A missing connection bean is treated like a closed connection: the SIM state alone decides.
    // In any other state, connecting included, the PIN controls start disabled.
    if (!connection || connection->m_ConnectState == CONNECT_STATE_DISCONNECTED)
        slotSimCardStatusChanged();
    else
        setPinCtrlsDisabled();
}

void OvFormSecuritySetting::addUpdateSettingsForm()
{
    if (!m_pWidgetUpdate)
        return;
    OvFormBase *page = OvTopFormManager::GetInstance()->GetOvForm(OvForms::UpdateSetting);
    if (!page)
        return;
    // The form becomes a plain child widget, so it can sit in the layout and not open as a window.
    // Changing the flags hides a widget, which is why show() is called at the end.
    page->setWindowFlags(Qt::Widget);
    OvSubPages::buildIn(m_pWidgetUpdate, page);
    if (QLayout *layout = m_pWidgetUpdate->layout()) {
        layout->addWidget(page);
        // The area is as tall as the hosted page needs.
        if (QWidget *root = page->uiRootWidget())
            m_pWidgetUpdate->setMinimumHeight(qMax(m_pWidgetUpdate->minimumHeight(), root->sizeHint().height()));
        // The page's own minimum is fixed in its file; with the area shown it grows.
        QWidget *own = uiRootWidget();
        // isHidden is used because it tells whether the area was hidden on purpose; isVisible
        // would also be false while the page itself is not on screen yet.
        if (own && own->layout() && !m_pWidgetUpdate->isHidden()) {
            // Drops the layout's cached sizes so that the hint takes in the area's new minimum.
            // The height only grows: a minimum of 400 with a hint of 520 becomes 520, and with a
            // hint of 350 it stays 400.
            own->layout()->invalidate();
            own->setMinimumHeight(qMax(own->minimumHeight(), own->sizeHint().height()));
        }
    }
    else
        page->setGeometry(0, 0, m_pWidgetUpdate->width(), m_pWidgetUpdate->height());
    page->show();
}

void OvFormSecuritySetting::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    // The hosted page is a form of its own, so its texts are translated by a separate call.
    if (OvFormBase *page = OvTopFormManager::GetInstance()->GetOvForm(OvForms::UpdateSetting))
        page->translateFormCtrl();
}

// ---- display of the PIN controls

void OvFormSecuritySetting::slotSimCardStatusChanged()
{
    auto *bean = getSimCardReadBean();
    if (bean && bean->m_SimStartStep == kSecuritySettingSimReady)
        pinSettingWhenSimOnline(bean->m_IsPinLockEnabled);
    else
        pinSettingWhenSimOffline();
}

// Sets the controls from the lock as the bean gives it. For radio buttons the state is also kept
// in m_RadioPinState, against which the next click is compared. Changing the PIN is offered only
// while the lock is on.
void OvFormSecuritySetting::pinSettingWhenSimOnline(bool lock)
{
    const int style = getPinWidget();
    if (style == 1) {
        SetCtrlEnabled(m_pCheckBoxPinEnable, true);
        setCheckBoxState(m_pCheckBoxPinEnable, lock);
    } else if (style == 2) {
        setRadioPinEnabled(true);
        setRadioPinChecked(lock);
        m_RadioPinState = lock ? 1 : 0;
    }
    SetCtrlEnabled(m_pChangePin, lock);
}

void OvFormSecuritySetting::pinSettingWhenSimOffline()
{
    // Disabled, but showing the lock as the SIM service knows it (on while the SIM
    // waits for its PIN), never "off" for a locked SIM.
    auto *bean = getSimCardReadBean();
    const bool lock = bean && bean->m_IsPinLockEnabled;
    const int style = getPinWidget();
    if (style == 1) {
        SetCtrlEnabled(m_pCheckBoxPinEnable, false);
        setCheckBoxState(m_pCheckBoxPinEnable, lock);
    } else if (style == 2) {
        setRadioPinEnabled(false);
        setRadioPinChecked(lock);
    }
    SetCtrlEnabled(m_pChangePin, false);
}

// Only a closed connection brings the controls back, and then as the SIM state allows. Each other
// state disables them.
void OvFormSecuritySetting::slotConnectStatusChanged(DATA_CONNECT_STATE state)
{
    if (state == CONNECT_STATE_DISCONNECTED)
        slotSimCardStatusChanged();
    else
        setPinCtrlsDisabled();
}

void OvFormSecuritySetting::slotConnectFailed()
{
    // The attempt may have disabled the controls through slotConnectStatusChanged; this sets them
    // from the SIM state again.
    slotSimCardStatusChanged();
}

void OvFormSecuritySetting::setPinCtrlsDisabled()
{
    SetCtrlEnabled(m_pCheckBoxPinEnable, false);
    SetCtrlEnabled(m_pChangePin, false);
    setRadioPinEnabled(false);
}

void OvFormSecuritySetting::setRadioPinEnabled(bool on)
{
    SetCtrlEnabled(m_pRadioPinEnable, on);
    SetCtrlEnabled(m_pRadioPinDisable, on);
}

void OvFormSecuritySetting::setRadioPinChecked(bool on)
{
    SetButtonChecked(m_pRadioPinEnable, on);
    SetButtonChecked(m_pRadioPinDisable, !on);
}

// Keeps the id as well as setting the text, because popupInputPinForm writes the dialog's texts
// anew and takes the prompt from m_PinPromptId when it is not empty. It stays in force until
// resetPrompt.
void OvFormSecuritySetting::setInputPincode(const QString &wordingId)
{
    m_PinPromptId = wordingId;
    if (auto *pin = qobject_cast<OvFormInputPin *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::InputPin)))
        pin->setPincodeText(GetWording(wordingId));
}

void OvFormSecuritySetting::resetPrompt()
{
    m_PinPromptId.clear();
}

// ---- lock change

void OvFormSecuritySetting::slotEnablePin(int state)
{
    const bool lock = getPinLockEnabled();
    const bool differs = (state == Qt::Unchecked && lock) || (state == Qt::Checked && !lock);
    SetCtrlEnabled(m_pApply, differs);
}

void OvFormSecuritySetting::slotSettingsApply()
{
    popupInputPinForm();
}

void OvFormSecuritySetting::slotRadioButtonEnablePin(int id)
{
    // Drops a wrong PIN prompt left by an earlier attempt, so a new change starts with the normal
    // text.
    resetPrompt();
    // Clicking the button that already matches the lock does nothing: with m_RadioPinState at 1,
    // id 0 opens the dialog and id 1 does not.
    if ((id == 0 && m_RadioPinState == 1) || (id == 1 && m_RadioPinState == 0))
        popupInputPinForm();
}

// Runs the PIN dialog for a lock change and passes the answer on. The direction is not a
// parameter: it is read from the check box or radio button, so that control must still show what
// the user asked for.
void OvFormSecuritySetting::popupInputPinForm()
{
    auto *form = qobject_cast<OvFormInputPin *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::InputPin));
    if (!form)
        return;
    form->initFormUi();
    form->clearPinLine();
    const int left = getPinTimesLeft();
    form->setPinTimesLeft(left);
    if (left == 1 && getPinWidget() == 2)
        form->setPinLastTime(1, GetWording(QStringLiteral("InputPinForm_labelPINTimesLeftOnce_Str")));
    // The dialog that unlocks the SIM at start says here which change the PIN confirms.
    const bool turnOn = getPinWidget() == 1 ? getCheckBoxState(m_pCheckBoxPinEnable)
                                            : getRadioButtonCheckedState(m_pRadioPinEnable);
    // The prefix picks a whole set of texts: turning the lock on gives
    // SecuritySettings_PinLockOnTitle_Str for the title, turning it off
    // SecuritySettings_PinLockOffTitle_Str, and likewise for the prompt and the OK button.
    const QString prefix = turnOn ? QStringLiteral("SecuritySettings_PinLockOn") : QStringLiteral("SecuritySettings_PinLockOff");
    form->setPurposeTexts(GetWording(prefix + QStringLiteral("Title_Str")),
                          GetWording(m_PinPromptId.isEmpty() ? prefix + QStringLiteral("Prompt_Str") : m_PinPromptId),
                          GetWording(prefix + QStringLiteral("Ok_Str")));
    movePopUpToMainCenter(*form);
    const int answer = form->exec();
    // The purpose texts were set for this one run of a dialog that has other uses, so it is
    // translated again once closed.
    form->translateFormCtrl();
    if (answer == QDialog::Accepted)
        acceptPinForm(form->getInputPinCode());
    else
        cancelPopupInputPin();
}

void OvFormSecuritySetting::acceptPinForm(const QString &pin)
{
    // Both limits are allowed: 4 and 8 characters pass, 3 and 9 do not. The check comes before the
    // service is called, so a PIN of the wrong length is not sent to it.
    if (pin.length() < kMinPinLength || pin.length() > kMaxPinLength) {
        pinInputLessLength();
        return;
    }
    auto *sim = getServiceSimCard();
    // The PIN is first given to the service by itself, and the lock change is asked for only if
    // that call returns true.
    if (sim && sim->processInputPinPassword(pin))
        enableOrDisablePin();
    else
        notice(QStringLiteral("Warning_Change_PIN_Failed"));
    SetCtrlEnabled(m_pApply, false);
}

// Warns and opens the dialog again with its normal prompt. The new dialog runs inside this call,
// so repeated wrong lengths nest until the user enters a fitting PIN or cancels.
void OvFormSecuritySetting::pinInputLessLength()
{
    warn(QStringLiteral("Warning_PINLessEnter_str"), OvMsgBoxOk);
    resetPrompt();
    popupInputPinForm();
}

void OvFormSecuritySetting::enableOrDisablePin()
{
    const bool wanted = getPinWidget() == 1 ? getCheckBoxState(m_pCheckBoxPinEnable) : getRadioButtonCheckedState(m_pRadioPinEnable);
    enablePinLock(wanted);
}

// The PIN is read from the dialog a second time, so nothing may clear its line between
// acceptPinForm and this point. A false from processEnablePin goes straight to the error path;
// true means only that the result will come through slotSimOperationFinished.
void OvFormSecuritySetting::enablePinLock(bool wanted)
{
    auto *form = qobject_cast<OvFormInputPin *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::InputPin));
    auto *sim = getServiceSimCard();
    if (!form || !sim || !sim->processEnablePin(wanted, form->getInputPinCode())) {
        doWithPinError();
        return;
    }
    // The result signal carries no direction, so the wanted state is kept here for pinLockChanged.
    m_PinLockWanted = wanted;
    setWaitingFor(SIM_OPERATION_ENABLE_PIN);
}

// Takes a SIM operation, or -1 for none. Qt keeps override cursors on a stack, so each set needs
// exactly one restore. When the busy state does not change, only the number is replaced: a second
// -1 does not take a cursor off the stack.
void OvFormSecuritySetting::setWaitingFor(int operation)
{
    const bool busy = operation >= 0;
    if (busy == (m_WaitingFor >= 0)) {
        m_WaitingFor = operation;
        return;
    }
    m_WaitingFor = operation;
    // The whole page waits: no second PIN request while the modem answers the first.
    setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void OvFormSecuritySetting::slotSimOperationFinished(int operation, bool succeeded)
{
    // Results of operations this page did not start are ignored, as is a repeated result, since
    // m_WaitingFor is -1 by then.
    if (operation != m_WaitingFor)
        return;
    // The wait ends before the result is handled. The message boxes and dialogs below run modally
    // and can start a new operation; a reset after them would cancel the wait for that one.
    setWaitingFor(-1);
    switch (operation) {
    case SIM_OPERATION_ENABLE_PIN:
        if (succeeded)
            pinLockChanged(m_PinLockWanted);
        else
            doWithPinError();
        break;
    case SIM_OPERATION_SET_PUK:
        if (succeeded) {
            inputPukSuccess();
        } else {
            warn(QStringLiteral("Warning_PUK_Failed_Str"), OvMsgBoxOk);
            returnPukForm();
        }
        break;
    case SIM_OPERATION_CHANGE_PIN:
        if (succeeded)
            notice(QStringLiteral("Warning_Settings_Success_Str"));
        else
            returnChangePin();
        SetCtrlEnabled(m_pApply, false);
        break;
    default:
        break;
    }
}

// The check box takes the state that was asked for, while the radio buttons take the lock as read
// again from the SIM service.
void OvFormSecuritySetting::pinLockChanged(bool wanted)
{
    const int style = getPinWidget();
    if (style == 1) {
        doCheckBoxPinState(wanted);
    } else if (style == 2) {
        resetPrompt();
        doRadioButtonPinState();
    }
    notice(QStringLiteral("Warning_Settings_Success_Str"));
}

void OvFormSecuritySetting::doCheckBoxPinState(bool lock)
{
    m_ReturnToPinCtrl = false;
    setCheckBoxState(m_pCheckBoxPinEnable, lock);
    SetCtrlEnabled(m_pChangePin, lock);
}

void OvFormSecuritySetting::doRadioButtonPinState()
{
    m_ReturnToPinCtrl = false;
    const bool lock = getPinLockEnabled();
    setRadioPinChecked(lock);
    SetCtrlEnabled(m_pChangePin, lock);
    m_RadioPinState = lock ? 1 : 0;
}

// Decides what follows a refused PIN. With the check box style, two tries left give a warning and
// the PIN dialog again, one adds the warning about the last try, and none opens the PUK dialog.
// The radio style puts the wrong PIN text into the dialog's prompt instead, with a box only if
// configured.
void OvFormSecuritySetting::doWithPinError()
{
    const int style = getPinWidget();
    if (style == 1) {
        if (getPinTimesLeft() == 0) { // only a count of 0 is blocked; -1 is unknown
            m_ReturnToPinCtrl = true;
            popupInputPukForm();
            return;
        }
        warn(QStringLiteral("Warning_PIN_Failed_Str"), OvMsgBoxOk);
        if (getPinTimesLeft() == 1)
            warn(QStringLiteral("Main_PIN_LeftWarning_str"), OvMsgBoxOk);
        popupInputPinForm();
    } else if (style == 2) {
        setInputPincode(QStringLiteral("InputPinForm_labelPInCode_Wrong_Str"));
        if (getPinTimesLeft() != 0) {
            if (m_WarnIncorrectPin)
                warn(QStringLiteral("Warning_PIN_Failed_Str"), OvMsgBoxOk);
            popupInputPinForm();
        } else {
            warn(QStringLiteral("Warning_Simcard_Locked_Str"), OvMsgBoxAll);
            // Tells cancelPopupInputPuk that a lock change was under way, so giving up on the PUK
            // also puts the PIN control back.
            m_ReturnToPinCtrl = true;
            popupInputPukForm();
        }
    }
}

void OvFormSecuritySetting::cancelPopupInputPin()
{
    const int style = getPinWidget();
    if (style == 1) {
        // The state change runs slotEnablePin again.
        setCheckBoxState(m_pCheckBoxPinEnable, !getCheckBoxState(m_pCheckBoxPinEnable));
    } else if (style == 2) {
        resetPrompt();
        // The buttons go back to the lock as the service reports it, and m_RadioPinState follows,
        // so the next click is compared with the real state.
        const bool lock = getPinLockEnabled();
        setRadioPinChecked(lock);
        m_RadioPinState = lock ? 1 : 0;
    }
}

// ---- PUK

void OvFormSecuritySetting::popupInputPukForm()
{
    auto *form = qobject_cast<OvFormInputPuk *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::InputPuk));
    if (!form)
        return;
    form->initFormUi();
    const int left = getPukTimesLeft();
    // The last try has a wording of its own in the radio button style; otherwise the count goes
    // with the general text, and an unknown count is passed on as -1.
    if (getPinWidget() == 2 && left == 1)
        form->setPukTimesLeft(1, GetWording(QStringLiteral("InputPukForm_labelPukTimesLeftOnce_Str")));
    else
        form->setPukTimesLeft(left, GetWording(QStringLiteral("InputPukForm_labelLeftTimes_Str")));
    movePopUpToMainCenter(*form);
    if (form->exec() == QDialog::Accepted)
        acceptPukForm(form->getInputPinCode(), form->getInputPukCode());
    else
        cancelPopupInputPuk();
}

// Does nothing unless m_ReturnToPinCtrl was set before the PUK dialog opened. The flag is cleared
// afterwards so that a later PUK dialog does not act on it.
void OvFormSecuritySetting::cancelPopupInputPuk()
{
    if (m_ReturnToPinCtrl) {
        cancelPopupInputPin();
        m_ReturnToPinCtrl = false;
    }
}

void OvFormSecuritySetting::acceptPukForm(const QString &newPin, const QString &puk)
{
    auto *sim = getServiceSimCard();
    // True means the request was taken, and the page waits for its result. A refusal is handled at
    // once, in the same way as a failed result: warning, then returnPukForm.
    if (sim && sim->processSetPuk(newPin, puk)) {
        setWaitingFor(SIM_OPERATION_SET_PUK);
        return;
    }
    warn(QStringLiteral("Warning_PUK_Failed_Str"), OvMsgBoxOk);
    returnPukForm();
}

// The PUK sets a new PIN, but the lock change that led here is not sent again. The controls are
// therefore set from the lock as it now is and not from m_PinLockWanted, and Apply is disabled.
void OvFormSecuritySetting::inputPukSuccess()
{
    const int style = getPinWidget();
    if (style == 1) {
        doCheckBoxPinState(getPinLockEnabled());
    } else if (style == 2) {
        resetPrompt();
        doRadioButtonPinState();
    }
    SetCtrlEnabled(m_pApply, false);
    notice(QStringLiteral("Warning_Settings_Success_Str"));
}

void OvFormSecuritySetting::returnPukForm()
{
    // Only a count of 0 ends the attempts; an unknown -1 opens the dialog again. At 0 there is
    // nothing left to try, so the pending return to the PIN control is dropped and a notice is
    // shown.
    if (getPukTimesLeft() != 0) {
        popupInputPukForm();
        return;
    }
    m_ReturnToPinCtrl = false;
    notice(QStringLiteral("Warning_PUK_NoTriesLeft_Str"));
}

// ---- change PIN

void OvFormSecuritySetting::slotChangePin()
{
    // With no PIN tries left the old PIN can't be used, so the PUK dialog, which sets a new PIN,
    // is opened instead.
    if (getPinTimesLeft() != 0) {
        popupChangePinForm();
    } else {
        m_ReturnToPinCtrl = true;
        popupInputPukForm();
    }
}

void OvFormSecuritySetting::popupChangePinForm()
{
    auto *form = qobject_cast<OvFormChangePin *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::ChangePin));
    if (!form)
        return;
    form->initFormUi();
    form->setPinTimesLeft(getPinTimesLeft());
    movePopUpToMainCenter(*form);
    // Cancelling leaves everything as it was: no request has been sent and no control on the page
    // has changed.
    if (form->exec() == QDialog::Accepted)
        acceptChangePinForm(form->getPinCode(), form->getNewPinCode());
}

void OvFormSecuritySetting::acceptChangePinForm(const QString &oldPin, const QString &newPin)
{
    auto *sim = getServiceSimCard();
    if (sim && sim->processChangePin(oldPin, newPin)) {
        setWaitingFor(SIM_OPERATION_CHANGE_PIN);
        return;
    }
    returnChangePin();
    SetCtrlEnabled(m_pApply, false);
}

// Goes down one step at a time: the change dialog while PIN tries remain, then the PUK dialog
// while PUK tries remain. With both counts at 0 no dialog opens.
void OvFormSecuritySetting::returnChangePin()
{
    if (getPinTimesLeft() != 0)
        popupChangePinForm();
    else if (getPukTimesLeft() != 0)
        popupInputPukForm();
}

// ---- leaving the page

void OvFormSecuritySetting::slotSettingsCancel()
{
    if (auto *sim = getServiceSimCard())
        sim->processCheckPinLockStatus();
    if (getPinWidget() == 1) {
        auto *bean = getSimCardReadBean();
        setCheckBoxState(m_pCheckBoxPinEnable, bean && bean->m_IsPinLockEnabled);
    }
    // Comes after the box is set back, because that change runs slotEnablePin, which decides about
    // Apply itself. Here it must end up disabled before the page is left.
    SetCtrlEnabled(m_pApply, false);
    if (auto *container = qobject_cast<OvFormSetting *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Setting)))
        container->slotSwitchToConnectSettingForm();
}

void OvFormSecuritySetting::slotToMainSettingForm()
{
    if (auto *module = qobject_cast<OvFormSettingModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SettingModule)))
        module->goToSettingsMainForm();
}

// ---- database

void OvFormSecuritySetting::slotBackupDB()
{
    const QString path = OvSettingsFileDialog::getSaveFileName(this, QString(), OvFileDialogFolder::start(), QString());
    OvFileDialogFolder::remember(path);
    auto *service = getSysSettingServiceInterface();
    // An empty path means the file dialog was cancelled, so a failure is reported only when a file
    // had been chosen.
    if (service && service->backupAppDatabase(path))
        notice(QStringLiteral("Warning_Backup_Str"));
    else if (!path.isEmpty())
        notice(QStringLiteral("Warning_Backup_Failed_Str"));
}

void OvFormSecuritySetting::slotResumeDB()
{
    const QString path = OvSettingsFileDialog::getOpenFileName(this, QString(), OvFileDialogFolder::start(), QString());
    OvFileDialogFolder::remember(path);
    // The backup replaces what the program holds now: asked first.
    if (!path.isEmpty() &&
        OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_Restore_Replaces_Str")), OvMsgBoxOk | OvMsgBoxCancel,
                                  OvMsgBoxWordingYesNo) != OvFormMessageBox::ResultAccepted)
        return;
    // With a file chosen, this is reached only after the user has agreed to the replacement; any
    // other answer has already returned.
    auto *service = getSysSettingServiceInterface();
    if (service && service->restoreAppDatabase(path))
        notice(QStringLiteral("Warning_Restore_Success"));
    else if (!path.isEmpty())
        notice(QStringLiteral("Warning_Restore_Failed_Str"));
}

// ---- automatic update

void OvFormSecuritySetting::slotAutoUpdate()
{
    // Passed on to the update page hosted here, which does the work; if that form is not there,
    // nothing happens.
    if (auto *page = qobject_cast<OvFormUpdateSetting *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::UpdateSetting)))
        page->slotAutoUpdate();
}
