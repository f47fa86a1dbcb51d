// The USSD send page (see the header). Answers from the network are shown as plain
// text: a network string is never read as markup.
#include "OvFormUssdSend.h"

#include "FormCall/OvFormUssdModule.h"
#include "OvConfigValue.h"
#include "OvFormMessageBox.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceUssdBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "OvUssdListModel.h"
#include "OvUssdStkServices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {
// Object-name id of "UssdFormSend".
constexpr FormNameId kUssdSendNameId = 43;
constexpr int kAnswerTimeoutMs = 20000;
constexpr int kUssdSendPromptMs = 3000;
constexpr int kSimReady = 5;

const OvConfigEntry kInputKeepEnable{OvConfigSection::Public, QStringLiteral("USSDInputCodeKeepEnable")};
} // namespace

OvFormUssdSend::OvFormUssdSend(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kUssdSendNameId));
    // The timers are made here and not with the controls, because isWaitingForAnswer, the timeout
    // accessors and backToIdle use them without a null check.
    createUssdWaitResponseTimer();
}

OvServiceUssdInterface *OvFormUssdSend::getServiceUssdInterface() { return OvCallForms::ussdService(); }

void OvFormUssdSend::popupPromptMessage(const QString &text)
{
    OvFormMessageBox::Information(text, OvMsgBoxOk, kUssdSendPromptMs);
}

bool OvFormUssdSend::isInputCodeLineEditKeepEnable()
{
    bool ok = false;
    // The fallback is "0", and a text that is no number fails toInt, so both read as off; " 1 " is
    // trimmed and reads as on.
    return OvConfig::text(kInputKeepEnable, QStringLiteral("0")).trimmed().toInt(&ok) == 1 && ok;
}

void OvFormUssdSend::createUssdWaitResponseTimer()
{
    m_pWaitTimer = new QTimer(this);
    // One timeout per request. The progress timer below repeats instead, once a second, until
    // backToIdle stops it.
    m_pWaitTimer->setSingleShot(true);
    m_pWaitTimer->setInterval(kAnswerTimeoutMs);
    connect(m_pWaitTimer, &QTimer::timeout, this, &OvFormUssdSend::slotUssdWaitResponseTimeOut);
    m_pProgressTimer = new QTimer(this);
    m_pProgressTimer->setInterval(1000);
    connect(m_pProgressTimer, &QTimer::timeout, this, [this] {
        ++m_WaitedSeconds;
        showProgress();
    });
}

void OvFormUssdSend::showProgress()
{
    if (m_pTextEditResult)
        m_pTextEditResult->setPlainText(
            GetWording(QStringLiteral("USSD_Waiting_Str")).replace(QStringLiteral("%1"), QString::number(m_WaitedSeconds)));
}

int OvFormUssdSend::answerTimeoutMs() const { return m_pWaitTimer->interval(); }
void OvFormUssdSend::setAnswerTimeoutMs(int ms) { m_pWaitTimer->setInterval(ms); }
bool OvFormUssdSend::isWaitingForAnswer() const { return m_pWaitTimer->isActive(); }

void OvFormUssdSend::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormUssdSend"),
                       QStringLiteral("OvFormUssdSend::GenerateFormCtrl load ui file failed"));
}

void OvFormUssdSend::bindFormCtrlToWidget()
{
    m_pButtonEdit = child<QPushButton>("pushButtonEdit");
    m_pButtonSend = child<QPushButton>("pushButtonSend");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pLineEditCommand = child<QLineEdit>("lineEditSendCommand");
    m_pTextEditResult = child<QTextEdit>("textEditUssdResult");
    m_pComboBoxUssd = child<QComboBox>("comboBoxUssd");
}

