/*
 * Fills a connection record and works out its end from its start and length.
 */
#include "OvConnectRecord.h"

OvConnectRecord::OvConnectRecord(int id, QString profileName, QString apnAddress, QString dialNumber,
                                 QString userName, quint64 rxInByte, quint64 txInByte, QDateTime connectTime,
                                 QString localAddress, quint64 durationInMs)
    : m_ProfileName(std::move(profileName)), m_ApnAddress(std::move(apnAddress)),
      m_DialNumber(std::move(dialNumber)), m_UserName(std::move(userName)), m_RxInByte(rxInByte),
      m_TxInByte(txInByte), m_ConnectTime(std::move(connectTime)), m_LocalAddress(std::move(localAddress)),
      m_DurationTimeInMS(durationInMs)
{
    // The ID belongs to the base class, so it cannot stand in the initializer list above.
    m_ID = id;
}

QDateTime OvConnectRecord::getDisconnectTime() const
{
    if (m_ConnectTime.isNull())
        return {};
    // A start at 10:00:00 with 90000 ms ends at 10:01:30.
    return m_ConnectTime.addMSecs(qint64(m_DurationTimeInMS));
}
