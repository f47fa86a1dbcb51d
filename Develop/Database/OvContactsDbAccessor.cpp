/*
 * Stores contacts in the PhoneBook table and finds them by store, group, text or number. A record
 * passes through ColumnValues on its way into the table and through ParseQuerySqlRecord on its way
 * back, both tied to the order of the column list. Portrait and sound names are built from the
 * contact's ID, so an insert can fix them only once the ID is known. Numeric columns are written
 * as decimal text, and the queries on group and location bind their values in that same form.
 */
#include "OvContactsDbAccessor.h"

#include "OvContactRecord.h"
#include "OvDbStatementRow.h"
#include "OvDbText.h"
#include "OvGlobalEnv.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The order must match FieldID_Contact, which is used as an index into this list and into the rows
// read back. The spelling HeadProtraitPath is the real column name, also used in
// loadContactNumbers; changing it would no longer fit existing tables.
const QStringList kContactsColumns = {
    "ID",         "PhysicalIndex", "GroupId",     "Name",        "SecondName",  "Company",          "Duty",
    "Email",      "Email2",        "QQ",          "MSN",         "Notes",       "Url",              "PhoneNumber",
    "HomeNumber", "OfficeNumber",  "HomeAddress", "WorkAddress", "Photo",       "HeadProtraitPath", "SoundFilePath",
    "Location",   "Reserved1",     "Reserved2",   "Reserved3"};

// The columns the store and whole-table searches look at, and the group search.
const QStringList kSearchColumns = {"Name", "PhoneNumber", "HomeNumber", "Email", "Notes", "OfficeNumber"};
// Email and Notes are left out, so a text found only in a contact's notes turns up in a store
// search but not in a group search.
const QStringList kGroupSearchColumns = {"Name", "PhoneNumber", "HomeNumber", "OfficeNumber"};
// Used both for the indexes made in PrepareTable and for the number conditions, so the two cover
// the same columns.
const QStringList kNumberColumns = {"PhoneNumber", "OfficeNumber", "HomeNumber"};

// Columns 1 (PhysicalIndex) to 21 (Location) as stored.
QVariantList ColumnValues(const OvContactRecord &c)
{
    // The values are bound by position, so a column added or moved here needs the same change in
    // kContactsColumns and FieldID_Contact.
    return {QString::number(c.getPhysicalIndex()),
            QString::number(c.getGroupId()),
            c.getContactName(),
            c.getSecondName(),
            c.getCompany(),
            c.getDuty(),
            c.getEmail(),
            c.getEmail2(),
            c.getQQ(),
            c.getMSN(),
            c.getNotes(),
            c.getUrl(),
            c.getPhoneNumber(),
            c.getHomeNumber(),
            c.getOfficeNumber(),
            c.getHomeAddress(),
            c.getWorkAddress(),
            QString::number(c.getPictureID()),
            c.getHeadPortraitPath(),
            c.getSoundFilePath(),
            QString::number(c.getLocation())};
}

// Rewrites the paths in the record only; no file is copied or renamed. For ID 12, "face.png"
// becomes "12.png" and "song.mp3" becomes "12-ring.mp3", both in the user-data directory.
void NameUserDataFiles(OvContactRecord &record, int id)
{
    record.setHeadPortraitPath(OvContactsDbAccessor::getUserDataFilePath(record.getHeadPortraitPath(), id));
    record.setSoundFilePath(OvContactsDbAccessor::getUserDataFilePath(record.getSoundFilePath(), id, QStringLiteral("-ring")));
}

} // namespace

OvContactsDbAccessor::OvContactsDbAccessor(const QString &databaseName)
    : OvDbSqliteBase(QStringLiteral("PhoneBook"), databaseName)
{
}

bool OvContactsDbAccessor::PrepareTable()
{
    if (!CheckTableExist() && !CreateTable(CreateStatement(m_TableName, kContactsColumns)))
        return false;
    // Runs for a table that already existed as well, so it also gets the indexes. The results are
    // not looked at: a failed index does not make the table unusable.
    for (const QString &sql : OvDbNumberMatch::IndexStatements(m_TableName, kNumberColumns))
        ExecuteDML(sql);
    return true;
}

