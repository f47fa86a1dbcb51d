#pragma once
// The rows of the three diagnostics tables (network, hardware, SIM), built from the
// other services' read-beans and the configuration at the moment of the call. Which
// rows exist depends on the edition (PublicConfig/UI_Platform: "T36W" and "R19K" the
// full tables, "T52Q" its own short ones, any other only the rows common to all) and
// on the diagnostics switches. A key is a wording id; a value is plain data text or
// itself a wording id (statuses), which the page translates where it can.
#include "OvServiceSystemSettingBeanForUiRead.h"

#include <QString>
#include <QVector>

class OvServiceMainBeanForUiRead;
class OvServiceNetworkBeanForUiRead;
class OvServiceSimCardBeanForUiRead;
class OvServiceNetCardBeanForUiRead;
class OvServiceConnectBeanForUiRead;
class OvServiceSmsBeanForUiRead;
class OvServicePhoneBookBeanForUiRead;

class OvDiagnosticsTableBuilder {
public:
    // The beans the rows are read from; none may be null.
    struct Sources {
        const OvServiceMainBeanForUiRead *main;
        const OvServiceNetworkBeanForUiRead *network;
        const OvServiceSimCardBeanForUiRead *sim;
        const OvServiceNetCardBeanForUiRead *card;
        const OvServiceConnectBeanForUiRead *connect;
        const OvServiceSmsBeanForUiRead *sms;
        const OvServicePhoneBookBeanForUiRead *phonebook;
        const OvServiceSystemSettingBeanForUiRead *settings;
    };
    // The program's own beans, from the service manager.
    static Sources programSources();

    explicit OvDiagnosticsTableBuilder(const Sources &sources);

    QVector<KeyValueStruct> networkTable();
    QVector<KeyValueStruct> hardwareTable();
    QVector<KeyValueStruct> simTable();

    // The operator name through the wording table when the language has a wording of
    // that id, else the name itself.
    static QString getOperatorDispalyName(const QString &name);

private:
    using Table = QVector<KeyValueStruct>;
    bool isFullEdition() const;
    bool isT52Q() const;
    bool isConnected() const;

    // network
    void getPCReg(Table &t);
    void getPsReg(Table &t);
    void getCsReg(Table &t);
    void getSignalLevel(Table &t);
    void getNetworkMode(Table &t);
    void getNetworkName(Table &t);
    void getNetworkType(Table &t);
    void getAPN(Table &t);
    void getDialNum(Table &t);
    void getConnectState(Table &t);
    void getLocalAddress(Table &t);
    void getGateway(Table &t);
    void getNetworkExtendInfo(Table &t);
    void getConnectDataInfo(Table &t);
    void getInternetInfo(Table &t);
    void getInternetInfoForIPv6(Table &t);
    void getPSAttached(Table &t);
    void getNetworkEciPciInfo(Table &t);
    void getNetworkRssiInfo(Table &t);
    void setRscpEcioForDiffNet(Table &t);
    void getCellIdAndLacForTsp(Table &t);
    void getLteRssiInfo(Table &t);
    // hardware
    void getModemStatus(Table &t);
    void getModemInfo(Table &t);
    void getAppPort(Table &t);
    void getIMEI(Table &t);
    void getFirmwareVersion(Table &t);
    void getHardwareVersion(Table &t);
    void getDeviceModel(Table &t);
    void getManufacturer(Table &t);
    void getSoftwareInfo(Table &t);
    void getIMSI(Table &t);
    void getLanguageInfo(Table &t);
    void getSystemInfo(Table &t);
    void getDriverVersion(Table &t);
    void getDeviceNum(Table &t);
    void getHomePage(Table &t);
    // SIM
    void getSimStatus(Table &t);
    void getSmsandPhonebookInfo(Table &t);
    void getSmsInfo(Table &t);
    void getPhonebookInfo(Table &t);
    void getPinStatus(Table &t);
    void getRoamingStatus(Table &t);
    void getSimCardInfo(Table &t);
    void getSmsCenterNum(Table &t);

    Sources m_Sources;
    QString m_Edition;
};
