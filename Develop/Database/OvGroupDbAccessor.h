#pragma once
// The table "PhoneBook_Group": preset groups numbered from 1, the user's groups
// from 2001.
#include "OvDbSqliteBase.h"
#include "OvGroupRecord.h"

#include <QVector>

enum FieldID_Group { Group_ID = 0, Group_GroupName, Group_Memo };

class OvGroupDbAccessor : public OvDbSqliteBase {
public:
    explicit OvGroupDbAccessor(const QString &databaseName);

    static QString GetFieldName(int field);

    // A record whose memo is "1" gets the next preset ID, any other the next user ID.
    bool InsertItem(OvDbItemBase &item) override;
    bool UpdateItem(int id, OvDbItemBase &item) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;
    OvGroupRecord *ParseQuerySqlGroupItem(QSqlRecord &record);

    // The first group of exactly that name (case-sensitive), or null.
    OvGroupRecord *getGroupRecordByName(const QString &name);
    QVector<OvGroupRecord> LoadAllGroupItem();

    // The next ID of the user range: past the largest ID when that is 2000 or more,
    // else 2001. The base's GetUniqueID serves the preset groups.
    int GetUniqueID();

protected:
    bool PrepareTable() override;
    int NextID(int uniqueID, const OvDbItemBase &row) const override;
};
