#pragma once
// One short message of any store, and its line of the SMS text export (15 fields).
#include "OvDbItemBase.h"
#include "OvDbRecordTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class OvSmsRecord : public OvDbItemBase {
public:
    OvSmsRecord();
    // A record about to be filled from a stored row: defaults without reading the
    // clock, which costs a time-zone look-up per row of a long list.
    struct Unstamped {};
    explicit OvSmsRecord(Unstamped);

    // Every field to its default; the time becomes now.
    void Clear() override;

    QString getComplexIndex() const { return m_ComplexIndex; }
    QString getSmsNumber() const { return m_SmsNumber; }
    QDateTime getSmsTime() const { return m_SmsTime; }
    QString getContent() const { return m_Content; }
    SMS_EXTEND_TYPE getExtendBoxType() const { return m_ExtendBoxType; }
    LOCATION_TYPE getLocation() const { return m_Location; }
    int getConcatRefIndex() const { return m_ConcatRefIndex; }
    int getConcatTotalCount() const { return m_ConcatTotalCount; }
    int getConcatReceivedCount() const { return m_ConcatReceivedCount; }
    SmsSendStatus getSmsSendStatus() const { return m_SmsSendStatus; }
    QString getReservedDataForSdk() const { return m_ReservedDataForSdk; }
    unsigned int getReplaceType() const { return m_ReplaceType; }
    SmsNationalLanguage getBasicLanguage() const { return m_BasicLanguage; }
    unsigned int getApplicationPortAddress() const { return m_ApplicationPortAddress; }
    unsigned int getSmsGroupSmsIdentification() const { return m_SmsGroupSmsIdentification; }

    void setComplexIndex(const QString &value) { m_ComplexIndex = value; }
    void setSmsNumber(const QString &value) { m_SmsNumber = value; }
    void setSmsTime(const QDateTime &value) { m_SmsTime = value; }
    void setContent(const QString &value) { m_Content = value; }
    void setExtendBoxType(SMS_EXTEND_TYPE value) { m_ExtendBoxType = value; }
    void setLocation(LOCATION_TYPE value) { m_Location = value; }
    void setConcatRefIndex(int value) { m_ConcatRefIndex = value; }
    void setConcatTotalCount(int value) { m_ConcatTotalCount = value; }
    void setConcatReceivedCount(int value) { m_ConcatReceivedCount = value; }
    void setSmsSendStatus(SmsSendStatus value) { m_SmsSendStatus = value; }
    void setReservedDataForSdk(const QString &value) { m_ReservedDataForSdk = value; }
    void setReplaceType(unsigned int value) { m_ReplaceType = value; }
    void setBasicLanguage(SmsNationalLanguage value) { m_BasicLanguage = value; }
    void setApplicationPortAddress(unsigned int value) { m_ApplicationPortAddress = value; }
    void setSmsGroupSmsIdentification(unsigned int value) { m_SmsGroupSmsIdentification = value; }

    // The 15 export fields; line feeds and TABs in the text fields are escaped
    // (OvDbText::EscapeLineField).
    QStringList toStringList() const;
    // Reads 15 export fields; any other count changes nothing and gives false.
    bool fromStringList(const QStringList &fields);
    static QStringList getColumnNameList();

private:
    QString m_ComplexIndex;
    QString m_SmsNumber;
    QDateTime m_SmsTime;
    QString m_Content;
    SMS_EXTEND_TYPE m_ExtendBoxType = SMS_EXTEND_TYPE(0);
    LOCATION_TYPE m_Location = LOCATION_NONE;
    int m_ConcatRefIndex = 0;
    int m_ConcatTotalCount = 1;
    int m_ConcatReceivedCount = 1;
    SmsSendStatus m_SmsSendStatus = SMS_SEND_FAILED;
    QString m_ReservedDataForSdk;
    unsigned int m_ReplaceType = 0;
    SmsNationalLanguage m_BasicLanguage = SmsNationalLanguage(0);
    unsigned int m_ApplicationPortAddress = 0;
    unsigned int m_SmsGroupSmsIdentification = 0;
    int m_ColumnCount = 15;
};
