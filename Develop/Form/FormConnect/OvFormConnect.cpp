#include "OvFormConnect.h"

#include "OvEvent.h"
#include "OvFormMessageBox.h"
#include "OvConfigKeys.h"
#include "OvPictureTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceRasInterface.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimerEvent>

int OvFormConnect::s_StatusDelayMs = 3000;

namespace {

constexpr auto kNullApn = "NULL";

void postToMainWindow(int type)
{
    if (OvFormBase *main = OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main))
        QCoreApplication::postEvent(main, new QEvent(static_cast<QEvent::Type>(type)));
}

} // namespace

OvFormConnect::OvFormConnect(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(QStringLiteral("ConnectForm"));
}

// The status panels belong to the registry: hand them back before the page goes.
OvFormConnect::~OvFormConnect()
{
    if (!m_pStackedStatus)
        return;
    // The shown panel leaves last: taking it out while others remain would show
    // the next one in a page that is going.
    while (int count = m_pStackedStatus->count()) {
        int index = count - 1;
        if (index == m_pStackedStatus->currentIndex() && index > 0)
            --index;
        QWidget *panel = m_pStackedStatus->widget(index);
        m_pStackedStatus->removeWidget(panel);
        panel->setParent(nullptr);
    }
}

OvServiceRasInterface *OvFormConnect::rasService()
{
    return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}

DATA_CONNECT_STATE OvFormConnect::connectState() const
{
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    return bean ? bean->m_ConnectState : CONNECT_STATE_DISCONNECTED;
}

bool OvFormConnect::deviceIsPresent() const
{
    const OvServiceMainBeanForUiRead *bean = getMainReadBean();
    return bean && bean->m_DeviceStatus != OvServiceMainBeanForUiRead::DeviceRemoved;
}

void OvFormConnect::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormConnect"), QStringLiteral("OvFormConnect::GenerateFormCtrl load ui file failed"));
}

void OvFormConnect::bindFormCtrlToWidget()
{
    m_pButtonRecords = child<QPushButton>("pushButtonRecords");
    m_pButtonApn = child<QPushButton>("pushButtonApn");
    m_pButtonConnect = child<QPushButton>("pushButtonConnect");
    m_pComboApn = child<QComboBox>("comboBoxAPN");
    m_pLabelStatusText = child<QLabel>("labelStatusText");
    m_pLabelStatusImage = child<QLabel>("labelStatusImage");
    m_pLabelConnectButtonText = child<QLabel>("labelConnectButtonText");
    m_pStackedStatus = child<QStackedWidget>("stackedWidgetStatus");
    m_pComboWifiAp = child<QComboBox>("comboBoxWifiAp");
    m_pButtonWifiConnect = child<QPushButton>("pushButtonWifiConnect");
    m_pLabelWifiConnectButtonText = child<QLabel>("labelWifiConnectButtonText");
}

void OvFormConnect::bindCtrlSlot()
{
    if (m_pButtonRecords)
        connect(m_pButtonRecords, &QPushButton::clicked, this, &OvFormConnect::slotToConnectLogForm);
    if (m_pButtonConnect)
        connect(m_pButtonConnect, &QPushButton::clicked, this, &OvFormConnect::slotConnectClicked);
    // activated: only the user's choice, not the refill, reaches the slot.
    if (m_pComboApn)
        connect(m_pComboApn, qOverload<int>(&QComboBox::activated), this, &OvFormConnect::slotAPNSelectionChanged);
    if (m_pButtonApn)
        connect(m_pButtonApn, &QPushButton::clicked, this, &OvFormConnect::slotChangeApn);
}

void OvFormConnect::bindServiceSignal()
{
    if (OvServiceConnectBeanForUiRead *bean = getConnectReadBean()) {
        connect(bean, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this, &OvFormConnect::slotRefreshConnectStatus);
        connect(bean, &OvServiceConnectBeanForUiRead::signalApnListChanged, this, &OvFormConnect::slotRefreshApnList);
        connect(bean, &OvServiceConnectBeanForUiRead::signalConnectFailed, this, &OvFormConnect::slotConnectFailed);
        connect(bean, &OvServiceConnectBeanForUiRead::signalAutoConnect, this, &OvFormConnect::slotAutoConnect);
        // After the look: the page is updated first on a state change.
        connect(bean, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this, &OvFormConnect::slotAutoUpdateFirstConnected);
        connect(bean, &OvServiceConnectBeanForUiRead::signalGatewayConflict, this, &OvFormConnect::slotProcessGatewayConflict);
        // The data port became ready (or the modem went): the button follows.
        connect(bean, &OvServiceBeanBase::signalStatusChanged, this, &OvFormConnect::slotDeviceStatusChanged);
    }
    if (OvServiceMainBeanForUiRead *bean = getMainReadBean())
        connect(bean, &OvServiceBeanBase::signalStatusChanged, this, &OvFormConnect::slotDeviceStatusChanged);
    if (OvServiceNetworkBeanForUiRead *bean = getNetworkReadBean())
        connect(bean, &OvServiceBeanBase::signalStatusChanged, this, &OvFormConnect::slotNetworkStatusChanged);
}

