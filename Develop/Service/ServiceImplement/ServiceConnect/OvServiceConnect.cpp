// The connection service's frame: construction, the adapter events it listens to,
// the state machine with its retry, reconnect and connection-time timers,
// auto-connect and suspend.
#include "OvServiceConnect.h"

#include "Interface/FunctorOf.h"
#include "Interface/IAbstractDevice.h"
#include "Interface/IConnectors.h"
#include "OvApnDbAccessor.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvConnectRules.h"
#include "OvConnectTiming.h"
#include "OvEvent.h"
#include "OvConfigKeys.h"
#include "OvServiceConnectThread.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvServiceUpdateInterface.h"
#include "OvWindowAudience.h"

#include <QApplication>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>

namespace {

const QString kDbName = QStringLiteral("OvDb");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

constexpr std::initializer_list<KIV_RAX_CALLBACK> kConnectEvents = {
    KIV_RAX_CALLBACK_CONTROLLER_REMOVED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY,
    KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED,
    KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED_IPV6,
    KIV_RAX_CALLBACK_DEVICE_GATEWAY_CONFLICT,
};

OvServiceSystemSettingBeanForUiRead *settingBean()
{
    return static_cast<OvServiceSystemSettingBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSystemSetting));
}

}  // namespace

OvServiceConnect::OvServiceConnect()
    : m_ApnDbAccessor(kDbName),
      m_ConnectLogDbAccessor(kDbName),
      m_ConnectThread(new OvServiceConnectThread(this)),
      m_RecordStartTime(QDateTime::fromString(QStringLiteral("1980-01-01 00:00:00"), kTimeFormat)),
      m_RecordEndTime(QDateTime::fromString(QStringLiteral("2050-12-12 23:59:59"), kTimeFormat))
{
    m_Audience = new OvWindowAudience([this](bool shown) { followAudience(shown); }, this);
}

OvServiceConnect::~OvServiceConnect()
{
    m_ConnectThread->stopAndJoin();
}

OvServiceBeanBase *OvServiceConnect::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServiceConnect::Init()
{
    OV_SERVICE_TRACE;
    AddCallBacks(kConnectEvents);
    m_Ended = false;
    prepareTables();
    // Rows the last run could not store, kept in their file: stored once the tables are.
    m_OwedLog.start(m_ConnectLogDbAccessor.GetDatabaseName(), this, &m_StoreWork, &m_StoreRetryMs,
                    [this] { return !m_Ended; }, [this] { connectLogStored(); });
    readApnFromConfigFile();
    processReadRecordFromDateToDate(m_RecordStartTime, m_RecordEndTime);
    m_Bean.m_AutoConnectTimes =
        int(OvConfig::number({QStringLiteral("BasicConfig"), QStringLiteral("AutoConnectTimes")}, 5));
    if (auto *sim = qobject_cast<OvServiceSimCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSimCard)))
        connect(sim, &OvServiceSimCardBeanForUiRead::signalApnAutoMatched, this,
                &OvServiceConnect::slotOnApnAutoMatched, Qt::UniqueConnection);
    if (auto *network = qobject_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork)))
        connect(network, &OvServiceNetworkBeanForUiRead::signalNetworkPolled, this, &OvServiceConnect::slotOnNetworkInfoChanged,
                Qt::UniqueConnection);
    return true;
}

bool OvServiceConnect::Deinit()
{
    OV_SERVICE_TRACE;
    RemoveCallBacks(kConnectEvents);
    m_Ended = true;
    // The program is ending: the polling thread must not outlive the objects it calls.
    m_ConnectThread->stopAndJoin();
    // Quit (and SIGTERM) end pppd with the device: the session is logged as a
    // disconnect would log it.
    logSessionCutShort();
    killTimerId(m_AutoConnectTimerId);
    killTimerId(m_ReconnectTimerId);
    killTimerId(m_ConnectTimeTimerId);
    // The profile writes asked for end before the database connections do (at a quit
    // a database another program holds is waited for only briefly).
    m_StoreWork.waitForDone();
    // What they tell when done (the connection log read again) is told now, while the
    // service still runs.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // A log row the database still refused is kept for the next start.
    m_OwedLog.keepNow();
    return true;
}

