/*
 * Builds an entity from a stored record and flattens it into the map that pages and painters read.
 */
#include "OvVoiceEntity.h"

#include "OvDataTransformTool.h"

OvVoiceEntity::OvVoiceEntity(const OvVoiceRecord &record) : OvVoiceRecord(record)
{
}

QVariantMap OvVoiceEntity::toVoiceCallInfoMap() const
{
    QVariantMap map;
    map.insert(OvVoiceKey::Id, getID());
    map.insert(OvVoiceKey::Number, getCallNumber());
    map.insert(OvVoiceKey::Type, int(getCallType()));
    map.insert(OvVoiceKey::AlertTime, getAlertTime());
    map.insert(OvVoiceKey::StartTime, getStartTime());
    map.insert(OvVoiceKey::Duration, OvDataTransformTool::getDurationText(getDuration() * 1000, 2, QLatin1Char('0')));
    map.insert(OvVoiceKey::Name, m_Name);
    map.insert(OvVoiceKey::Portrait, m_PortraitPath);
    map.insert(OvVoiceKey::TypeIcon, m_TypeIconPath);
    // Stays 1 unless set; the number list overwrites this key with its group size.
    map.insert(OvVoiceKey::Count, m_OneNumberRecordCount);
    return map;
}
