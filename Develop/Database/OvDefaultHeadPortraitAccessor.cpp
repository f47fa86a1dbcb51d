/*
 * Keeps the stock portraits in an SQLite table and reads them back one set at a time. PrepareTable
 * fills the table only in the call that creates it, sending each row through InsertItem; a table
 * found in place is left as it is. For reading, ParseQuerySqlRecord builds the object for one
 * record by column number, so the column list, the field enum and the values InsertItem passes
 * must keep one order.
 */
#include "OvDefaultHeadPortraitAccessor.h"

#include "OvDbText.h"
#include "OvDefaultHeadPortrait.h"
#include "OvGlobalEnv.h"

#include <QDir>

namespace {

const QStringList kHeadPortraitColumns = {"ID", "HeadPortraitURL", "BoyOrGirl"};

} // namespace

OvDefaultHeadPortraitAccessor::OvDefaultHeadPortraitAccessor(const QString &databaseName)
    : OvDbSqliteBase(QStringLiteral("PhoneBook_DefaultHeadPortrait"), databaseName)
{
}

bool OvDefaultHeadPortraitAccessor::PrepareTable()
{
    if (CheckTableExist())
        return true;
    if (!CreateTable(CreateStatement(m_TableName, kHeadPortraitColumns)))
        return false;
    DelAllItem();
    InitDefaultHeadPortraitDataBase();
    return true;
}

QString OvDefaultHeadPortraitAccessor::GetFieldName(int field)
{
    return FieldName(kHeadPortraitColumns, field);
}

void OvDefaultHeadPortraitAccessor::InitDefaultHeadPortraitDataBase()
{
    // The stored path is absolute, taken from the image folder at the time the table is filled.
    const QString prefix = OvGlobalEnv::GetImageAbsolutePath() + QDir::separator();
    QList<OvDefaultHeadPortrait> rows;
    const auto photo = [&prefix](int n) { return prefix + QStringLiteral("photo_%1.png").arg(n); };
    // The 1 is only a filler ID: InsertItem passes just the path and the set and leaves the
    // numbering to InsertWithNewID.
    rows.append(OvDefaultHeadPortrait(1, photo(0), QStringLiteral("boy")));
    for (int n = 11; n <= 20; ++n)
        rows.append(OvDefaultHeadPortrait(1, photo(n), QStringLiteral("boy")));
    for (int n = 0; n <= 10; ++n)
        rows.append(OvDefaultHeadPortrait(1, photo(n), QStringLiteral("girl")));
    // One transaction for the 22 rows when none is open; each insert stands alone.
    const bool batched = transaction();
    for (OvDefaultHeadPortrait &row : rows)
        InsertItem(row);
    // Ends only a transaction begun here, so one the caller already holds stays open.
    if (batched)
        commit();
}

bool OvDefaultHeadPortraitAccessor::InsertItem(OvDbItemBase &item)
{
    const auto &portrait = static_cast<const OvDefaultHeadPortrait &>(item);
    return InsertWithNewID(item, InsertStatement(m_TableName, kHeadPortraitColumns.size()),
                           QVariantList{portrait.getHeadPortraitURL(), portrait.getBoyOrGirl()});
}

bool OvDefaultHeadPortraitAccessor::UpdateItem(int, OvDbItemBase &)
{
    // Refuses every update without touching the database.
    return false;
}

OvDbItemBase *OvDefaultHeadPortraitAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    return new OvDefaultHeadPortrait(OvDbText::ToInt(record.value(Portrait_ID)),
                                     record.value(Portrait_HeadPortraitURL).toString(),
                                     record.value(Portrait_BoyOrGirl).toString());
}

QMap<int, OvDbItemBase *> OvDefaultHeadPortraitAccessor::LoadDefaultHeadProtraitItem(const QString &boyOrGirl)
{
    return RunDqlForMap(QStringLiteral("select * from PhoneBook_DefaultHeadPortrait where BoyOrGirl=?"), {boyOrGirl});
}
