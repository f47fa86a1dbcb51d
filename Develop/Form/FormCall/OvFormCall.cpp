// The dial pad (see the header).
#include "OvFormCall.h"

#include "FormMain/OvFormMain.h"
#include "FormMain/OvSystemTrayIcon.h"
#include "FormPhoneBook/OvFormSelectContact.h"
#include "OvFormMessageBox.h"
#include "OvServiceManager.h"
#include "OvServicePhonebookInterface.h"
#include "OvServiceVoiceInterface.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTimerEvent>

namespace {

// Object-name id of "CallForm".
constexpr FormNameId kCallNameId = 39;
// Buttons of the information boxes: OK and Close; shown for three seconds.
constexpr int kInfoButtons = 5;
constexpr int kInfoShowMs = 3000;
// Side of the caller's picture in pixels.
constexpr int kPortraitSide = 56;

// What the number field accepts: digits, "+", "*", "#" and the pause letters P and W.
const QRegularExpression &dialPattern()
{
    // Anchored at the end only. The validator anchors the whole pattern by itself, but a plain
    // match does not, so isDialable also tests where the match starts.
    static const QRegularExpression pattern(QStringLiteral("[0-9+*#PW]+$"));
    return pattern;
}
// A match has to begin at 0: "Bob 12" matches from position 4 and is refused, "12" matches from 0
// and passes, and no match at all gives -1. Empty text passes, so an emptied field counts as
// nothing to repair when a call ends.
bool isDialable(const QString &text)
{
    return text.isEmpty() || dialPattern().match(text).capturedStart() == 0;
}

// May be null, so each user tests it first.
OvServiceVoiceBeanForUiRead *voiceBean() { return OvFormBase::getVoiceReadBean(); }
// The states as slotCallStatusChanged maps them: 0 idle, 1 dialling out, 2 ringing in, 3
// connected. Without a bean the state reads as idle, so the form can still be closed; dialling is
// then stopped by voiceReady.
int callState()
{
    const OvServiceVoiceBeanForUiRead *bean = voiceBean();
    return bean ? bean->m_CallState : 0;
}
bool voiceReady()
{
    const OvServiceVoiceBeanForUiRead *bean = voiceBean();
    return bean && bean->m_Ready;
}

} // namespace

OvFormCall::OvFormCall(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kCallNameId));
}

OvFormCall::~OvFormCall() = default;

OvServiceVoiceInterface *OvFormCall::getServiceVoice()
{
    // The cast gives null for a module of another type, so callers test the result before each
    // request.
    return qobject_cast<OvServiceVoiceInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
}

void OvFormCall::movePopUpToMainCenter(OvFormBase &form)
{
    OvFormMain::movePopUpToMainCenter(form);
}

// ---------------------------------------------------------------- build steps

void OvFormCall::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormCall"), QStringLiteral("OvFormCall::GenerateFormCtrl  load ui file failed"));
}

void OvFormCall::bindFormCtrlToWidget()
{
    m_pButtonSelectNumber = child<QPushButton>("pushButtonSelectNumber");
    m_pButtonCall = child<QPushButton>("pushButtonCall");
    m_pButtonDelete = child<QPushButton>("pushButtonDelete");
    m_pButtonHangup = child<QPushButton>("pushButtonHangup");
    // Index i holds the digit i + 1, so m_pButtonDigits[0] is pushButton_1; zero has its own
    // member. A button that is not found stays null and is skipped when the slots are bound.
    for (int i = 0; i < 9; ++i)
        m_pButtonDigits[i] = findChild<QPushButton *>(QStringLiteral("pushButton_%1").arg(i + 1));
    m_pButtonStar = child<QPushButton>("pushButtonStar");
    m_pButtonZero = child<QPushButton>("pushButton_0");
    m_pButtonHash = child<QPushButton>("pushButtonHash");
    m_pButtonClear = child<QPushButton>("pushButtonClear");
    m_pLineEditInput = child<QLineEdit>("lineEditInput");
    m_pLabelCallTime = child<QLabel>("labelCallTime");
    m_pLabelCallState = child<QLabel>("labelCallState");
    m_pCheckBoxMute = child<QCheckBox>("checkBoxMute");
    m_pSliderMic = child<QSlider>("horizontalSliderMic");
    m_pSliderEar = child<QSlider>("horizontalSliderEar");
    m_pLabelPortrait = child<QLabel>("labelPortrait");
    m_pLabelCaller = child<QLabel>("labelCaller");
}