void OvFormConnect::initFormCtrl()
{
    // The access-point part stays hidden: this page offers the modem's connection only.
    for (QWidget *w : {static_cast<QWidget *>(m_pComboWifiAp), static_cast<QWidget *>(m_pButtonWifiConnect),
                       static_cast<QWidget *>(m_pLabelWifiConnectButtonText)})
        if (w)
            w->hide();
    resetChildren();
    AddStatusStackedWidget();
    if (m_pLabelConnectButtonText)
        installCtrlToEventFilter(m_pLabelConnectButtonText, false);
    showCurrentState();
}

// The page may be built long after the services settled, and they announce changes
// only: it takes the state their read-beans hold now instead of waiting for the next.
void OvFormConnect::showCurrentState()
{
    const DATA_CONNECT_STATE state = connectState();
    if (state != CONNECT_STATE_DISCONNECTED) {
        slotRefreshConnectStatus(state);
        return;
    }
    if (deviceIsPresent())
        slotNetworkStatusChanged();
}

void OvFormConnect::resetChildren()
{
    setInitDisconnectedStatus();
    if (m_pComboApn)
        m_pComboApn->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    slotRefreshApnList();
    if (m_pComboApn)
        m_pComboApn->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void OvFormConnect::AddStatusStackedWidget()
{
    if (!m_pStackedStatus)
        return;
    for (FormId id : {OvForms::DeviceStatus, OvForms::ConnectStatus}) {
        OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(id);
        if (!form)
            continue;
        form->setWindowFlags(Qt::Widget);
        OvSubPages::buildIn(m_pStackedStatus, form);
        m_pStackedStatus->addWidget(form);
    }
    showStatusForm(OvForms::DeviceStatus);
}

void OvFormConnect::showStatusForm(FormId id)
{
    m_FrontStatusFormId = id;
    if (!m_pStackedStatus)
        return;
    if (OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(id); form && m_pStackedStatus->indexOf(form) >= 0)
        m_pStackedStatus->setCurrentWidget(form);
}

void OvFormConnect::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    setConnectBtnWording();
    SetLabelText(m_pLabelStatusText, GetWording(m_StatusWordingId));
    if (m_StatusWordingId == QLatin1String("Internet_Disconnected_Str") && !noLinkReason().isEmpty())
        SetLabelText(m_pLabelStatusText, noLinkReason());
}

void OvFormConnect::setTextForConnectBtn(const QString &text)
{
    if (OvConfig::isOn({OvConfigSection::Public, QStringLiteral("NeedConnectBtnLabel")}))
        SetLabelText(m_pLabelConnectButtonText, text);
    else
        SetButtonText(m_pButtonConnect, text);
}

void OvFormConnect::setConnectBtnWording() { setTextForConnectBtn(GetWording(m_ButtonWordingId)); }

void OvFormConnect::applyWordings(const QString &buttonId, const QString &statusId, const QString &picture)
{
    m_ButtonWordingId = buttonId;
    m_StatusWordingId = statusId;
    setConnectBtnWording();
    SetLabelText(m_pLabelStatusText, GetWording(statusId));
    SetLabelPixmap(m_pLabelStatusImage, OvPictureTool::GetFilePixmap(picture));
    const QString reason = noLinkReason();
    if (!reason.isEmpty() && statusId == QLatin1String("Internet_Disconnected_Str")) {
        SetLabelText(m_pLabelStatusText, reason);
        SetLabelToolTip(m_pLabelStatusText, reason);
        if (m_pLabelStatusText)
            m_pLabelStatusText->setWordWrap(true);
    }
}

