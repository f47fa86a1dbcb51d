// The Quenta USSD send page (see the header).
#include "OvFormUssdSend_Quenta.h"

#include "OvFormMain_Quenta.h"
#include "OvFormNewSms_Quenta.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The SIM's start-up step once start-up has finished.
constexpr int kUssdQuentaSimReady = 5;

// Null when there is no cached main form or it is not the Quenta one, so callers test the result
// before use.
OvFormMain_Quenta *ussdQuentaMainWindow()
{
    return qobject_cast<OvFormMain_Quenta *>(GetFormManager()->GetCachedForm(OvForms::Main));
}
} // namespace

OvFormUssdSend_Quenta::OvFormUssdSend_Quenta(QWidget *parent)
    : OvFormUssdSend_R19K(parent)
{
}

void OvFormUssdSend_Quenta::translateFormCtrl() { OvFormUssdSend_R19K::translateFormCtrl(); }

// True only while the main window is in QueryWaiting. getUssdComandStatus() has the opposite
// sense, true for "not waiting", hence the negation. Without a main window the answer is false and
// Send is not held back.
bool OvFormUssdSend_Quenta::ownNumberQueryWaiting()
{
    const OvFormMain_Quenta *main = ussdQuentaMainWindow();
    return main && !main->getUssdComandStatus();
}

void OvFormUssdSend_Quenta::bindFormCtrlToWidget()
{
    OvFormUssdSend_R19K::bindFormCtrlToWidget();
    m_pButtonCheckUsage = child<QPushButton>("pushButtonCheckUsageSend");
    m_pLineEditCheckUsage = child<QLineEdit>("lineEditCheckUsageContent");
    m_pButtonGoToSms = child<QPushButton>("pushButtonGoToSmsBox");
    m_pLabelPrepaid = child<QLabel>("labelPrepaid");
}

void OvFormUssdSend_Quenta::bindCtrlSlot()
{
    OvFormUssdSend_R19K::bindCtrlSlot();
    if (m_pButtonCheckUsage)
        connect(m_pButtonCheckUsage, &QPushButton::clicked, this, [this] { slotCheckUsageSendButtonClicked(); });
    if (m_pButtonGoToSms)
        connect(m_pButtonGoToSms, &QPushButton::clicked, this, [this] { slotGoToSmsBoxButtonClicked(); });
}

void OvFormUssdSend_Quenta::bindServiceSignal()
{
    OvFormUssdSend_R19K::bindServiceSignal();
    if (OvServiceSmsBeanForUiRead *sms = getSmsReadBean())
        connect(sms, &OvServiceSmsBeanForUiRead::signalSmsStartupReady, this, [this] { slotSetSendSmsButtonReady(); });
}

void OvFormUssdSend_Quenta::initFormCtrl()
{
    OvFormUssdSend_R19K::initFormCtrl();
    if (m_pLineEditCheckUsage)
        m_pLineEditCheckUsage->setReadOnly(true);
    // The usage query is a text message, so its button stays off until the SMS side reports ready.
    SetCtrlEnabled(m_pButtonCheckUsage, false);
    // A page first opened while the window awaits the own number's answer
    // holds Send as one built before the question went out does.
    if (ownNumberQueryWaiting())
        SetCtrlEnabled(m_pButtonSend, false);
    // The ready signal may have come before this page existed, so the state is also read once
    // here. If SMS is not ready yet, the call changes nothing and the signal does the work later.
    slotSetSendSmsButtonReady();
}

void OvFormUssdSend_Quenta::slotSetSendSmsButtonReady()
{
    const OvServiceSmsBeanForUiRead *sms = getSmsReadBean();
    if (!sms || !sms->m_SmsReady)
        return;
    SetCtrlEnabled(m_pButtonCheckUsage, true);
    // Send has a second condition. If SMS becomes ready while the query state is QueryWaiting (1),
    // the usage button comes on and Send keeps its state; with QueryDone (2) both come on.
    if (!ownNumberQueryWaiting())
        SetCtrlEnabled(m_pButtonSend, true);
}

