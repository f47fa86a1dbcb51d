/*
 * Turns the state held by the main, network, SIM card and connect read-beans into one wording id
 * and shows its text in a single label. The signals serve only as triggers for most slots, which
 * read the current values from the beans; the connect slot uses the state passed to it. The slots
 * share m_StatusWordingId, and some of them read it back to decide whether to keep or replace what
 * is shown. Because a start-up pass replays the same slots against the beans, a panel built late
 * begins with a text that fits the present state.
 */
#include "OvFormDeviceStatus.h"

#include "OvConfigKeys.h"
#include "OvPictureTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceRasInterface.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QLabel>

namespace {

// Object-name id of "DeviceStatusForm".
constexpr FormNameId kDeviceStatusNameId = 31;

} // namespace

OvFormDeviceStatus::OvFormDeviceStatus(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kDeviceStatusNameId));
}

void OvFormDeviceStatus::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormDeviceStatus"),
                       QStringLiteral("OvFormDeviceStatus::GenerateFormCtrl load ui file failed"));
}

void OvFormDeviceStatus::bindFormCtrlToWidget()
{
    m_pLabelDeviceStatus = child<QLabel>("labelDeviceStatus");
}

void OvFormDeviceStatus::bindServiceSignal()
{
    connect(getNetworkReadBean(), &OvServiceBeanBase::signalStatusChanged, this,
            &OvFormDeviceStatus::slotNetworkStatusChanged);
    connect(getMainReadBean(), &OvServiceBeanBase::signalStatusChanged, this,
            &OvFormDeviceStatus::slotDeviceStatusChanged);
    // The same signal drives two slots, and Qt runs them in the order they were connected, so a
    // SIM error replaces the device text set just before. With DeviceOpened and SimInvalid the
    // line goes from Status_Device_Starting to Status_Sim_Invalid. Swapping the two connects would
    // let the device text win.
    connect(getMainReadBean(), &OvServiceBeanBase::signalStatusChanged, this,
            &OvFormDeviceStatus::slotStartUpSimError);
    connect(getConnectReadBean(), &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
            &OvFormDeviceStatus::slotRefreshConnectStatus);
    connect(getSimCardReadBean(), &OvServiceBeanBase::signalStatusChanged, this,
            &OvFormDeviceStatus::slotSimStatusChanged);
}

void OvFormDeviceStatus::initFormCtrl()
{
    if (m_pLabelDeviceStatus)
        m_pLabelDeviceStatus->setWordWrap(true);
    showCurrentStatus();
}

// The panel is built when its page is first shown, often after the modem came up: it
// starts from what the read-beans hold now, in the order their signals came.
void OvFormDeviceStatus::showCurrentStatus()
{
    // This is the starting value that stays when the device is removed or absent, and when none of
    // the later steps finds a better text.
    setStatus(QStringLiteral("Status_Device_Off"));
    const int device = getMainReadBean()->m_DeviceStatus;
    if (device == OvServiceMainBeanForUiRead::DeviceOpened || device == OvServiceMainBeanForUiRead::DeviceStartFailed ||
        device == OvServiceMainBeanForUiRead::DeviceNotAnswering) {
        slotDeviceStatusChanged();
        return;
    }
    if (device == OvServiceMainBeanForUiRead::DeviceRemoved || device == OvServiceMainBeanForUiRead::NoDevice)
        return;
    slotNetworkStatusChanged();
    // The SIM step runs after the network step so that a PIN or PUK request replaces the network
    // text. The connection check comes last, since a connection in any state but disconnected must
    // leave the line empty.
    if (getSimCardReadBean()->m_SimStartStep == 0)
        slotSimStatusChanged();
    if (getConnectReadBean()->m_ConnectState != CONNECT_STATE_DISCONNECTED)
        setStatus(QString());
}

void OvFormDeviceStatus::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    SetLabelText(m_pLabelDeviceStatus, GetWording(m_StatusWordingId));
}

void OvFormDeviceStatus::setStatus(const QString &wordingId)
{
    // The id is kept rather than the text, so translateFormCtrl can look the wording up again
    // after a language change. An empty id clears the label without a lookup.
    m_StatusWordingId = wordingId;
    SetLabelText(m_pLabelDeviceStatus, m_StatusWordingId.isEmpty() ? QString() : GetWording(m_StatusWordingId));
}

