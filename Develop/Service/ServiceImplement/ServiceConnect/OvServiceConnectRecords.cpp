// Live statistics every 500 ms and the connection log: one row per finished
// connection, read, totalled and deleted for the log page.
#include "Interface/FunctorOf.h"
#include "OvHandOver.h"
#include "Interface/IAbstractDevice.h"
#include "Interface/IConnectors.h"
#include "OvConnectLogModel.h"
#include "OvConnectRecord.h"
#include "OvConnectRecordDbAccessor.h"
#include "OvConnectRules.h"
#include "OvConnectTiming.h"
#include "OvEvent.h"
#include "OvGlobalEnv.h"
#include "OvConfigKeys.h"
#include "OvServiceConnect.h"
#include "OvServiceConnectThread.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <memory>

namespace {
// What both the running and the last connection's items take from a snapshot:
// totals, rates in bit/s, the IPv4 address and its DNS servers.
void fillCounters(ConnectionDataItem &item, const DataServiceInfo &info)
{
    // Peak rates, duration and the IPv6 fields are not touched. Both callers set the peaks
    // themselves, and getConnectionInfo also fills the IPv6 fields.
    item.m_TxTotalBytes = info.ullTxTotalBytes;
    item.m_RxTotalBytes = info.ullRxTotalBytes;
    item.m_TxRate = OvConnectRules::BitsPerSecond(info.dwTxRate);
    item.m_RxRate = OvConnectRules::BitsPerSecond(info.dwRxRate);
    item.m_Ipv4Address = QString::fromStdWString(info.strIpv4Address);
    item.m_PrimaryDns = QString::fromStdWString(info.strPrimaryDns);
    item.m_SecondaryDns = QString::fromStdWString(info.strSecondaryDns);
}
}

// Takes a new snapshot under the lock and posts an event instead of changing the bean here;
// OnConnectStatisticsChanged later copies the snapshot and updates the bean from it.
bool OvServiceConnect::processGetConnectionInfo()
{
    OV_SERVICE_TRACE;
    const auto ras = connector();
    if (!ras)
        return false;
    QMutexLocker lock(&m_DataServiceInfoMutex);
    // A copy, because the next line overwrites the member it is compared with.
    const DataServiceInfo before = m_DataServiceInfo;
    m_DataServiceInfo = ras->GetDataServiceInfo();
    const DataServiceInfo &now = m_DataServiceInfo;
    const bool same = now.ullRxTotalBytes == before.ullRxTotalBytes && now.ullTxTotalBytes == before.ullTxTotalBytes &&
                      now.dwRxRate == before.dwRxRate && now.dwTxRate == before.dwTxRate &&
                      now.strIpv4Address == before.strIpv4Address && now.strIpv6Address == before.strIpv6Address &&
                      now.strPrimaryDns == before.strPrimaryDns && now.strSecondaryDns == before.strSecondaryDns;
    // All three conditions are needed to stay silent. An idle link with steady totals still posts
    // while m_StatsPosted is false, and posts on each poll when m_PollQuietly is off.
    if (same && m_StatsPosted && m_PollQuietly.load())
        return true; // nothing anyone could see or a limit could count has moved
    m_StatsPosted = true;
    OvHandOver::postEvent(this, new OvEvent(QEvent::Type(OvEventType::ConnectionStatsChanged)));
    return true;
}

void OvServiceConnect::OnConnectStatisticsChanged()
{
    OV_SERVICE_TRACE;
    DataServiceInfo info;
    {
        // The lock covers only the copy, so a poll is not held up while the bean is updated and
        // the signal is handled.
        QMutexLocker lock(&m_DataServiceInfoMutex);
        info = m_DataServiceInfo;
    }
    // A snapshot taken after the connection was logged would bring its figures back.
    if (m_Bean.m_ConnectState != CONNECT_STATE_CONNECTED || m_IsConnectLogSaved)
        return;
    followQuietPolls();
    if (!m_WindowShown) {
        updateDuration(); // no time tick runs: a time limit still sees the duration
        // Worked out again at each event, so the interval follows a change in the limit switch or
        // in the followed link.
        m_ConnectThread->setInterval(hiddenPollMs());
    }
    getConnectionInfo(info);
    // Has to come after updateDuration above, since a time limit takes the session's duration as
    // its amount.
    updateSessionAmount(info);
    m_Bean.EmitConnectSignal(CONNECT_SIGNAL_STATISTICS_CHANGED);
}

