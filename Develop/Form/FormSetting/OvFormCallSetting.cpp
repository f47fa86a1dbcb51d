// The call settings page (see the header).
#include "OvFormCallSetting.h"

#include "FormSetting/OvFormSetting.h"
#include "OvDialString.h"
#include "OvFormMessageBox.h"
#include "OvConfigValue.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceVoiceInterface.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Object-name id of "CallSettings".
constexpr FormNameId kCallSettingNameId = 47;
// m_SimStartStep has to equal this value exactly; a higher step is treated as not ready just like
// a lower one.
constexpr int kCallSettingSimReady = 5;
// Call-forwarding modes.
constexpr int kModeQuery = 2;
// setCallDivertInfo picks between these two by the reason's check box: unticked erases the divert,
// otherwise the number is registered.
constexpr int kModeRegister = 3;
constexpr int kModeErase = 4;
// Same order as the barring array in initVoiceSettings; entry i of both describes m_CallBar[i], so
// they have to be changed together.
const char *const kBarringCodes[5] = {"AO", "OI", "OX", "AI", "IR"};
// The order in which an apply sends the reasons.
constexpr int kApplyOrder[4] = {1, 3, 2, 0};
// Written when the modem has accepted an applied change and read by onGetCallWaitInfoAll, which
// sends the remembered state to the modem again.
const OvConfigEntry kCallWaitOn{OvConfigSection::FeatureSwitch, QStringLiteral("Feature_Voice_CallWait_ON")};
} // namespace

// The cleared copy also gives the barring entries their codes, which initVoiceSettings relies on
// clearVoiceSettings to fill in.
OvFormCallSetting::OvFormCallSetting(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kCallSettingNameId));
    clearVoiceSettings();
}

// Gives null when the module is not of this interface. The request methods treat that as a failed
// request.
OvServiceVoiceInterface *OvFormCallSetting::getServiceVoice()
{
    return qobject_cast<OvServiceVoiceInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceVoice));
}

void OvFormCallSetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormCallSetting"), QStringLiteral("OvFormCallSetting::GenerateFormCtrl  load ui file failed"));
}

void OvFormCallSetting::bindFormCtrlToWidget()
{
    m_pCheckBoxDivertWhenBusy = child<QCheckBox>("checkBoxDivertWhenBusy");
    m_pLineEditWhenBusy = child<QLineEdit>("lineEditWhenBusy");
    // The spellings "Reachalbe" and "Whthout" are part of the object names being looked up; they
    // can only change together with the ui file.
    m_pCheckBoxDivertWhenNotReachalbe = child<QCheckBox>("checkBoxDivertWhenNotReachalbe");
    m_pLineEditWhenNotReachalbe = child<QLineEdit>("lineEditWhenNotReachalbe");
    m_pCheckBoxDivertWhenNotAnswered = child<QCheckBox>("checkBoxDivertWhenNotAnswered");
    m_pLineEditWhenNotAnswered = child<QLineEdit>("lineEditWhenNotAnswered");
    m_pCheckBoxDivertWhthoutRinging = child<QCheckBox>("checkBoxDivertWhthoutRinging");
    m_pLineEditWhthoutRinging = child<QLineEdit>("lineEditWhthoutRinging");
    m_pCheckBoxCallWaiting = child<QCheckBox>("checkBoxCallWaiting");
    m_pPushButtonCallDivertApply = child<QPushButton>("pushButtonCallDivertApply");
    m_pPushButtonCallWaitingApply = child<QPushButton>("pushButtonCallWaitingApply");
    m_pPushButtonGetStatus = child<QPushButton>("pushButtonGetStatus");
    m_pPushButtonBackToSetting = child<QPushButton>("pushButtonBackToSetting");
}

