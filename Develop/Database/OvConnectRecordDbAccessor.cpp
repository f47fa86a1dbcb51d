/*
 * Keeps connection records in a SQLite table and works out traffic and time totals from them.
 * InsertItem turns a record into text columns, and ParseQuerySqlRecord turns a row back into a
 * heap object for the loads. Totals go through sumFromDate, sumColumns or walkBackward, which read
 * the needed columns and add them up in C++, giving 0 when ExecuteDQL returns false. The week and
 * month totals first turn a mark day into a number of days through OvConnectCycle, then walk back
 * over that many days.
 */
#include "OvConnectRecordDbAccessor.h"

#include "OvConnectCycle.h"
#include "OvConnectRecord.h"
#include "OvDbText.h"

#include <QStringList>

namespace {

// The order must match FieldID_ConnectLog: GetFieldName indexes this list with the enum, and
// ParseQuerySqlRecord reads row values by the same positions. The size also sets the number of
// placeholders in InsertItem.
const QStringList kConnectRecordColumns = {"ID",       "ProfileName", "ApnAddress",  "DialNumber",   "UserName",
                              "RxInByte", "TxInByte",    "ConnectTime", "LocalAddress", "Duration"};

} // namespace

OvConnectRecordDbAccessor::OvConnectRecordDbAccessor(const QString &databaseName)
    : OvConnectRecordDbAccessor(QStringLiteral("ConnectLog"), kConnectRecordColumns, databaseName)
{
}

// The given columns serve only to create the table. InsertItem and GetFieldName keep using
// kConnectRecordColumns, so a table under another name needs the same columns in the same order
// for them to work.
OvConnectRecordDbAccessor::OvConnectRecordDbAccessor(const QString &tableName, const QStringList &columns,
                                                     const QString &databaseName)
    : OvDbSqliteBase(tableName, databaseName), m_Columns(columns)
{
}

bool OvConnectRecordDbAccessor::PrepareTable()
{
    // An existing table is taken as it is; a changed column list affects only tables created
    // afterwards.
    return CheckTableExist() || CreateTable(CreateStatement(m_TableName, m_Columns));
}

QString OvConnectRecordDbAccessor::rangeQuery() const
{
    // Both bounds are exclusive, so a connection that began exactly at either time is left out.
    // LoadItemAccordingToDay depends on the newest-first order.
    return QStringLiteral("select * from %1 where ConnectTime>? and ConnectTime<? order by ConnectTime DESC")
        .arg(m_TableName);
}

QString OvConnectRecordDbAccessor::GetFieldName(int field)
{
    return FieldName(kConnectRecordColumns, field);
}

bool OvConnectRecordDbAccessor::InsertItem(OvDbItemBase &row)
{
    // The cast is unchecked, so the caller must pass an OvConnectRecord.
    auto &record = static_cast<OvConnectRecord &>(row);
    // Nine values follow in column order from ProfileName to Duration; with the ID supplied by
    // InsertWithNewID they fill the ten placeholders.
    return InsertWithNewID(row, InsertStatement(m_TableName, kConnectRecordColumns.size()),
                           {record.getProfileName(), record.getApnAddress(), record.getDialNumber(),
                            record.getUserName(), QString::number(record.getRxInByte()),
                            QString::number(record.getTxInByte()), OvDbText::DateTime(record.getConnetTime()),
                            record.getLocalAddress(), QString::number(record.getDurationTimeInMS())});
}

// Both arguments are ignored and the result is always false, so a caller working through the base
// class sees each update as refused.
bool OvConnectRecordDbAccessor::UpdateItem(int, OvDbItemBase &)
{
    return false;
}

// The record must hold all columns in table order, as "select *" gives them. The new object is not
// kept here, so it belongs to the caller.
OvDbItemBase *OvConnectRecordDbAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    auto *row = new OvConnectRecord;
    row->setID(int(OvDbText::ToU64(record.value(ConnectLog_ID))));
    row->setProfileName(record.value(ConnectLog_ProfileName).toString());
    row->setApnAddress(record.value(ConnectLog_ApnAddress).toString());
    row->setDialNumber(record.value(ConnectLog_DialNumber).toString());
    row->setUserName(record.value(ConnectLog_UserName).toString());
    row->setRxInByte(OvDbText::ToU64(record.value(ConnectLog_RxInByte)));
    row->setTxInByte(OvDbText::ToU64(record.value(ConnectLog_TxInByte)));
    row->setConnectTime(OvDbText::ParseDateTime(record.value(ConnectLog_ConnectTime).toString()));
    row->setLocalAddress(record.value(ConnectLog_LocalAddress).toString());
    row->setDurationTimeInMS(OvDbText::ToU64(record.value(ConnectLog_Duration)));
    return row;
}