void OvServiceConnect::DoCallback(KIV_RAX_CALLBACK id, std::wstring)
{
    switch (id) {
    case KIV_RAX_CALLBACK_CONTROLLER_REMOVED:
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_FINISHED_FAILED: onDeviceRemoved(); break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_SIM_READY: onDeviceReady(); break;
    case KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED:
    case KIV_RAX_CALLBACK_DEVICE_DATA_STATE_CHANGED_IPV6: onConnectStateChanged(); break;
    case KIV_RAX_CALLBACK_DEVICE_GATEWAY_CONFLICT: m_Bean.EmitConnectSignal(CONNECT_SIGNAL_GATEWAY_CONFLICT); break;
    default: OV_WRITE_NOT_IMPLEMENT(QString::number(int(id))); break;
    }
}

void OvServiceConnect::onDeviceReady()
{
    initDataService();
    processSetApnToFirmware(
        int(OvConfig::number(OvConfigKey::DefaultApnId, -1)));
}

void OvServiceConnect::onDeviceRemoved()
{
    const DATA_CONNECT_STATE before = m_Bean.m_ConnectState;
    const bool wasUp = before == CONNECT_STATE_CONNECTED ||
                       (before == CONNECT_STATE_DISCONNECTING && m_Bean.m_PreConnectState == CONNECT_STATE_CONNECTED);
    const bool userEnding = m_Bean.m_IsUserManualDisconnect && before == CONNECT_STATE_DISCONNECTING;
    m_ConnectThread->stop();
    // A connection that was up when the modem went: its row is written from the last
    // snapshot, since the modem can no longer be asked.
    logSessionCutShort();
    m_LinkEnd.stop();
    m_ConnectElapsedTimer.invalidate();
    m_Bean.ClearStatus();
    m_Bean.EmitSignalStatusChanged();
    m_IsDataServiceInited = false;
    m_IsConnectLogSaved = false;
    m_IsUserCancelConnecting = false;
    m_DialAfterApnWrite = false;
    m_AutoConnectCount = 0;
    killTimerId(m_ReconnectTimerId);
    killTimerId(m_AutoConnectTimerId);
    killTimerId(m_ConnectTimeTimerId);
    setHasTriedAutoConnect(false);
    {
        QMutexLocker lock(&m_DataServiceInfoMutex);
        m_DataServiceInfo = DataServiceInfo();
    }
    // The windows follow the link, which went with the modem; a connection the user
    // was not ending is told lost, once (the state is cleared now).
    if (before != CONNECT_STATE_DISCONNECTED) {
        m_Bean.EmitSignalConnectStatusChanged(CONNECT_STATE_DISCONNECTED);
        if (wasUp && !userEnding)
            m_Bean.EmitConnectSignal(CONNECT_SIGNAL_CONNECTION_LOST);
    }
}

void OvServiceConnect::logSessionCutShort()
{
    const bool wasUp = m_Bean.m_ConnectState == CONNECT_STATE_CONNECTED ||
                       (m_Bean.m_ConnectState == CONNECT_STATE_DISCONNECTING &&
                        m_Bean.m_PreConnectState == CONNECT_STATE_CONNECTED);
    if (!wasUp || m_IsConnectLogSaved)
        return;
    DataServiceInfo last;
    {
        QMutexLocker lock(&m_DataServiceInfoMutex);
        last = m_DataServiceInfo;
    }
    takeLinkCounters(last); // the last poll can be long ago while every window is hidden
    if (m_ConnectElapsedTimer.isValid())
        m_Bean.m_ConnectionInfo.m_DurationInMS = quint64(m_ConnectElapsedTimer.elapsed());
    writeConnectLog(last);
}