void OvFormCallSetting::bindCtrlSlot()
{
    if (m_pCheckBoxDivertWhenBusy)
        connect(m_pCheckBoxDivertWhenBusy, &QCheckBox::stateChanged, this, &OvFormCallSetting::slotDivertWhenBusy);
    if (m_pCheckBoxDivertWhenNotReachalbe)
        connect(m_pCheckBoxDivertWhenNotReachalbe, &QCheckBox::stateChanged, this, &OvFormCallSetting::slotDivertWhenNotReachalbe);
    if (m_pCheckBoxDivertWhenNotAnswered)
        connect(m_pCheckBoxDivertWhenNotAnswered, &QCheckBox::stateChanged, this, &OvFormCallSetting::slotDivertWhenNotAnswered);
    if (m_pCheckBoxDivertWhthoutRinging)
        connect(m_pCheckBoxDivertWhthoutRinging, &QCheckBox::stateChanged, this, &OvFormCallSetting::slotDivertWhthoutRinging);
    if (m_pPushButtonCallDivertApply)
        connect(m_pPushButtonCallDivertApply, &QPushButton::clicked, this, &OvFormCallSetting::slotOnCallDivertApply);
    if (m_pPushButtonCallWaitingApply)
        connect(m_pPushButtonCallWaitingApply, &QPushButton::clicked, this, &OvFormCallSetting::slotOnCallWaitingApply);
    if (m_pPushButtonGetStatus)
        connect(m_pPushButtonGetStatus, &QPushButton::clicked, this, [this] { slotGetStatus(); });
    if (m_pPushButtonBackToSetting)
        connect(m_pPushButtonBackToSetting, &QPushButton::clicked, this, [this] { slotToMainSettingForm(); });
}

void OvFormCallSetting::bindServiceSignal()
{
    if (auto *sim = getSimCardReadBean())
        connect(sim, &OvServiceBeanBase::signalStatusChanged, this, [this] { slotSimCardStatusChanged(); });
    if (auto *voice = getVoiceReadBean())
        connect(voice, &OvServiceVoiceBeanForUiRead::signalCallSettingAbilityChanged, this,
                &OvFormCallSetting::slotOnCallSettingAbilityChanged);
    // This one signal moves both the divert apply and the call waiting request forward. Without it
    // a started request would leave the page busy.
    if (auto *voice = getVoiceReadBean())
        connect(voice, &OvServiceVoiceBeanForUiRead::signalCallRequestFinished, this,
                [this](int request, bool ok) { onCallSettingRequestFinished(request, ok); });
}

void OvFormCallSetting::initFormCtrl()
{
    const OvServiceConnectBeanForUiRead *connect = getConnectReadBean();
    // A missing connect bean counts as disconnected. In every other connection state the page is
    // emptied and blocked.
    if (!connect || connect->m_ConnectState == CONNECT_STATE_DISCONNECTED) {
        slotSimCardStatusChanged();
        return;
    }
    clearAllCtrlsInfo();
    // Has to follow clearAllCtrlsInfo, because painting a cleared copy enables the boxes for busy,
    // not reachable and no reply again.
    setAllCtrlsDisabled();
}

void OvFormCallSetting::slotSimCardStatusChanged()
{
    const OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean();
    // Without a ready SIM the old values are wiped as well as blocked, since they may belong to
    // another card.
    if (!sim || sim->m_SimStartStep != kCallSettingSimReady) {
        callSettingWhenSimOffline();
        return;
    }
    const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean();
    // A missing voice bean is handled as an unknown ability, which blocks the controls.
    slotOnCallSettingAbilityChanged(voice ? voice->m_CallSettingAbility : CallSettingUnknown);
    // Comes last because the unknown and unavailable cases switch this button off too. With a
    // ready SIM the user can still ask for the status, which is how an unknown state gets
    // resolved.
    SetCtrlEnabled(m_pPushButtonGetStatus, true);
}

// A known ability reloads copy and widgets from the bean, replacing edits not yet applied. The
// other two only block the controls and leave the shown values in place.
void OvFormCallSetting::slotOnCallSettingAbilityChanged(CallSettingServiceAbility ability)
{
    switch (ability) {
    case CallSettingKnown: initVoiceSettings(); break;
    case CallSettingUnknown:
    case CallSettingUnavailable: setAllCtrlsDisabled(); break;
    }
}