void OvFormUssdSend_Quenta::slotSimCardStatusChanged()
{
    const OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean();
    if (!sim || sim->m_SimStartStep != kUssdQuentaSimReady) {
        SetCtrlEnabled(m_pButtonSend, false);
        SetCtrlEnabled(m_pButtonCheckUsage, false);
        // Forgets a request made before the SIM left the ready step, so a late answer to it is
        // dropped in slotUssdResponseArrived().
        m_SentHere = false;
    }
    setUssdSendButtonStatus(true);
}

// Only a request that went out holds the usage and SMS buttons: after the empty-code
// warning or a refusal there is nothing whose end would give them back.
void OvFormUssdSend_Quenta::slotSendUssdRequest()
{
    OvFormUssdSend_R19K::slotSendUssdRequest();
    if (!isWaitingForAnswer())
        return;
    setCheckUsageButtonStatus(false);
    // Marks that a request went out from this page; without it slotUssdResponseArrived() would
    // ignore the answer.
    m_SentHere = true;
}

void OvFormUssdSend_Quenta::slotUssdResponseArrived()
{
    // Answers to requests made elsewhere arrive here too. While the main window waits for the own
    // number, an answer is left to it even if this page has sent something before; the buttons and
    // the base page stay untouched.
    if (ownNumberQueryWaiting() || !m_SentHere)
        return;
    setCheckUsageButtonStatus(true);
    OvFormUssdSend_R19K::slotUssdResponseArrived();
}

void OvFormUssdSend_Quenta::slotUssdWaitResponseTimeOut()
{
    // With no answer to release them, the buttons held since slotSendUssdRequest() come back here.
    setCheckUsageButtonStatus(true);
    OvFormUssdSend_R19K::slotUssdWaitResponseTimeOut();
}

void OvFormUssdSend_Quenta::slotCancelUssdRequest()
{
    OvFormUssdSend_R19K::slotCancelUssdRequest();
    setCheckUsageButtonStatus(true);
}

// A request the modem refused at once brings no answer and no time-out: the buttons
// come back here.
void OvFormUssdSend_Quenta::slotUssdRequestNotSent()
{
    OvFormUssdSend_R19K::slotUssdRequestNotSent();
    setCheckUsageButtonStatus(true);
}

void OvFormUssdSend_Quenta::slotCheckUsageSendButtonClicked()
{
    OvFormMain_Quenta *main = ussdQuentaMainWindow();
    if (!main)
        return;
    // The SMS page comes to the front first, so that the conversation shown after the send is in
    // view.
    main->setSmsWidgetFront();
    auto *compose = qobject_cast<OvFormNewSms_Quenta *>(GetFormManager()->GetOvForm(OvForms::NewSmsBox));
    if (!compose)
        return;
    // The compose form may not have been opened before, so its controls are set up before it sends
    // and switches pages.
    compose->initFormUi();
    compose->sendCustomSmsFromUssdModule();
}

void OvFormUssdSend_Quenta::slotGoToSmsBoxButtonClicked()
{
    if (OvFormMain_Quenta *main = ussdQuentaMainWindow())
        main->slotNewSmsButtonClicked(QString());
}

// Holds and releases the usage and SMS box buttons as a pair. Send is not touched here.
void OvFormUssdSend_Quenta::setCheckUsageButtonStatus(bool enabled)
{
    SetCtrlEnabled(m_pButtonCheckUsage, enabled);
    SetCtrlEnabled(m_pButtonGoToSms, enabled);
}

// Sets Send directly, without looking at SMS readiness or the own number query; the caller has to
// have decided that.
void OvFormUssdSend_Quenta::setUSSDSendbuttonEnabled(bool enabled) { SetCtrlEnabled(m_pButtonSend, enabled); }

void OvFormUssdSend_Quenta::setUssdSendTitle(const QString &text) { SetLabelText(m_pLabelPrepaid, text); }
