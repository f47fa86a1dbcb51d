// The R19K dial pad (see the header).
#include "OvFormCall_R19K.h"

#include "FormCall/OvFormCallModule.h"
#include "OvFormSelectContactCall_R19K.h"
#include "OvServiceManager.h"
#include "OvServicePhonebookInterface.h"
#include "OvServiceVoiceInterface.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Initializes the call module's form before handing it out, so that slotSelectNumber and
// slotToCallRecords can turn to one of its pages right away. The result is null when the form is
// missing or of another type, and both callers then leave out the page change.
OvFormCallModule *callPadModule()
{
    auto *module = qobject_cast<OvFormCallModule *>(GetFormManager()->GetOvForm(OvForms::CallModule));
    if (module)
        module->initFormUi();
    return module;
}

// One mute button's four pictures: muted/not muted, enabled/disabled.
QString callPadMutePicture(const char *stem, bool muted, bool enabled)
{
    // The stem "ear", muted and disabled, gives ear_voice_silent_disabled.png; "mic", not muted
    // and enabled, gives mic_voice.png. Each combination needs its file under Skin, where
    // muteButtonStyle points.
    return QStringLiteral("%1_voice%2%3.png")
        .arg(QLatin1String(stem), muted ? QStringLiteral("_silent") : QString(),
             enabled ? QString() : QStringLiteral("_disabled"));
}

} // namespace

OvFormCall_R19K::OvFormCall_R19K(OvFormBase *parent)
    : OvFormCall(parent)
{
}

void OvFormCall_R19K::translateFormCtrl()
{
    OvFormCall::translateFormCtrl();
    // One press is one "*" here: the base pad's double-press hint does not apply.
    if (m_pButtonStar)
        m_pButtonStar->setToolTip(QString());
    // The emergency text follows the language.
    setCallInfoCtrlsState();
}

QString OvFormCall_R19K::muteButtonStyle(const QString &picture)
{
    return QStringLiteral("QPushButton{\n\tborder-image:url(Skin/%1);}\n").arg(picture);
}

QString OvFormCall_R19K::earPicture(bool muted, bool enabled) { return callPadMutePicture("ear", muted, enabled); }
QString OvFormCall_R19K::micPicture(bool muted, bool enabled) { return callPadMutePicture("mic", muted, enabled); }