// With the limit switched off the amount keeps its value. For a volume limit, 700 bytes received
// and 300 sent give 1000; for a time limit it is the duration in milliseconds.
void OvServiceConnect::updateSessionAmount(const DataServiceInfo &info)
{
    const ConnectDataLimitControl &limit = m_Bean.m_DataLimitControl;
    if (!limit.m_ChooseLimitControl)
        return;
    m_Bean.m_SessionAmount = limit.m_ChooseVolumeOrTimeControl ? info.ullRxTotalBytes + info.ullTxTotalBytes
                                                               : m_Bean.m_ConnectionInfo.m_DurationInMS;
}

void OvServiceConnect::getConnectionInfo(const DataServiceInfo &info)
{
    ConnectionDataItem &c = m_Bean.m_ConnectionInfo;
    // Saved before fillCounters overwrites it, so that SessionAddress can keep the shown address
    // when the snapshot brings none.
    const QString shownAddress = c.m_Ipv4Address;
    fillCounters(c, info);
    c.m_Ipv4Address = OvConnectRules::SessionAddress(c.m_Ipv4Address, shownAddress);
    c.m_Ipv6Address = QString::fromStdWString(info.strIpv6Address);
    c.m_Ipv4Gateway = QString::fromStdWString(info.strIpv4Gateway);
    c.m_Ipv6Gateway = QString::fromStdWString(info.strIpv6Gateway);
    c.m_PrimaryDnsIpv6 = QString::fromStdWString(info.strPrimaryDnsIpv6);
    c.m_SecondaryDnsIpv6 = QString::fromStdWString(info.strSecondaryDnsIpv6);
    // The peaks must follow fillCounters, which sets the current rates. Rates of 8, 20 and 12 in
    // turn leave a peak of 20, which lasts until writeConnectLog starts a new item.
    c.m_RxMaxRate = std::max(c.m_RxMaxRate, c.m_RxRate);
    c.m_TxMaxRate = std::max(c.m_TxMaxRate, c.m_TxRate);
}

// The snapshot has no peak rates of its own, so they are taken from the running connection's item.
void OvServiceConnect::getBackupConnectionInfo(const DataServiceInfo &info)
{
    ConnectionDataItem &b = m_Bean.m_BackupConnectionInfo;
    fillCounters(b, info);
    b.m_TxMaxRate = m_Bean.m_ConnectionInfo.m_TxMaxRate;
    b.m_RxMaxRate = m_Bean.m_ConnectionInfo.m_RxMaxRate;
}

// Writes at most one row per session: once m_IsConnectLogSaved is set, further calls return at
// once. Without a connector nothing is logged and the flag stays as it was.
void OvServiceConnect::saveConnectLog()
{
    const auto ras = connector();
    if (!ras || m_IsConnectLogSaved)
        return;
    // The time tick does not run while every window is hidden: the row takes the
    // session's duration from its clock.
    if (m_ConnectElapsedTimer.isValid())
        updateDuration();
    DataServiceInfo info;
    {
        QMutexLocker lock(&m_DataServiceInfoMutex);
        info = ras->GetDataServiceInfo();
        // Counters the modem no longer reports (the link is already down) are taken
        // from the last snapshot, so no traffic is lost.
        info.ullRxTotalBytes = std::max(info.ullRxTotalBytes, m_DataServiceInfo.ullRxTotalBytes);
        // The larger figure wins. With 5000 in the last snapshot, a fresh 0 gives 5000 and a fresh
        // 5200 gives 5200.
        info.ullTxTotalBytes = std::max(info.ullTxTotalBytes, m_DataServiceInfo.ullTxTotalBytes);
        if (info.strIpv4Address.empty())
            info.strIpv4Address = m_DataServiceInfo.strIpv4Address;
    }
    // Must run before writeConnectLog copies the totals into the row.
    takeLinkCounters(info);
    writeConnectLog(info);
}