// Together with divertEdit this ties a reason to its widgets, so the loops can run over 0 to 3. A
// reason outside that range gives null, and so does a widget that was not found.
QCheckBox *OvFormCallSetting::divertBox(int reason) const
{
    switch (reason) {
    case ReasonUnconditional: return m_pCheckBoxDivertWhthoutRinging;
    case ReasonBusy: return m_pCheckBoxDivertWhenBusy;
    case ReasonNoReply: return m_pCheckBoxDivertWhenNotAnswered;
    case ReasonNotReachable: return m_pCheckBoxDivertWhenNotReachalbe;
    }
    return nullptr;
}

QLineEdit *OvFormCallSetting::divertEdit(int reason) const
{
    switch (reason) {
    case ReasonUnconditional: return m_pLineEditWhthoutRinging;
    case ReasonBusy: return m_pLineEditWhenBusy;
    case ReasonNoReply: return m_pLineEditWhenNotAnswered;
    case ReasonNotReachable: return m_pLineEditWhenNotReachalbe;
    }
    return nullptr;
}

void OvFormCallSetting::setAllCtrlsDisabled()
{
    // The Back button is in this list but is not disabled below: it loses keyboard focus, yet the
    // page can still be left with a click.
    QWidget *focusless[] = {m_pPushButtonCallDivertApply, m_pPushButtonCallWaitingApply, m_pPushButtonGetStatus,
                            m_pPushButtonBackToSetting, m_pCheckBoxDivertWhenBusy, m_pCheckBoxDivertWhenNotReachalbe,
                            m_pCheckBoxDivertWhenNotAnswered, m_pCheckBoxDivertWhthoutRinging, m_pCheckBoxCallWaiting};
    for (QWidget *widget : focusless)
        setWidgetFocusPolicy(widget, Qt::NoFocus);
    for (int reason = 0; reason < 4; ++reason) {
        SetCtrlEnabled(divertBox(reason), false);
        SetCtrlEnabled(divertEdit(reason), false);
    }
    SetCtrlEnabled(m_pCheckBoxCallWaiting, false);
    SetCtrlEnabled(m_pPushButtonCallDivertApply, false);
    SetCtrlEnabled(m_pPushButtonCallWaitingApply, false);
    SetCtrlEnabled(m_pPushButtonGetStatus, false);
}

// Resets the page's copy and leaves the widgets alone. The steps of a running request are not
// touched either, so its answer is still recognised.
void OvFormCallSetting::clearVoiceSettings()
{
    for (DivertEntry &entry : m_Divert)
        entry = DivertEntry{};
    for (int i = 0; i < 5; ++i)
        m_CallBar[i] = CallBarEntry{false, QString::fromLatin1(kBarringCodes[i])};
    m_CallWaiting = false;
}

// The copy is cleared first because setCallDivertCtrlsInfo paints from it. The boxes it enables on
// the way are the reason both callers disable the controls right afterwards.
void OvFormCallSetting::clearAllCtrlsInfo()
{
    clearVoiceSettings();
    setCallDivertCtrlsInfo();
    setCheckBoxState(m_pCheckBoxCallWaiting, false);
}

void OvFormCallSetting::callSettingWhenSimOffline()
{
    clearAllCtrlsInfo();
    setAllCtrlsDisabled();
}

