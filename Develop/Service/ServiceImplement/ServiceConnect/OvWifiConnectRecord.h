#pragma once
// One ended Wi-Fi connection: the connection-log row with the network's name in
// place of the profile, APN, dial number and user name.
#include "OvConnectRecord.h"

class OvWifiConnectRecord : public OvConnectRecord {
public:
    OvWifiConnectRecord() = default;
    OvWifiConnectRecord(int id, QString ssid, quint64 rxInByte, quint64 txInByte, QDateTime connectTime,
                        QString localAddress, quint64 durationInMs);

    QString getSsid() const { return m_Ssid; }
    void setSsid(QString value) { m_Ssid = std::move(value); }

private:
    QString m_Ssid;
};
