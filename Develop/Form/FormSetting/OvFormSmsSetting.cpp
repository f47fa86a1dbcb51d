// The SMS settings page (see the header).
#include "OvFormSmsSetting.h"

#include "FormSetting/OvFormSetting.h"
#include "OvFormMessageBox.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceMainInterface.h"
#include "OvServiceManager.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextEdit>

namespace {
// Object-name id of "MessageSettings".
constexpr FormNameId kSmsSettingNameId = 51;

// Gives an empty string when there is no read bean, so callers can compare addresses without a
// check of their own.
QString centreOf(const OvServiceSmsBeanForUiRead *bean)
{
    return bean ? QString::fromStdWString(bean->m_SmsConfig.m_ServiceCenter) : QString();
}
} // namespace

OvFormSmsSetting::OvFormSmsSetting(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsSettingNameId));
}

// Looked up on each call and not kept. The cast gives null when the module is absent or of another
// type, so callers test the result before using it.
OvServiceSmsInterface *OvFormSmsSetting::getServiceSms()
{
    return qobject_cast<OvServiceSmsInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceSms));
}

OvServiceMainInterface *OvFormSmsSetting::getServiceMain()
{
    return qobject_cast<OvServiceMainInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceMain));
}

// The stored flag is text, not a bool: only "1" counts as on, and a missing bean gives an empty
// string, which reads as off.
QString OvFormSmsSetting::getSignEnableState() const
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    return bean ? bean->m_SignEnable : QString();
}

void OvFormSmsSetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSmsSetting"), QStringLiteral("OvFormSmsSetting::GenerateFormCtrl load ui file failed"));
}

void OvFormSmsSetting::bindFormCtrlToWidget()
{
    m_pLineEditMessageCenter = child<QLineEdit>("lineEditMessageCenter");
    m_pComboBoxSaveLocation = child<QComboBox>("comboBoxSaveLocation");
    m_pComboBoxSmsPeriod = child<QComboBox>("comboBoxSmsPeriod");
    m_pRadioButtonTurnOn = child<QRadioButton>("radioButtonTurnOn");
    m_pRadioButtonTurnOff = child<QRadioButton>("radioButtonTurnOff");
    m_pPushButtonApply = child<QPushButton>("pushButtonApply");
    m_pPushButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pCheckBoxSignEnable = child<QCheckBox>("checkBoxSignEnable");
    m_pTextEditSign = child<QTextEdit>("textEditSign");
    m_pGroupBoxDeliveryReriod = child<QGroupBox>("groupBoxDeliveryReriod");
}

// Connects only the controls the layout has. The change handlers mostly lead to setApplyBtnStatus,
// so Apply follows the fields while the user edits.
void OvFormSmsSetting::bindCtrlSlot()
{
    if (m_pLineEditMessageCenter)
        connect(m_pLineEditMessageCenter, &QLineEdit::textChanged, this, [this] { slotSmsCenterAddressChanged(); });
    if (m_pComboBoxSaveLocation)
        connect(m_pComboBoxSaveLocation, &QComboBox::currentIndexChanged, this, [this](int i) { slotReceivedLocationChanged(i); });
    if (m_pComboBoxSmsPeriod)
        connect(m_pComboBoxSmsPeriod, &QComboBox::currentIndexChanged, this, [this](int i) { slotStoreTimeSpanChanged(i); });
    // The signal toggled comes for switching on and for switching off, so listening to this one
    // button of the pair covers both choices.
    if (m_pRadioButtonTurnOn)
        connect(m_pRadioButtonTurnOn, &QRadioButton::toggled, this, [this](bool on) { slotReportEnableStatusChanged(on); });
    if (m_pPushButtonApply)
        connect(m_pPushButtonApply, &QPushButton::clicked, this, [this] { slotSetSmsSettingApply(); });
    if (m_pPushButtonCancel)
        connect(m_pPushButtonCancel, &QPushButton::clicked, this, [this] { slotSetSmsSettingCancel(); });
    if (m_pCheckBoxSignEnable)
        connect(m_pCheckBoxSignEnable, &QCheckBox::stateChanged, this, [this] { slotSetSmsSignStatus(); });
    if (m_pTextEditSign)
        connect(m_pTextEditSign, &QTextEdit::textChanged, this, [this] { slotSetSmsSignTextChange(); });
}

