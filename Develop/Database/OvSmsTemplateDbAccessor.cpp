/*
 * Stores message templates and signatures in two small tables, each through its own accessor on
 * the shared SQLite base. Both work alike: the table is created when it is missing, a record's
 * fields are bound in column order, and a read row becomes a new record. The column lists, the
 * enums of the headers and the create statements must keep the same order, since rows are read by
 * position.
 */
#include "OvSmsTemplateDbAccessor.h"

#include "OvDbText.h"
#include "OvSmsTemplateRecord.h"

namespace {

// ID stays first: the updates drop it with mid(1) and bind the id separately, after the other
// values.
const QStringList kTemplateColumns = {QStringLiteral("ID"), QStringLiteral("Content")};
const QStringList kSignColumns = {QStringLiteral("ID"), QStringLiteral("Content"), QStringLiteral("Enable")};

} // namespace

OvSmsTemplateDbAccessor::OvSmsTemplateDbAccessor(const QString &databaseName)
    : OvDbSqliteBase(QStringLiteral("SmsTemplate"), databaseName)
{
}

// An existing table is taken as it is; its columns are not compared with this statement.
bool OvSmsTemplateDbAccessor::PrepareTable()
{
    return CheckTableExist() ||
           CreateTable(QStringLiteral("create table SmsTemplate (ID integer primary key, Content varchar)"));
}

QString OvSmsTemplateDbAccessor::GetFieldName(int field)
{
    return FieldName(kTemplateColumns, field);
}

bool OvSmsTemplateDbAccessor::InsertItem(OvDbItemBase &row)
{
    // The cast is unchecked, so the caller must pass a template record.
    const auto &t = static_cast<const OvSmsTemplateRecord &>(row);
    // The column count includes ID, yet only the content is passed; the ID is left to
    // InsertWithNewID.
    return InsertWithNewID(row, InsertStatement(m_TableName, int(kTemplateColumns.size())), {t.getContent()});
}

bool OvSmsTemplateDbAccessor::UpdateItem(int id, OvDbItemBase &row)
{
    const auto &t = static_cast<const OvSmsTemplateRecord &>(row);
    return ExecuteDML(UpdateStatement(m_TableName, kTemplateColumns.mid(1)), {t.getContent(), id});
}

OvDbItemBase *OvSmsTemplateDbAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    // Allocated with new and returned as a raw pointer, so whoever receives it has to delete it.
    auto *t = new OvSmsTemplateRecord;
    t->setID(OvDbText::ToInt(record.value(SmsTemplate_ID)));
    t->setContent(record.value(SmsTemplate_Content).toString());
    return t;
}

OvSmsSignDbAccessor::OvSmsSignDbAccessor(const QString &databaseName)
    : OvDbSqliteBase(QStringLiteral("SmsSign"), databaseName)
{
}

bool OvSmsSignDbAccessor::PrepareTable()
{
    return CheckTableExist() ||
           CreateTable(QStringLiteral("create table SmsSign (ID integer primary key, Content varchar,Enable varchar)"));
}

QString OvSmsSignDbAccessor::GetFieldName(int field)
{
    return FieldName(kSignColumns, field);
}

bool OvSmsSignDbAccessor::InsertItem(OvDbItemBase &row)
{
    const auto &s = static_cast<const OvSmsSignRecord &>(row);
    // Two values for three columns, with the ID again left out.
    return InsertWithNewID(row, InsertStatement(m_TableName, int(kSignColumns.size())),
                           {s.getContent(), s.getSmsSignEnable()});
}

bool OvSmsSignDbAccessor::UpdateItem(int id, OvDbItemBase &row)
{
    const auto &s = static_cast<const OvSmsSignRecord &>(row);
    // The order is Content, Enable, then id, following kSignColumns without its first entry.
    return ExecuteDML(UpdateStatement(m_TableName, kSignColumns.mid(1)), {s.getContent(), s.getSmsSignEnable(), id});
}

OvDbItemBase *OvSmsSignDbAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    auto *s = new OvSmsSignRecord;
    s->setID(OvDbText::ToInt(record.value(SmsSign_ID)));
    s->setContent(record.value(SmsSign_Content).toString());
    // Enable is kept as text and handed on unchanged, without being checked or converted.
    s->setSmsSignEnable(record.value(SmsSign_Enable).toString());
    return s;
}
