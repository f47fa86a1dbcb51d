#pragma once
// The table "Sms": every message the program keeps (SIM mirror, local store, third
// store). Storing, the parts of long messages, the start-up reset and group-send
// ids; then the chat sessions, boxes, drafts, SIM list, unread lists and counts.
#include "OvDbNumberMatch.h"
#include "OvDbRecordTypes.h"
#include "OvDbSqliteBase.h"

#include <QHash>
#include <QPair>
#include <QVector>

enum FieldID_Sms {
    Sms_ID = 0,
    Sms_SmsComplexIndex,
    Sms_SmsNumber,
    Sms_SmsTime,
    Sms_Content,
    Sms_ExtendBoxType,
    Sms_Location,
    Sms_ConcatRefIndex,
    Sms_ConcatTotalMount,
    Sms_ConcatReceivedCount,
    Sms_SentStatus,
    Sms_ReservedDataForSdk,
    Sms_ReplaceType,
    Sms_BasicLanguage,
    Sms_ApplicationPortAddress,
    Sms_SmsGroupSmsIdentification,
};

class OvSmsDbAccessor : public OvDbSqliteBase {
public:
    explicit OvSmsDbAccessor(const QString &databaseName);

    static QString GetFieldName(int field);

    bool InsertItem(OvDbItemBase &item) override;
    bool UpdateItem(int id, OvDbItemBase &item) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;

    // Removes the stored, still incomplete arrivals of the same long message (same
    // part count, complex index, number and direction) before a newer one is stored.
    void disposeConcatSms(OvDbItemBase &item);
    // Messages whose sending the last run cut off are marked failed.
    bool updateAllSmsFromSendingToSentFailed();
    // The rows of messages still marked as being sent (by a run that was cut off).
    QList<OvDbItemBase *> loadUnfinishedSends();
    // Rows whose complex index matches (ASCII case ignored); empty text finds nothing.
    QMap<int, OvDbItemBase *> searchSmsInDb(const QString &complexIndex);
    // The rows whose complex index is exactly this one, found through the index
    // (searchSmsInDb matches "like", which reads every row).
    QMap<int, OvDbItemBase *> rowsWithComplexIndex(const QString &complexIndex);
    // For each (complex index, number) kept in `location` under one of these complex
    // indexes, the lowest row ID. One query through the index, no row read whole.
    QMap<QPair<QString, QString>, int> firstRowsWithComplexIndexes(const QStringList &complexIndexes,
                                                                  LOCATION_TYPE location);
    // One past the largest group-send id stored, compared as numbers; 1 at least.
    int getUniqueSmsGroupID();

    // Helpers of the statements: "(?,?...)" with the decimal values, and the
    // condition on SmsNumber.
    static OvDbCondition buildSubSqlForIn(const QVector<SMS_EXTEND_TYPE> &values);
    static OvDbCondition makeNumberFilterCondition(const QString &number, NumberMatchType type);

    // A group send's chat session: every message not on the SIM but its drafts,
    // oldest first; its drafts newest first; deleting all of it or its drafts.
    QList<OvDbItemBase *> LoadChatSessionByGroupId(int groupId);
    QList<OvDbItemBase *> getDraftForChatSessionByGroupId(int groupId);
    bool deleteChatSessionByGroupId(int groupId);
    bool deleteChatSessionDraftByGroupId(int groupId);

    // One number's single-recipient chat session, not on the SIM.
    QList<OvDbItemBase *> LoadChatSessionByNumber(const QString &number, NumberMatchType type);
    OvDbItemBase *getDraftForChatSessionByNumber(const QString &number, NumberMatchType type);
    bool deleteChatSessionByNumber(const QString &number, NumberMatchType type);
    bool deleteChatSessionDraftByNumber(const QString &number, NumberMatchType type);

    QList<OvDbItemBase *> loadAllChatSms();
    QList<OvDbItemBase *> loadMultiChaterSms();
    QList<OvDbItemBase *> loadAllSmsSimList();
    QList<OvDbItemBase *> getUnreadSms();
    QList<OvDbItemBase *> getUnreadMeSms();

    int getPcDraftSmsCount();
    int getUnreadSmsCountByLocation(LOCATION_TYPE location);
    int getUnreadSmsCount();
    bool isExistUnreadSms();
    // True when the store (PC or SIM) holds a message of this number, time (to the
    // second) and text.
    bool holdsMessage(int location, const QString &number, const QDateTime &time, const QString &content);

    QMap<int, OvDbItemBase *> loadSmsItemFromBox(const QVector<SMS_EXTEND_TYPE> &types, LOCATION_TYPE location);
    QMap<int, OvDbItemBase *> loadSmsItemFromBox(const QVector<SMS_EXTEND_TYPE> &types);
    bool deleteSmsItemFromBox(SMS_EXTEND_TYPE type);
    bool deleteAllItemInLocation(LOCATION_TYPE location);
    // Marks the rows read that are still unread (others are left as they are), in one
    // transaction; false when it could not be written.
    bool markRead(const QVector<int> &ids);
    // Moves the row to another kind (box); false when it could not be written.
    bool setExtendType(int id, SMS_EXTEND_TYPE kind);
    // The parts stored per store and kind, counted by the database in one pass: a
    // message counts 1, a long message its received parts. Key: (Location, ExtendBoxType).
    QHash<QPair<int, int>, int> countPartsByLocationAndKind();

    // The latest message exchanged with exactly that number, every store and box:
    // one entry, its time text to its content; empty when there is none.
    QMap<QString, QString> getLastSmsInfoByNumber(const QString &number);
    // The same for every number at once (one query): number to its latest message's
    // time text and content.
    QHash<QString, QPair<QString, QString>> getLastSmsInfoOfAllNumbers();
    // The same for these numbers only (a few among many stored messages).
    QHash<QString, QPair<QString, QString>> getLastSmsInfoOfNumbers(const QStringList &numbers);

protected:
    bool PrepareTable() override;

private:
    // A row of a long list, read straight from the statement.
    static OvDbItemBase *parseStatementRow(const OvDbStatementRow &row);
    int count(const QString &where, const QVariantList &values = {});
};
