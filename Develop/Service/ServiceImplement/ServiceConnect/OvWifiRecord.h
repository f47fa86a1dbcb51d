#pragma once
// One saved Wi-Fi profile: network name, authentication type, network key and
// whether the user may delete it (preset profiles may not); and its export texts.
#include "OvDbItemBase.h"

#include <QString>
#include <QStringList>

// The WLAN library's authentication type of an access point: 0 open, others secured.
using kiv_AuthenticationType = qint32;

class OvWifiRecord : public OvDbItemBase {
public:
    OvWifiRecord() { Clear(); }
    OvWifiRecord(unsigned id, QString ssid, kiv_AuthenticationType authType, QString networkKey);

    void Clear() override;

    QString getSsid() const { return m_Ssid; }
    kiv_AuthenticationType getAuthType() const { return m_AuthType; }
    QString getNetworkKey() const { return m_NetworkKey; }
    bool getAbleDeleteFlag() const { return m_AbleDeleteFlag; }
    void setSsid(QString value) { m_Ssid = std::move(value); }
    void setAuthType(kiv_AuthenticationType value) { m_AuthType = value; }
    void setNetworkKey(QString value) { m_NetworkKey = std::move(value); }
    void setAbleDeleteFlag(bool value) { m_AbleDeleteFlag = value; }

    // "Ssid", "AuthenticationType", "networkKey".
    static QStringList getColumnNameList();
    QStringList toStringList() const;
    // Exactly three texts, else false with the record unchanged.
    bool fromStringList(const QStringList &items);

private:
    QString m_Ssid;
    kiv_AuthenticationType m_AuthType = -1;
    QString m_NetworkKey;
    bool m_AbleDeleteFlag = true;
};