QString OvFormConnect::noLinkReason()
{
    const QString set = qEnvironmentVariable("PEMDASH_NO_LINK_REASON").trimmed();
    if (!set.isEmpty())
        return set;
    const OvServiceMainBeanForUiRead *bean = getMainReadBean();
    if (bean && bean->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceNotAnswering)
        return GetWording(QStringLiteral("Main_DeviceNotAnswering_Str"));
    return {};
}

void OvFormConnect::setConnectEnabled(bool enabled)
{
    enabled = enabled && noLinkReason().isEmpty();
    SetCtrlEnabled(m_pButtonConnect, enabled);
    SetCtrlEnabled(m_pLabelConnectButtonText, enabled);
}

void OvFormConnect::showDisconnectedLook()
{
    applyWordings(QStringLiteral("Internet_Connect_Str"), QStringLiteral("Internet_Disconnected_Str"),
                  QStringLiteral("disconnectstate.svg"));
    setConnectEnabled(false);
}

void OvFormConnect::setInitDisconnectedStatus()
{
    showDisconnectedLook();
    runExitCheck();
}

void OvFormConnect::setFormDisconnectedStatus()
{
    showDisconnectedLook();
    if (m_StatusTimerId)
        killTimer(m_StatusTimerId);
    m_StatusTimerId = startTimer(s_StatusDelayMs);
    runExitCheck();
}

void OvFormConnect::setFormConnectedStatus()
{
    showStatusForm(OvForms::ConnectStatus);
    applyWordings(QStringLiteral("Internet_Disconnect_Str"), QStringLiteral("Internet_Connected_Str"),
                  QStringLiteral("connectstate.svg"));
    setConnectEnabled(true);
    SetButtonToolTip(m_pButtonConnect, GetWording(QStringLiteral("Internet_Disconnect_Tip")));
    SetCtrlEnabled(m_pComboApn, false);
}

void OvFormConnect::setFormConnectingStatus()
{
    applyWordings(QStringLiteral("Internet_Connect_Str"), QStringLiteral("Internet_Connecting_Str"),
                  QStringLiteral("disconnectstate.svg"));
    setConnectEnabled(false);
    SetButtonToolTip(m_pButtonConnect, QString());
    SetLabelToolTip(m_pLabelConnectButtonText, QString());
    SetCtrlEnabled(m_pComboApn, false);
    showStatusForm(OvForms::ConnectStatus);
}

void OvFormConnect::setFormDisconnectingStatus()
{
    applyWordings(QStringLiteral("Internet_Disconnect_Str"), QStringLiteral("Internet_Disconnecting_Str"),
                  QStringLiteral("disconnectstate.svg"));
    setConnectEnabled(false);
    SetCtrlEnabled(m_pComboApn, false);
}

void OvFormConnect::runExitCheck()
{
    if (!m_CloseAfterDisconnect)
        return;
    m_CloseAfterDisconnect = false;
    postToMainWindow(OvEventType::CloseMainWindow);
}

void OvFormConnect::slotRefreshConnectStatus(DATA_CONNECT_STATE state)
{
    switch (state) {
    case CONNECT_STATE_DISCONNECTED:
        setFormDisconnectedStatus();
        break;
    case CONNECT_STATE_CONNECTED:
        setFormConnectedStatus();
        break;
    case CONNECT_STATE_CONNECTING:
        if (OvServiceRasInterface *ras = rasService())
            ras->getDataConnectType();
        setFormConnectingStatus();
        break;
    case CONNECT_STATE_DISCONNECTING:
        setFormDisconnectingStatus();
        break;
    default:
        break;
    }
}

void OvFormConnect::slotConnectFailed()
{
    applyWordings(QStringLiteral("Internet_Connect_Str"), QStringLiteral("Internet_Disconnected_Str"),
                  QStringLiteral("disconnectstate.svg"));
    setConnectEnabled(false);
    if (m_StatusTimerId)
        killTimer(m_StatusTimerId);
    m_StatusTimerId = startTimer(s_StatusDelayMs);
}

void OvFormConnect::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_StatusTimerId) {
        killTimer(m_StatusTimerId);
        m_StatusTimerId = 0;
        if (connectState() != CONNECT_STATE_DISCONNECTED)
            return;
        SetCtrlEnabled(m_pButtonConnect, deviceIsPresent() && noLinkReason().isEmpty());
        SetCtrlEnabled(m_pLabelConnectButtonText, true);
        SetButtonToolTip(m_pButtonConnect, connectTip());
        showStatusForm(OvForms::DeviceStatus);
        SetCtrlEnabled(m_pComboApn, true);
    } else if (event->timerId() == m_AutoUpdateTimerId) {
        killTimer(m_AutoUpdateTimerId);
        m_AutoUpdateTimerId = 0;
        sendAutoUpdate();
    } else {
        OvFormBase::timerEvent(event);
    }
}

