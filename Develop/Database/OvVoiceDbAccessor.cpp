/*
 * Stores calls as rows and reads, filters and deletes them by call type, by number or by both.
 * Each number query takes its where clause and bound values from makeNumberFilterCondition, so
 * loading and deleting with the same arguments select by the same condition. Rows come back as new
 * OvVoiceRecord objects built in ParseQuerySqlRecord, and all the list queries share one sort
 * order.
 */
#include "OvVoiceDbAccessor.h"

#include "OvDbText.h"
#include "OvVoiceRecord.h"

namespace {

// Must run parallel to FieldID_Voice, because rows are read by position: Voice_CallType is 5, and
// "CallType" is at index 5.
const QStringList kVoiceColumns = {"ID", "CallNumber", "AlertTime", "StartTime", "Duration", "CallType"};
// Appended straight after a table name or a condition, so the leading space is needed to keep the
// words apart.
const QString kNewestFirst = QStringLiteral(" order by AlertTime DESC");

} // namespace

OvVoiceDbAccessor::OvVoiceDbAccessor(const QString &databaseName)
    : OvDbSqliteBase(QStringLiteral("Voice"), databaseName)
{
}

bool OvVoiceDbAccessor::PrepareTable()
{
    if (!CheckTableExist() && !CreateTable(CreateStatement(m_TableName, kVoiceColumns)))
        return false;
    // Runs for a table that already exists too, not just a new one. The results are ignored: a
    // failed index statement does not make the preparation fail.
    for (const QString &sql : OvDbNumberMatch::IndexStatements(m_TableName, {kVoiceColumns.at(Voice_CallNumber)}))
        ExecuteDML(sql);
    return true;
}

QString OvVoiceDbAccessor::GetFieldName(int field)
{
    return FieldName(kVoiceColumns, field);
}

bool OvVoiceDbAccessor::InsertItem(OvDbItemBase &item)
{
    const auto &call = static_cast<const OvVoiceRecord &>(item);
    // The statement counts all six columns but five values follow, in column order; the ID comes
    // from InsertWithNewID.
    return InsertWithNewID(item, InsertStatement(m_TableName, kVoiceColumns.size()),
                           QVariantList{call.getCallNumber(), OvDbText::DateTime(call.getAlertTime()),
                                        OvDbText::DateTime(call.getStartTime()), QString::number(call.getDuration()),
                                        QString::number(int(call.getCallType()))});
}

bool OvVoiceDbAccessor::UpdateItem(int, OvDbItemBase &)
{
    // Reports failure without touching the table or the record.
    return false;
}

OvDbItemBase *OvVoiceDbAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    // Each field is converted back from the form InsertItem wrote; the two must change together.
    return new OvVoiceRecord(OvDbText::ToInt(record.value(Voice_ID)), record.value(Voice_CallNumber).toString(),
                             OvDbText::ParseDateTime(record.value(Voice_AlertTime).toString()),
                             OvDbText::ParseDateTime(record.value(Voice_StartTime).toString()),
                             OvDbText::ToU64(record.value(Voice_Duration)),
                             CALL_RECORD_TYPE(OvDbText::ToInt(record.value(Voice_CallType))));
}

QList<OvDbItemBase *> OvVoiceDbAccessor::loadAllRecordItems()
{
    return RunDqlForList(QStringLiteral("select * from Voice") + kNewestFirst);
}

QList<OvDbItemBase *> OvVoiceDbAccessor::loadAllItemsByCallType(CALL_RECORD_TYPE type)
{
    return RunDqlForList(QStringLiteral("select * from Voice where CallType=?") + kNewestFirst,
                         {QString::number(int(type))});
}

bool OvVoiceDbAccessor::deleteAllItemsByCallType(CALL_RECORD_TYPE type)
{
    // The type is bound as its number in text, just as InsertItem stores it.
    return ExecuteDML(QStringLiteral("delete from Voice where CallType=?"), {QString::number(int(type))});
}

OvDbCondition OvVoiceDbAccessor::makeNumberFilterCondition(const QString &number, NumberMatchType match)
{
    return OvDbNumberMatch::Condition({kVoiceColumns.at(Voice_CallNumber)}, number, match);
}

QList<OvDbItemBase *> OvVoiceDbAccessor::loadRecordItemsByNumber(const QString &number, NumberMatchType match)
{
    const OvDbCondition c = makeNumberFilterCondition(number, match);
    return RunDqlForList(QStringLiteral("select * from Voice where ") + c.sql + kNewestFirst, c.values);
}

QList<OvDbItemBase *> OvVoiceDbAccessor::loadItemsByNumberAndType(const QString &number, CALL_RECORD_TYPE type,
                                                                  NumberMatchType match)
{
    const OvDbCondition c = makeNumberFilterCondition(number, match);
    // Values bind by position: CallType=? stands first, so the type goes ahead of the values of
    // the number condition.
    return RunDqlForList(QStringLiteral("select * from Voice where CallType=? and ") + c.sql + kNewestFirst,
                         QVariantList{QString::number(int(type))} + c.values);
}

bool OvVoiceDbAccessor::deleteRecordItemsByNumber(const QString &number, NumberMatchType match)
{
    const OvDbCondition c = makeNumberFilterCondition(number, match);
    return ExecuteDML(QStringLiteral("delete from Voice where ") + c.sql, c.values);
}

bool OvVoiceDbAccessor::deleteItemsByNumberAndType(const QString &number, CALL_RECORD_TYPE type,
                                                   NumberMatchType match)
{
    const OvDbCondition c = makeNumberFilterCondition(number, match);
    // Same order as in loadItemsByNumberAndType: type first, then the number's values.
    return ExecuteDML(QStringLiteral("delete from Voice where CallType=? and ") + c.sql,
                      QVariantList{QString::number(int(type))} + c.values);
}
