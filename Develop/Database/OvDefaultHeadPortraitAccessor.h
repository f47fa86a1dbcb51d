#pragma once
// The table "PhoneBook_DefaultHeadPortrait": the program's stock portraits in two
// sets, listed once when the table is made and only read afterwards.
#include "OvDbSqliteBase.h"

enum FieldID_DefaultHeadPortrait { Portrait_ID = 0, Portrait_HeadPortraitURL, Portrait_BoyOrGirl };

class OvDefaultHeadPortraitAccessor : public OvDbSqliteBase {
public:
    explicit OvDefaultHeadPortraitAccessor(const QString &databaseName);

    static QString GetFieldName(int field);

    // The 22 stock rows: "boy" photo_0 and photo_11..20, "girl" photo_0..10.
    void InitDefaultHeadPortraitDataBase();
    bool InsertItem(OvDbItemBase &item) override;
    bool UpdateItem(int id, OvDbItemBase &item) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;

    // The portraits of one set (exact, case-sensitive), keyed by ID.
    QMap<int, OvDbItemBase *> LoadDefaultHeadProtraitItem(const QString &boyOrGirl);

protected:
    bool PrepareTable() override;
};
