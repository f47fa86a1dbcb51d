/*
 * Stores text messages, one row each, and answers the look-ups that sending and receiving need. A
 * message is written by way of ColumnValues, which turns numbers and enums into decimal text, and
 * read by way of SmsFromStoredRow, which reverses that for both a QSqlRecord and a directly
 * stepped statement. Because numbers are stored as text, queries that compare or rank them by size
 * first convert them with +0. PrepareTable also sets up the indexes these queries search.
 */
#include "OvSmsDbAccessor.h"

#include "OvDbStatementRow.h"
#include "OvDbText.h"
#include "OvSmsRecord.h"

namespace {

// ColumnValues lists its values in this same order, without the ID, and the Sms_ field numbers
// index this list. A new column has to be added to all of them and to SmsFromStoredRow.
const QStringList kSmsColumns = {"ID",
                              "SmsComplexIndex",
                              "SmsNumber",
                              "SmsTime",
                              "Content",
                              "ExtendBoxType",
                              "Location",
                              "ConcatRefIndex",
                              "ConcatTotalMount",
                              "ConcatReceivedCount",
                              "SentStatus",
                              "ReservedDataForSdk",
                              "ReplaceType",
                              "BasicLanguage",
                              "ApplicationPortAddress",
                              "SmsGroupSmsIdentification"};

// Columns 1 to 15 as stored.
QVariantList ColumnValues(const OvSmsRecord &s)
{
    // Enums are stored by their numeric value, so renumbering one would change the meaning of rows
    // already stored.
    return {s.getComplexIndex(),
            s.getSmsNumber(),
            OvDbText::DateTime(s.getSmsTime()),
            s.getContent(),
            QString::number(int(s.getExtendBoxType())),
            QString::number(int(s.getLocation())),
            QString::number(s.getConcatRefIndex()),
            QString::number(s.getConcatTotalCount()),
            QString::number(s.getConcatReceivedCount()),
            QString::number(int(s.getSmsSendStatus())),
            s.getReservedDataForSdk(),
            QString::number(s.getReplaceType()),
            QString::number(int(s.getBasicLanguage())),
            QString::number(s.getApplicationPortAddress()),
            QString::number(s.getSmsGroupSmsIdentification())};
}

bool IsReceived(SMS_EXTEND_TYPE type)
{
    // The SQL in disposeConcatSms spells these two types as the literals '1' and '2', which must
    // stay equal to their stored numbers.
    return type == SMS_EXTEND_READ || type == SMS_EXTEND_UNREAD;
}

} // namespace

OvSmsDbAccessor::OvSmsDbAccessor(const QString &databaseName) : OvDbSqliteBase(QStringLiteral("Sms"), databaseName)
{
}

bool OvSmsDbAccessor::PrepareTable()
{
    if (!CheckTableExist()) {
        if (!CreateTable(CreateStatement(m_TableName, kSmsColumns)))
            return false;
        // Made only together with the table. The later statements run on every call, so a table
        // that already exists gets those indexes too.
        ExecuteDML(QStringLiteral("create index IndexSmsTime on Sms(SmsTime)"));
    }
    // Look-ups by number and by group send search an index, not every row.
    for (const QString &sql : OvDbNumberMatch::IndexStatements(m_TableName, {kSmsColumns.at(Sms_SmsNumber)}))
        ExecuteDML(sql);
    ExecuteDML(QStringLiteral("create index if not exists IndexSmsGroupSend on Sms(SmsGroupSmsIdentification)"));
    // Every arriving message looks for a stored copy by its index.
    ExecuteDML(QStringLiteral("create index if not exists IndexSmsComplexIndex on Sms(SmsComplexIndex)"));
    // The unread count of each store, taken again after every pass of arrivals, reads
    // the unread entries of this index instead of every row.
    ExecuteDML(QStringLiteral("create index if not exists IndexSmsBoxLocation on Sms(ExtendBoxType, Location)"));
    // The start looks for the sends the last run cut off: a few rows, not every row.
    ExecuteDML(QStringLiteral("create index if not exists IndexSmsSentStatus on Sms(SentStatus)"));
    // The results of the index statements are not checked: without an index a search is slower but
    // finds the same rows, so a failure there does not fail the preparation.
    return true;
}

