/*
 * Builds a log row by passing empty texts for the base's four leading name fields and keeping the
 * network name here.
 */
#include "OvWifiConnectRecord.h"

OvWifiConnectRecord::OvWifiConnectRecord(int id, QString ssid, quint64 rxInByte, quint64 txInByte,
                                         QDateTime connectTime, QString localAddress, quint64 durationInMs)
    : OvConnectRecord(id, QString(), QString(), QString(), QString(), rxInByte, txInByte, std::move(connectTime),
                      std::move(localAddress), durationInMs),
      m_Ssid(std::move(ssid))
{
}
