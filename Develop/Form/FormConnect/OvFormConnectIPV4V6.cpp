/*
 * Runs a modal dialog that reports which IP family failed to connect and lets the user redial it.
 * Outcomes arrive as signals from the connection read-bean, and the redial request goes out
 * through the RAS service. initIPV4V6Status switches between the failure look and the progress
 * look, and m_Ipv4 carries the failed family from an outcome to the next redial. m_Retry decides
 * whether a further one-family outcome may bring the dialog up again, while a timer bounds the
 * wait for an answer.
 */
#include "OvFormConnectIPV4V6.h"

#include "OvGlobalEnv.h"
#include "OvPopUpPlacement.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimerEvent>

// In milliseconds and shared by all instances. It is read when a redial starts, so a change does
// not affect a timer already running.
int OvFormConnectIPV4V6::s_RedialTimeoutMs = 30000;

namespace {
// Object-name id of "ConnectIPV4V6Form".
constexpr FormNameId kConnectIPV4V6NameId = 76;

QString skinFile(const QString &name)
{
    return OvGlobalEnv::GetSkinAbsolutePath() + QLatin1Char('/') + name;
}
} // namespace

OvFormConnectIPV4V6::OvFormConnectIPV4V6(QWidget *parent)
    : OvFormBase(parent), m_Movie(new QMovie(skinFile(QStringLiteral("IPV46_Connecting.gif")), QByteArray(), this))
{
    setObjectName(OvTopFormManager::GetFormObjName(kConnectIPV4V6NameId));
}

void OvFormConnectIPV4V6::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormConnectIPV4V6"),
                       QStringLiteral("OvFormConnectIPV4V6::GenerateFormCtrl load ui file failed"));
}

void OvFormConnectIPV4V6::bindFormCtrlToWidget()
{
    m_pButtonOk = child<QPushButton>("pushButtonOK");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonClose = child<QPushButton>("pushButtonClose");
    m_pLabelInfo = child<QLabel>("labelConnectInfo");
    m_pLabelProcess = child<QLabel>("labelConnectProcess");
}

void OvFormConnectIPV4V6::bindCtrlSlot()
{
    if (m_pButtonOk)
        connect(m_pButtonOk, &QPushButton::clicked, this, &OvFormConnectIPV4V6::slotContinueButtonClicked);
    // The title bar's close button answers like cancel.
    for (QPushButton *cancel : {m_pButtonCancel, m_pButtonClose})
        if (cancel)
            connect(cancel, &QPushButton::clicked, this, &OvFormConnectIPV4V6::slotCancelButtonClicked);
}

void OvFormConnectIPV4V6::bindServiceSignal()
{
    if (OvServiceConnectBeanForUiRead *bean = getConnectReadBean()) {
        connect(bean, &OvServiceConnectBeanForUiRead::signalConnectedSuccessWhenV4orV6Failed, this,
                &OvFormConnectIPV4V6::slotConnectedSuccessWhenV4orV6Failed);
        connect(bean, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
                &OvFormConnectIPV4V6::slotConnectStateChangeWhenV4OrV6ReConnect);
    }
}