void OvFormCallSetting::initVoiceSettings()
{
    // Starting from an empty copy lets the loop below set m_On just where a divert is enabled.
    // Without a voice bean the page then shows everything off.
    clearVoiceSettings();
    if (const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean()) {
        const KIV_RAX_VOICE_SETTING &setting = voice->m_VoiceSetting;
        for (int reason = 0; reason < 4; ++reason) {
            m_Divert[reason].m_Number = QString::fromStdWString(setting.m_Divert[reason].m_Number);
            if (setting.m_Divert[reason].m_Enabled)
                m_Divert[reason].m_On = true;
        }
        const bool barring[5] = {setting.m_BarringAO, setting.m_BarringOI, setting.m_BarringOX, setting.m_BarringAI,
                                 setting.m_BarringIR};
        for (int i = 0; i < 5; ++i)
            m_CallBar[i].m_On = barring[i];
        m_CallWaiting = setting.m_CallWaiting;
    }
    updateCallDivertInfo();
    SetCtrlEnabled(m_pCheckBoxCallWaiting, true);
    setCheckBoxState(m_pCheckBoxCallWaiting, m_CallWaiting);
    SetCtrlEnabled(m_pPushButtonCallDivertApply, true);
    SetCtrlEnabled(m_pPushButtonCallWaitingApply, true);
    SetCtrlEnabled(m_pPushButtonGetStatus, true);
}

void OvFormCallSetting::setCallDivertCtrlsEnabled(bool enabled)
{
    for (int reason = 0; reason < 4; ++reason)
        SetCtrlEnabled(divertBox(reason), enabled);
}

// The order matters: all four boxes are enabled first, then setCallDivertCtrlsInfo switches three
// of them off again when unconditional divert is on.
void OvFormCallSetting::updateCallDivertInfo()
{
    setCallDivertCtrlsEnabled(true);
    setCallDivertCtrlsInfo();
}

// Paints the four rows from m_Divert, not from what the user has typed, so edits not yet applied
// are lost.
void OvFormCallSetting::setCallDivertCtrlsInfo()
{
    for (int reason : {ReasonBusy, ReasonNotReachable, ReasonNoReply, ReasonUnconditional}) {
        setCheckBoxState(divertBox(reason), m_Divert[reason].m_On);
        SetCtrlEnabled(divertEdit(reason), m_Divert[reason].m_On);
        setLineEditText(divertEdit(reason), m_Divert[reason].m_Number);
    }
    // Unconditional divert takes precedence over the other three.
    const bool unconditional = m_Divert[ReasonUnconditional].m_On;
    // Has to follow the first loop, which enables a field by its own flag alone. With
    // unconditional and busy both on, the busy field is enabled there and switched off here
    // together with its box; the tick and the number stay visible.
    for (int reason : {ReasonBusy, ReasonNotReachable, ReasonNoReply}) {
        SetCtrlEnabled(divertBox(reason), !unconditional);
        SetCtrlEnabled(divertEdit(reason), !unconditional && m_Divert[reason].m_On);
    }
}

void OvFormCallSetting::slotDivertWhenBusy(int state) { SetCtrlEnabled(m_pLineEditWhenBusy, state == Qt::Checked); }
void OvFormCallSetting::slotDivertWhenNotReachalbe(int state) { SetCtrlEnabled(m_pLineEditWhenNotReachalbe, state == Qt::Checked); }
void OvFormCallSetting::slotDivertWhenNotAnswered(int state) { SetCtrlEnabled(m_pLineEditWhenNotAnswered, state == Qt::Checked); }

// Follows the user's click before anything is sent; m_Divert keeps the last known state until the
// modem has answered.
void OvFormCallSetting::slotDivertWhthoutRinging(int state)
{
    SetCtrlEnabled(m_pLineEditWhthoutRinging, state == Qt::Checked);
    setDivertCtrlsExceptDivertWhthoutRinging(state == Qt::Checked);
}

void OvFormCallSetting::setDivertCtrlsExceptDivertWhthoutRinging(bool unconditionalOn)
{
    for (int reason : {ReasonBusy, ReasonNotReachable, ReasonNoReply}) {
        SetCtrlEnabled(divertBox(reason), !unconditionalOn);
        // Reads the live box and not the copy, so a tick set but not yet applied gets its number
        // field back when unconditional divert is switched off again.
        SetCtrlEnabled(divertEdit(reason), !unconditionalOn && getCheckBoxState(divertBox(reason)));
    }
}

