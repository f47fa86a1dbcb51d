/*
 * Turns USSD shortcut records into rows of the table and back. One column list shapes the create,
 * insert and update statements, while reading picks fields by enum position, so the list, the
 * bound values and FieldID_Ussd must share one order. The deletes and the load by group bind their
 * keys in the text form that the writing side stores.
 */
#include "OvUssdDbAccessor.h"

#include "OvDbText.h"
#include "OvUssdRecord.h"

namespace {

// Must run parallel to FieldID_Ussd: Ussd_GroupId is 8, and "GroupId" stands at index 8 here.
const QStringList kUssdColumns = {"ID",       "CodeName",   "CodeHead",     "CodeBody", "CodeTail",
                              "CodeInfo", "EditStatus", "DeleteStatus", "GroupId"};

// Gives eight values for the nine columns: ID is left out because an insert gets a new one and an
// update binds it last.
QVariantList ColumnValues(const OvUssdRecord &u)
{
    return {u.getCodeName(),
            u.getCodeHead(),
            u.getCodeBody(),
            u.getCodeTail(),
            u.getCodeInfo(),
            OvDbText::Flag(u.getEditStatus()),
            OvDbText::Flag(u.getDeleteStatus()),
            QString::number(u.getGroupId())};
}

} // namespace

OvUssdDbAccessor::OvUssdDbAccessor(const QString &databaseName) : OvDbSqliteBase(QStringLiteral("Ussd"), databaseName)
{
}

bool OvUssdDbAccessor::PrepareTable()
{
    return CheckTableExist() || CreateTable(CreateStatement(m_TableName, kUssdColumns));
}

QString OvUssdDbAccessor::GetFieldName(int field)
{
    return FieldName(kUssdColumns, field);
}

bool OvUssdDbAccessor::InsertItem(OvDbItemBase &item)
{
    return InsertWithNewID(item, InsertStatement(m_TableName, kUssdColumns.size()),
                           ColumnValues(static_cast<const OvUssdRecord &>(item)));
}

bool OvUssdDbAccessor::UpdateItem(int id, OvDbItemBase &item)
{
    // The cast is unchecked, so the item must really be an OvUssdRecord.
    QVariantList values = ColumnValues(static_cast<const OvUssdRecord &>(item));
    values.append(id);
    return ExecuteDML(UpdateStatement(m_TableName, kUssdColumns.mid(1)), values);
}

OvDbItemBase *OvUssdDbAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    const auto text = [&record](int field) { return record.value(field).toString(); };
    auto *u = new OvUssdRecord(text(Ussd_CodeName), text(Ussd_CodeHead), text(Ussd_CodeBody), text(Ussd_CodeTail),
                               text(Ussd_CodeInfo), OvDbText::Truth(text(Ussd_EditStatus)),
                               OvDbText::Truth(text(Ussd_DeleteStatus)), OvDbText::ToInt(record.value(Ussd_GroupId)));
    // The constructor takes no ID, so the row's own is set before the record is handed out.
    u->setID(OvDbText::ToInt(record.value(Ussd_ID)));
    return u;
}

bool OvUssdDbAccessor::DeleteDefaultUSSD()
{
    return ExecuteDML(QStringLiteral("delete from Ussd where DeleteStatus=?"), {OvDbText::Flag(false)});
}

bool OvUssdDbAccessor::DeleteUndefaultUSSD()
{
    return ExecuteDML(QStringLiteral("delete from Ussd where DeleteStatus=?"), {OvDbText::Flag(true)});
}

QMap<int, OvDbItemBase *> OvUssdDbAccessor::loadItemsByGroupId(int groupId)
{
    return RunDqlForMap(QStringLiteral("select * from Ussd where GroupId=?"), {QString::number(groupId)});
}
