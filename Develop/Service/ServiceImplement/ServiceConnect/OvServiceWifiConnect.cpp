/*
 * Drives Wi-Fi scanning, connecting and logging through the adapter's connector, whose results
 * come back later as notification codes. A request sets the state and calls the connector; the
 * callback posts an event, and customEvent passes the code to the handler that updates the
 * read-bean and signals the forms. A connect needs processChangeCurAp first, then setWifiPassWord,
 * then processConnect, because choosing a network resets the key. While connected, the polling
 * thread calls processGetConnectionInfo, whose event brings the counters to the bean. m_Mutex
 * guards scans, connects, surveys and saved profiles; log rows go to the store thread.
 */
#include "OvServiceWifiConnect.h"
#include "OvHandOver.h"

#include "Interface/ISdkController.h"
#include "OvConfigValue.h"
#include "OvServiceManager.h"
#include "OvServiceWifiConnectThread.h"
#include "OvWifiCallBackEvent.h"
#include "OvWifiConnectRecord.h"
#include "OvWifiRules.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <cstring>
#include <memory>

namespace {

const QString kWifiDbName = QStringLiteral("OvDb");

// Copies the text with its NUL into the field; false when it does not fit.
template <std::size_t N> bool putText(char (&field)[N], const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // The NUL needs a byte too, so N - 1 bytes is the limit, counted in UTF-8 and not in
    // characters: for a 33-byte field, 16 letters of two bytes (32) fit, with the NUL at index 32,
    // and 17 letters (34) are refused.
    if (std::size_t(bytes.size()) >= N)
        return false;
    std::memcpy(field, bytes.constData(), std::size_t(bytes.size()));
    field[bytes.size()] = '\0';
    return true;
}

}  // namespace

OvServiceWifiConnect::OvServiceWifiConnect()
    : m_ScanCircle(OvWifiRules::ScanCircle(
          OvConfig::text({OvConfigSection::Public, QStringLiteral("WifiScanCircle")}, QStringLiteral("10000")))),
      m_WifiDb(kWifiDbName),
      m_PollThread(new OvServiceWifiConnectThread(this)),
      m_ConnectLogDb(kWifiDbName)
{
}

OvServiceWifiConnect::~OvServiceWifiConnect()
{
    // Covers a service destroyed without Deinit: a poll still running would call into an object
    // whose members are being taken down.
    m_PollThread->stopAndJoin();
}

OvServiceBeanBase *OvServiceWifiConnect::GetBeanForUiRead() const
{
    return &m_Bean;
}

// Asked for anew at each use and null when there is no controller or it has no Wi-Fi part, so each
// caller tests the result.
IWifiConnector *OvServiceWifiConnect::connector()
{
    ISdkController *controller = ISdkController::GetController();
    return controller ? controller->GetWifiFunctor() : nullptr;
}

bool OvServiceWifiConnect::Init()
{
    OV_SERVICE_TRACE;
    // Set before the job is posted, because the job's condition for further tries reads it; this
    // also lets a service start again after Deinit.
    m_Ended = false;
    // The tables are made on the store thread, tried again while another program holds
    // the database, not on the GUI thread at their first use.
    m_StoreWork.postUntilDone(
        [database = m_WifiDb.GetDatabaseName()] {
            // The job builds accessors of its own from a copied name, since a Qt SQL connection
            // may be used only on the thread that made it. If the first check fails the second is
            // not run, and the next try begins with the first again.
            return OvWifiDbAccessor(database).CheckTableExist() &&
                   OvWifiConnectRecordDbAccessor(database).CheckTableExist();
        },
        this, m_StoreRetryMs, [this] { return !m_Ended; });
    if (IWifiConnector *wifi = connector()) {
        // Registered before the connector starts, so a notification sent during its Init already
        // has a receiver.
        wifi->RegisterNotifyFunction(&OvServiceWifiConnect::DoWifiCallback);
        wifi->Init();
    }
    return true;
}

bool OvServiceWifiConnect::Deinit()
{
    OV_SERVICE_TRACE;
    if (IWifiConnector *wifi = connector())
        wifi->Deinit();
    // The program is ending: the polling thread must not outlive what it calls.
    m_PollThread->stopAndJoin();
    // No more tries; a write under way (a log row's) ends first.
    m_Ended = true;
    m_StoreWork.waitForDone();
    return true;
}

// A plain function pointer carries no object, so the service is found through the manager; a code
// that arrives when it cannot be found is dropped.
void OvServiceWifiConnect::DoWifiCallback(kiv_NotifyCodeType code)
{
    if (auto *service = qobject_cast<OvServiceWifiInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceWifiConnect)))
        service->transWifiCallbackStatus(code);
}

// Does no work on the connector's calling thread: the code is only posted, and the bean, timers
// and signals are handled later in customEvent.
void OvServiceWifiConnect::transWifiCallbackStatus(kiv_NotifyCodeType code)
{
    QMutexLocker lock(&m_Mutex);
    OvHandOver::postEvent(this, new OvWifiCallBackEvent(QEvent::Type(OvEventType::WifiNotification), code));
}