// Builds the request from the widgets as they are now. True means that the service took the
// request; whether it worked arrives later in onCallSettingRequestFinished.
bool OvFormCallSetting::setCallDivertInfo(int reason)
{
    KIV_RAX_CALLDIVERT_INFO request;
    request.m_Reason = reason;
    request.m_Mode = kModeRegister;
    QString number;
    if (reason >= 0 && reason < 4) {
        // Spaces around the number are cut before the check, so " 123 " is tested and sent as
        // "123".
        number = getLineEditText(divertEdit(reason)).trimmed();
        QCheckBox *box = divertBox(reason);
        if (box && box->checkState() == Qt::Unchecked)
            request.m_Mode = kModeErase;
    }
    if (request.m_Mode == kModeRegister && !OvIsDialString(number)) {
        // Never hand the modem a number it cannot dial: say so and stop here.
        WriteLog(QStringLiteral("OvFormCallSetting::setCallDivertInfo  refused divert number, reason=%1").arg(reason),
                 Ov_LOG_WARNING);
        // Tells finishCallDivertApply to name the bad number as the cause instead of a general
        // failure.
        m_RefusedNumber = true;
        return false;
    }
    // An erasure needs no number: one that is not a dial string is left out.
    if (request.m_Mode == kModeErase && !OvIsDialString(number))
        number.clear();
    request.m_Number = number.toStdWString();
    OvServiceVoiceInterface *service = getServiceVoice();
    return service && service->processSetCallDivertInfo(request);
}

// Asks for the state of one reason without changing it. The answer is left in the bean's
// m_DivertAnswer, where takeCallDivertAnswer picks it up.
bool OvFormCallSetting::getCallDivertInfo(int reason)
{
    KIV_RAX_CALLDIVERT_INFO request;
    request.m_Reason = reason;
    request.m_Mode = kModeQuery;
    OvServiceVoiceInterface *service = getServiceVoice();
    return service && service->processSetCallDivertInfo(request);
}

void OvFormCallSetting::takeCallDivertAnswer(int reason)
{
    if (const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean(); voice && reason >= 0 && reason < 4) {
        // Only status 1 counts as on. The number is taken over even when the divert is off. The
        // reason comes from the caller, which knows what it asked for.
        m_Divert[reason].m_On = voice->m_DivertAnswer.m_Status == 1;
        m_Divert[reason].m_Number = QString::fromStdWString(voice->m_DivertAnswer.m_Number);
    }
}

// Queues the reasons whose box or number differs from the copy. If busy and unconditional were
// edited, kApplyOrder gives the queue 1, 0, so unconditional goes out last. With nothing edited
// the queue is empty and sendNextCallDivert reports success without a request.
bool OvFormCallSetting::onSetCallDivertInfo()
{
    m_DivertQueue.clear();
    for (int reason : kApplyOrder) {
        const bool changed = getCheckBoxState(divertBox(reason)) != m_Divert[reason].m_On ||
                             getLineEditText(divertEdit(reason)) != m_Divert[reason].m_Number;
        if (changed)
            m_DivertQueue.append(reason);
    }
    return sendNextCallDivert();
}

bool OvFormCallSetting::sendNextCallDivert()
{
    if (m_DivertQueue.isEmpty()) {
        finishCallDivertApply(true);
        return true;
    }
    // The controls must stay off during the whole apply: setCallDivertInfo reads a reason's box
    // and field only when its turn comes, so a later edit would be sent as if it had been applied.
    setCallSettingBusy(true);
    m_DivertReason = m_DivertQueue.takeFirst();
    // Set before the request goes out, because onCallSettingRequestFinished drops a divert answer
    // that arrives while the step is idle.
    m_DivertStep = DivertSetting;
    if (setCallDivertInfo(m_DivertReason))
        return true;
    finishCallDivertApply(false);
    return false;
}