bool OvServiceConnect::processRasAction()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (!GetPreferedDevice())
        return false;
    // The press is decided by the state machine, which follows the modem's reports;
    // nothing here waits on the modem: dial and hang-up go to the device's worker.
    const DATA_CONNECT_STATE state = m_Bean.m_ConnectState;
    WriteLog(QStringLiteral("****************OvServiceConnect::processRasAction Call:********"), Ov_LOG_DEBUG);
    const QString name = OvConnectRules::StateName(state);
    if (!name.isEmpty())
        WriteLog(QStringLiteral("***OvServiceConnect::doConnectionStatusAction:%1***").arg(name), Ov_LOG_DEBUG);
    switch (state) {
    case CONNECT_STATE_DISCONNECTED:
        // A cancel whose end the modem has reported but the state machine has not
        // seen yet: the press never becomes a new dial.
        if (m_IsUserCancelConnecting)
            return true;
        m_IsConnectLogSaved = false;
        m_Bean.m_BackupConnectionInfo = ConnectionDataItem();
        if (!rasConnect())
            return false;
        m_Bean.m_ConnectState = CONNECT_STATE_CONNECTING;
        m_Bean.EmitSignalConnectStatusChanged(CONNECT_STATE_CONNECTING);
        if (!hasTriedAutoConnect())
            setHasTriedAutoConnect(true);
        return true;
    case CONNECT_STATE_CONNECTED: return disconnectConnected();
    case CONNECT_STATE_CONNECTING:
        // A cancel: the end that follows is the user's, neither a failure nor a
        // reason to dial again.
        m_IsUserCancelConnecting = true;
        m_Bean.m_IsUserManualDisconnect = true;
        // A dial still waiting for a profile write never goes out (that write's answer
        // ends the attempt); one on the worker is ended by the hang-up behind it.
        if (m_DialAfterApnWrite)
            return true;
        m_Bean.EmitSignalConnectStatusChanged(CONNECT_STATE_DISCONNECTING);
        return rasDisconnect();
    case CONNECT_STATE_DISCONNECTING: return true;
    default: return false;
    }
}

bool OvServiceConnect::disconnectConnected()
{
    saveConnectLog();
    m_Bean.EmitSignalConnectStatusChanged(CONNECT_STATE_DISCONNECTING);
    return rasDisconnect();
}

bool OvServiceConnect::processAutoConnect()
{
    OV_SERVICE_TRACE;
    ++m_AutoConnectCount;
    rasConnect();
    return true;
}

bool OvServiceConnect::setIsUserManulDisconnect(bool manual)
{
    m_Bean.m_IsUserManualDisconnect = manual;
    return true;
}

bool OvServiceConnect::isConnectedFailedWithDeviceState(DATA_CONNECT_STATE s) const
{
    const bool wasConnecting =
        m_Bean.m_ConnectState == CONNECT_STATE_CONNECTING ||
        (m_Bean.m_ConnectState == CONNECT_STATE_DISCONNECTING && m_Bean.m_PreConnectState == CONNECT_STATE_CONNECTING);
    return wasConnecting && s == CONNECT_STATE_DISCONNECTED && !m_IsUserCancelConnecting;
}

bool OvServiceConnect::isSaveLogWithDeviceState(DATA_CONNECT_STATE s) const
{
    return m_Bean.m_ConnectState == CONNECT_STATE_CONNECTED &&
           (s == CONNECT_STATE_DISCONNECTED || s == CONNECT_STATE_DISCONNECTING);
}