// While the link's end is followed, its last counters can still complete the row, so the interval
// depends only on whether a limit has to be watched. Without that, one interval serves both cases.
int OvServiceConnect::hiddenPollMs() const
{
    const OvConnectTiming timing = OvConnectTiming::Get();
    if (!m_LinkEnd.following())
        return timing.hiddenPollMs;
    return m_Bean.m_DataLimitControl.m_ChooseLimitControl ? timing.hiddenLimitPollMs : timing.hiddenIdlePollMs;
}

// Stops first, so a link followed earlier is dropped even when the new one does not qualify. Only
// an adapter reported as "pppd" is followed, and then always as "ppp0".
void OvServiceConnect::followLinkEnd()
{
    m_LinkEnd.stop();
    const auto ras = connector();
    std::wstring id, name;
    if (ras && ras->GetNetworkAdapterInfo(id, name) == 0 && name == L"pppd")
        m_LinkEnd.follow("ppp0");
}

// Can only raise the totals; without a last reading they stay as they are.
void OvServiceConnect::takeLinkCounters(DataServiceInfo &info)
{
    if (const std::optional<OvLinkCounters> link = m_LinkEnd.last()) {
        info.ullRxTotalBytes = std::max<uint64_t>(info.ullRxTotalBytes, link->rxBytes);
        info.ullTxTotalBytes = std::max<uint64_t>(info.ullTxTotalBytes, link->txBytes);
    }
}

namespace {

// Text of its own, so the row the store thread writes shares nothing with the window's.
QString ownText(const QString &text)
{
    // Building from pointer and length makes a deep copy, where a plain QString copy would share
    // its data. A null text stays null instead of becoming empty.
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}


} // namespace

// The row is written on the store thread, tried again while another program holds the
// database; the totals and the log page are read again once it is stored.
void OvServiceConnect::writeConnectLog(const DataServiceInfo &info)
{
    OV_SERVICE_TRACE;
    // A link read after it went down reports no address (or "0.0.0.0"): the row keeps
    // the one the session had.
    auto row = std::make_shared<OvConnectRecord>(
        0, ownText(m_Bean.m_CurrentApn.getConfigName()), QString::fromStdWString(info.strApn),
        QString::fromStdWString(info.strDialNumber), QString::fromStdWString(info.strUserName), info.ullRxTotalBytes,
        info.ullTxTotalBytes, m_Bean.m_ConnectStartTime,
        ownText(OvConnectRules::SessionAddress(QString::fromStdWString(info.strIpv4Address),
                                               m_Bean.m_ConnectionInfo.m_Ipv4Address)),
        m_Bean.m_ConnectionInfo.m_DurationInMS);
    // The row and this backup both read m_ConnectionInfo, so they have to be made before the next
    // line empties it.
    getBackupConnectionInfo(info);
    m_Bean.m_ConnectionInfo = ConnectionDataItem();
    m_Bean.m_SessionAmount = 0;
    // From here a late snapshot is ignored by OnConnectStatisticsChanged and a second
    // saveConnectLog does nothing.
    m_IsConnectLogSaved = true;
    m_OwedLog.store(row);
}

// Runs after the row is in the database, so the queries count the finished session. Its amount was
// zeroed in m_SessionAmount when the row was made and comes back here as part of m_UsedAmount. The
// signal goes last, so its listeners find the bean already refreshed.
void OvServiceConnect::connectLogStored()
{
    m_Bean.m_LatestRecordId = m_ConnectLogDbAccessor.getLatestRecord();
    processGetCurCycTotalDataAndTime();
    processGetTotalDataByLimitInfo();
    processReadRecordFromDateToDate(m_RecordStartTime, m_RecordEndTime);
    m_Bean.emitSavedConnectLogSuccessSignal();
}

// Leaves the remembered range alone, so the next reload after a stored or deleted row shows that
// range again, not the whole log.
bool OvServiceConnect::processReadAllRecord()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_ConnectLogModel->SetConnectRecordData(m_ConnectLogDbAccessor.LoadAllItem());
    getLastResetRecordTime();
    return true;
}

