/*
 * Carries one call between its users and the call log. The accessor fills it from a row through
 * the long constructor, and reads it through the getters on insert; setters change the object
 * alone, since the accessor's UpdateItem refuses changes.
 */
#pragma once
// One finished call: number, when it was offered and connected, how long, its kind.
#include "OvDbItemBase.h"
#include "OvDbRecordTypes.h"

#include <QDateTime>
#include <QString>

class OvVoiceRecord : public OvDbItemBase {
public:
    OvVoiceRecord() = default;
    OvVoiceRecord(int id, QString callNumber, QDateTime alertTime, QDateTime startTime, unsigned long long duration,
                  CALL_RECORD_TYPE callType)
        : m_CallNumber(std::move(callNumber)), m_AlertTime(std::move(alertTime)), m_StartTime(std::move(startTime)),
          m_Duration(duration), m_CallType(callType)
    {
        // The ID belongs to the base class, so it cannot be set in the initializer list like the
        // members.
        setID(id);
    }

    QString getCallNumber() const { return m_CallNumber; }
    QDateTime getAlertTime() const { return m_AlertTime; }
    QDateTime getStartTime() const { return m_StartTime; }
    unsigned long long getDuration() const { return m_Duration; }
    CALL_RECORD_TYPE getCallType() const { return m_CallType; }
    void setCallNumber(QString value) { m_CallNumber = std::move(value); }
    void setAlertTime(QDateTime value) { m_AlertTime = std::move(value); }
    void setStartTime(QDateTime value) { m_StartTime = std::move(value); }
    void setDuration(unsigned long long value) { m_Duration = value; }
    void setCallType(CALL_RECORD_TYPE value) { m_CallType = value; }

private:
    QString m_CallNumber = QStringLiteral("");
    // Both times are invalid QDateTime values until they are set.
    QDateTime m_AlertTime;
    QDateTime m_StartTime;
    unsigned long long m_Duration = 0;
    CALL_RECORD_TYPE m_CallType = CALL_RECORD_NONE;
};