void OvServiceConnect::onConnectStateChanged()
{
    if (!GetPreferedDevice())
        return;
    const PDP_Type pdp = m_Bean.m_CurrentApn.getPdpType();
    const DATA_CONNECT_STATE s = getCurDeviceConnectionState(pdp);
    if (pdp == PDP_Type_IPV4V6)
        dealWithV4V6ConnectedInfo();
    if (s == m_Bean.m_ConnectState)
        return;
    if ((s == CONNECT_STATE_CONNECTED || s == CONNECT_STATE_CONNECTING) &&
        m_Bean.m_ConnectState == CONNECT_STATE_DISCONNECTING) {
        WriteLog(QStringLiteral("OvServiceConnect::connectStateChangeByState prevState=%1 currState=%2")
                     .arg(int(CONNECT_STATE_DISCONNECTING))
                     .arg(int(s)),
                 Ov_LOG_DEBUG);
        if (pdp == PDP_Type_IPV4V6)
            WriteLog(QStringLiteral("OvServiceConnect::dealWithV4V6ConnectedInfo :v4 = %1;v6 = %2")
                         .arg(int(m_Bean.m_Ipv4DeviceState))
                         .arg(int(m_Bean.m_Ipv6DeviceState)),
                     Ov_LOG_DEBUG);
    }
    if (isConnectedFailedWithDeviceState(s)) {
        m_Bean.m_ConnectErrorCode = connector() ? connector()->GetConnectionErrorCode() : 0;
        m_Bean.m_ConnectState = CONNECT_STATE_DISCONNECTED;
        m_Bean.EmitConnectSignal(CONNECT_SIGNAL_CONNECT_FAILED);
        restartTimer(m_AutoConnectTimerId, OvConnectTiming::Get().retryMs);
        enterState(CONNECT_STATE_DISCONNECTED);
        return;
    }
    if (isSaveLogWithDeviceState(s))
        saveConnectLog();
    m_Bean.m_PreConnectState = m_Bean.m_ConnectState;
    // A cancel stays in force until the connection attempt has ended, so an end seen
    // as DISCONNECTING then DISCONNECTED is still the user's.
    if (s != CONNECT_STATE_DISCONNECTING)
        m_IsUserCancelConnecting = false;
    m_Bean.m_ConnectState = s;
    m_Bean.EmitSignalConnectStatusChanged(s);
    enterState(s);
}

void OvServiceConnect::enterState(DATA_CONNECT_STATE state)
{
    const OvConnectTiming timing = OvConnectTiming::Get();
    switch (state) {
    case CONNECT_STATE_CONNECTED:
        m_Bean.m_ConnectStartTime = QDateTime::currentDateTime();
        m_ConnectElapsedTimer.start();
        m_AutoConnectCount = 0;
        m_WindowShown = OvWindowAudience::anyWindowShown();
        {
            QMutexLocker lock(&m_DataServiceInfoMutex);
            m_StatsPosted = false; // the first pass of a session is always shown
        }
        processGetIsLimitControl(); // whether a limit counts every pass (follows the quiet passes)
        if (m_WindowShown)
            restartTimer(m_ConnectTimeTimerId, timing.connectTimeMs);
        followLinkEnd();
        // Hidden, the first pass (the session's address) comes at the 10 s pace; its
        // figures then set the slower one (OnConnectStatisticsChanged).
        m_ConnectThread->setInterval(m_WindowShown ? timing.pollMs : timing.hiddenPollMs);
        m_ConnectThread->startPolling();
        setInitDisconnectTimeAsConnectTime();
        break;
    case CONNECT_STATE_DISCONNECTING:
        m_ConnectElapsedTimer.invalidate();
        killTimerId(m_ConnectTimeTimerId);
        break;
    case CONNECT_STATE_DISCONNECTED:
        setDisconnectTime();
        restartTimer(m_ReconnectTimerId, timing.reconnectMs);
        killTimerId(m_ConnectTimeTimerId);
        m_ConnectElapsedTimer.invalidate();
        m_ConnectThread->stop();
        m_LinkEnd.stop();
        m_IsConnectLogSaved = false;
        if (OvConfig::isOn(OvConfigKey::EnableUpdate)) {
            if (auto *update = dynamic_cast<OvServiceUpdateInterface *>(
                    OvServiceManager::GetInstance()->GetServiceModule(ServiceUpdate)))
                update->postDataDiconnectInfoToKovilso();
        }
        break;
    default: break;
    }
}

void OvServiceConnect::followQuietPolls()
{
    // The graph of a shown window moves with every pass; a limit counts every pass.
    m_PollQuietly.store(!m_WindowShown && !m_Bean.m_DataLimitControl.m_ChooseLimitControl);
}

void OvServiceConnect::updateDuration()
{
    const quint64 elapsed = m_ConnectElapsedTimer.isValid() ? quint64(m_ConnectElapsedTimer.elapsed()) : 0;
    m_Bean.m_ConnectionInfo.m_DurationInMS = elapsed;
    m_Bean.m_BackupConnectionInfo.m_DurationInMS = elapsed;
}