void OvFormCall_R19K::bindFormCtrlToWidget()
{
    OvFormCall::bindFormCtrlToWidget();
    m_pWidgetCallInfo = child<QWidget>("widgetCallInfo");
    m_pLabelCallNumber = child<QLabel>("labelCallNumber");
    m_pLabelCallName = child<QLabel>("labelCallName");
    // One line that neither widens nor heightens the panel (a wrapped label asks for the
    // height of its narrowest layout and pushed Answer and Hang up out of sight).
    if (m_pLabelCallName) {
        m_pLabelCallName->setWordWrap(false);
        m_pLabelCallName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    m_pButtonPlus = child<QPushButton>("pushButtonPlus");
    m_pButtonMic = child<QPushButton>("pushButtonMic");
    m_pButtonEar = child<QPushButton>("pushButtonEar");
    m_pButtonCallRecords = child<QPushButton>("pushButtonCallRecords");
}

void OvFormCall_R19K::bindCtrlSlot()
{
    OvFormCall::bindCtrlSlot();
    // A call through a member pointer still dispatches virtually, so an override of one of these
    // slots in a subclass is the one that runs.
    const std::pair<QPushButton *, void (OvFormCall_R19K::*)()> buttons[] = {
        {m_pButtonPlus, &OvFormCall_R19K::slotInputNumPlus},
        {m_pButtonCallRecords, &OvFormCall_R19K::slotToCallRecords},
        {m_pButtonMic, &OvFormCall_R19K::slotSetMicMute},
        {m_pButtonEar, &OvFormCall_R19K::slotSetEarMute},
    };
    // The capture "slot = slot" copies the pointer into the lambda: the table is gone once this
    // method returns, and C++17 does not allow a structured binding to be captured by its bare
    // name.
    for (const auto &[button, slot] : buttons)
        if (button)
            connect(button, &QPushButton::clicked, this, [this, slot = slot] { (this->*slot)(); });
    // The connection is made only if the form manager yields the picker at this moment; it is what
    // brings the chosen number back to slotSelectNumberFinished.
    if (auto *picker = qobject_cast<OvFormSelectContactCall_R19K *>(GetFormManager()->GetOvForm(OvForms::SelectContactForCall)))
        connect(picker, &OvFormSelectContactCall_R19K::signalSelectCotactFinished, this,
                &OvFormCall_R19K::slotSelectNumberFinished);
}

// A mute changed elsewhere (another form, the service) repaints the pictures too, and
// the panel follows every change of the call (the emergency flag comes with the dial's
// answer, which may come after the first state change).
void OvFormCall_R19K::bindServiceSignal()
{
    OvFormCall::bindServiceSignal();
    if (OvServiceVoiceBeanForUiRead *bean = getVoiceReadBean()) {
        connect(bean, &OvServiceVoiceBeanForUiRead::signalStatusChanged, this, [this] {
            repaintMuteButtons();
            setCallInfoCtrlsState();
        });
        connect(bean, &OvServiceVoiceBeanForUiRead::signalCallRequestFinished, this,
                [this] { setCallInfoCtrlsState(); });
    }
}

void OvFormCall_R19K::initFormCtrl()
{
    OvFormCall::initFormCtrl();
    // Takes the present state instead of waiting for a signal, so a call already under way shows
    // its panel. Without a bean the panel is hidden and both mute buttons are disabled.
    const OvServiceVoiceBeanForUiRead *bean = getVoiceReadBean();
    SetCtrlVisible(m_pWidgetCallInfo, bean && bean->m_CallState != 0);
    setCallMuteButtonStatus(bean && bean->m_VoiceAbility != CallAbilityNone);
}

void OvFormCall_R19K::slotInputNumStar() { inputKey(QStringLiteral("*")); }
void OvFormCall_R19K::slotInputNumPlus() { inputKey(QStringLiteral("+")); }

// Replaces the base handling, which is not called. Only texts are written here; whether the panel
// shows is decided in setCallInfoCtrlsState.
void OvFormCall_R19K::slotIncomingCall()
{
    const OvServiceVoiceBeanForUiRead *bean = getVoiceReadBean();
    if (!bean)
        return;
    setLineEditText(m_pLineEditInput, bean->m_CallData.m_Number);
    SetLabelText(m_pLabelCallNumber, bean->m_CallData.m_Number);
    SetLabelText(m_pLabelCallName, bean->m_CallData.m_Name);
}

// This and the next two hooks work alike: the base arranges its own controls, then the panel is
// redrawn from the bean, not from which hook was called. The idle hook therefore hides the panel
// only when the bean's call state is 0 too.
void OvFormCall_R19K::setCtrlsStateOnCallIdle()
{
    OvFormCall::setCtrlsStateOnCallIdle();
    setCallInfoCtrlsState();
}

void OvFormCall_R19K::setCtrlsStateOnCallRecieved()
{
    OvFormCall::setCtrlsStateOnCallRecieved();
    setCallInfoCtrlsState();
}

void OvFormCall_R19K::setCtrlsStateOnCallDelivered()
{
    OvFormCall::setCtrlsStateOnCallDelivered();
    setCallInfoCtrlsState();
}

// Works from the bean alone, so it can be repeated at any time and in any order; translation, the
// state hooks and both bean signals rely on that.
void OvFormCall_R19K::setCallInfoCtrlsState()
{
    const OvServiceVoiceBeanForUiRead *bean = getVoiceReadBean();
    if (!bean || bean->m_CallState == 0) {
        SetCtrlVisible(m_pWidgetCallInfo, false);
        // Emptied as well as hidden, so that the next call cannot open the panel with the previous
        // party's number or name.
        SetLabelText(m_pLabelCallNumber, QString());
        SetLabelText(m_pLabelCallName, QString());
        return;
    }
    SetCtrlVisible(m_pWidgetCallInfo, true);
    SetLabelText(m_pLabelCallNumber, bean->m_CallData.m_Number);
    // The emergency wording takes the place of the name only: with the flag set and 112 dialled,
    // the number label still reads 112.
    SetLabelText(m_pLabelCallName, bean->m_EmergencyCall ? GetWording(QStringLiteral("Emergency_Call_str"))
                                                         : bean->m_CallData.m_Name);
}

void OvFormCall_R19K::slotSelectNumber()
{
    // The picker is initialized first, then the module turns to it, and the phonebook is asked for
    // the list last. Each step has its own null check, so a missing one does not hold up the
    // others.
    if (OvFormBase *picker = GetFormManager()->GetOvForm(OvForms::SelectContactForCall))
        picker->initFormUi();
    if (OvFormCallModule *module = callPadModule())
        module->slotToSelectNumber();
    if (auto *phonebook = qobject_cast<OvServicePhonebookInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook)))
        phonebook->loadSelectContactsListModel();
}