QString OvContactsDbAccessor::GetFieldName(int field)
{
    return FieldName(kContactsColumns, field);
}

QString OvContactsDbAccessor::getUserDataFilePath(const QString &path, int id, const QString &tag)
{
    // A contact without a file must keep an empty path rather than get a name for a file it does
    // not have.
    if (path.isEmpty())
        return QString();
    // suffix() is the part after the last dot, so "a.tar.gz" gives "gz".
    const QString suffix = QFileInfo(path).suffix();
    const QString name = OvGlobalEnv::GetUserDataAbsolutePath() + QDir::separator() + QString::number(id) + tag;
    return suffix.isEmpty() ? name : name + QLatin1Char('.') + suffix;
}

QString OvContactsDbAccessor::freshUserDataFilePath(const QString &path, int id, const QString &tag,
                                                   const QString &current)
{
    QString name = getUserDataFilePath(path, id, tag);
    // For ID 7 with "7.jpg" as the current file, the first try is "7-1.jpg", then "7-2.jpg" if
    // that exists. The current name is compared as text, so it is avoided even if its file is
    // gone. The empty check ends the loop for an empty path, which would otherwise equal an empty
    // current name on each pass.
    for (int n = 1; !name.isEmpty() && (name == current || QFileInfo::exists(name)); ++n)
        name = getUserDataFilePath(path, id, tag + QLatin1Char('-') + QString::number(n));
    return name;
}

bool OvContactsDbAccessor::InsertItem(OvDbItemBase &item)
{
    auto &record = static_cast<OvContactRecord &>(item);
    // The caller's paths are saved because the lambda overwrites them in the record; each call
    // puts them back before naming the files for the ID it is given.
    const QString portrait = record.getHeadPortraitPath();
    const QString sound = record.getSoundFilePath();
    // The file names follow the ID, which is known only under the insert's lock.
    return InsertWithNewID(item, InsertStatement(m_TableName, kContactsColumns.size()), [&](int id) {
        record.setHeadPortraitPath(portrait);
        record.setSoundFilePath(sound);
        NameUserDataFiles(record, id);
        // The 21 values and three empty reserved columns make 24; with the ID they fill the 25
        // placeholders.
        return ColumnValues(record) + QVariantList{QString(), QString(), QString()};
    });
}

bool OvContactsDbAccessor::UpdateItem(int id, OvDbItemBase &item)
{
    auto &record = static_cast<OvContactRecord &>(item);
    // The caller's record is changed before the row is written, so it carries the new names
    // whatever the update returns.
    NameUserDataFiles(record, id);
    return UpdateItemAsNamed(id, record);
}

bool OvContactsDbAccessor::UpdateItemAsNamed(int id, OvContactRecord &record)
{
    QVariantList values = ColumnValues(record);
    // The ID goes last, after the column values, for the condition that picks the row.
    values.append(id);
    // The second argument of mid is a length: starting at 1, Contact_Location (21) takes in
    // columns 1 to 21. ID and the reserved columns are therefore left as stored.
    return ExecuteDML(UpdateStatement(m_TableName, kContactsColumns.mid(Contact_PhysicalIndex, Contact_Location)), values);
}

bool OvContactsDbAccessor::ReplaceItem(int oldId, OvContactRecord &record)
{
    // If transaction() returns false, the steps run without a transaction of their own, and commit
    // and rollback are skipped.
    const bool inTransaction = transaction();
    if (!InsertItem(record)) {
        if (inTransaction)
            rollback();
        return false;
    }
    DeleteItem(oldId);
    return inTransaction ? commit() : true;
}