QString OvSmsDbAccessor::GetFieldName(int field)
{
    return FieldName(kSmsColumns, field);
}

bool OvSmsDbAccessor::InsertItem(OvDbItemBase &item)
{
    return InsertWithNewID(item, InsertStatement(m_TableName, kSmsColumns.size()),
                           ColumnValues(static_cast<const OvSmsRecord &>(item)));
}

bool OvSmsDbAccessor::UpdateItem(int id, OvDbItemBase &item)
{
    QVariantList values = ColumnValues(static_cast<const OvSmsRecord &>(item));
    // The ID follows the 15 column values, as the last bound value of the update.
    values.append(id);
    return ExecuteDML(UpdateStatement(m_TableName, kSmsColumns.mid(1)), values);
}

namespace {

// One stored row, from a record or straight from a statement.
template <class Row>
OvSmsRecord *SmsFromStoredRow(const Row &row)
{
    auto *s = new OvSmsRecord(OvSmsRecord::Unstamped{});
    s->setID(row.toInt(Sms_ID));
    s->setComplexIndex(row.text(Sms_SmsComplexIndex));
    s->setSmsNumber(row.text(Sms_SmsNumber));
    s->setSmsTime(OvDbText::ParseDateTime(row.text(Sms_SmsTime)));
    s->setContent(row.text(Sms_Content));
    // Text that is no number reads as 0, so the enum then takes whichever member is 0; the casts
    // here check no range.
    s->setExtendBoxType(SMS_EXTEND_TYPE(row.toInt(Sms_ExtendBoxType)));
    s->setLocation(LOCATION_TYPE(row.toInt(Sms_Location)));
    s->setConcatRefIndex(row.toInt(Sms_ConcatRefIndex));
    s->setConcatTotalCount(row.toInt(Sms_ConcatTotalMount));
    s->setConcatReceivedCount(row.toInt(Sms_ConcatReceivedCount));
    s->setSmsSendStatus(SmsSendStatus(row.toInt(Sms_SentStatus)));
    s->setReservedDataForSdk(row.text(Sms_ReservedDataForSdk));
    // The unsigned fields go through toU64 because toInt gives 0 for anything above 2147483647: a
    // stored 3000000000 is kept this way.
    s->setReplaceType(uint(row.toU64(Sms_ReplaceType)));
    s->setBasicLanguage(SmsNationalLanguage(row.toInt(Sms_BasicLanguage)));
    s->setApplicationPortAddress(uint(row.toU64(Sms_ApplicationPortAddress)));
    s->setSmsGroupSmsIdentification(uint(row.toU64(Sms_SmsGroupSmsIdentification)));
    return s;
}

} // namespace

OvDbItemBase *OvSmsDbAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    return SmsFromStoredRow(OvDbRecordRow(record));
}

OvDbItemBase *OvSmsDbAccessor::parseStatementRow(const OvDbStatementRow &row)
{
    // The row is read from the statement's current position, so the statement must stand on a
    // result row during this call.
    return SmsFromStoredRow(row);
}

// Deletes the stored, still incomplete copies of a multi-part message: same index, number, part
// count and direction. A copy with 2 of 3 parts goes, one with 3 of 3 stays, and so does a single
// message, whose total is 0.
void OvSmsDbAccessor::disposeConcatSms(OvDbItemBase &item)
{
    const auto &sms = static_cast<const OvSmsRecord &>(item);
    const QString direction = IsReceived(sms.getExtendBoxType())
                                  ? QStringLiteral("(ExtendBoxType='1' or ExtendBoxType='2')")
                                  : QStringLiteral("(ExtendBoxType<>'1' and ExtendBoxType<>'2')");
    // The +0 makes SQLite compare numbers instead of text: with 10 parts in total and 9 received,
    // '10' sorts before '9' as text and the incomplete row would be kept.
    ExecuteDML(QStringLiteral("delete from Sms where ConcatTotalMount>'0' and ConcatTotalMount=? and "
                              "SmsComplexIndex=? and SmsNumber=? and ConcatTotalMount+0>ConcatReceivedCount+0 and ") +
                   direction,
               {QString::number(sms.getConcatTotalCount()), sms.getComplexIndex(), sms.getSmsNumber()});
}