// Remembers the range, which the delete methods and connectLogStored use to load the page again.
bool OvServiceConnect::processReadRecordFromDateToDate(QDateTime from, QDateTime to)
{
    OV_SERVICE_TRACE;
    m_RecordStartTime = from;
    m_RecordEndTime = to;
    m_Bean.m_ConnectLogModel->SetConnectRecordData(m_ConnectLogDbAccessor.LoadItemFromDateToDate(from, to));
    return true;
}

// Unlike the range read above, this one does not change the remembered range.
bool OvServiceConnect::processReadRecordAccordingToDay(QDateTime from, QDateTime to)
{
    OV_SERVICE_TRACE;
    m_Bean.m_ConnectLogModel->SetConnectRecordData(m_ConnectLogDbAccessor.LoadItemAccordingToDay(from, to));
    return true;
}

OvDbItemBase *OvServiceConnect::processGetConnectLog(int id)
{
    return m_ConnectLogDbAccessor.getRecord(id);
}

bool OvServiceConnect::processDeleteRecord(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    // The rows go one at a time and the model is loaded once afterwards; an empty list only
    // reloads it.
    for (int id : ids)
        m_ConnectLogDbAccessor.DeleteItem(id);
    return processReadRecordFromDateToDate(m_RecordStartTime, m_RecordEndTime);
}

bool OvServiceConnect::processDeleteRecordsFromDateToDate()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    // The range is the one last remembered by processReadRecordFromDateToDate. The objects loaded
    // here belong to this method, which deletes each after removing its row; the model gets a
    // fresh load at the end.
    const QMap<int, OvDbItemBase *> rows = m_ConnectLogDbAccessor.LoadItemFromDateToDate(m_RecordStartTime, m_RecordEndTime);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        m_ConnectLogDbAccessor.DeleteItem(it.key());
        delete it.value();
    }
    return processReadRecordFromDateToDate(m_RecordStartTime, m_RecordEndTime);
}

bool OvServiceConnect::processDeleteAllRecord()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_ConnectLogDbAccessor.DelAllItem();
    return processReadRecordFromDateToDate(m_RecordStartTime, m_RecordEndTime);
}

// No date is passed, so neither the remembered range nor the limit period plays a part.
bool OvServiceConnect::processGetRecordsTotalData()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_RecordsTotalData = m_ConnectLogDbAccessor.GetTotalData();
    return true;
}

bool OvServiceConnect::processGetRecordsTotalTime()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    m_Bean.m_RecordsTotalTime = m_ConnectLogDbAccessor.GetTotalTime();
    return true;
}

// Changes the configuration only; m_LastResetTime in the bean follows when getLastResetRecordTime
// runs, as it does in processReadAllRecord.
bool OvServiceConnect::processSetLastResetRecordTime(const QString &text)
{
    OV_SERVICE_TRACE;
    OvConfig::write({QStringLiteral("DataRecordConfig"), QStringLiteral("LastResetTime")}, text);
    return true;
}

bool OvServiceConnect::getLastResetRecordTime()
{
    m_Bean.m_LastResetTime = OvConfig::text({QStringLiteral("DataRecordConfig"), QStringLiteral("LastResetTime")});
    return true;
}

// Writes nothing unless the WriteDisconnectTime switch is on.
void OvServiceConnect::setDisconnectTime()
{
    if (OvConfig::isOn({OvConfigSection::Update, QStringLiteral("WriteDisconnectTime")}))
        OvConfig::write({OvConfigSection::Update, QStringLiteral("DisconnectTime")}, OvGlobalEnv::getDateTimeStyleYMD(QDateTime::currentDateTime()));
}

// Puts the connection's start time in DisconnectTime as a first value, so it needs
// m_ConnectStartTime to be set already.
void OvServiceConnect::setInitDisconnectTimeAsConnectTime()
{
    if (!OvConfig::isOn({OvConfigSection::Update, QStringLiteral("InitDisconnectTime")}))
        return;
    OvConfig::write({OvConfigSection::Update, QStringLiteral("DisconnectTime")}, OvGlobalEnv::getDateTimeStyleYMD(m_Bean.m_ConnectStartTime));
    // Switches itself off so that later connections do not repeat this. The order matters: a stop
    // between the two writes leaves the switch on, and the time is written again next time.
    OvConfig::write({OvConfigSection::Update, QStringLiteral("InitDisconnectTime")}, QStringLiteral("0"));
}