// Reads by position, so the query must select all columns in table order. The object is allocated
// here and passes to the caller; the reserved columns are not read.
OvDbItemBase *OvContactsDbAccessor::ParseQuerySqlRecord(QSqlRecord &row)
{
    using OvDbText::ToInt;
    const auto text = [&row](int field) { return row.value(field).toString(); };
    auto *c = new OvContactRecord;
    c->setID(ToInt(row.value(Contact_ID)));
    // The index is unsigned, so it is read through ToU64: values above 2147483647 do not fit an
    // int.
    c->setPhysicalIndex(uint(OvDbText::ToU64(row.value(Contact_PhysicalIndex))));
    c->setGroupId(ToInt(row.value(Contact_GroupId)));
    c->setContactName(text(Contact_Name));
    c->setSecondName(text(Contact_SecondName));
    c->setCompany(text(Contact_Company));
    c->setDuty(text(Contact_Duty));
    c->setEmail(text(Contact_Email));
    c->setEmail2(text(Contact_Email2));
    c->setQQ(text(Contact_QQ));
    c->setMSN(text(Contact_MSN));
    c->setNotes(text(Contact_Notes));
    c->setUrl(text(Contact_Url));
    c->setPhoneNumber(text(Contact_PhoneNumber));
    c->setHomeNumber(text(Contact_HomeNumber));
    c->setOfficeNumber(text(Contact_OfficeNumber));
    c->setHomeAddress(text(Contact_HomeAddress));
    c->setWorkAddress(text(Contact_WorkAddress));
    c->setPictureID(ToInt(row.value(Contact_Photo)));
    c->setHeadPortraitPath(text(Contact_HeadProtraitPath));
    c->setSoundFilePath(text(Contact_SoundFilePath));
    c->setLocation(ToInt(row.value(Contact_Location)));
    return c;
}

bool OvContactsDbAccessor::DeleteGroupItem(int groupId)
{
    // Removes the rows only; portrait and sound files of these contacts stay on disk.
    return ExecuteDML(QStringLiteral("delete from PhoneBook where GroupId=?"), {QString::number(groupId)});
}

bool OvContactsDbAccessor::updateGroupID(int oldGroupId, int newGroupId)
{
    return ExecuteDML(QStringLiteral("update PhoneBook set GroupId=? where GroupId=?"),
                      {QString::number(newGroupId), QString::number(oldGroupId)});
}

bool OvContactsDbAccessor::modifyItemGroupById(int id, int groupId)
{
    // The group is bound as text, as ColumnValues stores it, while the ID is bound as a number.
    return ExecuteDML(QStringLiteral("update PhoneBook set GroupId=? where ID=?"), {QString::number(groupId), id});
}

bool OvContactsDbAccessor::DeleteAllItem(LOCATION_TYPE location)
{
    return ExecuteDML(QStringLiteral("delete from PhoneBook where Location=?"), {QString::number(location)});
}

QMap<int, OvDbItemBase *> OvContactsDbAccessor::LoadPCOrSIMItem(int location)
{
    return RunDqlForMap(QStringLiteral("select * from PhoneBook where Location=?"), {QString::number(location)});
}

QMap<int, OvDbItemBase *> OvContactsDbAccessor::LoadGroupItem(int groupId)
{
    return RunDqlForMap(QStringLiteral("select * from PhoneBook where GroupId=?"), {QString::number(groupId)});
}

int OvContactsDbAccessor::GetRecordCountByColumn(int location)
{
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(QStringLiteral("select count(*) as recordCount from PhoneBook where Location=?"), rows,
                    {QString::number(location)}))
        return 0;
    // A count without grouping yields exactly one row even when nothing matches, so first() has a
    // row to return.
    return rows.first().value(0).toInt();
}

QMap<int, OvDbItemBase *> OvContactsDbAccessor::search(const QString &where, const QVariantList &leading,
                                                        const QStringList &columns, const QString &text, bool fuzzy)
{
    // An empty fuzzy text would become the pattern "%%", which matches any text, so it finds
    // nothing instead.
    if (text.isEmpty())
        return {};
    const QString pattern = fuzzy ? QLatin1Char('%') + text + QLatin1Char('%') : text;
    QStringList terms;
    // Placeholders are filled from left to right, so the values for the leading condition must
    // come before the patterns.
    QVariantList values = leading;
    for (const QString &column : columns) {
        terms << column + QStringLiteral(" like ?");
        values << pattern;
    }
    // The brackets are needed because "and" binds tighter than "or": without them the store or
    // group condition would apply to the first column only, and contacts from elsewhere would
    // match.
    return RunDqlForMap(QStringLiteral("select * from PhoneBook where %1(%2)").arg(where, terms.join(QStringLiteral(" or "))),
                        values);
}