void OvFormUssdSend::bindCtrlSlot()
{
    if (m_pButtonEdit)
        connect(m_pButtonEdit, &QPushButton::clicked, this, [this] { slotToUssdEditForm(); });
    if (m_pButtonSend)
        connect(m_pButtonSend, &QPushButton::clicked, this, [this] { slotSendUssdRequest(); });
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, [this] { slotCancelUssdRequest(); });
    // Enter in the code sends it, as Send would.
    if (m_pLineEditCommand)
        connect(m_pLineEditCommand, &QLineEdit::returnPressed, this, [this] {
            // Enter bypasses the button, so the button's own conditions are checked here: without
            // them a second request could start while the first still waits.
            if (m_pButtonSend && !m_pButtonSend->isHidden() && m_pButtonSend->isEnabled() && !isWaitingForAnswer())
                slotSendUssdRequest();
        });
    if (m_pComboBoxUssd) {
        // Two signals for one handler: currentIndexChanged also reports a change made by code, as
        // in setInitSelectUssdCommandRow, while activated also reports the user picking the
        // current entry again, which puts its code back. Picking a different entry runs the
        // handler twice, so it must stay repeatable.
        connect(m_pComboBoxUssd, &QComboBox::currentIndexChanged, this, [this](int i) { slotUssdCommandComboBox(i); });
        connect(m_pComboBoxUssd, &QComboBox::activated, this, [this](int i) { slotUssdCommandComboBox(i); });
    }
}

void OvFormUssdSend::bindServiceSignal()
{
    if (OvServiceUssdBeanForUiRead *bean = getUssdReadBean()) {
        connect(bean, &OvServiceUssdBeanForUiRead::signalUssdNotifyInitFinished, this, [this] { slotSetUssdStatus(); });
        connect(bean, &OvServiceUssdBeanForUiRead::signalUssdResponceArrived, this,
                [this] { slotUssdResponseArrived(); });
        connect(bean, &OvServiceUssdBeanForUiRead::signalUssdRequestNotSent, this, [this] { slotUssdRequestNotSent(); });
    }
    if (OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean())
        connect(sim, &OvServiceSimCardBeanForUiRead::signalStatusChanged, this, [this] { slotSimCardStatusChanged(); });
}

void OvFormUssdSend::initFormCtrl()
{
    OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    if (m_pComboBoxUssd && bean && bean->m_UssdListModel)
        m_pComboBoxUssd->setModel(bean->m_UssdListModel);
    if (m_pTextEditResult) {
        m_pTextEditResult->setReadOnly(true);
        m_pTextEditResult->setAcceptRichText(false);
    }
    // No status change may come after the page is built, so the SIM state at this moment is read
    // once by hand.
    slotSimCardStatusChanged();
    initUssdButtonPosition();
    setUssdSendButtonStatus(true);
}

void OvFormUssdSend::setUssdButtonEnabled(bool enabled)
{
    SetCtrlEnabled(m_pButtonSend, enabled);
    SetCtrlEnabled(m_pButtonEdit, enabled);
}

void OvFormUssdSend::setUssdSendButtonStatus(bool sendShown)
{
    SetCtrlVisible(m_pButtonSend, sendShown);
    SetCtrlVisible(m_pButtonCancel, !sendShown);
}

// The .ui file lays Send and Cancel into one place already; a file that puts them
// apart by geometry gets Cancel moved onto Send.
void OvFormUssdSend::initUssdButtonPosition()
{
    // Only without a layout on the parent: a layout sets the positions of its widgets itself and
    // would undo the move.
    if (m_pButtonSend && m_pButtonCancel && !m_pButtonCancel->parentWidget()->layout())
        m_pButtonCancel->move(m_pButtonSend->pos());
}

// With head "*100*", input "5" and tail "#" the result is "*100*5#"; while the network waits for a
// reply it is just "5", as a wrapped reply would no longer be the answer asked for.
QString OvFormUssdSend::getCommandUssdString() const
{
    const QString input = getLineEditText(m_pLineEditCommand);
    const OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    if (bean && bean->isWaitingForReply())
        return input;
    return m_ChosenRecord.getCodeHead() + input + m_ChosenRecord.getCodeTail();
}