// The page reads the service's state from the read beans and learns of changes through their
// signals. Giving this page as the context ends the connections when it is destroyed, so the
// lambdas cannot run on a deleted page.
void OvFormSmsSetting::bindServiceSignal()
{
    if (auto *sms = getSmsReadBean()) {
        connect(sms, &OvServiceSmsBeanForUiRead::signalSmsStartupReady, this, [this] { slotInitSmsConfig(); });
        connect(sms, &OvServiceSmsBeanForUiRead::signalSIMRemoved, this, [this] { slotSimRemoved(); });
        // Queued: the notice waits for the user after the service finished its answer.
        connect(sms, &OvServiceSmsBeanForUiRead::signalSmsSettingAnswered, this,
                [this](bool accepted, int stillPending) { slotSmsSettingAnswered(accepted, stillPending); },
                Qt::QueuedConnection);
        // A signature refused (the database held) leaves the text differing from the
        // stored one: Apply comes on again.
        connect(sms, &OvServiceSmsBeanForUiRead::signalSmsSignSaved, this, [this] {
            // While an Apply waits for the modem, its button must stay off; a signature answer
            // arriving in that time is therefore not allowed to re-evaluate it.
            if (!m_ApplyWaiting)
                setApplyBtnStatus();
        });
    }
    if (auto *main = getMainReadBean())
        connect(main, &OvServiceBeanBase::signalStatusChanged, this, [this] { slotSetSimCardStatus(); });
    if (auto *system = getSystemSettingReadBean())
        connect(system, &OvServiceSystemSettingBeanForUiRead::signalResetFactoryDefaultSettings, this,
                [this] { slotResetDefualtSettings(); });
}

void OvFormSmsSetting::initFormCtrl()
{
    initSmsSignCtrl();
    // Accepts digits with an optional leading plus: "+123" can be typed, "12+3" cannot.
    if (m_pLineEditMessageCenter)
        m_pLineEditMessageCenter->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(\\+)?[0-9]+")), this));
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // The ready signal may have been sent before this page was connected, so the flag is read as
    // well. When the SIM's messages are not ready, the page starts in the same state as after a
    // removal.
    if (bean && bean->m_SmsReady)
        slotInitSmsConfig();
    else
        slotSimRemoved();
}

void OvFormSmsSetting::showEvent(QShowEvent *event)
{
    OvFormBase::showEvent(event);
    // The user's unapplied changes (Apply is on for them) stay; otherwise the page shows
    // what is in effect.
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // Only the user's own edits count: Apply may be on because the service changed a
    // setting (where new messages go) after the page was filled.
    const bool edited = !m_FilledValues.isEmpty() && fieldValues() != m_FilledValues;
    // Before the first fill m_FilledValues is empty, which counts as not edited, so a page shown
    // for the first time is filled here if the service is ready.
    if (bean && bean->m_SmsReady && !edited) {
        restoreOriegenalSettings();
        // Settles Apply once all fields are filled, in case no field changed and no change handler
        // ran.
        setApplyBtnStatus();
    }
}

// The text field is usable only while the signature box is ticked, so the box is set first and the
// field's state is then read from it.
void OvFormSmsSetting::initSmsSignCtrl()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    setCheckBoxState(m_pCheckBoxSignEnable, getSignEnableState() == QStringLiteral("1"));
    setTextEditEnabled(m_pTextEditSign, getCheckBoxState(m_pCheckBoxSignEnable));
    setTextEditText(m_pTextEditSign, bean ? bean->m_SignContent : QString());
}

void OvFormSmsSetting::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    updateWording();
}

// Changes the item texts in place, which keeps the indexes and the user's selection. The count
// check lets a layout offer fewer choices: with two save locations only wordings 0 and 1 are asked
// for.
void OvFormSmsSetting::updateWording()
{
    if (m_pComboBoxSaveLocation)
        for (int i = 0; i < 3 && i < m_pComboBoxSaveLocation->count(); ++i)
            m_pComboBoxSaveLocation->setItemText(i, GetWording(QStringLiteral("SettingSMSForm_ComboBoxSaveLocation%1_Str").arg(i)));
    if (m_pComboBoxSmsPeriod)
        for (int i = 0; i < 4 && i < m_pComboBoxSmsPeriod->count(); ++i)
            m_pComboBoxSmsPeriod->setItemText(i, GetWording(QStringLiteral("SettingSMSForm_ComboBoxStoreTimeSpan%1_Str").arg(i)));
}