void OvFormCall_R19K::slotSelectNumberFinished(OvSelectContactItemList items)
{
    // Cleared before the check for an empty list, so finishing without a choice leaves the number
    // field empty.
    clearLineEdit(m_pLineEditInput);
    if (items.isEmpty())
        return;
    // Of several chosen items only the last counts: with A and B chosen, B's number is dialled
    // next. Each item is a map whose entry "1" is taken as the number; a map without it gives an
    // empty text.
    setLineEditText(m_pLineEditInput, items.last().toMap().value(QStringLiteral("1")).toString());
    enableCallForNewNumber();
}

void OvFormCall_R19K::slotToCallRecords()
{
    if (OvFormCallModule *module = callPadModule())
        module->slotToCallLog();
}

void OvFormCall_R19K::slotOnVoiceAbilityChanged(CallServiceAbility ability)
{
    // Any ability other than CallAbilityNone enables both buttons.
    setCallMuteButtonStatus(ability != CallAbilityNone);
    OvFormCall::slotOnVoiceAbilityChanged(ability);
}

void OvFormCall_R19K::setCallMuteButtonStatus(bool enabled)
{
    // The pictures get the new state as an argument because the buttons themselves still have the
    // old one until the two SetCtrlEnabled calls below.
    setEarButtonPic(enabled);
    setMicButtonPic(enabled);
    SetCtrlEnabled(m_pButtonEar, enabled);
    SetCtrlEnabled(m_pButtonMic, enabled);
}

void OvFormCall_R19K::setEarButtonPic(bool enabled)
{
    const OvServiceVoiceBeanForUiRead *bean = getVoiceReadBean();
    // The new sheet replaces the button's former one, so no earlier picture remains. Without a
    // bean the button is painted as not muted.
    if (m_pButtonEar)
        m_pButtonEar->setStyleSheet(muteButtonStyle(earPicture(bean && bean->m_EarMuted, enabled)));
}

void OvFormCall_R19K::setMicButtonPic(bool enabled)
{
    const OvServiceVoiceBeanForUiRead *bean = getVoiceReadBean();
    if (m_pButtonMic)
        m_pButtonMic->setStyleSheet(muteButtonStyle(micPicture(bean && bean->m_MicMuted, enabled)));
}

// Keeps each button's enabled state and renews only the muted part of its picture, which is all a
// status change from the bean calls for.
void OvFormCall_R19K::repaintMuteButtons()
{
    if (m_pButtonEar)
        setEarButtonPic(m_pButtonEar->isEnabled());
    if (m_pButtonMic)
        setMicButtonPic(m_pButtonMic->isEnabled());
}

void OvFormCall_R19K::slotSetMicMute()
{
    const OvServiceVoiceBeanForUiRead *bean = getVoiceReadBean();
    // Asks for the opposite of the bean's flag; the form keeps no mute state of its own that could
    // drift from the service.
    if (OvServiceVoiceInterface *voice = getServiceVoice(); voice && bean)
        voice->processSetMicMuted(!bean->m_MicMuted);
    // A click can only come from an enabled button, hence true. The picture shows the bean's flag
    // as it is right after the request; a later change is painted through signalStatusChanged.
    setMicButtonPic(true);
}

void OvFormCall_R19K::slotSetEarMute()
{
    const OvServiceVoiceBeanForUiRead *bean = getVoiceReadBean();
    // As for the microphone, nothing is requested when the service or the bean is missing, and the
    // button is merely painted again.
    if (OvServiceVoiceInterface *voice = getServiceVoice(); voice && bean)
        voice->processSetEarMuted(!bean->m_EarMuted);
    setEarButtonPic(true);
}