void OvServiceWifiConnect::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(OvEventType::ConnectionStatsChanged)) {
        OnConnectStatisticsChanged();
        event->accept();
    } else if (event->type() == QEvent::Type(OvEventType::WifiNotification)) {
        // The cast holds because events of this type are built as OvWifiCallBackEvent in
        // transWifiCallbackStatus; posting another class under the same type would break it.
        slotDoWifiOperation(static_cast<OvWifiCallBackEvent *>(event)->getWifiConnectState());
        event->accept();
    }
    QObject::customEvent(event);
}

void OvServiceWifiConnect::slotDoWifiOperation(kiv_NotifyCodeType code)
{
    switch (code) {
    case 7: doWhenScanApFinish(); break;
    case 10: doWhenConnected(); break;
    // These three codes share one path: log row, disconnected state, polling off. A code not
    // listed here changes nothing.
    case 11:
    case 13:
    case 14: doWhenDisconnected(); break;
    default: break;
    }
}

void OvServiceWifiConnect::processScan()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (IWifiConnector *wifi = connector())
        wifi->Scan();
}

// The list is read before the signal goes out, so receivers find the new one. The timer armed here
// starts the next scan, which keeps the cycle going; an older timer still running is not killed
// here but sorted out in timerEvent.
void OvServiceWifiConnect::doWhenScanApFinish()
{
    processGetApList();
    m_ScanTimerId = startTimer(m_ScanCircle);
    m_Bean.emitWifiSignal(WIFI_SIGNAL_AP_SCAN_RESULT_CHANGED);
}

void OvServiceWifiConnect::timerEvent(QTimerEvent *event)
{
    // Only the timer armed last may scan. If timer 5 is running when a finished scan arms timer 6,
    // m_ScanTimerId is 6, so 5 is killed at its first tick without a scan.
    if (event->timerId() != m_ScanTimerId) {
        killTimer(event->timerId());  // replaced since it was armed
        return;
    }
    processScan();
    // Qt timers repeat, so this one is killed after a single tick; the next is armed once the scan
    // reports its end with code 7.
    killTimer(m_ScanTimerId);
    m_ScanTimerId = 0;
}

bool OvServiceWifiConnect::processStartWifiScanTimer()
{
    // An ID of 0 means no timer is armed. Killing the current one first makes a repeated start
    // begin a full new wait instead of adding a second timer.
    if (m_ScanTimerId != 0)
        killTimer(m_ScanTimerId);
    m_ScanTimerId = startTimer(m_ScanCircle);
    return true;
}

bool OvServiceWifiConnect::processStopWifiScanTimer()
{
    if (m_ScanTimerId != 0)
        killTimer(m_ScanTimerId);
    m_ScanTimerId = 0;
    return true;
}

bool OvServiceWifiConnect::processGetApList()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    IWifiConnector *wifi = connector();
    if (!wifi)
        return true;
    auto list = std::make_unique<kiv_APList>();
    wifi->GetApList(list.get());
    if (list->count == 0)
        return true;  // an empty list keeps the previous one
    m_Bean.m_ApCount = list->count;
    m_Bean.m_MaxSignal = qint32(list->strongestLevel);
    m_Bean.m_CurrentSignal = qint32(list->currentLevel);
    m_Bean.m_ApList = OvWifiRules::ReadApList(*list);
    return true;
}

int OvServiceWifiConnect::translateWifiRssiToSignalLevel(int signal)
{
    QMutexLocker lock(&m_Mutex);
    return OvWifiRules::SignalLevel(signal);
}

void OvServiceWifiConnect::processChangeCurAp(const QString &ssid)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_CurrentSsid = ssid;
    getCurApSettings();
}

// Takes no lock itself; processChangeCurAp calls it with m_Mutex held.
WifiAPSettings OvServiceWifiConnect::getCurApSettings()
{
    WifiAPSettings &s = m_Bean.m_CurApSettings;
    // Everything is reset first, the network key included, so nothing of the network chosen before
    // is carried over. A name not in the list leaves the defaults.
    s = WifiAPSettings();
    // The count comes from the connector while the list is built by ReadApList, so both bound the
    // index: with a count of 5 and 3 entries the loop ends at 3. Of several entries with the same
    // name the first wins.
    for (int i = 0; i < m_Bean.m_ApCount && i < m_Bean.m_ApList.size(); ++i) {
        const WifiAPInfo &ap = m_Bean.m_ApList.at(i);
        if (ap.ssid != m_Bean.m_CurrentSsid)
            continue;
        s.ssid = ap.ssid;
        s.name = ap.name;
        s.matched = 1;
        s.authType = ap.authType;
        s.apParam = ap.apParam;
        s.option = 0;
        break;
    }
    return s;
}

void OvServiceWifiConnect::setWifiPassWord(QString key)
{
    m_Bean.m_CurApSettings.networkKey = std::move(key);
}

void OvServiceWifiConnect::setState(DATA_CONNECT_STATE state)
{
    m_Bean.m_ConnectState = state;
    m_Bean.emitSignalConnectStatusChanged(state);
}

