#pragma once
// The update service (service 11): this program's side of the hand-over to the
// outside updater. It keeps the update settings, writes the facts the updater needs
// into "UpdateInfo.xml", tells the updater what to do over the updater link and turns
// its answers into read-bean signals, and decides whether the modem's firmware
// carries a newer program version than the installed one.
#include "OvServiceUpdateBeanForUiRead.h"
#include "OvServiceUpdateInterface.h"

class OvLocalClientUpdate;

class OvServiceUpdate : public OvServiceUpdateInterface {
    Q_OBJECT
public:
    OvServiceUpdate();
    ~OvServiceUpdate() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

    bool startUpdate(bool automatic) override;
    bool enableUpdate() override;
    bool disableUpdate() override;
    bool postSavedReportInfo() override;
    bool initUpdateLocalInfo(bool automatic) override;
    bool closeKovilso() override;
    bool postDataDiconnectInfoToKovilso() override;
    bool updateKovilsoWording() override;
    bool setUpdateSettings(bool autoUpdate, int hours, const QString &server) override;
    QString startUpdateByHttpRequest(bool automatic) override;
    bool needUPdateByCheakVersionInFirmware(const QString &firmwareText) override;
    void startEnforceUpdate() override;
    bool setHttpDeviceDownloadMode() override;
    void initUpdateSettings() override;

    // The link, once Init made it (update support on); null otherwise.
    OvLocalClientUpdate *link() const { return m_Link; }

public slots:
    void slotRecvMsgFromSocket(QString &message);

private:
    // Sends on a live link, else after one connection attempt; false when it did not go out.
    bool sendToUpdater(const QString &message, bool flush = false);
    bool isNetWorkConnected() const;
    QString getHardWareInfoByKey(const QString &key) const;
    QString getMainUIExecPath() const;
    static QString getSoftVersionBySystem(int os, bool internal);
    static bool compareInternalVersion();

    mutable OvServiceUpdateBeanForUiRead m_Bean;
    OvLocalClientUpdate *m_Link = nullptr;
    bool m_HasOfferedFirmwareVersion = false;
};