void OvFormCallSetting::finishCallDivertApply(bool ok)
{
    // The step has to be idle before setCallSettingBusy runs, since that method works out from the
    // steps whether the page may be unlocked. The repaint from m_Divert then also drops edits that
    // were not sent after a failure.
    m_DivertStep = DivertIdle;
    m_DivertQueue.clear();
    setCallSettingBusy(false);
    if (m_RefusedNumber)
        notifyUser(GetWording(QStringLiteral("CallSetting_InvalidDivertNumber_str")));
    else
        notifyUser(GetWording(ok ? QStringLiteral("CallSetting_SettingSuccess_str") : QStringLiteral("CallSetting_SettingFailed_str")));
}

void OvFormCallSetting::slotOnCallDivertApply()
{
    // A second apply is ignored while one is running; it would rebuild the queue and lose track of
    // the request still waiting for its answer.
    if (m_DivertStep != DivertIdle)
        return;
    m_RefusedNumber = false;
    onSetCallDivertInfo();
}

bool OvFormCallSetting::onSetCallWaitInfo()
{
    const bool wanted = getCheckBoxState(m_pCheckBoxCallWaiting);
    // The modem already has the wanted state as far as the page knows, so success is reported
    // without a request.
    if (wanted == m_CallWaiting) {
        notifyUser(GetWording(QStringLiteral("CallSetting_SettingSuccess_str")));
        return true;
    }
    return sendCallWaitState(WaitApplying, wanted);
}

// Shared by an apply and by the restore from the configuration. Step and wanted value are stored
// before the request because finishCallWaitState works from them, also when the request could not
// be sent.
bool OvFormCallSetting::sendCallWaitState(WaitStep step, bool on)
{
    m_WaitStep = step;
    m_WaitWanted = on;
    setCallSettingBusy(true);
    OvServiceVoiceInterface *service = getServiceVoice();
    if (service && service->processSetCallWaitState(on))
        return true;
    finishCallWaitState(false);
    return false;
}

void OvFormCallSetting::finishCallWaitState(bool ok)
{
    // Kept in a local because the member has to be idle before the page is unlocked, while the
    // code below still needs to know which kind of request ended.
    const WaitStep step = m_WaitStep;
    m_WaitStep = WaitIdle;
    setCallSettingBusy(false);
    if (ok) {
        m_CallWaiting = m_WaitWanted;
        setCheckBoxState(m_pCheckBoxCallWaiting, m_CallWaiting);
    }
    // A restore ends here without a notice and without writing the configuration, which is where
    // its value came from.
    if (step != WaitApplying)
        return;
    if (ok) {
        OvConfig::writeSwitch(kCallWaitOn, m_CallWaiting);
    } else {
        // An apply is sent only when the wanted state differs from the known one, so the opposite
        // of the wanted state is the old one: after a failed switch to on, the box goes back to
        // unticked.
        setCheckBoxState(m_pCheckBoxCallWaiting, !m_WaitWanted);
    }
    notifyUser(GetWording(ok ? QStringLiteral("CallSetting_SettingSuccess_str") : QStringLiteral("CallSetting_SettingFailed_str")));
}

void OvFormCallSetting::slotOnCallWaitingApply()
{
    if (m_WaitStep != WaitIdle)
        return;
    onSetCallWaitInfo();
}

bool OvFormCallSetting::onGetCallWaitInfoAll()
{
    if (m_WaitStep != WaitIdle)
        return false;
    // Only the value 1 restores call waiting as on; other values send off. The request goes out
    // even if the copy already has that state.
    return sendCallWaitState(WaitRestoring, OvConfig::number(kCallWaitOn) == 1);
}