// A shortcut with body "123" shows it locked, and one with an empty body leaves the input open for
// typing. With the keep-enable setting on, the enabled state is not touched at all, so an input
// that is editable stays so.
void OvFormUssdSend::applyChosenShortcutToInput()
{
    m_InputIsReply = false;
    setLineEditText(m_pLineEditCommand, m_ChosenRecord.getCodeBody());
    if (!isInputCodeLineEditKeepEnable())
        SetCtrlEnabled(m_pLineEditCommand, m_ChosenRecord.getCodeBody().isEmpty());
}

void OvFormUssdSend::slotUssdCommandComboBox(int index)
{
    // No row is chosen. The record is reset too, or the head and tail of the earlier shortcut
    // would still be put around whatever is typed next.
    if (index < 0) {
        m_ChosenRecord = OvUssdRecord();
        clearLineEdit(m_pLineEditCommand);
        clearTextEdit(m_pTextEditResult);
        return;
    }
    OvServiceUssdInterface *ussd = getServiceUssdInterface();
    OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    if (!ussd || !bean)
        return;
    // The service leaves the fetched record in the bean, where the next fetch replaces it. It is
    // therefore copied at once, and everything after this line works on the copy.
    ussd->processGetUssdRecord(index);
    m_ChosenRecord = bean->m_CurrentRecord;
    applyChosenShortcutToInput();
    // The answer box holds answers only: the shortcut's description is the input's hint.
    clearTextEdit(m_pTextEditResult);
    if (m_pLineEditCommand)
        m_pLineEditCommand->setPlaceholderText(m_ChosenRecord.getCodeInfo());
    if (m_pComboBoxUssd)
        m_pComboBoxUssd->setToolTip(m_ChosenRecord.getCodeInfo());
}

void OvFormUssdSend::setInitSelectUssdCommandRow()
{
    // Acts only while no row is chosen, so coming back from the editor keeps the chosen shortcut
    // and the text in the input.
    if (!m_pComboBoxUssd || m_pComboBoxUssd->currentIndex() != -1)
        return;
    clearLineEdit(m_pLineEditCommand);
    clearTextEdit(m_pTextEditResult);
    const OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    // With no shortcuts there is no body to lock the input, so it is opened for a code typed in
    // full.
    if (!bean || bean->m_UssdRecordMap.isEmpty()) {
        m_ChosenRecord = OvUssdRecord();
        SetCtrlEnabled(m_pLineEditCommand, true);
        setWidgetFocus(m_pLineEditCommand);
        return;
    }
    // Going from -1 to 0 emits currentIndexChanged, and slotUssdCommandComboBox then fetches the
    // record and fills the input.
    m_pComboBoxUssd->setCurrentIndex(0);
}

void OvFormUssdSend::slotSendUssdRequest()
{
    // The typed input is tested, not the composed command: a head and tail with nothing between
    // them would make a non-empty text and pass.
    if (getLineEditText(m_pLineEditCommand).isEmpty()) {
        popupPromptMessage(GetWording(QStringLiteral("Warning_UssdCode_NotNull_Str")));
        return;
    }
    const QString command = getCommandUssdString();
    popupPromptMessage(GetWording(QStringLiteral("USSD_SendPromptUser_Str")));
    OvServiceUssdInterface *ussd = getServiceUssdInterface();
    if (!ussd || !ussd->processSendUssdRequest(command)) {
        // Refused at once (no modem, a text that cannot be sent): nothing to wait for.
        slotUssdRequestNotSent();
        return;
    }
    // The waiting state is entered only once the service has taken the request. Edit and the combo
    // box are locked along with Send, so neither the page nor the chosen record can be changed
    // from here before the answer; Cancel is the way out.
    setUssdButtonEnabled(false);
    SetCtrlEnabled(m_pComboBoxUssd, false);
    setUssdSendButtonStatus(false);
    // The previous answer goes: the box shows the wait until the answer replaces it.
    m_WaitedSeconds = 0;
    // Shows 0 at once, as the first tick comes a second later and would show 1.
    showProgress();
    m_pProgressTimer->start();
    // This start is what makes isWaitingForAnswer true; there is no separate flag.
    m_pWaitTimer->start();
}