void OvFormConnect::slotNetworkStatusChanged()
{
    bool portReady = false;
    const OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    if (network && network->m_ServiceType > 1)
        if (OvServiceRasInterface *ras = rasService())
            portReady = ras->getCurrentPortState();
    if (connectState() == CONNECT_STATE_DISCONNECTED) {
        SetButtonToolTip(m_pButtonConnect, connectTip());
        setConnectEnabled(portReady);
    }
}

void OvFormConnect::slotDeviceStatusChanged()
{
    if (connectState() == CONNECT_STATE_DISCONNECTED)
        showNoLinkReason();
    if (deviceIsPresent()) {
        // A modem that has just become ready may dial on a network already announced.
        if (connectState() == CONNECT_STATE_DISCONNECTED)
            slotNetworkStatusChanged();
        return;
    }
    setConnectEnabled(false);
    showStatusForm(OvForms::DeviceStatus);
    if (connectState() != CONNECT_STATE_DISCONNECTED)
        resetChildren();
}

QString OvFormConnect::connectTip()
{
    const QString reason = noLinkReason();
    return reason.isEmpty() ? GetWording(QStringLiteral("Internet_Connect_Tip")) : reason;
}

void OvFormConnect::showNoLinkReason()
{
    // Connect is off for a reason the user is told where the status and the button are;
    // without one both say what they said before.
    const QString reason = noLinkReason();
    const bool told = !reason.isEmpty();
    SetLabelText(m_pLabelStatusText, told ? reason : GetWording(m_StatusWordingId));
    SetLabelToolTip(m_pLabelStatusText, reason);
    SetButtonToolTip(m_pButtonConnect, connectTip());
    if (told)
        setConnectEnabled(false);
}

bool OvFormConnect::apnCheckPasses()
{
    // The placeholder names no profile: dialling it would dial without an APN.
    if (!m_pComboApn ||
        (m_pComboApn->currentIndex() >= 0 && m_pComboApn->currentText() != QLatin1String(kNullApn)))
        return true;
    OvFormMessageBox::Information(GetWording(QStringLiteral("Warning_ApnNull_str")),
                                  OvMsgBoxOkClose, 3000);
    return false;
}

bool OvFormConnect::isDisplayRoamHint() const
{
    const OvServiceNetworkBeanForUiRead *network = getNetworkReadBean();
    return network && network->isRoamOn() && OvConfig::isOn(OvConfigKey::RoamHint, true);
}

bool OvFormConnect::roamingCheckPasses()
{
    if (!isDisplayRoamHint())
        return true;
    return OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_Roam_Connect_str")), OvMsgBoxAll)
           == OvFormMessageBox::ResultAccepted;
}

void OvFormConnect::slotConnectClicked()
{
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (bean && bean->m_CurrentApn.getPdpType() == PDP_Type_IPV4V6 && bean->isConnectingOrDisConnecting())
        return;
    WriteLog(QStringLiteral("OvFormConnect::slotConnectClicked begin"), Ov_LOG_DEBUG);
    OvServiceRasInterface *ras = rasService();
    if (connectState() != CONNECT_STATE_DISCONNECTED) {
        if (ras)
            ras->setIsUserManulDisconnect(true);
    } else {
        if (!apnCheckPasses() || !roamingCheckPasses())
            return;
        if (ras)
            ras->setIsUserManulDisconnect(false);
    }
    if (ras)
        ras->processRasAction();
    WriteLog(QStringLiteral("OvFormConnect::slotConnectClicked end"), Ov_LOG_DEBUG);
}

void OvFormConnect::slotAutoConnect()
{
    if (!roamingCheckPasses())
        return;
    if (OvServiceRasInterface *ras = rasService()) {
        ras->setIsUserManulDisconnect(false);
        ras->processAutoConnect();
    }
}

void OvFormConnect::slotRefreshApnList()
{
    if (m_pComboApn) {
        m_pComboApn->clear();
        if (const OvServiceConnectBeanForUiRead *bean = getConnectReadBean())
            for (auto it = bean->m_ApnMap.cbegin(); it != bean->m_ApnMap.cend(); ++it)
                if (it.value())
                    m_pComboApn->addItem(QIcon(), it.value()->getConfigName(), it.key());
    }
    slotRefreshDefaultApn();
}