void OvFormConnectIPV4V6::initFormCtrl()
{
    EnableDrag(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setModal(true);
    centerWindow();
    moveToMainWindowCenter();
    setWindowTitle(GetWording(QStringLiteral("MainForm_mainformTitle_Str")));
    if (m_pLabelProcess)
        m_pLabelProcess->setMovie(m_Movie);
}

void OvFormConnectIPV4V6::translateFormCtrl()
{
    // The button captions only; the info text follows the state.
    SetButtonText(m_pButtonOk, GetWording(QStringLiteral("Internet_ConnectV4V6OK_Str")));
    SetButtonText(m_pButtonCancel, GetWording(QStringLiteral("Internet_ConnectV4V6Cancel_Str")));
    SetLabelText(child<QLabel>("labelTitle"), GetWording(QStringLiteral("ConnectIPV4V6Form_labelTitle_Str")));
}

void OvFormConnectIPV4V6::moveToMainWindowCenter()
{
    ovPlaceOverMainWindow(*this);
}

void OvFormConnectIPV4V6::showInfo(const QString &wordingId)
{
    SetLabelText(m_pLabelInfo, GetWording(wordingId));
}

// The flag names the family that failed, not the one that is up. It is stored in both steps
// because slotContinueButtonClicked hands it to the service later.
void OvFormConnectIPV4V6::initIPV4V6Status(IPV4V6_STEP step, bool ipv4)
{
    show();
    m_Ipv4 = ipv4;
    // The redial text goes straight to the label and leaves m_InfoWordingId alone, so that field
    // still holds the last failure wording.
    if (step == IPV4V6_STEP_REDIAL) {
        m_Movie->start();
        SetCtrlVisible(m_pButtonOk, false);
        SetCtrlVisible(m_pButtonCancel, false);
        SetCtrlVisible(m_pLabelProcess, true);
        showInfo(ipv4 ? QStringLiteral("Internet_ConnectV4Info_Str") : QStringLiteral("Internet_ConnectV6Info_Str"));
        return;
    }
    m_Movie->stop();
    SetCtrlVisible(m_pButtonOk, true);
    SetCtrlVisible(m_pButtonCancel, true);
    SetCtrlVisible(m_pLabelProcess, false);
    m_InfoWordingId = ipv4 ? QStringLiteral("Internet_ConnectV4Failed_Str") : QStringLiteral("Internet_ConnectV6Failed_Str");
    showInfo(m_InfoWordingId);
}

// An id of 0 means no timer is running, so this can be called repeatedly and from any state.
void OvFormConnectIPV4V6::stopRedialTimer()
{
    if (m_RedialTimerId)
        killTimer(m_RedialTimerId);
    m_RedialTimerId = 0;
}

void OvFormConnectIPV4V6::slotContinueButtonClicked()
{
    if (auto *ras = dynamic_cast<OvServiceRasInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect)))
        ras->processIPV4V6ConnectWithOneFailed(m_Ipv4);
    initIPV4V6Status(IPV4V6_STEP_REDIAL, m_Ipv4);
    // A timer left from an earlier redial is killed first; otherwise its id would be overwritten
    // and it would keep firing unrecognised.
    stopRedialTimer();
    m_RedialTimerId = startTimer(s_RedialTimeoutMs);
    m_Retry = true;
}

void OvFormConnectIPV4V6::slotCancelButtonClicked()
{
    hide();
    // With the flag cleared, a later one-family outcome updates the text but does not reopen the
    // dialog.
    m_Retry = false;
}

void OvFormConnectIPV4V6::slotConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6 outcome)
{
    switch (outcome) {
    case CONNECT_STATE_IPV4V6_V4_ONLY:
    case CONNECT_STATE_IPV4V6_V6_ONLY: {
        // The outcome names the family that works, so it is inverted here: V6_ONLY gives
        // ipv4Failed = true, the text Internet_ConnectV4Failed_Str, and a next redial for IPv4.
        const bool ipv4Failed = outcome == CONNECT_STATE_IPV4V6_V6_ONLY;
        m_InfoWordingId = ipv4Failed ? QStringLiteral("Internet_ConnectV4Failed_Str")
                                     : QStringLiteral("Internet_ConnectV6Failed_Str");
        m_Ipv4 = ipv4Failed;
        // The failure look returns only after a redial was requested here. m_Retry stays true, so
        // repeated failures keep offering another try until the user cancels, the link drops or
        // both families connect.
        if (m_Retry)
            initIPV4V6Status(IPV4V6_STEP_FAILED, m_Ipv4);
        stopRedialTimer();
        showInfo(m_InfoWordingId);
        break;
    }
    case CONNECT_STATE_IPV4V6_BOTH:
        stopRedialTimer();
        hide();
        m_Retry = false;
        // Replaces the redial text in the now hidden label with the last failure wording.
        showInfo(m_InfoWordingId);
        break;
    default:
        break;
    }
}

void OvFormConnectIPV4V6::slotConnectStateChangeWhenV4OrV6ReConnect(DATA_CONNECT_STATE state)
{
    // Other states pass without effect, so state changes during a redial do not close the progress
    // view.
    if (state != CONNECT_STATE_DISCONNECTED)
        return;
    hide();
    m_Retry = false;
    stopRedialTimer();
}

void OvFormConnectIPV4V6::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_RedialTimerId || !m_RedialTimerId) {
        OvFormBase::timerEvent(event);
        return;
    }
    // Qt timers repeat until killed, so stopping it here makes the timeout fire once. Only the
    // dialog gives up waiting; no call goes to the connection service.
    stopRedialTimer();
    hide();
    m_Retry = false;
}
