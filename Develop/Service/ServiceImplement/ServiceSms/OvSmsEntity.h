#pragma once
// One message as the GUI handles it: the stored row plus the contact matched to its
// number, the size of the conversation it stands for and whether it is to be
// stored at all. A value type; converts to and from the adapter's records and
// into the field maps the SMS views draw from.
#include "OvSmsRecord.h"
#include "OvSmsTypes.h"

#include "RaxTeleTypes.h"

#include <QMap>
#include <QVariant>

// Keys of the field maps, written as the decimal text of the value.
enum SmsInfo : qint32 {
    SmsInfo_IsSend = 0,
    SmsInfo_Number = 1,
    SmsInfo_GroupCount = 2,
    SmsInfo_Time = 3,
    SmsInfo_Name = 4,
    SmsInfo_Content = 5,
    SmsInfo_IsDraft = 6,
    SmsInfo_ExtendType = 7,
    SmsInfo_ID = 8,
    SmsInfo_Portrait = 9,
    SmsInfo_SendStatus = 10,
    SmsInfo_GroupId = 11,
};

// The map key of a field ("0" to "11").
QString smsInfoKey(SmsInfo field);

class OvSmsEntity : public OvSmsRecord {
public:
    OvSmsEntity() = default;
    explicit OvSmsEntity(const OvSmsRecord &row) : OvSmsRecord(row) {}
    // No destructor of its own (the base's is virtual): one declared here would leave the
    // rows without a move, and every row a long list moves would be copied field by field.

    // The row part to its defaults, should-save on, group count 1; name and
    // portrait are kept.
    void Clear() override;

    bool getShouldSaveSmsFlag() const { return m_ShouldSave; }
    void setShouldSaveSmsFlag(bool value) { m_ShouldSave = value; }
    // The contact name, or the number when there is none.
    QString getName() const { return m_Name.isEmpty() ? getSmsNumber() : m_Name; }
    QString getRealName() const { return m_Name; }
    void setName(const QString &value) { m_Name = value; }
    QString getPortraitPath() const { return m_PortraitPath; }
    void setPortraitPath(const QString &value) { m_PortraitPath = value; }
    int getGroupCount() const { return m_GroupCount; }
    void setGroupCount(const int &value) { m_GroupCount = value; }

    bool isSendSms() const;
    bool isDraftSms() const;
    bool isChatSms() const;
    bool isConcatentedSms() const { return getConcatTotalCount() > 1; }
    // The parts that arrived of a long message, else 1.
    int getRealSmsCount() const { return getConcatTotalCount() < 2 ? 1 : getConcatReceivedCount(); }
    SMS_BOX_TYPE getBoxType() const;
    static bool LessThan(const OvSmsEntity &a, const OvSmsEntity &b) { return a.getSmsTime() < b.getSmsTime(); }
    // The text in the stored name, else the number, else the content, ignoring case.
    bool like(const QString &text) const;

    // A copy that shares no text with this one, for another thread: Qt counts the
    // users of shared text inside its own library, where the thread sanitizer cannot
    // see that the last one frees it only after every other has let go.
    OvSmsEntity unshared() const;
    // Runs a store thread's write on such a copy of the row and takes back the ID it
    // gave: the statement keeps its bound values (the row's text) until its next run, on
    // that thread, while this row may be let go of on another.
    template <class Write>
    bool writeOwnCopy(Write &&write)
    {
        OvSmsEntity own = unshared();
        const bool written = write(own);
        setID(own.getID());
        return written;
    }

    KIV_RAX_SMS_INFO toKivSmsInfo() const;
    void fromKivSmsInfo(const KIV_RAX_SMS_INFO &info);
    void fromKivSentReportInfo(const SMS_SEND_REPORT_INFO &report);

    // Key 4 holds getName().
    QMap<QString, QVariant> toSmsInfoMap() const;
    // Key 4 holds the stored name, possibly empty.
    QMap<QString, QVariant> toSmsInfoMapForRecordList() const;

private:
    QMap<QString, QVariant> infoMap(const QString &name) const;

    bool m_ShouldSave = true;
    QString m_Name;
    QString m_PortraitPath;
    int m_GroupCount = 1;
};