OvDbItemBase *OvConnectRecordDbAccessor::getRecord(int id)
{
    return GetItem(id);
}

int OvConnectRecordDbAccessor::getLatestRecord()
{
    // Counts on GetUniqueID giving the next ID to be used: if that is 8, the result is 7. It is an
    // ID to pass on, for instance to getRecord, not a record.
    return GetUniqueID() - 1;
}

quint64 OvConnectRecordDbAccessor::sumFromDate(const QString &column, const QDate &date)
{
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(QStringLiteral("select ConnectTime,%1 from %2").arg(column, m_TableName), rows))
        return 0;
    quint64 sum = 0;
    for (const QSqlRecord &row : std::as_const(rows)) {
        // With the date on the 10th, a connection begun at 23:50 on the 9th adds nothing even if
        // it ran past midnight, while one begun at 00:05 on the 10th counts in full. Rows whose
        // time gives no valid day are skipped here, but an invalid date argument turns the filter
        // off and counts them too.
        if (date.isValid()) {
            const QDate day = OvDbText::ParseDateTime(row.value(0).toString()).date();
            if (!day.isValid() || day < date)
                continue;
        }
        sum += OvDbText::ToU64(row.value(1));
    }
    return sum;
}

quint64 OvConnectRecordDbAccessor::GetTotalUpDataFromDate(const QDate &date)
{
    return sumFromDate(GetFieldName(ConnectLog_TxInByte), date);
}

quint64 OvConnectRecordDbAccessor::GetTotalDownDataFromDate(const QDate &date)
{
    return sumFromDate(GetFieldName(ConnectLog_RxInByte), date);
}

quint64 OvConnectRecordDbAccessor::GetTotalTimeFromDate(const QDate &date)
{
    return sumFromDate(GetFieldName(ConnectLog_Duration), date);
}

quint64 OvConnectRecordDbAccessor::GetTotalDataFromDate(const QDate &date)
{
    // Takes two passes over the table, one for each direction; a pass whose query fails adds 0.
    return GetTotalUpDataFromDate(date) + GetTotalDownDataFromDate(date);
}

// Summed here rather than by SQL sum(): the columns hold unsigned 64-bit text,
// which SQLite's signed sum would turn into an overflow error.
quint64 OvConnectRecordDbAccessor::sumColumns(const QStringList &columns)
{
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(QStringLiteral("select %1 from %2").arg(columns.join(QLatin1Char(',')), m_TableName), rows))
        return 0;
    quint64 sum = 0;
    for (const QSqlRecord &row : std::as_const(rows)) {
        // The select lists exactly these columns in this order, so value i belongs to column i.
        // Two rows holding 1,2 and 3,4 give 10.
        for (int i = 0; i < columns.size(); ++i)
            sum += OvDbText::ToU64(row.value(i));
    }
    return sum;
}

quint64 OvConnectRecordDbAccessor::GetTotalTime()
{
    return sumColumns({GetFieldName(ConnectLog_Duration)});
}

quint64 OvConnectRecordDbAccessor::GetTotalData()
{
    return sumColumns({GetFieldName(ConnectLog_RxInByte), GetFieldName(ConnectLog_TxInByte)});
}

quint64 OvConnectRecordDbAccessor::walkBackward(const QStringList &amountColumns, unsigned n, const QDate &today)
{
    QVector<QSqlRecord> rows;
    // Rows are handed on in ID order without any date filter; which of them fall within the n days
    // is decided by OvConnectCycle::SumBackward.
    if (!ExecuteDQL(QStringLiteral("select ConnectTime,%1 from %2 order by ID")
                        .arg(amountColumns.join(QLatin1Char(',')), m_TableName),
                    rows))
        return 0;
    QVector<OvConnectCycle::DatedAmount> dated;
    dated.reserve(rows.size());
    for (const QSqlRecord &row : std::as_const(rows)) {
        OvConnectCycle::DatedAmount item{OvDbText::ParseDateTime(row.value(0).toString()).date(), 0};
        // Value 0 is ConnectTime, so the amounts start at 1 and the last index equals the column
        // count. Sent 5 and received 7 become one amount of 12.
        for (int i = 1; i <= amountColumns.size(); ++i)
            item.amount += OvDbText::ToU64(row.value(i));
        dated.append(item);
    }
    return OvConnectCycle::SumBackward(dated, today, n);
}

