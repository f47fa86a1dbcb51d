#pragma once
// One call-log row as the call pages use it: the stored row plus the contact name,
// portrait and type icon the voice service adds, and the record map ("0" to "9")
// through which the pages and their painters read a row.
#include "OvVoiceRecord.h"

#include <QVariantMap>

// Keys of the record map.
namespace OvVoiceKey {
inline const QString Id = QStringLiteral("0");
inline const QString Number = QStringLiteral("1");
inline const QString Type = QStringLiteral("2");
inline const QString AlertTime = QStringLiteral("3");
inline const QString StartTime = QStringLiteral("4");
inline const QString Duration = QStringLiteral("5");
inline const QString Name = QStringLiteral("6");
inline const QString Portrait = QStringLiteral("7");
inline const QString TypeIcon = QStringLiteral("8");
inline const QString Count = QStringLiteral("9");
} // namespace OvVoiceKey

class OvVoiceEntity : public OvVoiceRecord {
public:
    OvVoiceEntity() = default;
    explicit OvVoiceEntity(const OvVoiceRecord &record);

    QString getName() const { return m_Name; }
    void setName(const QString &name) { m_Name = name; }
    QString getPortraitPath() const { return m_PortraitPath; }
    void setPortraitPath(const QString &path) { m_PortraitPath = path; }
    QString getTypeIconPath() const { return m_TypeIconPath; }
    void setTypeIconPath(const QString &path) { m_TypeIconPath = path; }
    int getOneNumberRecordCount() const { return m_OneNumberRecordCount; }
    void setOneNumberRecordCount(int count) { m_OneNumberRecordCount = count; }

    QVariantMap toVoiceCallInfoMap() const;

private:
    QString m_Name;
    QString m_PortraitPath;
    QString m_TypeIconPath;
    int m_OneNumberRecordCount = 1;
};