// Copies the bean's values into the controls. Without a bean both the fields and the snapshot stay
// as they are.
void OvFormSmsSetting::restoreOriegenalSettings()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return;
    setLineEditText(m_pLineEditMessageCenter, centreOf(bean));
    setTextEditText(m_pTextEditSign, bean->m_SignContent);
    setComboBoxCurrentIndex(m_pComboBoxSaveLocation, bean->m_SmsConfig.m_NewSmsStore);
    setComboBoxCurrentIndex(m_pComboBoxSmsPeriod, bean->m_SmsConfig.m_StoreTimeSpan);
    // The wanted button is checked rather than the other one cleared, because Qt does not let the
    // checked button of an exclusive pair be unchecked by itself.
    if (bean->m_SmsConfig.m_StatusReport)
        SetButtonChecked(m_pRadioButtonTurnOn, true);
    else
        SetButtonChecked(m_pRadioButtonTurnOff, true);
    // Taken last and read back from the controls, not from the bean. If a control cannot show a
    // stored value exactly, the snapshot holds what it does show, and the difference is not
    // mistaken for a user's edit.
    m_FilledValues = fieldValues();
}

// A snapshot meant only for comparison with another one, so the order of the entries must stay
// fixed. A missing control gives a constant, such as "-1" for a combo box, and so can never look
// edited.
QStringList OvFormSmsSetting::fieldValues() const
{
    const auto flag = [](const QAbstractButton *button) {
        return button && button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    return {m_pLineEditMessageCenter ? m_pLineEditMessageCenter->text() : QString(),
            QString::number(m_pComboBoxSaveLocation ? m_pComboBoxSaveLocation->currentIndex() : -1),
            QString::number(m_pComboBoxSmsPeriod ? m_pComboBoxSmsPeriod->currentIndex() : -1),
            flag(m_pRadioButtonTurnOn),
            flag(m_pCheckBoxSignEnable),
            m_pTextEditSign ? m_pTextEditSign->toPlainText() : QString()};
}

// Compares the centre address, the storage period and the status report with the bean. A control
// the layout lacks never counts as changed.
bool OvFormSmsSetting::isSmsCenterSettingChanged()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return false;
    if (m_pLineEditMessageCenter && getLineEditText(m_pLineEditMessageCenter) != centreOf(bean))
        return true;
    if (m_pComboBoxSmsPeriod && getComboBoxCurrentIndex(m_pComboBoxSmsPeriod) != bean->m_SmsConfig.m_StoreTimeSpan)
        return true;
    return m_pRadioButtonTurnOn && getRadioButtonCheckedState(m_pRadioButtonTurnOn) != bean->m_SmsConfig.m_StatusReport;
}

// Without a bean there is nothing to compare with, so the answer is no and Apply stays off. The
// signature's check box is not compared here; slotSetSmsSignStatus handles it.
bool OvFormSmsSetting::checkSmsSettingsChanged()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (!bean)
        return false;
    if (isSmsCenterSettingChanged())
        return true;
    if (m_pComboBoxSaveLocation && getComboBoxCurrentIndex(m_pComboBoxSaveLocation) != bean->m_SmsConfig.m_NewSmsStore)
        return true;
    return m_pTextEditSign && getTextEditText(m_pTextEditSign) != bean->m_SignContent;
}

// Compares with the bean, unlike showEvent, which compares with m_FilledValues: here the question
// is whether the page differs from what is in effect, there whether the user typed something.
void OvFormSmsSetting::setApplyBtnStatus()
{
    SetCtrlEnabled(m_pPushButtonApply, checkSmsSettingsChanged());
}