QMap<int, OvDbItemBase *> OvContactsDbAccessor::SearchPCOrSIMItem(const QString &text, int location, bool fuzzy)
{
    return search(QStringLiteral("Location=? and "), {QString::number(location)}, kSearchColumns, text, fuzzy);
}

QMap<int, OvDbItemBase *> OvContactsDbAccessor::SearchAllItem(const QString &text, bool fuzzy)
{
    // With no leading condition the whole table is searched, whatever the location.
    return search(QString(), {}, kSearchColumns, text, fuzzy);
}

QMap<int, OvDbItemBase *> OvContactsDbAccessor::SearchGroupItem(const QString &text, int groupId, bool fuzzy)
{
    return search(QStringLiteral("GroupId=? and "), {QString::number(groupId)}, kGroupSearchColumns, text, fuzzy);
}

OvDbCondition OvContactsDbAccessor::makeNumberFilterCondition(const QString &number, NumberMatchType type)
{
    return OvDbNumberMatch::Condition(kNumberColumns, number, type);
}

QMap<int, OvDbItemBase *> OvContactsDbAccessor::searchNumberMatchItem(const QString &number, int location,
                                                                       NumberMatchType type)
{
    if (number.isEmpty())
        return {};
    const OvDbCondition condition = makeNumberFilterCondition(number, type);
    // The condition is appended directly after "and", so its SQL must hold together as one term.
    // Its values follow the location, in placeholder order.
    return RunDqlForMap(QStringLiteral("select * from PhoneBook where Location=? and ") + condition.sql,
                        QVariantList{QString::number(location)} + condition.values);
}

QVector<OvContactNumbers> OvContactsDbAccessor::loadContactNumbers()
{
    QVector<OvContactNumbers> contacts;
    ReadRows(QStringLiteral("select ID, Location, Name, HeadProtraitPath, PhoneNumber, OfficeNumber, HomeNumber "
                            "from PhoneBook where Location=? or Location=? order by ID"),
             [&contacts](const OvDbStatementRow &row) {
                 // The indexes follow the select list above, which puts office before home, unlike
                 // the table. Changing one means changing the other and the numbers order in
                 // OvContactNumbers.
                 contacts.append({row.toInt(0), row.toInt(1), row.text(2), row.text(3),
                                  {row.text(4), row.text(5), row.text(6)}});
             },
             {QString::number(LOCATION_SIM), QString::number(LOCATION_PC)});
    return contacts;
}

QStringList OvContactsDbAccessor::findNumbersByName(const QString &name)
{
    QVector<QSqlRecord> rows;
    QStringList numbers;
    if (!ExecuteDQL(QStringLiteral("select PhoneNumber from PhoneBook where Name=? order by ID"), rows, {name}))
        return numbers;
    // A contact of that name without a mobile number still adds an entry, an empty string.
    for (const QSqlRecord &row : std::as_const(rows))
        numbers << row.value(0).toString();
    return numbers;
}

QString OvContactsDbAccessor::FindContactByNumber(const QString &number)
{
    QVector<QSqlRecord> rows;
    // Only the mobile column is compared, and exactly: a number stored with other spacing or a
    // prefix is not found. If several contacts share it, the lowest ID wins.
    if (!ExecuteDQL(QStringLiteral("select Name from PhoneBook where PhoneNumber=? order by ID limit 1"), rows,
                    {number}))
        return number;
    // first() needs at least one row, so this relies on ExecuteDQL returning false when nothing
    // matched.
    return rows.first().value(0).toString();
}
