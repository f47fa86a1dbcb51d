/*
 * Gives access to the call log through inserts, filtered loads and filtered deletes. The filters
 * by number all go through one condition builder, which supplies both SQL text and the values to
 * bind.
 */
#pragma once
// The table "Voice": the call log, listed newest first by call type and by number.
#include "OvDbNumberMatch.h"
#include "OvDbRecordTypes.h"
#include "OvDbSqliteBase.h"

// These are positions in a row as well as in the column list of the .cpp, so a new column needs
// its place in both.
enum FieldID_Voice { Voice_ID = 0, Voice_CallNumber, Voice_AlertTime, Voice_StartTime, Voice_Duration, Voice_CallType };

class OvVoiceDbAccessor : public OvDbSqliteBase {
public:
    explicit OvVoiceDbAccessor(const QString &databaseName);

    static QString GetFieldName(int field);

    bool InsertItem(OvDbItemBase &item) override;
    // Call-log rows are never changed.
    bool UpdateItem(int id, OvDbItemBase &item) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;

    QList<OvDbItemBase *> loadAllRecordItems();
    QList<OvDbItemBase *> loadAllItemsByCallType(CALL_RECORD_TYPE type);
    bool deleteAllItemsByCallType(CALL_RECORD_TYPE type);
    // Static, since it only builds a condition and reads no table; its SQL has no "where" of its
    // own.
    static OvDbCondition makeNumberFilterCondition(const QString &number, NumberMatchType match);
    QList<OvDbItemBase *> loadRecordItemsByNumber(const QString &number, NumberMatchType match);
    QList<OvDbItemBase *> loadItemsByNumberAndType(const QString &number, CALL_RECORD_TYPE type,
                                                   NumberMatchType match);
    bool deleteRecordItemsByNumber(const QString &number, NumberMatchType match);
    bool deleteItemsByNumberAndType(const QString &number, CALL_RECORD_TYPE type, NumberMatchType match);

protected:
    bool PrepareTable() override;
};
