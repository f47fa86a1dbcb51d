// Connection-log rows owed to the database (see the header).
#include "OvOwedLogRows.h"

#include "OvLog.h"
#include "OvSideWork.h"
#include "OvWifiConnectRecord.h"
#include "OvWifiConnectRecordDbAccessor.h"

#include <QJsonArray>

#include <utility>
#include <vector>

namespace {

// Counters are kept as text: JSON numbers are doubles.
bool rowFromJson(const QJsonValue &value, OvConnectRecord &row)
{
    // Anything but an object becomes an empty one here, and then fails the field checks below.
    const QJsonObject entry = value.toObject();
    // A missing field or one that is not a string fails; an empty string is accepted.
    const auto text = [&](const char *key, QString &out) {
        const QJsonValue field = entry.value(QLatin1String(key));
        out = field.toString();
        return field.isString();
    };
    // A counter written as a JSON number gives an empty text, so it is refused like a missing one.
    const auto count = [&](const char *key, quint64 &out) {
        bool ok = false;
        out = entry.value(QLatin1String(key)).toString().toULongLong(&ok);
        return ok;
    };
    QString profile, apn, dial, user, start, address;
    quint64 rx = 0, tx = 0, duration = 0;
    if (!text("profile", profile) || !text("apn", apn) || !text("dial", dial) || !text("user", user) ||
        !text("start", start) || !text("address", address) || !count("rx", rx) || !count("tx", tx) ||
        !count("duration", duration))
        return false;
    const QDateTime connected = QDateTime::fromString(start, Qt::ISODateWithMs);
    if (!connected.isValid())
        return false;
    // Assigned only after every check, so the caller's row is untouched when the answer is false.
    row = OvConnectRecord(0, profile, apn, dial, user, rx, tx, connected, address, duration);
    return true;
}

} // namespace

// Gathers what differs between the two logs: opening the accessor, the name a row goes by, and
// making a shared row of the right type. The rest of the class works on OvConnectRecord alone.
OvOwedLogRows::Log OvOwedLogRows::LogOf(Of which)
{
    if (which == Of::Modem)
        return {[](const QString &database) { return std::make_unique<OvConnectRecordDbAccessor>(database); },
                [](const OvConnectRecord &row) { return row.getProfileName(); },
                [](const OvConnectRecord &read) { return std::make_shared<OvConnectRecord>(read); }};
    // The name function casts without a check, so an instance for the Wi-Fi log must be given
    // OvWifiConnectRecord rows only.
    return {[](const QString &database) { return std::make_unique<OvWifiConnectRecordDbAccessor>(database); },
            [](const OvConnectRecord &row) { return static_cast<const OvWifiConnectRecord &>(row).getSsid(); },
            [](const OvConnectRecord &read) {
                // rowFromJson fills a plain OvConnectRecord with the SSID in the profile field. It
                // is rebuilt as the Wi-Fi type because the name function will cast it; the APN,
                // dial number and user are not carried over.
                return std::make_shared<OvWifiConnectRecord>(0, read.getProfileName(), read.getRxInByte(),
                                                             read.getTxInByte(), read.getConnetTime(),
                                                             read.getLocalAddress(), read.getDurationTimeInMS());
            }};
}

OvOwedLogRows::OvOwedLogRows(Of which)
    : m_Log(LogOf(which))
    , m_File(which == Of::Modem ? QStringLiteral("ConnectLogUnstored.json") : QStringLiteral("WifiConnectLogUnstored.json"),
             which == Of::Modem ? QStringLiteral("pemdash-connect-log-unstored")
                                : QStringLiteral("pemdash-wifi-connect-log-unstored"),
             1)
{
}

// The counterpart of rowFromJson: keys and formats must change in both together, or rows kept by
// the last run are refused at the next start.
QJsonObject OvOwedLogRows::toJson(const OvConnectRecord &row) const
{
    QJsonObject entry;
    entry.insert(QStringLiteral("profile"), m_Log.name(row));
    entry.insert(QStringLiteral("apn"), row.getApnAddress());
    entry.insert(QStringLiteral("dial"), row.getDialNumber());
    entry.insert(QStringLiteral("user"), row.getUserName());
    // As a double, 9007199254740993 would come back as 9007199254740992; text keeps all 64 bits.
    entry.insert(QStringLiteral("rx"), QString::number(row.getRxInByte()));
    entry.insert(QStringLiteral("tx"), QString::number(row.getTxInByte()));
    entry.insert(QStringLiteral("start"), row.getConnetTime().toString(Qt::ISODateWithMs));
    entry.insert(QStringLiteral("address"), row.getLocalAddress());
    entry.insert(QStringLiteral("duration"), QString::number(row.getDurationTimeInMS()));
    return entry;
}

