#pragma once
// The Wi-Fi connection service (service 12): scans through the adapter's Wi-Fi
// connector, lists the access points by signal, connects to the chosen one and
// disconnects, follows the counters while connected, logs each ended connection
// (on its store thread, which also makes the tables at start, tried again while
// another program holds the database) and keeps the saved profiles. Progress arrives
// only as connector notifications, handled on the GUI thread. Without a WLAN library
// the list stays empty and a connect request goes to connecting and straight back.
#include "OvServiceWifiConnectBeanForUiRead.h"
#include "OvServiceWifiInterface.h"
#include "OvSideWork.h"
#include "OvWifiConnectRecordDbAccessor.h"
#include "OvWifiDbAccessor.h"

class IWifiConnector;
class OvServiceWifiConnectThread;

class OvServiceWifiConnect : public OvServiceWifiInterface {
    Q_OBJECT
public:
    OvServiceWifiConnect();
    ~OvServiceWifiConnect() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

    void processScan() override;
    bool processGetApList() override;
    int processConnect() override;
    int processDisconnect() override;
    void processChangeCurAp(const QString &ssid) override;
    void transWifiCallbackStatus(kiv_NotifyCodeType code) override;
    int translateWifiRssiToSignalLevel(int signal) override;
    bool processAddSavedWifi(OvWifiRecord &record) override;
    bool processEditSavedWifi(int id, OvWifiRecord &record) override;
    bool processDelSavedWifi(const QVector<int> &ids) override;
    QMap<int, OvDbItemBase *> ProcessGetAllSavedWifi() override;
    bool processStopWifiScanTimer() override;
    bool processStartWifiScanTimer() override;
    void setWifiPassWord(QString key) override;
    bool processGetWifiRecord(int id) override;
    bool processGetWifiRecordFromSsid(QString ssid) override;
    bool processGetConnectionInfo() override;
    void processEmitsignalProfilesChanged() override;

    // The connector's notification function.
    static void DoWifiCallback(kiv_NotifyCodeType code);

    // Tests: how often a write the database refused is tried again.
    void setStoreRetryMs(int ms) { m_StoreRetryMs = ms; }
    OvSideWork &storeWork() { return m_StoreWork; }

public slots:
    void slotDoWifiOperation(kiv_NotifyCodeType code);

protected:
    void timerEvent(QTimerEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    static IWifiConnector *connector();
    WifiAPSettings getCurApSettings();
    void doWhenScanApFinish();
    void doWhenConnected();
    void doWhenDisconnected();
    void saveConnectLog();
    void OnConnectStatisticsChanged();
    void setState(DATA_CONNECT_STATE state);
    bool copyRecord(OvDbItemBase *row);

    mutable OvServiceWifiConnectBeanForUiRead m_Bean;
    int m_ScanCircle;
    int m_ScanTimerId = 0;
    OvWifiDbAccessor m_WifiDb;
    ConnectorSurvey m_Survey;
    OvServiceWifiConnectThread *m_PollThread;
    OvWifiConnectRecordDbAccessor m_ConnectLogDb;
    int m_StoreRetryMs = 1000;
    bool m_Ended = false;
    // Last: it finishes its jobs before the rest goes.
    OvSideWork m_StoreWork;
};