int OvServiceWifiConnect::processConnect()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    setState(CONNECT_STATE_CONNECTING);
    const WifiAPSettings &s = m_Bean.m_CurApSettings;
    kiv_APSettings request;
    // A name or key too long for the connector's record is refused, never cut.
    int result = 104;
    if (IWifiConnector *wifi = connector(); wifi && putText(request.ssid, s.ssid) && putText(request.key, s.networkKey)) {
        request.authentication = quint32(s.authType);
        result = wifi->Connect(&request);
    }
    std::memset(request.key, 0, sizeof request.key);
    // Only a refused request is undone here. When the connector takes it, the state stays at
    // connecting until a notification reports the outcome.
    if (result != 0)
        setState(CONNECT_STATE_DISCONNECTED);
    return result;
}

int OvServiceWifiConnect::processDisconnect()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    setState(CONNECT_STATE_DISCONNECTING);
    IWifiConnector *wifi = connector();
    return wifi ? wifi->Disconnect() : 104;
}

void OvServiceWifiConnect::doWhenConnected()
{
    setState(CONNECT_STATE_CONNECTED);
    m_PollThread->startPolling();
}

void OvServiceWifiConnect::doWhenDisconnected()
{
    // The row is built before the state signal, so it takes the network name before any receiver
    // of that signal runs.
    saveConnectLog();
    setState(CONNECT_STATE_DISCONNECTED);
    m_PollThread->stop();
}

// The row is written on the store thread, tried again while another program holds the
// database. At a quit it is tried once more after the writes asked before (Deinit waits
// for the store thread), not again later.
void OvServiceWifiConnect::saveConnectLog()
{
    // The connector's interface reports no counters on this platform, so the survey
    // stays zero. The name is a copy of its own: the row shares nothing with the bean.
    const QString &ssid = m_Bean.m_CurrentSsid;
    auto row = std::make_shared<OvWifiConnectRecord>(
        0, ssid.isNull() ? QString() : QString(ssid.constData(), ssid.size()), m_Survey.receivedBytes,
        m_Survey.sentBytes, QDateTime::currentDateTime(), QString(), 15);
    m_StoreWork.postUntilDone(
        [row, database = m_ConnectLogDb.GetDatabaseName()] {
            return OvWifiConnectRecordDbAccessor(database).InsertItem(*row);
        },
        this, m_StoreRetryMs, [this] { return !m_Ended; });
}

// Called by the polling thread, so it leaves the bean alone: it asks for the survey and posts an
// event, and OnConnectStatisticsChanged fills the bean when that event is handled.
bool OvServiceWifiConnect::processGetConnectionInfo()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (IWifiConnector *wifi = connector())
        wifi->DoSurvey();
    OvHandOver::postEvent(this, new OvEvent(QEvent::Type(OvEventType::ConnectionStatsChanged)));
    return true;
}

void OvServiceWifiConnect::OnConnectStatisticsChanged()
{
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_DataItem.sentBytes = m_Survey.sentBytes;
    m_Bean.m_DataItem.receivedBytes = m_Survey.receivedBytes;
    m_Bean.emitWifiSignal(WIFI_SIGNAL_STATISTICS_CHANGED);
}

bool OvServiceWifiConnect::processAddSavedWifi(OvWifiRecord &record)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    const bool ok = m_WifiDb.InsertItem(record);
    if (ok)
        m_Bean.emitsignalProfilesChanged();
    return ok;
}

bool OvServiceWifiConnect::processEditSavedWifi(int id, OvWifiRecord &record)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    const bool ok = m_WifiDb.UpdateItem(id, record);
    if (ok)
        m_Bean.emitsignalProfilesChanged();
    return ok;
}

bool OvServiceWifiConnect::processDelSavedWifi(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    for (int id : ids) {
        // Looking the row up first skips IDs that have none, and the pointer frees the fetched
        // row. The signal follows once after the loop, also for an empty list.
        std::unique_ptr<OvDbItemBase> row(m_WifiDb.GetItem(id));
        if (row)
            m_WifiDb.DeleteItem(row->getID());
    }
    m_Bean.emitsignalProfilesChanged();
    return true;
}

QMap<int, OvDbItemBase *> OvServiceWifiConnect::ProcessGetAllSavedWifi()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return m_WifiDb.LoadAllItem();
}

bool OvServiceWifiConnect::copyRecord(OvDbItemBase *item)
{
    // Takes ownership, so the fetched row is freed on each path. Null fails the cast as well, and
    // the bean then keeps the record it had.
    std::unique_ptr<OvDbItemBase> row(item);
    const auto *wifi = dynamic_cast<const OvWifiRecord *>(row.get());
    if (!wifi)
        return false;
    m_Bean.m_WifiRecord = *wifi;
    return true;
}

bool OvServiceWifiConnect::processGetWifiRecord(int id)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return copyRecord(m_WifiDb.GetItem(id));
}

bool OvServiceWifiConnect::processGetWifiRecordFromSsid(QString ssid)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    return copyRecord(m_WifiDb.getItemFromSsid(ssid));
}

void OvServiceWifiConnect::processEmitsignalProfilesChanged()
{
    m_Bean.emitsignalProfilesChanged();
}