void OvOwedLogRows::start(const QString &database, QObject *context, OvSideWork *work, const int *retryMs,
                          std::function<bool()> wanted, std::function<void()> stored)
{
    // All members are set before m_File.start, because its second callback leads to store(), which
    // uses them. The context, the work object and the retry interval are kept as bare pointers and
    // must outlive their use here; the interval is read anew at each store().
    m_Database = database;
    m_Context = context;
    m_Work = work;
    m_RetryMs = retryMs;
    m_Wanted = std::move(wanted);
    m_Stored = std::move(stored);
    m_File.start(
        database, context,
        [this] {
            // Built afresh from m_Owed at each call, so it holds the rows owed at that moment.
            QJsonArray rows;
            for (const QJsonObject &row : std::as_const(m_Owed))
                rows.append(row);
            return rows;
        },
        [this](const QJsonArray &rows) { return takeLastRun(rows); });
}

void OvOwedLogRows::keepNow()
{
    // The file gets its rows from m_Owed through the callback given in start(), so clearing first
    // would leave it an empty list to keep.
    m_File.keepNow();
    m_Owed.clear();
}

void OvOwedLogRows::store(std::shared_ptr<OvConnectRecord> row)
{
    // A row of this run cannot be in the database yet, so it is inserted without a search.
    store(std::move(row), false);
}

void OvOwedLogRows::store(std::shared_ptr<OvConnectRecord> row, bool lastRun)
{
    // The ticket ties the row to its entry in m_Owed, so that the completion callback removes this
    // one and no other. The row is listed and the file told before the job is posted, so no posted
    // row is missing from the list.
    const int ticket = ++m_Ticket;
    m_Owed.insert(ticket, toJson(*row));
    m_File.changed();
    // At a quit the row is tried once more after the others asked for (the service
    // waits for its store thread), not again later: the file keeps it for the next start.
    m_Work->postUntilDone(
        [row, lastRun, log = m_Log, database = m_Database] {
            // The job uses its own copies of the log functions and the database path and shares
            // the row, so it touches no member of this object. Each try opens a new accessor.
            const std::unique_ptr<OvConnectRecordDbAccessor> db = log.open(database);
            if (!lastRun)
                return db->InsertItem(*row);
            // Stored by the last run after all (it ended before its file went): once.
            return db->writeWhole([&] {
                const QDateTime start = row->getConnetTime();
                // Loads a window of 2 seconds either way, wider than the comparison below accepts,
                // so that no possible match is cut off.
                QMap<int, OvDbItemBase *> near = db->LoadItemFromDateToDate(start.addSecs(-2), start.addSecs(2));
                bool held = false;
                for (OvDbItemBase *item : std::as_const(near)) {
                    const auto *stored = static_cast<const OvConnectRecord *>(item);
                    // Name, both counters and duration must agree as well, so two short sessions
                    // started close together stay separate rows. secsTo drops the fraction: starts
                    // 1.4 seconds apart give 1 and can match, 2 seconds apart give 2 and do not.
                    held = held || (log.name(*stored) == log.name(*row) && stored->getRxInByte() == row->getRxInByte() &&
                                    stored->getTxInByte() == row->getTxInByte() &&
                                    stored->getDurationTimeInMS() == row->getDurationTimeInMS() &&
                                    qAbs(stored->getConnetTime().secsTo(start)) <= 1);
                }
                qDeleteAll(near);
                // A row already held counts as stored: it is not inserted again and leaves m_Owed
                // like any other.
                return held || db->InsertItem(*row);
            });
        },
        m_Context, *m_RetryMs, m_Wanted,
        [this, ticket] {
            // Removed before the file is told of the change, so the list it asks for no longer has
            // the row.
            m_Owed.remove(ticket);
            m_File.changed();
            if (m_Stored)
                m_Stored();
        });
}

// Works in two passes: all entries are read first, and one that cannot be read refuses the whole
// list before any row is posted. An empty list is accepted without a log line.
bool OvOwedLogRows::takeLastRun(const QJsonArray &rows)
{
    std::vector<std::shared_ptr<OvConnectRecord>> read;
    for (const QJsonValue &entry : rows) {
        OvConnectRecord row;
        if (!rowFromJson(entry, row))
            return false;
        read.push_back(m_Log.make(row));
    }
    if (!read.empty())
        OvWriteLog(Ov_LOG_NOTICE,
                   QStringLiteral("OvOwedLogRows: %1 log rows the last run could not store are stored now (%2)")
                       .arg(read.size())
                       .arg(m_File.path()),
                   QStringLiteral("Service.log"));
    // Each row gets a new ticket and is owed again until it is stored. The flag asks for the
    // search for an equal row first, since the last run may have stored it.
    for (const auto &row : read)
        store(row, true);
    return true;
}