// Going back to the stored value switches Apply off again: with period 2 stored, choosing 3 turns
// it on and choosing 2 turns it off.
void OvFormSmsSetting::slotSmsCenterAddressChanged() { setApplyBtnStatus(); }
void OvFormSmsSetting::slotReceivedLocationChanged(int) { setApplyBtnStatus(); }
void OvFormSmsSetting::slotReportEnableStatusChanged(bool) { setApplyBtnStatus(); }
void OvFormSmsSetting::slotSetSmsSignTextChange() { setApplyBtnStatus(); }

void OvFormSmsSetting::slotStoreTimeSpanChanged(int)
{
    setApplyBtnStatus();
    // A page without an Apply button saves the period at once.
    if (!m_pPushButtonApply)
        setStoreTimeSpan();
}

// Ticking or clearing the box turns Apply on directly, because checkSmsSettingsChanged looks at
// the signature's text but not at this box.
void OvFormSmsSetting::slotSetSmsSignStatus()
{
    setTextEditEnabled(m_pTextEditSign, getCheckBoxState(m_pCheckBoxSignEnable));
    SetCtrlEnabled(m_pPushButtonApply, true);
}

bool OvFormSmsSetting::saveSmsSignContent()
{
    OvServiceSmsInterface *service = getServiceSms();
    return service && service->saveSignContent(getTextEditText(m_pTextEditSign), getCheckBoxState(m_pCheckBoxSignEnable));
}

// A layout without this combo box has nothing to send, which counts as success so that Apply goes
// on to the next setting. An index outside the known locations is refused before the cast.
bool OvFormSmsSetting::setReceivedLocation()
{
    if (!m_pComboBoxSaveLocation)
        return true;
    OvServiceSmsInterface *service = getServiceSms();
    const int index = getComboBoxCurrentIndex(m_pComboBoxSaveLocation);
    if (!service || index < LOCATION_SIM || index > LOCATION_THIRD)
        return false;
    return service->setStorageForNewSms(static_cast<LOCATION_TYPE>(index));
}

// An empty address is a failure and ends the chain in slotSetSmsSettingApply, so the period and
// the status report are then not sent. An unchanged address succeeds without a request to the
// service.
bool OvFormSmsSetting::saveSmsCenterAddress()
{
    const QString address = getLineEditText(m_pLineEditMessageCenter);
    if (address.isEmpty())
        return false;
    if (address == centreOf(getSmsReadBean()))
        return true;
    OvServiceSmsInterface *service = getServiceSms();
    return service && service->saveSmsCenterAddress(address);
}

// Used by Apply and, on a page without that button, by each change of the period. It sends the
// index without comparing it with the stored one.
bool OvFormSmsSetting::setStoreTimeSpan()
{
    OvServiceSmsInterface *service = getServiceSms();
    return service && service->saveSmsStoreTimeSpan(getComboBoxCurrentIndex(m_pComboBoxSmsPeriod));
}

bool OvFormSmsSetting::SetStatusReportEnable()
{
    OvServiceSmsInterface *service = getServiceSms();
    return service && service->enableStatusReport(getRadioButtonCheckedState(m_pRadioButtonTurnOn));
}

void OvFormSmsSetting::slotSetSmsSettingApply()
{
    // Saved on the service's store thread: the page keeps what the user typed, and a
    // signature that could not be saved leaves Apply on for another try.
    saveSmsSignContent();
    // In this order, stopping at the first change that could not be sent. What was sent
    // is told when the modem has answered all of it: until then the page waits, its
    // controls off, and then shows what the modem holds.
    m_ApplyRefused = !(setReceivedLocation() && saveSmsCenterAddress() && setStoreTimeSpan() && SetStatusReportEnable());
    // Set before the pending count is read; without it slotSmsSettingAnswered would ignore the
    // answers to this Apply.
    m_ApplyWaiting = true;
    SetCtrlEnabled(m_pPushButtonApply, false);
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // With nothing pending no answer will come to end the wait, so the result is told at once. If
    // the location was sent but the address is empty, one answer is pending: the page waits for it
    // and then reports failure, since m_ApplyRefused is already set.
    if (!bean || bean->m_SmsSettingsPending <= 0) {
        finishApply();
        return;
    }
    // The controls come on again through slotInitSmsConfig, when finishApply runs or the service
    // reports ready.
    SetFunctionEnabled(false);
}

