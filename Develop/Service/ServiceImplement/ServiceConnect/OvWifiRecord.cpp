/*
 * Holds a saved profile and converts it to and from three export texts. The ID and the delete flag
 * are not among them, so an import leaves both as they were.
 */
#include "OvWifiRecord.h"

OvWifiRecord::OvWifiRecord(unsigned id, QString ssid, kiv_AuthenticationType authType, QString networkKey)
    : m_Ssid(std::move(ssid)), m_AuthType(authType), m_NetworkKey(std::move(networkKey))
{
    // The ID belongs to the base class, so it cannot be set in the initializer list.
    m_ID = int(id);
}

void OvWifiRecord::Clear()
{
    m_Ssid.clear();
    m_AuthType = -1;
    m_NetworkKey.clear();
    m_AbleDeleteFlag = true;
    OvDbItemBase::Clear();
}

QStringList OvWifiRecord::getColumnNameList()
{
    return {QStringLiteral("Ssid"), QStringLiteral("AuthenticationType"), QStringLiteral("networkKey")};
}

QStringList OvWifiRecord::toStringList() const
{
    return {m_Ssid, QString::number(m_AuthType), m_NetworkKey};
}

bool OvWifiRecord::fromStringList(const QStringList &items)
{
    if (items.size() != 3)
        return false;
    m_Ssid = items.at(0);
    m_AuthType = items.at(1).toInt();
    m_NetworkKey = items.at(2);
    return true;
}