void OvFormDeviceStatus::slotDeviceStatusChanged()
{
    switch (getMainReadBean()->m_DeviceStatus) {
    case OvServiceMainBeanForUiRead::DeviceRemoved:
        setStatus(QStringLiteral("Status_Device_Off"));
        break;
    case OvServiceMainBeanForUiRead::DeviceOpened:
        setStatus(QStringLiteral("Status_Device_Starting"));
        break;
    case OvServiceMainBeanForUiRead::DeviceStartFailed:
        setStatus(getMainReadBean()->StartFailedWordingId());
        break;
    case OvServiceMainBeanForUiRead::DeviceNotAnswering:
        setStatus(QStringLiteral("Main_DeviceNotAnswering_Str"));
        break;
    case OvServiceMainBeanForUiRead::DeviceStarted:
        // Answering again: the network's status, as before the silence.
        if (m_StatusWordingId == QLatin1String("Main_DeviceNotAnswering_Str"))
            slotNetworkStatusChanged();
        break;
    default:
        break;
    }
}

// SIM states without a case here leave the line as it was, so a caller cannot count on a new text
// being set.
void OvFormDeviceStatus::slotStartUpSimError()
{
    switch (getMainReadBean()->m_SimStatus) {
    case OvServiceMainBeanForUiRead::SimInvalid:
        setStatus(QStringLiteral("Status_Sim_Invalid"));
        break;
    case OvServiceMainBeanForUiRead::SimNotInserted:
    case OvServiceMainBeanForUiRead::SimFailure:
        setStatus(QStringLiteral("Status_Sim_Not_Insert"));
        break;
    default:
        break;
    }
}

void OvFormDeviceStatus::slotNetworkStatusChanged()
{
    const OvServiceMainBeanForUiRead *main = getMainReadBean();
    if (main->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceNotAnswering)
        return; // the network last seen is no news while the modem says nothing
    // Only the values 0 and 1 go on to the device and SIM checks. The cast to unsigned turns a
    // negative value into a large one, which takes this branch as well.
    if (static_cast<unsigned>(getNetworkReadBean()->m_ServiceType) >= 2)
        setStatus(QStringLiteral("Status_Ready_To_Connect"));
    else if (main->m_DeviceStatus == OvServiceMainBeanForUiRead::DeviceRemoved)
        setStatus(QStringLiteral("Status_Device_Off"));
    else if (main->m_SimStatus != OvServiceMainBeanForUiRead::SimOk)
        slotStartUpSimError();
    else
        setStatus(QStringLiteral("Status_Not_Registered"));
}

void OvFormDeviceStatus::slotRefreshConnectStatus(DATA_CONNECT_STATE state)
{
    // While a connection is dialled or up the connection panel is in front.
    setStatus(state == CONNECT_STATE_DISCONNECTED ? QStringLiteral("Status_Ready_To_Connect") : QString());
}

void OvFormDeviceStatus::slotSimStatusChanged()
{
    const OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean();
    const int device = getMainReadBean()->m_DeviceStatus;
    // Starting from the current id means that a step or state not handled below keeps the present
    // text.
    QString id = m_StatusWordingId;
    if (sim->m_SimStartStep == 0 && device != OvServiceMainBeanForUiRead::DeviceRemoved) {
        switch (sim->m_SimStartState) {
        case 1:
            id = QStringLiteral("Status_Waiting_PIN");
            break;
        case 2:
            id = QStringLiteral("Status_Waiting_PUK");
            break;
        case 3:
            id = QStringLiteral("Status_Sim_Invalid");
            break;
        default:
            break;
        }
    }
    // The member must be set before the next call, because setInvalidSIMStatus writes to it
    // directly and does not touch the label; the setStatus at the end shows whichever id is left.
    // For example, step 3 with DeviceOpened and lock mode 0 ends as Status_Sim_Invalid, while lock
    // mode 1 keeps the earlier id.
    m_StatusWordingId = id;
    if (sim->m_SimStartStep == 3 && device == OvServiceMainBeanForUiRead::DeviceOpened)
        setInvalidSIMStatus();
    setStatus(m_StatusWordingId);
}

void OvFormDeviceStatus::setInvalidSIMStatus()
{
    const int mode = int(OvConfig::number(OvConfigKey::LockNetMode));
    // Other modes: the main window asks for the network-unlock code.
    if (mode == 0)
        m_StatusWordingId = QStringLiteral("Status_Sim_Invalid");
}

QPixmap OvFormDeviceStatus::GetPixmapFromName(const QString &name)
{
    return OvPictureTool::GetFilePixmap(name);
}

// The cast gives null when the module is not an OvServiceRasInterface, so the result has to be
// checked before use.
OvServiceRasInterface *OvFormDeviceStatus::GetServiceConnect()
{
    return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}
