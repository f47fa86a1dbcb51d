#pragma once
// The table "Ussd": preset and user-made USSD shortcuts by group.
#include "OvDbSqliteBase.h"

enum FieldID_Ussd {
    Ussd_ID = 0,
    Ussd_CodeName,
    Ussd_CodeHead,
    Ussd_CodeBody,
    Ussd_CodeTail,
    Ussd_CodeInfo,
    Ussd_EditStatus,
    Ussd_DeleteStatus,
    Ussd_GroupId,
};

class OvUssdDbAccessor : public OvDbSqliteBase {
public:
    explicit OvUssdDbAccessor(const QString &databaseName);

    static QString GetFieldName(int field);

    bool InsertItem(OvDbItemBase &item) override;
    bool UpdateItem(int id, OvDbItemBase &item) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;

    // Deletes the presets (DeleteStatus "0").
    virtual bool DeleteDefaultUSSD();
    // Deletes the user's shortcuts (DeleteStatus "1").
    virtual bool DeleteUndefaultUSSD();

    QMap<int, OvDbItemBase *> loadItemsByGroupId(int groupId);

protected:
    bool PrepareTable() override;
};