// Leaves the answer box and the input alone, as each outcome fills them differently. Stopping the
// timers twice, or when none runs, does no harm, so it can be called from any state.
void OvFormUssdSend::backToIdle()
{
    m_pWaitTimer->stop();
    m_pProgressTimer->stop();
    setUssdButtonEnabled(true);
    setUssdSendButtonStatus(true);
    SetCtrlEnabled(m_pComboBoxUssd, true);
}

void OvFormUssdSend::slotUssdResponseArrived()
{
    m_pWaitTimer->stop();
    const OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    if (!bean)
        return;
    // The dialogue goes on: the input is emptied and opened even if the shortcut had locked it,
    // and m_InputIsReply notes that endReply has to put the shortcut's code back later.
    if (bean->isWaitingForReply()) {
        if (m_pTextEditResult)
            m_pTextEditResult->setPlainText(bean->m_ResponseText);
        clearLineEdit(m_pLineEditCommand);
        SetCtrlEnabled(m_pLineEditCommand, true);
        setWidgetFocus(m_pLineEditCommand);
        m_InputIsReply = true;
    } else {
        // The session-ended wording stands in only for an empty text with a status other than 0.
        // An empty text with status 0 is shown as it is, and a non-empty one is shown whatever the
        // status.
        if (m_pTextEditResult)
            m_pTextEditResult->setPlainText(bean->m_ResponseStatus == 0 || !bean->m_ResponseText.isEmpty()
                                                 ? bean->m_ResponseText
                                                 : GetWording(QStringLiteral("USSD_SessionEnded_Str")));
        endReply();
    }
    backToIdle();
}

// The network never answered: the session is given up (the modem is told), and the
// box says so until the next request.
void OvFormUssdSend::slotUssdWaitResponseTimeOut()
{
    // Goes first, because a later progress tick would write the waiting text over the timeout
    // message.
    backToIdle();
    const QString text = GetWording(QStringLiteral("USSD_SendTimeOut_Str"));
    if (m_pTextEditResult)
        m_pTextEditResult->setPlainText(text);
    if (OvServiceUssdInterface *ussd = getServiceUssdInterface())
        ussd->processCancelUssdRequest();
    endReply();
    popupPromptMessage(text);
}

// Reached directly when the service refuses the request and through the bean's signal when the
// refusal comes later. The input is left as typed, a reply included, so the user can send it again
// without retyping.
void OvFormUssdSend::slotUssdRequestNotSent()
{
    backToIdle();
    const QString text = GetWording(QStringLiteral("USSD_SendFailed_Str"));
    if (m_pTextEditResult)
        m_pTextEditResult->setPlainText(text);
    popupPromptMessage(text);
}

// The user's own choice, so unlike the timeout it clears the box and shows no notice.
void OvFormUssdSend::slotCancelUssdRequest()
{
    backToIdle();
    clearTextEdit(m_pTextEditResult);
    if (OvServiceUssdInterface *ussd = getServiceUssdInterface())
        ussd->processCancelUssdRequest();
    endReply();
}

// A reply typed into the input is no code: once the dialogue is over, the input is the
// chosen shortcut's again.
void OvFormUssdSend::endReply()
{
    // Without this test every final answer would also reset a code the user completed by hand,
    // which should stay for another send.
    if (!m_InputIsReply)
        return;
    m_InputIsReply = false;
    applyChosenShortcutToInput();
}

void OvFormUssdSend::slotSimCardStatusChanged()
{
    const OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean();
    // A missing SIM bean counts as not ready and disables Send.
    SetCtrlEnabled(m_pButtonSend, sim && sim->m_SimStartStep == kSimReady);
    setUssdSendButtonStatus(true);
}

void OvFormUssdSend::slotToUssdEditForm()
{
    if (OvFormUssdModule *module = OvFormUssdModule::instance())
        module->selectUssdSubForm(OvForms::UssdEdit);
}