void OvFormSmsSetting::slotSmsSettingAnswered(bool accepted, int stillPending)
{
    // Answers that arrive when no Apply is waiting are ignored.
    if (!m_ApplyWaiting)
        return;
    // One refusal marks the whole Apply as failed, and a later acceptance does not clear it.
    m_ApplyRefused = m_ApplyRefused || !accepted;
    // The answers reach the page queued: by the time the first arrives the service may
    // have counted all of them, while the later ones, a refusal among them, still wait in
    // the queue. The page finishes on the answer that was the last when it came.
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    // Suppose three answers are queued as accepted with 2 pending, refused with 1, accepted with
    // 0, and the bean already counts 0. The first two do not finish because their own number is
    // above zero; the third does, and the refusal is reported.
    if (stillPending <= 0 && (!bean || bean->m_SmsSettingsPending <= 0))
        finishApply();
}

void OvFormSmsSetting::finishApply()
{
    // Cleared before the notice is shown, so that an answer handled from here on cannot finish the
    // same Apply a second time.
    m_ApplyWaiting = false;
    if (m_ApplyRefused)
        WriteLog(QStringLiteral("OvFormSmsSetting: the SMS settings were not all saved"), Ov_LOG_ERROR);
    notifyUser(GetWording(m_ApplyRefused ? QStringLiteral("Warning_Settings_Failed_Str")
                                         : QStringLiteral("Warning_Settings_Success_Str")));
    // The reload is requested before the fields are filled again, so that after a refusal the page
    // does not go on showing the values the user asked for.
    if (OvServiceSmsInterface *service = getServiceSms())
        service->loadSmsConfig();
    slotInitSmsConfig();
    // Comes after the refill, because filling the fields can run the change handlers, and these
    // set Apply by their own comparison.
    SetCtrlEnabled(m_pPushButtonApply, false);
}

void OvFormSmsSetting::notifyUser(const QString &text)
{
    OvFormMessageBox::Information(text, kNoticeButtons, kNoticeMs);
}

// Reached at start-up when the service is ready, on its ready signal and at the end of an Apply.
// It undoes the disabling done by slotSimRemoved and by a waiting Apply.
void OvFormSmsSetting::slotInitSmsConfig()
{
    SetFunctionEnabled(true);
    restoreOriegenalSettings();
}

// Covers the settings that are sent to the modem. The signature controls and Apply are left alone,
// so callers set Apply themselves.
void OvFormSmsSetting::SetFunctionEnabled(bool enabled)
{
    SetCtrlEnabled(m_pLineEditMessageCenter, enabled);
    SetCtrlEnabled(m_pComboBoxSaveLocation, enabled);
    SetCtrlEnabled(m_pComboBoxSmsPeriod, enabled);
    SetCtrlEnabled(m_pRadioButtonTurnOn, enabled);
    SetCtrlEnabled(m_pRadioButtonTurnOff, enabled);
}

void OvFormSmsSetting::slotSimRemoved()
{
    // Cleared before Apply is disabled: an empty field differs from a stored address, so the
    // change handler may turn Apply on, and the next line has to have the last word.
    clearLineEdit(m_pLineEditMessageCenter);
    SetCtrlEnabled(m_pPushButtonApply, false);
    SetFunctionEnabled(false);
}

void OvFormSmsSetting::slotSetSimCardStatus()
{
    // Any status other than started is treated like a removed SIM. Started does nothing here,
    // because the fields are filled on the service's ready signal.
    const OvServiceMainBeanForUiRead *main = getMainReadBean();
    if (main && main->m_DeviceStatus != OvServiceMainBeanForUiRead::DeviceStarted)
        slotSimRemoved();
}

// Puts the bean's values back and then leaves for the connection settings page. If the settings
// container cannot be found, the page is only refilled.
void OvFormSmsSetting::slotSetSmsSettingCancel()
{
    restoreOriegenalSettings();
    if (auto *container = qobject_cast<OvFormSetting *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Setting)))
        container->slotSwitchToConnectSettingForm();
}

// Resets nothing itself: it shows the values the bean holds when the signal arrives.
void OvFormSmsSetting::slotResetDefualtSettings()
{
    restoreOriegenalSettings();
}