void OvFormCall::bindCtrlSlot()
{
    // The pointers must have been filled by bindFormCtrlToWidget before this runs, as a null
    // button gets no connection. The slots are virtual and called through the member pointer, so a
    // derived form's override is the one that runs.
    auto bind = [this](QPushButton *button, void (OvFormCall::*slot)()) {
        if (button)
            connect(button, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
    };
    bind(m_pButtonDelete, &OvFormCall::slotDeleteOneNum);
    // Same order as m_pButtonDigits: entry i enters the digit i + 1.
    void (OvFormCall::*const digits[9])() = {
        &OvFormCall::slotInputNumOne,   &OvFormCall::slotInputNumTwo,   &OvFormCall::slotInputNumThree,
        &OvFormCall::slotInputNumFour,  &OvFormCall::slotInputNumFive,  &OvFormCall::slotInputNumSix,
        &OvFormCall::slotInputNumSeven, &OvFormCall::slotInputNumEight, &OvFormCall::slotInputNumNine,
    };
    for (int i = 0; i < 9; ++i)
        bind(m_pButtonDigits[i], digits[i]);
    bind(m_pButtonStar, &OvFormCall::slotInputNumStar);
    bind(m_pButtonHash, &OvFormCall::slotInputNumHash);
    bind(m_pButtonZero, &OvFormCall::slotInputNumZero);
    bind(m_pButtonCall, &OvFormCall::slotDoVoiceCall);
    bind(m_pButtonHangup, &OvFormCall::slotHangUpVoiceCall);
    bind(m_pButtonSelectNumber, &OvFormCall::slotSelectNumber);
    bind(m_pButtonClear, &OvFormCall::slotClearNum);
    if (m_pSliderEar)
        connect(m_pSliderEar, &QSlider::valueChanged, this, [this] { slotEarSliderValueChanged(); });
    if (m_pSliderMic)
        connect(m_pSliderMic, &QSlider::valueChanged, this, [this] { slotMicSliderValueChanged(); });
    // Call pressed with nothing to dial leaves the button off; a new number turns it on.
    if (m_pLineEditInput)
        connect(m_pLineEditInput, &QLineEdit::textEdited, this, [this] { enableCallForNewNumber(); });
    // The mute box is left to editions that bind their own mute buttons.
}

void OvFormCall::bindServiceSignal()
{
    // Without a bean nothing is connected, and the form stays as initFormCtrl set it up.
    OvServiceVoiceBeanForUiRead *bean = voiceBean();
    if (!bean)
        return;
    // The signals carry little or no data: the slots read the bean again when they run. With the
    // form as context object the connections end when it is destroyed.
    connect(bean, &OvServiceBeanBase::signalStatusChanged, this, [this] { slotCallStatusChanged(); });
    connect(bean, &OvServiceVoiceBeanForUiRead::signalCallDurationChanged, this, [this] { slotCallDurationChanged(); });
    connect(bean, &OvServiceVoiceBeanForUiRead::signalVoiceAbilityChanged, this,
            [this](CallServiceAbility ability) { slotOnVoiceAbilityChanged(ability); });
    connect(bean, &OvServiceVoiceBeanForUiRead::signalIncomingCall, this, [this] { slotIncomingCall(); });
    // A dial or answer the modem refused brings no state change: the controls go back
    // to what the state allows, so the user can try again.
    connect(bean, &OvServiceVoiceBeanForUiRead::signalCallRequestFinished, this,
            [this](int request, bool ok) { onCallRequestFinished(request, ok); });
}

void OvFormCall::onCallRequestFinished(int request, bool ok)
{
    // A request that went through shows itself by a state change, and only dialling and answering
    // switch the call button off beforehand, so nothing else needs undoing.
    if (ok || (request != CallRequestDial && request != CallRequestAccept))
        return;
    // The call button was switched off by slotDoVoiceCall. Running the setup of the unchanged
    // state turns it on again: state 2 does so directly, state 0 through the voice ability.
    slotCallStatusChanged();
    // The worker checked the number: only now is it known whether it was refused for
    // not being an emergency number.
    const OvServiceVoiceBeanForUiRead *bean = voiceBean();
    // The box appears only when emergency calls are all that is possible and the number was not
    // one; a refusal for another reason just gives the controls back.
    if (request == CallRequestDial && bean && bean->m_VoiceAbility == CallAbilityEmergency && !bean->m_EmergencyCall)
        OvFormMessageBox::Information(GetWording(QStringLiteral("Warning_CannotDial_NotEmergencyCall_str")), kInfoButtons,
                                      kInfoShowMs);
}

void OvFormCall::initFormCtrl()
{
    if (m_pLineEditInput) {
        m_pLineEditInput->setValidator(new QRegularExpressionValidator(dialPattern(), m_pLineEditInput));
    }
    // The range has to be set before a level is shown, because setValue clamps to it: with Qt's
    // default maximum of 99 a level of 100 would show as 99.
    for (QSlider *slider : {m_pSliderMic, m_pSliderEar})
        if (slider)
            slider->setRange(0, 100);
    // The idle setup is the base for each control. A form built while a call already rings has
    // missed the signals for it, so the ringing setup is laid on top.
    setCtrlsStateOnCallIdle();
    if (callState() == 2)
        setCtrlsStateOnCallRecieved();
}

void OvFormCall::translateFormCtrl()
{
    // The base translation goes first, so that the caption chosen from the call state is the one
    // that remains.
    OvFormBase::translateFormCtrl();
    // The call button's caption follows the call: it answers while a call rings.
    setCallButtonText(callState() == 2);
}

bool OvFormCall::formShouldClose()
{
    if (callState() == 0)
        return true;
    OvFormMessageBox::Information(GetWording(QStringLiteral("Warning_CloseUI_Calling_str")), kInfoButtons, kInfoShowMs);
    return false;
}

// ---------------------------------------------------------------- numbers in

void OvFormCall::initVoiceCallPhoneNumber(QString strPhoneNumber)
{
    // The text goes in before dialling because dialVoiceCall reads the number back from the field.
    // In any state but idle the number is only shown.
    clearLineEdit(m_pLineEditInput);
    setLineEditText(m_pLineEditInput, strPhoneNumber);
    if (callState() == 0)
        dialVoiceCall();
}

void OvFormCall::addContactsToNewCallNumber(const QString &number)
{
    if (!number.isEmpty())
        setLineEditText(m_pLineEditInput, number);
}

void OvFormCall::sendDTMFNumber(const QString &digits)
{
    if (callState() != 3)
        return;
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processSendDTMFNumber(digits);
}

void OvFormCall::inputKey(const QString &key)
{
    // The tone below does not depend on this insert: while connected it is sent whether or not the
    // field takes the key.
    if (m_pLineEditInput)
        m_pLineEditInput->insert(key);
    // "+" belongs to a number (the international prefix) and has no tone.
    if (key != QLatin1String("+"))
        sendDTMFNumber(key);
    // A key of the pad counts as a new number just as typing does.
    enableCallForNewNumber();
}

void OvFormCall::enableCallForNewNumber()
{
    const OvServiceVoiceBeanForUiRead *bean = voiceBean();
    // Outside the idle state the call button belongs to the setup of that state, so a key pressed
    // as a tone during a call must not turn it on.
    if (bean && bean->m_CallState == 0 && bean->m_VoiceAbility != CallAbilityNone)
        SetCtrlEnabled(m_pButtonCall, true);
}

void OvFormCall::slotInputNumOne() { inputKey(QStringLiteral("1")); }
void OvFormCall::slotInputNumTwo() { inputKey(QStringLiteral("2")); }
void OvFormCall::slotInputNumThree() { inputKey(QStringLiteral("3")); }
void OvFormCall::slotInputNumFour() { inputKey(QStringLiteral("4")); }
void OvFormCall::slotInputNumFive() { inputKey(QStringLiteral("5")); }
void OvFormCall::slotInputNumSix() { inputKey(QStringLiteral("6")); }
void OvFormCall::slotInputNumSeven() { inputKey(QStringLiteral("7")); }
void OvFormCall::slotInputNumEight() { inputKey(QStringLiteral("8")); }
void OvFormCall::slotInputNumNine() { inputKey(QStringLiteral("9")); }
void OvFormCall::slotInputNumZero() { inputKey(QStringLiteral("0")); }
void OvFormCall::slotInputNumHash() { inputKey(QStringLiteral("#")); }

void OvFormCall::slotInputNumStar()
{
    // Only the first press starts the timer; later ones are counted but do not extend the wait.
    // With 200 ms, presses at 0 and 150 ms are judged together at 200 and give "+", while presses
    // at 0 and 250 ms fall into two waits and give "*" twice.
    if (m_StarTimerId == 0)
        m_StarTimerId = startTimer(m_StarKeyIntervalMs);
    ++m_StarPressCount;
}

void OvFormCall::timerEvent(QTimerEvent *event)
{
    // Timers other than the star key's go to the base class. An id of 0 means that no star press
    // is waiting.
    if (event->timerId() != m_StarTimerId || m_StarTimerId == 0) {
        OvFormBase::timerEvent(event);
        return;
    }
    // Two presses in time make "+", any other count one "*".
    inputKey(m_StarPressCount == 2 ? QStringLiteral("+") : QStringLiteral("*"));
    // Timers of startTimer repeat, so this one is killed after its first shot. The count and the
    // id both have to go back to 0: a count left over would spoil the next decision, and an id
    // left over would keep slotInputNumStar from starting a new wait.
    m_StarPressCount = 0;
    killTimer(m_StarTimerId);
    m_StarTimerId = 0;
}

void OvFormCall::slotDeleteOneNum()
{
    // Removes the selected text if there is a selection, otherwise the character before the
    // cursor.
    if (m_pLineEditInput)
        m_pLineEditInput->backspace();
}

void OvFormCall::slotClearNum()
{
    clearLineEdit(m_pLineEditInput);
}

void OvFormCall::slotSelectNumber()
{
    auto *picker = qobject_cast<OvFormSelectContact *>(GetFormManager()->GetOvForm(OvForms::SelectContact));
    if (!picker)
        return;
    // The picker comes from the form manager and is not created here, so its position, model,
    // limit and selection mode are set at each opening, before exec.
    picker->initFormUi();
    movePopUpToMainCenter(*picker);
    picker->resetModel();
    picker->SetLimitSelectedCount(true);
    picker->setContactSelectionMode(true);
    // On OK the picker hands the chosen number to addContactsToNewCallNumber.
    picker->exec();
}

// The base handler is not called, so any other key that reaches the form ends here.
void OvFormCall::keyPressEvent(QKeyEvent *event)
{
    // Only Return is ours: it presses the call button while that can be pressed.
    if (event->key() == Qt::Key_Return && m_pButtonCall && m_pButtonCall->isEnabled())
        slotDoVoiceCall();
}

// ---------------------------------------------------------------- calls

void OvFormCall::slotDoVoiceCall()
{
    // The one button dials when idle and answers when a call rings; while dialling or connected a
    // press sends nothing.
    switch (callState()) {
    case 0: dialVoiceCall(); break;
    case 2: acceptVoiceCall(); break;
    default: break;
    }
    // Switched off after each press so that a second click cannot send the request again. It comes
    // back when a new state allows it, when the request is refused, or when the number changes.
    SetCtrlEnabled(m_pButtonCall, false);
}

void OvFormCall::dialVoiceCall()
{
    const QString number = getLineEditText(m_pLineEditInput);
    // Gives up without a message when there is no number or the service is not ready.
    if (number.isEmpty() || !voiceReady())
        return;
    OvServiceVoiceInterface *voice = getServiceVoice();
    if (!voice)
        return;
    // The outcome is not known here: it arrives as a state change, or as a refusal through
    // onCallRequestFinished.
    voice->processDoVoiceCall(number);
}

void OvFormCall::acceptVoiceCall()
{
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processAcceptVoiceCall();
}

void OvFormCall::slotHangUpVoiceCall()
{
    // With no call up there is nothing to end, and the number typed so far stays in the field.
    if (callState() == 0)
        return;
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processHangUpVoiceCall();
    // Emptied so that a caller the user rejected is not offered for calling back: the idle setup
    // finds an empty field and leaves it alone. When the other side ends the call this step is not
    // run, and the caller's number stays or is put back.
    clearLineEdit(m_pLineEditInput);
}

// ---------------------------------------------------------------- levels

void OvFormCall::slotSetVoiceMute()
{
    if (!voiceReady())
        return;
    // Sends the state the box shows and does not flip the service's own, so a repeated call asks
    // for the same thing again.
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processSetMicMuted(getCheckBoxState(m_pCheckBoxMute));
}

void OvFormCall::slotEarSliderValueChanged()
{
    // Slider changes made before the service is ready, such as those during the form's setup, are
    // not sent as levels.
    if (!voiceReady() || !m_pSliderEar)
        return;
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processSetEarVolume(m_pSliderEar->value());
}

void OvFormCall::slotMicSliderValueChanged()
{
    // The same guard as for the earphone level.
    if (!voiceReady() || !m_pSliderMic)
        return;
    if (OvServiceVoiceInterface *voice = getServiceVoice())
        voice->processSetMicVolume(m_pSliderMic->value());
}

// ---------------------------------------------------------------- what the service announces

void OvFormCall::slotCallDurationChanged()
{
    // The bean holds the duration as text ready to show.
    if (const OvServiceVoiceBeanForUiRead *bean = voiceBean())
        SetLabelText(m_pLabelCallTime, bean->m_CallData.m_Duration);
}

void OvFormCall::slotOnVoiceAbilityChanged(CallServiceAbility ability)
{
    // Emergency-only service enables the same controls as full service, because whether a number
    // is an emergency number is known only after the dial request; onCallRequestFinished then
    // reports a refusal.
    switch (ability) {
    case CallAbilityNone: setCtrlsStateWhenVoicePermitNoneCall(); break;
    case CallAbilityEmergency:
    case CallAbilityAny: setCtrlsStateWhenVoicePermitCall(); break;
    default: break;
    }
}

// Runs from the incoming-call signal and again from the ringing setup, so it must bear being
// repeated for one call: the window is raised only if minimized, and showCaller keeps the picture
// it has found.
void OvFormCall::slotIncomingCall()
{
    auto *main = qobject_cast<OvFormMain *>(GetFormManager()->GetCachedForm(OvForms::Main));
    if (main && main->isMinimized())
        if (OvSystemTrayIcon *tray = OvSystemTrayIcon::of(main))
            tray->slotMaximizeMainWindow();
    showCaller();
}

void OvFormCall::showCaller()
{
    const OvServiceVoiceBeanForUiRead *bean = voiceBean();
    if (!bean)
        return;
    // A caller not in the phonebook is named by the "unknown" wording: the number
    // field keeps the number then, so it can still be read.
    const QString &number = bean->m_CallData.m_Number;
    const bool known = !bean->m_CallData.m_Name.isEmpty() &&
                       bean->m_CallData.m_Name != GetWording(QStringLiteral("Call_NameUnknown_str"));
    // Only a ringing call overwrites the field; for a call the user dialled it keeps the number
    // entered.
    if (bean->m_CallState == 2)
        setLineEditText(m_pLineEditInput, known ? bean->m_CallData.m_Name : number);
    // A known caller shows as name, two spaces and number; otherwise the bean's name text stands
    // alone.
    SetLabelText(m_pLabelCaller, known ? bean->m_CallData.m_Name + QStringLiteral("  ") + number
                                       : bean->m_CallData.m_Name);
    // Looks the picture up only when the number differs from the last one, so the later states of
    // a call reuse it. An empty number always enters, which drops any picture still held.
    if (number != m_CallerPictureNumber || number.isEmpty()) {
        auto *phonebook = qobject_cast<OvServicePhonebookInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
        const QString portrait =
            phonebook && !number.isEmpty() ? phonebook->searchPortaitPathByNumber(number) : QString();
        // An empty path or an unreadable file gives a null pixmap, which is tested before scaling
        // and hides the label further down.
        const QPixmap picture(portrait);
        m_CallerPictureNumber = number;
        // The ratio is kept within the square: 200 by 100 becomes 56 by 28.
        m_CallerPicture = picture.isNull() ? QPixmap()
                                           : picture.scaled(kPortraitSide, kPortraitSide, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation);
    }
    if (m_CallerPicture.isNull())
        clearLabel(m_pLabelPortrait);
    else
        SetLabelPixmap(m_pLabelPortrait, m_CallerPicture);
    SetCtrlVisible(m_pLabelPortrait, !m_CallerPicture.isNull());
}

// Forgetting the number as well as the picture makes the next call look it up afresh, even from
// the same caller.
void OvFormCall::clearCaller()
{
    m_CallerPictureNumber.clear();
    m_CallerPicture = QPixmap();
    SetLabelText(m_pLabelCaller, QString());
    clearLabel(m_pLabelPortrait);
    SetCtrlVisible(m_pLabelPortrait, false);
}

void OvFormCall::slotCallStatusChanged()
{
    const OvServiceVoiceBeanForUiRead *bean = voiceBean();
    if (!bean)
        return;
    // A state outside 0 to 3 leaves the controls as they are.
    switch (bean->m_CallState) {
    case 0: setCtrlsStateOnCallIdle(); break;
    case 1: setCtrlsStateOnCallDelivered(); break;
    case 2: setCtrlsStateOnCallRecieved(); break;
    case 3: setCtrlsStateOnCallConnected(); break;
    default: break;
    }
}

void OvFormCall::setStateText(const char *wordingId)
{
    SetLabelText(m_pLabelCallState, GetWording(QLatin1String(wordingId)));
}

void OvFormCall::setCallButtonText(bool answers)
{
    SetButtonText(m_pButtonCall,
                  GetWording(answers ? QStringLiteral("CallForm_Answer_str") : QStringLiteral("CallForm_pushButtonCall_Str")));
}

void OvFormCall::setCtrlsStateOnCallIdle()
{
    setStateText("CallForm_Idle_str");
    setCallButtonText(false);
    SetLabelText(m_pLabelCallTime, QStringLiteral("00:00:00"));
    // Undoes the lock that dialling and ringing put on the field.
    SetCtrlEnabled(m_pLineEditInput, true);
    // A caller's name shown while the call rang is no number to call: the field gets
    // the caller's number back (to call back), or is emptied.
    if (m_pLineEditInput && !isDialable(m_pLineEditInput->text())) {
        // With "Ann" in the field and "123" as the call's number, the field becomes "123". A
        // number that is missing or has other characters in it leaves the field empty.
        const OvServiceVoiceBeanForUiRead *bean = voiceBean();
        const QString number = bean ? bean->m_CallData.m_Number : QString();
        setLineEditText(m_pLineEditInput, isDialable(number) ? number : QString());
    }
    clearCaller();
    const OvServiceVoiceBeanForUiRead *bean = voiceBean();
    // The voice ability decides which buttons and sliders are usable while idle, and also loads
    // the levels; without a bean it counts as none and they are switched off.
    slotOnVoiceAbilityChanged(bean ? bean->m_VoiceAbility : CallAbilityNone);
    // Calls that cannot be made are not left greyed out without a word: the state says
    // why, its tip what still works.
    const bool noVoicePath = bean && bean->m_NoVoicePath;
    // Has to come after the idle text set at the top, which it replaces.
    if (noVoicePath)
        setStateText("CallForm_NoVoicePath_str");
    // Set in both cases, so that a tip from an earlier idle setup does not outlive its reason.
    if (m_pLabelCallState)
        m_pLabelCallState->setToolTip(noVoicePath ? GetWording(QStringLiteral("CallForm_NoVoicePath_Tip")) : QString());
}

void OvFormCall::setCtrlsStateOnCallDelivered()
{
    setStateText("CallForm_Dialing_str");
    setCallButtonText(false);
    // Neither the number nor the call button may be used until the state changes. The hang-up
    // button is not touched: it keeps what the voice ability gave it.
    SetCtrlEnabled(m_pLineEditInput, false);
    SetCtrlEnabled(m_pButtonCall, false);
    showCaller();
}

void OvFormCall::setCtrlsStateOnCallRecieved()
{
    setStateText("CallForm_Coming_str");
    setCallButtonText(true);
    SetCtrlEnabled(m_pLineEditInput, false);
    // A ringing call can be answered or rejected even when calls cannot be made.
    SetCtrlEnabled(m_pButtonCall, true);
    SetCtrlEnabled(m_pButtonHangup, true);
    // Called here too, so that a form built during the ringing still shows the caller.
    slotIncomingCall();
}

void OvFormCall::setCtrlsStateOnCallConnected()
{
    setStateText("CallForm_Connecting_str");
    setCallButtonText(false);
    // Turned on regardless of the voice ability, since a call that is up must be possible to end.
    SetCtrlEnabled(m_pButtonHangup, true);
    showCaller();
}

void OvFormCall::setCtrlsStateWhenVoicePermitNoneCall()
{
    // The casts give the list one element type, which the loop needs to deduce it from different
    // widget classes.
    for (QWidget *widget : {static_cast<QWidget *>(m_pButtonCall), static_cast<QWidget *>(m_pButtonHangup),
                            static_cast<QWidget *>(m_pSliderMic), static_cast<QWidget *>(m_pSliderEar)})
        SetCtrlEnabled(widget, false);
    setCheckBoxState(m_pCheckBoxMute, false);
    if (m_pSliderMic)
        m_pSliderMic->setValue(0);
    if (m_pSliderEar)
        m_pSliderEar->setValue(0);
}

void OvFormCall::setCtrlsStateWhenVoicePermitCall()
{
    for (QWidget *widget : {static_cast<QWidget *>(m_pButtonCall), static_cast<QWidget *>(m_pButtonHangup),
                            static_cast<QWidget *>(m_pSliderMic), static_cast<QWidget *>(m_pSliderEar)})
        SetCtrlEnabled(widget, true);
    // Asks the service for the mute state and both levels; the controls below then take what the
    // bean holds at that moment.
    if (OvServiceVoiceInterface *voice = getServiceVoice()) {
        voice->processIsMicMuted();
        voice->processGetEarVolume();
        voice->processGetMicVolume();
    }
    const OvServiceVoiceBeanForUiRead *bean = voiceBean();
    if (!bean)
        return;
    setCheckBoxState(m_pCheckBoxMute, bean->m_MicMuted);
    // The slider's range clamps the level: a value above 100 shows as 100.
    if (m_pSliderMic)
        m_pSliderMic->setValue(int(bean->m_MicVolume));
    if (m_pSliderEar)
        m_pSliderEar->setValue(int(bean->m_EarVolume));
}