void OvServiceConnect::followAudience(bool shown)
{
    if (shown == m_WindowShown)
        return;
    m_WindowShown = shown;
    followQuietPolls();
    if (m_Bean.m_ConnectState != CONNECT_STATE_CONNECTED)
        return;
    const OvConnectTiming timing = OvConnectTiming::Get();
    m_ConnectThread->setInterval(shown ? timing.pollMs : hiddenPollMs());
    if (shown) {
        restartTimer(m_ConnectTimeTimerId, timing.connectTimeMs);
        m_ConnectThread->pollNow(); // the figures of now, not of the last slow poll
    } else {
        killTimerId(m_ConnectTimeTimerId);
    }
}

void OvServiceConnect::restartTimer(int &id, int intervalMs)
{
    killTimerId(id);
    id = startTimer(intervalMs);
}

void OvServiceConnect::killTimerId(int &id)
{
    if (id != 0)
        killTimer(id);
    id = 0;
}

void OvServiceConnect::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id == m_AutoConnectTimerId) {
        if (checkAutoConnectFactor() && m_AutoConnectCount < m_Bean.m_AutoConnectTimes)
            m_Bean.EmitAutoConnectSignal();
        killTimerId(m_AutoConnectTimerId);
    } else if (id == m_ReconnectTimerId) {
        if (checkAutoReconnectFactor() && m_AutoConnectCount < m_Bean.m_AutoConnectTimes) {
            killTimerId(m_ReconnectTimerId);
            m_Bean.EmitAutoConnectSignal();
        }
    } else if (id == m_ConnectTimeTimerId) {
        updateDuration();
        m_Bean.EmitConnectSignal(CONNECT_SIGNAL_TIME_CHANGED);
    } else {
        killTimer(id);  // a timer replaced since it was started
    }
}

bool OvServiceConnect::getCurrentNetWorkService()
{
    auto *network = static_cast<OvServiceNetworkBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceNetwork));
    if (!network || network->m_ServiceType < 2)
        return false;
    const auto ras = connector();
    return ras && ras->GetConnectionState() == CONNECT_STATE_DISCONNECTED &&
           m_Bean.m_ConnectState == CONNECT_STATE_DISCONNECTED;
}

bool OvServiceConnect::checkAutoConnectFactor()
{
    const auto *setting = settingBean();
    return setting && setting->m_IsAutoConnect && getCurrentPortState() && getCurrentNetWorkService();
}

bool OvServiceConnect::checkAutoReconnectFactor()
{
    const auto *setting = settingBean();
    return setting && setting->m_IsAutoReconnect && !m_Bean.m_IsUserManualDisconnect && getCurrentPortState() &&
           getCurrentNetWorkService();
}

bool OvServiceConnect::hasTriedAutoConnect() const
{
    const auto *setting = settingBean();
    return setting && setting->m_HasTriedAutoConnect;
}

void OvServiceConnect::setHasTriedAutoConnect(bool tried)
{
    if (auto *setting = dynamic_cast<OvServiceSystemSettingInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting)))
        setting->setHasTriedAutoConnect(tried);
}

void OvServiceConnect::slotOnNetworkInfoChanged()
{
    if (checkAutoConnectFactor() && !hasTriedAutoConnect()) {
        m_Bean.EmitAutoConnectSignal();
        setHasTriedAutoConnect(true);
    }
}

void OvServiceConnect::onSystemSuspend()
{
    if (m_Bean.m_ConnectState != CONNECT_STATE_CONNECTED)
        return;
    if (disconnectConnected())
        m_Bean.EmitSignalConnectStatusChanged(CONNECT_STATE_DISCONNECTED);
}

void OvServiceConnect::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case OvEventType::ConnectionStatsChanged:
        OnConnectStatisticsChanged();
        event->accept();
        break;
    case OvEventType::SystemSuspend:
        onSystemSuspend();
        event->accept();
        break;
    case OvEventType::SystemResume: event->accept(); break;
    default: OvServiceRasInterface::customEvent(event); break;
    }
}