quint64 OvConnectRecordDbAccessor::GetTotalTimeInPreDays(unsigned n, const QDate &today)
{
    return walkBackward({GetFieldName(ConnectLog_Duration)}, n, today);
}

quint64 OvConnectRecordDbAccessor::GetTotalDataInPreDays(unsigned n, const QDate &today)
{
    return walkBackward({GetFieldName(ConnectLog_TxInByte), GetFieldName(ConnectLog_RxInByte)}, n, today);
}

int OvConnectRecordDbAccessor::GetCycWeekInterDays(unsigned markWeekDay, const QDate &today)
{
    // The argument order is reversed for OvConnectCycle, and the mark day is not checked here; the
    // totals below check it before calling.
    return OvConnectCycle::WeekInterDays(today, markWeekDay);
}

int OvConnectRecordDbAccessor::GetCycMonthInterDays(unsigned markMonthDay, const QDate &today)
{
    return OvConnectCycle::MonthInterDays(today, markMonthDay);
}

quint64 OvConnectRecordDbAccessor::GetTotalTimeFromWeekDay(int markWeekDay, const QDate &today)
{
    if (markWeekDay < 1 || markWeekDay > 7)
        return 0;
    // The same today goes to both steps. Leaving it out of either would fall back on the current
    // date at that moment, and the two could differ around midnight.
    return GetTotalTimeInPreDays(unsigned(GetCycWeekInterDays(unsigned(markWeekDay), today)), today);
}

quint64 OvConnectRecordDbAccessor::GetTotalDataFromWeekDay(int markWeekDay, const QDate &today)
{
    if (markWeekDay < 1 || markWeekDay > 7)
        return 0;
    return GetTotalDataInPreDays(unsigned(GetCycWeekInterDays(unsigned(markWeekDay), today)), today);
}

quint64 OvConnectRecordDbAccessor::GetTotalTimeFromMonthDay(int markMonthDay, const QDate &today)
{
    // 31 is accepted in any month; a shorter month is left to OvConnectCycle::MonthInterDays.
    if (markMonthDay < 1 || markMonthDay > 31)
        return 0;
    return GetTotalTimeInPreDays(unsigned(GetCycMonthInterDays(unsigned(markMonthDay), today)), today);
}

quint64 OvConnectRecordDbAccessor::GetTotalDataFromMonthDay(int markMonthDay, const QDate &today)
{
    if (markMonthDay < 1 || markMonthDay > 31)
        return 0;
    return GetTotalDataInPreDays(unsigned(GetCycMonthInterDays(unsigned(markMonthDay), today)), today);
}

QMap<int, OvDbItemBase *> OvConnectRecordDbAccessor::LoadItemFromDateToDate(const QDateTime &from,
                                                                           const QDateTime &to)
{
    // The map sorts by ID, so the query's newest-first order is not kept. The records are heap
    // objects for the caller to delete.
    return RunDqlForMap(rangeQuery(), {OvDbText::DateTime(from), OvDbText::DateTime(to)});
}

QMap<int, OvDbItemBase *> OvConnectRecordDbAccessor::LoadItemAccordingToDay(const QDateTime &from,
                                                                           const QDateTime &to)
{
    QMap<int, OvDbItemBase *> result;
    const QList<OvDbItemBase *> newestFirst =
        RunDqlForList(rangeQuery(), {OvDbText::DateTime(from), OvDbText::DateTime(to)});
    // Finds the kept record of a day; it shares its pointers with result and owns nothing.
    QMap<QDate, OvConnectRecord *> dayRows;
    for (OvDbItemBase *item : newestFirst) {
        auto *row = static_cast<OvConnectRecord *>(item);
        const QDate day = row->getConnetTime().date();
        OvConnectRecord *dayRow = day.isValid() ? dayRows.value(day, nullptr) : nullptr;
        if (!day.isValid()) {
            // A record without a valid day cannot be grouped, and nothing else would free it.
            delete row;
        } else if (!dayRow) {
            // Rows arrive newest first, so the first one seen for a day is its newest and stays in
            // the result under its own ID.
            dayRows.insert(day, row);
            result.insert(row->getID(), row);
        } else {
            // Only the byte counts are added; the duration and other fields stay those of the
            // newest row. If ID 9 received 100 and ID 7 received 40 on one day, the result holds
            // ID 9 with 140.
            dayRow->setRxInByte(dayRow->getRxInByte() + row->getRxInByte());
            dayRow->setTxInByte(dayRow->getTxInByte() + row->getTxInByte());
            delete row;
        }
    }
    return result;
}