bool OvSmsDbAccessor::updateAllSmsFromSendingToSentFailed()
{
    // Afterwards no row has the sending status, so loadUnfinishedSends must run before this to
    // find the interrupted sends.
    return ExecuteDML(QStringLiteral("update Sms set SentStatus=? where SentStatus=?"),
                      {QString::number(SMS_SEND_FAILED), QString::number(SMS_SEND_SENDING)});
}

QList<OvDbItemBase *> OvSmsDbAccessor::loadUnfinishedSends()
{
    return RunDqlForList(QStringLiteral("select * from Sms where SentStatus=? order by ID"),
                         {QString::number(SMS_SEND_SENDING)});
}

QMap<int, OvDbItemBase *> OvSmsDbAccessor::searchSmsInDb(const QString &complexIndex)
{
    if (complexIndex.isEmpty())
        return {};
    // With like, a % or _ in the index acts as a wildcard and ASCII case is ignored by default;
    // rowsWithComplexIndex compares exactly.
    return RunDqlForMap(QStringLiteral("select * from Sms where SmsComplexIndex like ?"), {complexIndex});
}

QMap<int, OvDbItemBase *> OvSmsDbAccessor::rowsWithComplexIndex(const QString &complexIndex)
{
    // An empty index would match every message stored without one, so it finds nothing.
    if (complexIndex.isEmpty())
        return {};
    return RunDqlForMap(QStringLiteral("select * from Sms where SmsComplexIndex=?"), {complexIndex});
}

// Looks up many indexes in one query and gives, for each pair of index and number found in that
// store, the smallest ID. Rows 7 and 12 with the same pair yield 7; a pair that is not stored has
// no entry.
QMap<QPair<QString, QString>, int> OvSmsDbAccessor::firstRowsWithComplexIndexes(const QStringList &complexIndexes,
                                                                                LOCATION_TYPE location)
{
    QMap<QPair<QString, QString>, int> first;
    QStringList wanted = complexIndexes;
    // Removes null and empty strings alike, since Qt treats them as equal here.
    wanted.removeAll(QString());
    wanted.removeDuplicates();
    if (wanted.isEmpty())
        return first;
    // The location comes first because its placeholder stands before the list; then follows one
    // value for each distinct index, so three indexes make "?,?,?".
    QVariantList values{int(location)};
    for (const QString &index : std::as_const(wanted))
        values << index;
    QVector<QSqlRecord> rows;
    ExecuteDQL(QStringLiteral("select SmsComplexIndex, SmsNumber, min(ID) from Sms where cast(Location as integer)=? "
                              "and SmsComplexIndex in (%1) group by 1, 2")
                   .arg(QStringList(wanted.size(), QStringLiteral("?")).join(QLatin1Char(','))),
               rows, values);
    for (const QSqlRecord &row : std::as_const(rows))
        first.insert({row.value(0).toString(), row.value(1).toString()}, row.value(2).toInt());
    return first;
}

int OvSmsDbAccessor::getUniqueSmsGroupID()
{
    QVector<QSqlRecord> rows;
    // The +0 ranks the IDs as numbers: of "9" and "10" the text maximum would be "9", and the next
    // ID would be 10 a second time.
    if (!ExecuteDQL(QStringLiteral("select max(SmsGroupSmsIdentification+0) from Sms"), rows))
        return 1;
    const qint64 largest = rows.first().value(0).toLongLong();
    // An empty table gives a null maximum, read as 0, and so the ID 1; a maximum at the int limit
    // also starts again at 1. Nothing is reserved: until a row with the new ID is stored, another
    // call returns the same number.
    return largest > 0 && largest < std::numeric_limits<int>::max() ? int(largest) + 1 : 1;
}