void OvFormConnect::slotRefreshDefaultApn()
{
    if (OvServiceRasInterface *ras = rasService())
        ras->processGetDefaultApn();
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    m_DefaultApnName = bean ? bean->m_CurrentApn.getConfigName() : QString();
    if (!m_pComboApn) {
        if (m_DefaultApnName.isEmpty())
            m_DefaultApnName = QLatin1String(kNullApn);
        return;
    }
    m_pComboApn->setCurrentIndex(m_pComboApn->findText(m_DefaultApnName, Qt::MatchExactly | Qt::MatchCaseSensitive));
    const int nullIndex = m_pComboApn->findText(QLatin1String(kNullApn), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!m_DefaultApnName.isEmpty()) {
        if (nullIndex >= 0)
            m_pComboApn->removeItem(nullIndex);
        return;
    }
    m_DefaultApnName = QLatin1String(kNullApn);
    if (nullIndex < 0)
        m_pComboApn->insertItem(0, QIcon(), QLatin1String(kNullApn));
    m_pComboApn->setCurrentIndex(0);
}

void OvFormConnect::slotAPNSelectionChanged(int)
{
    if (!m_pComboApn)
        return;
    const QString name = m_pComboApn->currentText();
    // The placeholder names no profile.
    if (name == QLatin1String(kNullApn))
        return;
    OvFormBase *list = OvTopFormManager::GetInstance()->GetOvForm(OvForms::ConnectSetting);
    if (!list)
        return;
    list->initFormUi();
    QMetaObject::invokeMethod(list, "setDefaultApn", Q_ARG(QString, name));
}

void OvFormConnect::slotChangeApn() { postToMainWindow(OvEventType::OpenApnSettings); }

void OvFormConnect::slotToConnectLogForm()
{
    if (OvFormBase *module = OvTopFormManager::GetInstance()->GetOvForm(OvForms::ConnectModule))
        QMetaObject::invokeMethod(module, "slotToConnectLogForm");
}

bool OvFormConnect::formShouldClose()
{
    const DATA_CONNECT_STATE state = connectState();
    if (state == CONNECT_STATE_DISCONNECTED)
        return true;
    OvServiceRasInterface *ras = rasService();
    if (m_UpdateStarted) {
        if (state != CONNECT_STATE_DISCONNECTING && ras)
            ras->processRasAction();
        m_CloseAfterDisconnect = true;
        m_UpdateStarted = false;
        return true;
    }
    if (OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_CloseUI_Connected_str")), OvMsgBoxAll)
        == OvFormMessageBox::ResultAccepted) {
        if (state != CONNECT_STATE_DISCONNECTING && ras)
            ras->processRasAction();
        m_CloseAfterDisconnect = true;
    }
    return false;
}

void OvFormConnect::slotProcessGatewayConflict()
{
    OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_Gateway_Conflict_Str")), OvMsgBoxOk);
}

void OvFormConnect::slotAutoUpdateFirstConnected(DATA_CONNECT_STATE state)
{
    if (state != CONNECT_STATE_CONNECTED || !m_FirstConnection)
        return;
    m_FirstConnection = false;
    m_AutoUpdateTimerId = startTimer(s_StatusDelayMs);
}

void OvFormConnect::sendAutoUpdate()
{
    if (!OvConfig::isOn(OvConfigKey::EnableUpdate))
        return;
    if (OvFormBase *security = OvTopFormManager::GetInstance()->GetOvForm(OvForms::SecuritySetting))
        QMetaObject::invokeMethod(security, "slotAutoUpdate");
}

bool OvFormConnect::eventFilter(QObject *object, QEvent *event)
{
    if (object != m_pLabelConnectButtonText || !m_pLabelConnectButtonText)
        return OvFormBase::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (m_pButtonConnect && m_pButtonConnect->isEnabled())
            slotConnectClicked();
        return true;
    case QEvent::Enter:
        if (connectState() == CONNECT_STATE_DISCONNECTED)
            SetLabelToolTip(m_pLabelConnectButtonText, GetWording(QStringLiteral("Internet_Connect_Tip")));
        else if (connectState() == CONNECT_STATE_CONNECTED)
            SetLabelToolTip(m_pLabelConnectButtonText, GetWording(QStringLiteral("Internet_Disconnect_Tip")));
        return true;
    case QEvent::Leave:
        SetLabelToolTip(m_pLabelConnectButtonText, QString());
        return true;
    default:
        return false;
    }
}
