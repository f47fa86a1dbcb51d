/*
 * Stores contact groups in a table whose ID also tells the kind of group: the user's groups are
 * lifted to 2001 or above, while preset groups keep the number proposed for them. The memo matters
 * only on the way in, where NextID reads it to choose between the two. Every read builds its
 * records through ParseQuerySqlGroupItem.
 */
#include "OvGroupDbAccessor.h"

#include "OvDbText.h"

#include <memory>

namespace {

const QStringList kGroupColumns = {"ID", "GroupName", "Memo"};
constexpr int kFirstUserGroupID = 2001;
const QString kPresetMemo = QStringLiteral("1");

// Raises a proposed ID into the user range: 5 and 2000 both give 2001, while 2002 stays 2002.
int UserGroupID(int uniqueID)
{
    return uniqueID > kFirstUserGroupID - 1 ? uniqueID : kFirstUserGroupID;
}

} // namespace

OvGroupDbAccessor::OvGroupDbAccessor(const QString &databaseName)
    : OvDbSqliteBase(QStringLiteral("PhoneBook_Group"), databaseName)
{
}

bool OvGroupDbAccessor::PrepareTable()
{
    return CheckTableExist() || CreateTable(CreateStatement(m_TableName, kGroupColumns));
}

QString OvGroupDbAccessor::GetFieldName(int field)
{
    return FieldName(kGroupColumns, field);
}

int OvGroupDbAccessor::GetUniqueID()
{
    return UserGroupID(OvDbSqliteBase::GetUniqueID());
}

int OvGroupDbAccessor::NextID(int uniqueID, const OvDbItemBase &row) const
{
    // Only a memo of exactly "1" keeps the proposed number; any other memo, an empty one included,
    // goes through UserGroupID.
    return static_cast<const OvGroupRecord &>(row).getGroupMemo() == kPresetMemo ? uniqueID : UserGroupID(uniqueID);
}

bool OvGroupDbAccessor::InsertItem(OvDbItemBase &item)
{
    const auto &group = static_cast<const OvGroupRecord &>(item);
    return InsertWithNewID(item, InsertStatement(m_TableName, kGroupColumns.size()),
                           QVariantList{group.getGroupName(), group.getGroupMemo()});
}

bool OvGroupDbAccessor::UpdateItem(int id, OvDbItemBase &item)
{
    const auto &group = static_cast<const OvGroupRecord &>(item);
    // The ID is the key and not a column to set, so mid(1) drops it and its value is bound last.
    return ExecuteDML(UpdateStatement(m_TableName, kGroupColumns.mid(1)), {group.getGroupName(), group.getGroupMemo(), id});
}

OvDbItemBase *OvGroupDbAccessor::ParseQuerySqlRecord(QSqlRecord &record)
{
    return ParseQuerySqlGroupItem(record);
}

// The memo is not read back: it told the range at insertion and means nothing after.
OvGroupRecord *OvGroupDbAccessor::ParseQuerySqlGroupItem(QSqlRecord &record)
{
    return new OvGroupRecord(OvDbText::ToInt(record.value(Group_ID)), record.value(Group_GroupName).toString(),
                             QString(""));
}

OvGroupRecord *OvGroupDbAccessor::getGroupRecordByName(const QString &name)
{
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(QStringLiteral("select * from PhoneBook_Group where GroupName=? order by ID limit 1"), rows,
                    {name}))
        return nullptr;
    // Relies on ExecuteDQL returning true only with at least one row. The caller owns the returned
    // record.
    return ParseQuerySqlGroupItem(rows.first());
}

QVector<OvGroupRecord> OvGroupDbAccessor::LoadAllGroupItem()
{
    QVector<OvGroupRecord> groups;
    QVector<QSqlRecord> rows;
    if (!ExecuteDQL(QStringLiteral("select * from PhoneBook_Group order by ID"), rows))
        return groups;
    for (QSqlRecord &row : rows) {
        // The parser returns a heap object; the list takes a copy and the pointer frees the
        // original in each round.
        const std::unique_ptr<OvGroupRecord> group(ParseQuerySqlGroupItem(row));
        groups.append(*group);
    }
    return groups;
}
