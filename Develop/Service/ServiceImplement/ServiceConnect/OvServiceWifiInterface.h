#pragma once
// What forms and other services may ask of the Wi-Fi connection service (service 12).
#include "OvDbItemBase.h"
#include "OvServiceBase.h"
#include "OvWifiRecord.h"
#include "OvWifiTypes.h"

#include <QMap>
#include <QString>
#include <QVector>

class OvServiceWifiInterface : public OvServiceBase {
    Q_OBJECT
public:
    virtual void processScan() = 0;
    virtual bool processGetApList() = 0;
    // The connector's answer: 0 accepted.
    virtual int processConnect() = 0;
    virtual int processDisconnect() = 0;
    virtual void processChangeCurAp(const QString &ssid) = 0;
    // Any thread: hands a connector notification to the GUI thread.
    virtual void transWifiCallbackStatus(kiv_NotifyCodeType code) = 0;
    virtual int translateWifiRssiToSignalLevel(int signal) = 0;
    virtual bool processAddSavedWifi(OvWifiRecord &record) = 0;
    virtual bool processEditSavedWifi(int id, OvWifiRecord &record) = 0;
    virtual bool processDelSavedWifi(const QVector<int> &ids) = 0;
    // The caller owns the rows.
    virtual QMap<int, OvDbItemBase *> ProcessGetAllSavedWifi() = 0;
    virtual bool processStopWifiScanTimer() = 0;
    virtual bool processStartWifiScanTimer() = 0;
    virtual void setWifiPassWord(QString key) = 0;
    virtual bool processGetWifiRecord(int id) = 0;
    virtual bool processGetWifiRecordFromSsid(QString ssid) = 0;
    // Polling thread: takes the connector's counters and posts event 1976.
    virtual bool processGetConnectionInfo() = 0;
    virtual void processEmitsignalProfilesChanged() = 0;
};