// Routes an answer by its kind and by the running step; one that no step is waiting for is
// dropped. For the queue 1, 0 the calls run: set 1, read 1, set 0, read 0, then
// finishCallDivertApply(true).
void OvFormCallSetting::onCallSettingRequestFinished(int request, bool ok)
{
    if (request == CallRequestSetWaiting && m_WaitStep != WaitIdle) {
        finishCallWaitState(ok);
        return;
    }
    if (request != CallRequestDivert || m_DivertStep == DivertIdle)
        return;
    // Setting and reading back finish with the same request kind, so the step alone tells which of
    // the two was answered.
    if (m_DivertStep == DivertSetting) {
        if (!ok) {
            finishCallDivertApply(false);
            return;
        }
        // Read the reason back, so the page shows what the network keeps.
        m_DivertStep = DivertReading;
        // Only a failed set ends the apply. If the read-back cannot be sent or fails, the copy
        // keeps its earlier entry and the next reason follows.
        if (getCallDivertInfo(m_DivertReason))
            return;
    } else if (ok) {
        takeCallDivertAnswer(m_DivertReason);
    }
    sendNextCallDivert();
}

void OvFormCallSetting::setCallSettingBusy(bool busy)
{
    // A false argument does not unlock the page by itself: if the divert apply ends while call
    // waiting is still unanswered, the controls stay off until that request ends too.
    const bool working = busy || m_DivertStep != DivertIdle || m_WaitStep != WaitIdle;
    if (working) {
        setCallDivertCtrlsEnabled(false);
        for (int reason = 0; reason < 4; ++reason)
            SetCtrlEnabled(divertEdit(reason), false);
        for (QWidget *widget : {static_cast<QWidget *>(m_pCheckBoxCallWaiting), static_cast<QWidget *>(m_pPushButtonCallDivertApply),
                                static_cast<QWidget *>(m_pPushButtonCallWaitingApply), static_cast<QWidget *>(m_pPushButtonGetStatus)})
            SetCtrlEnabled(widget, false);
        return;
    }
    // Done: the page shows the settings as known now, unless it was blocked meanwhile
    // (the SIM or the modem went away).
    const OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean();
    const OvServiceVoiceBeanForUiRead *voice = getVoiceReadBean();
    if (!sim || sim->m_SimStartStep != kCallSettingSimReady || !voice || voice->m_CallSettingAbility != CallSettingKnown) {
        callSettingWhenSimOffline();
        // The offline reset has just switched this button off. With a ready SIM it comes back, so
        // the user can fetch a state that is not known.
        if (sim && sim->m_SimStartStep == kCallSettingSimReady)
            SetCtrlEnabled(m_pPushButtonGetStatus, true);
        return;
    }
    // Repaints the diverts only. The call waiting box is merely enabled below, and
    // finishCallWaitState sets its tick.
    updateCallDivertInfo();
    for (QWidget *widget : {static_cast<QWidget *>(m_pCheckBoxCallWaiting), static_cast<QWidget *>(m_pPushButtonCallDivertApply),
                            static_cast<QWidget *>(m_pPushButtonCallWaitingApply), static_cast<QWidget *>(m_pPushButtonGetStatus)})
        SetCtrlEnabled(widget, true);
}

// The notice reports just the return value of the call. Nothing is repainted here; the values
// reach the page through initVoiceSettings once the bean reports a known ability.
void OvFormCallSetting::slotGetStatus()
{
    OvServiceVoiceInterface *service = getServiceVoice();
    const bool ok = service && service->ProcessGetVoiceStatus();
    notifyUser(GetWording(ok ? QStringLiteral("CallSetting_GetStatusSuccess_str") : QStringLiteral("CallSetting_GetStatusFailed_str")));
}

void OvFormCallSetting::slotToMainSettingForm()
{
    // Puts the page back to the known settings before leaving, so edits not applied are gone on
    // the next visit. This happens even if the settings container is not found.
    initFormCtrl();
    if (auto *container = qobject_cast<OvFormSetting *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Setting)))
        container->slotSwitchToConnectSettingForm();
}

// All notices of this page go through here, so an override of this one method catches them all.
void OvFormCallSetting::notifyUser(const QString &text)
{
    OvFormMessageBox::Information(text, kNoticeButtons, kNoticeMs);
}
