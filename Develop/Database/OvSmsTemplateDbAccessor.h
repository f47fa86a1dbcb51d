#pragma once
// Tables "SmsTemplate" (ID, Content) and "SmsSign" (ID, Content, Enable): the
// user's message templates and the signature row. Texts are stored as given.
#include "OvDbSqliteBase.h"

enum FieldID_Sms_Template { SmsTemplate_ID = 0, SmsTemplate_Content };
enum FieldID_Sms_Sign { SmsSign_ID = 0, SmsSign_Content, SmsSign_Enable };

class OvSmsTemplateDbAccessor : public OvDbSqliteBase {
public:
    explicit OvSmsTemplateDbAccessor(const QString &databaseName);

    bool InsertItem(OvDbItemBase &row) override;
    bool UpdateItem(int id, OvDbItemBase &row) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;
    // "ID", "Content"; "" for any other field.
    static QString GetFieldName(int field);

protected:
    bool PrepareTable() override;
};

class OvSmsSignDbAccessor : public OvDbSqliteBase {
public:
    explicit OvSmsSignDbAccessor(const QString &databaseName);

    bool InsertItem(OvDbItemBase &row) override;
    bool UpdateItem(int id, OvDbItemBase &row) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;
    // "ID", "Content", "Enable"; "" for any other field.
    static QString GetFieldName(int field);

protected:
    bool PrepareTable() override;
};
