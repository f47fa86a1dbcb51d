/*
 * Builds the diagnostics tables as lists of key and value rows. Each table method picks a run of
 * row getters by edition, and each getter reads the beans and appends to the table it is handed,
 * so the order of calls is the order of rows. Getters behind a configuration switch append nothing
 * when it is off, while most others add their row even when its value is empty. The beans are only
 * read. Values are taken afresh for each table, but the edition is fixed when the builder is made.
 */
#include "OvDiagnosticsTableBuilder.h"

#include "OvConfigKeys.h"
#include "OvConfigValue.h"
#include "OvDataTransformTool.h"
#include "OvDiagnosticsSystemInfo.h"
#include "OvLanguageTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"

namespace {

const QString kDiagnosticsSection = QStringLiteral("DiagnosticsConfig");
const QString kRegistered = QStringLiteral("SettingDiagnostics_Registerd");
const QString kNotRegistered = QStringLiteral("SettingDiagnostics_NoRegisterd");
const QString kNotAvailable = QStringLiteral("N/A");

// A switch of section DiagnosticsConfig; absent is off.
bool diagnosticsSwitch(const char *key)
{
    return OvConfig::isOn({kDiagnosticsSection, QLatin1String(key)});
}

// A switch of section PublicConfig with its own default.
bool publicSwitch(const char *key, bool fallback)
{
    return OvConfig::isOn({OvConfigSection::Public, QLatin1String(key)}, fallback);
}

// Appends without looking for the key, so a table may hold one key twice: with
// Diagnostics_NetworkExtendInfo and Diagnostics_LteRssiInfo both on, the cell id row appears two
// times. Do not treat a table as a map. The key is read as Latin-1.
void addRow(QVector<KeyValueStruct> &t, const char *key, const QString &value)
{
    t.append({QLatin1String(key), value});
}

// "%1 / %2" of a used count and a capacity.
QString usedOfCapacity(int used, int capacity)
{
    // Only text is formed, nothing is divided, so a capacity of 0 is fine: 3 and 50 give "3 / 50",
    // 0 and 0 give "0 / 0".
    return QStringLiteral("%1 / %2").arg(used).arg(capacity);
}

QString networkModeWording(int mode)
{
    // The known modes are not contiguous: 6 to 8, negative numbers and those above 9 all take the
    // default wording, which differs from the one for mode 0.
    switch (mode) {
    case 0: return QStringLiteral("NetworkSettings_comboBoxAuto_Str");
    case 1: return QStringLiteral("NetworkSettings_radioButtonGPRSpre_str");
    case 2: return QStringLiteral("NetworkSettings_radioButtonUMTSpre_str");
    case 3: return QStringLiteral("NetworkSettings_comboBox2GOnly_Str");
    case 4: return QStringLiteral("NetworkSettings_comboBox3GOnly_Str");
    case 5: return QStringLiteral("NetworkSettings_radioButtonManual_Str");
    case 9: return QStringLiteral("NetworkSettings_comboBoxLTEOnly_Str");
    default: return QStringLiteral("NetworkSettings_radioButtonAutomatic_Str");
    }
}

// The radio technologies whose RSCP and Ec/Io values mean something.
bool isWcdmaService(const QString &serviceName)
{
    static const QStringList kWcdma = {QStringLiteral("UMTS"), QStringLiteral("WCDMA"),   QStringLiteral("HSUPA"),
                                       QStringLiteral("HSDPA"), QStringLiteral("HSPA"),   QStringLiteral("HSPA+"),
                                       QStringLiteral("DC-HSPA+")};
    // The whole name must match once upper-cased: "hspa+" is found, while "LTE" or an empty name
    // is not. A new technology name has to be added in capitals.
    return kWcdma.contains(serviceName.toUpper());
}

// The cast is not checked at run time, so the id and the Bean type given by the caller must belong
// together.
template <class Bean>
const Bean *beanOf(ServiceModuleId id)
{
    return static_cast<const Bean *>(OvServiceManager::GetReadBean(id));
}

} // namespace

OvDiagnosticsTableBuilder::Sources OvDiagnosticsTableBuilder::programSources()
{
    // Filled by position, so the order must follow the fields of Sources. No pointer is tested
    // here or in the getters: call this only once the service manager can give all eight beans.
    return {beanOf<OvServiceMainBeanForUiRead>(ServiceMain),
            beanOf<OvServiceNetworkBeanForUiRead>(ServiceNetwork),
            beanOf<OvServiceSimCardBeanForUiRead>(ServiceSimCard),
            beanOf<OvServiceNetCardBeanForUiRead>(ServiceNetCard),
            beanOf<OvServiceConnectBeanForUiRead>(ServiceConnect),
            beanOf<OvServiceSmsBeanForUiRead>(ServiceSms),
            beanOf<OvServicePhoneBookBeanForUiRead>(ServicePhoneBook),
            beanOf<OvServiceSystemSettingBeanForUiRead>(ServiceSystemSetting)};
}

// Only the pointers are copied, so the beans must outlive the builder. The edition is read once
// here, whereas the switches are read again for every table; a changed UiPlatform setting shows
// only in a new builder.
OvDiagnosticsTableBuilder::OvDiagnosticsTableBuilder(const Sources &sources)
    : m_Sources(sources), m_Edition(OvConfig::text(OvConfigKey::UiPlatform))
{
}

QString OvDiagnosticsTableBuilder::getOperatorDispalyName(const QString &name)
{
    OvLanguageTool *language = OvLanguageTool::GetInstance();
    // The name itself serves as the wording id. An empty name is not looked up, and a missing
    // language tool or an empty wording falls back to the name as it was given.
    const QString wording = language && !name.isEmpty() ? language->GetWording(name) : QString();
    return wording.isEmpty() ? name : wording;
}

bool OvDiagnosticsTableBuilder::isFullEdition() const
{
    // The comparison is exact and minds letter case: "t36w" is not a full edition and gets only
    // the common rows.
    return m_Edition == QLatin1String("T36W") || m_Edition == QLatin1String("R19K");
}

bool OvDiagnosticsTableBuilder::isT52Q() const
{
    return m_Edition == QLatin1String("T52Q");
}

bool OvDiagnosticsTableBuilder::isConnected() const
{
    // Any state but CONNECT_STATE_CONNECTED counts as not connected, so the rows that depend on
    // this stay blank until the connection is complete.
    return m_Sources.connect->m_ConnectState == CONNECT_STATE_CONNECTED;
}

// ---------------------------------------------------------------- network table

QVector<KeyValueStruct> OvDiagnosticsTableBuilder::networkTable()
{
    Table t;
    if (isFullEdition()) {
        getPCReg(t);
        getSignalLevel(t);
        getNetworkMode(t);
        getNetworkName(t);
        getNetworkType(t);
        getAPN(t);
        getDialNum(t);
        getConnectState(t);
        getLocalAddress(t);
        getGateway(t);
    } else if (isT52Q()) {
        // Same getters as above in another order, with the operator name first. Moving a call
        // moves its row on the page.
        getNetworkName(t);
        getSignalLevel(t);
        getPCReg(t);
        getAPN(t);
    }
    // From here on the rows do not depend on the edition. All of these getters stay silent while
    // their switch is absent except getNetworkRssiInfo, whose default adds a row; an unknown
    // edition with no diagnostics settings thus shows the RSSI row alone.
    getNetworkExtendInfo(t);
    getConnectDataInfo(t);
    getInternetInfo(t);
    getInternetInfoForIPv6(t);
    getPSAttached(t);
    getNetworkEciPciInfo(t);
    getNetworkRssiInfo(t);
    getCellIdAndLacForTsp(t);
    getLteRssiInfo(t);
    return t;
}

// Registration by domain: 0 circuit only, 1 packet only, 2 both, anything else none.
void OvDiagnosticsTableBuilder::getPCReg(Table &t)
{
    // Two rows from the one domain number, packet before circuit: domain 1 gives registered then
    // not registered, domain 0 the reverse.
    getPsReg(t);
    getCsReg(t);
}

void OvDiagnosticsTableBuilder::getPsReg(Table &t)
{
    const int domain = m_Sources.network->m_RegisterDomain;
    addRow(t, "SettingDiagnostics_Network_PS_Str", domain == 1 || domain == 2 ? kRegistered : kNotRegistered);
}

void OvDiagnosticsTableBuilder::getCsReg(Table &t)
{
    const int domain = m_Sources.network->m_RegisterDomain;
    addRow(t, "SettingDiagnostics_Network_CS_Str", domain == 0 || domain == 2 ? kRegistered : kNotRegistered);
}

void OvDiagnosticsTableBuilder::getSignalLevel(Table &t)
{
    // A negative level is shown as 0, while there is no upper limit: -1 gives "0" and 4 gives "4".
    addRow(t, "SettingDiagnostics_Network_signal_Str", QString::number(qMax(0, m_Sources.network->m_SignalLevel)));
}

// The full editions show the mode in the network table, T52Q in the SIM table.
void OvDiagnosticsTableBuilder::getNetworkMode(Table &t)
{
    // Both present callers already sit in an edition branch, so this test matters only if the
    // getter is called from a part common to all editions.
    if (!isFullEdition() && !isT52Q())
        return;
    addRow(t, "SettingDiagnostics_Network_networkmode_Str", networkModeWording(m_Sources.network->m_PreferMode));
}

void OvDiagnosticsTableBuilder::getNetworkName(Table &t)
{
    addRow(t, "SettingDiagnostics_Network_networkname_Str", getOperatorDispalyName(m_Sources.network->m_NetworkName));
}

void OvDiagnosticsTableBuilder::getNetworkType(Table &t)
{
    const QString service = m_Sources.network->m_ServiceName;
    // Without a service name the row carries a wording id instead of an empty text, so the value
    // is not always a technology name.
    addRow(t, "SettingDiagnostics_Network_networktype_Str",
           service.isEmpty() ? QStringLiteral("SettingDiagnostics_No_Service") : service);
}

void OvDiagnosticsTableBuilder::getAPN(Table &t)
{
    addRow(t, "SettingDiagnostics_Network_apn_Str", m_Sources.connect->m_CurrentApn.getApnAddress());
}

void OvDiagnosticsTableBuilder::getDialNum(Table &t)
{
    // Shown unless the configuration turns it off, unlike the local address and gateway rows
    // below, which must be turned on. When off, the row is left out altogether.
    if (publicSwitch("ShowDialNumberInApnSettingAndDiagnose", true))
        addRow(t, "SettingDiagnostics_Network_dialnum_Str", m_Sources.connect->m_CurrentApn.getDialNumber());
}

void OvDiagnosticsTableBuilder::getConnectState(Table &t)
{
    addRow(t, "SettingDiagnostics_Network_connection_Str",
           isConnected() ? QStringLiteral("Status_Data_Connected") : QStringLiteral("Status_Data_Disconnect"));
}

void OvDiagnosticsTableBuilder::getLocalAddress(Table &t)
{
    // The address is taken from the bean without asking for the connection state; the rows of
    // getInternetInfo are the ones blanked while not connected.
    if (publicSwitch("ShowLocalAddressInDiagnose", false))
        addRow(t, "SettingDiagnostics_Network_LocalAddress_Str", m_Sources.connect->m_ConnectionInfo.m_Ipv4Address);
}

void OvDiagnosticsTableBuilder::getGateway(Table &t)
{
    if (publicSwitch("ShowGatewayInDiagnose", false))
        addRow(t, "SettingDiagnostics_Network_Gateway_Str", m_Sources.connect->m_ConnectionInfo.m_Ipv4Gateway);
}

void OvDiagnosticsTableBuilder::getNetworkExtendInfo(Table &t)
{
    if (!diagnosticsSwitch("Diagnostics_NetworkExtendInfo"))
        return;
    addRow(t, "SettingDiagnostics_Network_cellid_Str", m_Sources.network->m_CellIdText);
    addRow(t, "SettingDiagnostics_Network_lac_Str", m_Sources.network->m_LacText);
}

// Totals and duration of the current connection; empty while not connected, whatever
// the bean still holds of the last one.
void OvDiagnosticsTableBuilder::getConnectDataInfo(Table &t)
{
    if (!diagnosticsSwitch("Diagnostics_ConnectDataInfo"))
        return;
    const ConnectionDataItem &info = m_Sources.connect->m_ConnectionInfo;
    // Asked once, so that the three rows agree. While not connected the rows stay in the table
    // with empty values, and only the switch removes them.
    const bool connected = isConnected();
    addRow(t, "SettingDiagnostics_Network_upload_Str",
           connected ? OvDataTransformTool::getTotalDataText(info.m_TxTotalBytes, 3) : QString());
    addRow(t, "SettingDiagnostics_Network_down_Str",
           connected ? OvDataTransformTool::getTotalDataText(info.m_RxTotalBytes, 3) : QString());
    addRow(t, "SettingDiagnostics_Network_connecttime_Str",
           connected ? OvDataTransformTool::getDurationText(info.m_DurationInMS, 2, QLatin1Char('0')) : QString());
}

void OvDiagnosticsTableBuilder::getInternetInfo(Table &t)
{
    if (!diagnosticsSwitch("Diagnostics_InternetInfo"))
        return;
    const ConnectionDataItem &info = m_Sources.connect->m_ConnectionInfo;
    // Same rule as for the totals: the keys remain and only the values are emptied when there is
    // no connection.
    const bool connected = isConnected();
    addRow(t, "SettingDiagnostics_Network_ip_Str", connected ? info.m_Ipv4Address : QString());
    addRow(t, "SettingDiagnostics_Network_maindns_Str", connected ? info.m_PrimaryDns : QString());
    addRow(t, "SettingDiagnostics_Network_secdns_Str", connected ? info.m_SecondaryDns : QString());
}

void OvDiagnosticsTableBuilder::getInternetInfoForIPv6(Table &t)
{
    // A switch of its own, so the IPv6 rows can appear without the IPv4 ones and the other way
    // round.
    if (!diagnosticsSwitch("Diagnostics_InternetInfoForIPv6"))
        return;
    const ConnectionDataItem &info = m_Sources.connect->m_ConnectionInfo;
    const bool connected = isConnected();
    addRow(t, "SettingDiagnostics_Network_ipv6Gateway_Str", connected ? info.m_Ipv6Gateway : QString());
    addRow(t, "SettingDiagnostics_Network_ipv6_Str", connected ? info.m_Ipv6Address : QString());
    addRow(t, "SettingDiagnostics_Network_ipv6maindns_Str", connected ? info.m_PrimaryDnsIpv6 : QString());
    addRow(t, "SettingDiagnostics_Network_ipv6secdns_Str", connected ? info.m_SecondaryDnsIpv6 : QString());
}

void OvDiagnosticsTableBuilder::getPSAttached(Table &t)
{
    if (!diagnosticsSwitch("Diagnostics_NetworkPSAttachedInfo"))
        return;
    // The value follows the data connection, by the same test as getConnectState, and not the
    // register domain that getPsReg uses.
    addRow(t, "SettingDiagnostics_Network_PSAttached_Str",
           isConnected() ? QStringLiteral("SettingDiagnostics_PS_Attached_Str")
                         : QStringLiteral("SettingDiagnostics_PS_Dettached_Str"));
}

// On LTE the cell number is the ECI; on other networks it is shown under the LAC key.
void OvDiagnosticsTableBuilder::getNetworkEciPciInfo(Table &t)
{
    if (!diagnosticsSwitch("Diagnostics_NetworkEciPci"))
        return;
    // Letter case does not matter but the whole name must be "LTE". The choice changes only the
    // key: m_Eci is printed in decimal in both cases, and the PCI row follows on every network.
    const bool lte = m_Sources.network->m_ServiceName.toUpper() == QLatin1String("LTE");
    addRow(t, lte ? "SettingDiagnostics_Network_eci_Str" : "SettingDiagnostics_Network_lac_Str",
           QString::number(m_Sources.network->m_Eci));
    addRow(t, "SettingDiagnostics_Network_pci_Str", QString::number(m_Sources.network->m_Pci));
}

// Diagnostics_RssiFromZRSSI: -1 no row, 0 (or absent) the signal-quality report's
// RSSI, any other value the extended report's, followed by RSCP and Ec/Io.
void OvDiagnosticsTableBuilder::getNetworkRssiInfo(Table &t)
{
    const qint64 source = OvConfig::number({kDiagnosticsSection, QStringLiteral("Diagnostics_RssiFromZRSSI")}, 0);
    if (source == -1)
        return;
    if (source == 0) {
        addRow(t, "SettingDiagnostics_Network_rssi_Str", m_Sources.network->m_RssiText);
        // Leaves before the RSCP and Ec/Io rows, which belong only to the extended report.
        return;
    }
    // The sign is put in front as text, so "71" becomes "-71" and an empty text leaves a lone "-".
    addRow(t, "SettingDiagnostics_Network_rssi_Str", QLatin1Char('-') + m_Sources.network->m_ZrssiText);
    setRscpEcioForDiffNet(t);
}

void OvDiagnosticsTableBuilder::setRscpEcioForDiffNet(Table &t)
{
    // Both rows are added on every network. On "HSPA+" an RSCP text of "85" gives "-85"; on "LTE"
    // the value is just the dash, whatever the bean holds.
    const bool wcdma = isWcdmaService(m_Sources.network->m_ServiceName);
    const QString dash = QStringLiteral("-");
    addRow(t, "SettingDiagnostics_Network_rscp_Str", wcdma ? dash + m_Sources.network->m_RscpText : dash);
    addRow(t, "SettingDiagnostics_Network_ecio_Str", wcdma ? dash + m_Sources.network->m_EcioText : dash);
}

void OvDiagnosticsTableBuilder::getCellIdAndLacForTsp(Table &t)
{
    if (!diagnosticsSwitch("Diagnostics_NetworkLteItem"))
        return;
    // These two have keys of their own, so they can stand beside the cell id and LAC rows of
    // getNetworkExtendInfo.
    addRow(t, "SettingDiagnostics_Network_TSPcellid_Str", m_Sources.network->m_TspCellId);
    addRow(t, "SettingDiagnostics_Network_TSPlac_Str", m_Sources.network->m_TspLac);
}

// The extended report's kind: 1 RSCP valid, 2 RSRP and SINR valid.
void OvDiagnosticsTableBuilder::getLteRssiInfo(Table &t)
{
    if (!diagnosticsSwitch("Diagnostics_LteRssiInfo"))
        return;
    const OvServiceNetworkBeanForUiRead &n = *m_Sources.network;
    addRow(t, "SettingDiagnostics_Network_cellid_Str", n.m_CellIdText);
    // The kind decides which texts may be shown: kind 1 gives RSCP and "N/A" for the other two,
    // kind 2 the reverse, and any other kind "N/A" for all three. The rows themselves are present
    // each time.
    addRow(t, "SettingDiagnostics_Network_rscp_Str", n.m_SignalDetailKind == 1 ? n.m_RscpText : kNotAvailable);
    addRow(t, "SettingDiagnostics_Network_rsrp_Str", n.m_SignalDetailKind == 2 ? n.m_RsrpText : kNotAvailable);
    addRow(t, "SettingDiagnostics_Network_sinr_Str", n.m_SignalDetailKind == 2 ? n.m_SinrText : kNotAvailable);
}

// ---------------------------------------------------------------- hardware table

QVector<KeyValueStruct> OvDiagnosticsTableBuilder::hardwareTable()
{
    Table t;
    if (isFullEdition()) {
        getModemStatus(t);
        getModemInfo(t);
        getSoftwareInfo(t);
    } else if (isT52Q()) {
        // The device getters are called one by one here because getModemInfo fixes another order,
        // and this edition puts the IMSI and the software version between them. It has no modem
        // status row.
        getFirmwareVersion(t);
        getIMEI(t);
        getIMSI(t);
        getSoftwareInfo(t);
        getDeviceModel(t);
        getHardwareVersion(t);
        getAppPort(t);
        getManufacturer(t);
    }
    // Language and system are added for every edition without a switch, so this table is never
    // empty; the three getters after them each need their switch on.
    getLanguageInfo(t);
    getSystemInfo(t);
    getDriverVersion(t);
    getDeviceNum(t);
    getHomePage(t);
    return t;
}

void OvDiagnosticsTableBuilder::getModemStatus(Table &t)
{
    const int status = m_Sources.main->m_DeviceStatus;
    // Starts from the not-ready wording, so every status other than started or removed, a new one
    // included, ends up there.
    QString value = QStringLiteral("Status_Device_On_NotReady");
    if (status == OvServiceMainBeanForUiRead::DeviceStarted)
        value = QStringLiteral("Status_Device_On");
    else if (status == OvServiceMainBeanForUiRead::DeviceRemoved)
        value = QStringLiteral("Status_Device_Off");
    addRow(t, "SettingDiagnostics_HardWare_modemstatus_Str", value);
}

// The full editions' device block; a change of order here does not touch T52Q, which calls the
// same getters itself.
void OvDiagnosticsTableBuilder::getModemInfo(Table &t)
{
    getAppPort(t);
    getIMEI(t);
    getFirmwareVersion(t);
    getHardwareVersion(t);
    getDeviceModel(t);
    getManufacturer(t);
}

void OvDiagnosticsTableBuilder::getAppPort(Table &t)
{
    addRow(t, "SettingDiagnostics_HardWare_appport_Str", m_Sources.card->m_DeviceName);
}

void OvDiagnosticsTableBuilder::getIMEI(Table &t)
{
    addRow(t, "SettingDiagnostics_HardWare_imei_Str", m_Sources.card->m_Imei);
}

void OvDiagnosticsTableBuilder::getFirmwareVersion(Table &t)
{
    addRow(t, "SettingDiagnostics_HardWare_firmware_Str", m_Sources.card->m_FirmwareVersion);
}

void OvDiagnosticsTableBuilder::getHardwareVersion(Table &t)
{
    addRow(t, "SettingDiagnostics_HardWare_hardware_Str", m_Sources.card->m_HardwareVersion);
}

void OvDiagnosticsTableBuilder::getDeviceModel(Table &t)
{
    addRow(t, "SettingDiagnostics_HardWare_modemmodel_Str", m_Sources.card->m_Model);
}

void OvDiagnosticsTableBuilder::getManufacturer(Table &t)
{
    addRow(t, "SettingDiagnostics_HardWare_manufacture_Str", m_Sources.card->m_Manufacturer);
}

void OvDiagnosticsTableBuilder::getSoftwareInfo(Table &t)
{
    // The version shown is a configuration text, not one built into the program, so it changes
    // with the file.
    addRow(t, "SettingDiagnostics_HardWare_software_Str",
           OvConfig::text({OvConfigSection::Public, QStringLiteral("PCSoftVersion_LINUX")}));
}

// T52Q shows the IMSI in the hardware table, the full editions in the SIM table.
void OvDiagnosticsTableBuilder::getIMSI(Table &t)
{
    addRow(t, "SettingDiagnostics_Sim_imsi_Str", m_Sources.sim->m_Imsi);
}

void OvDiagnosticsTableBuilder::getLanguageInfo(Table &t)
{
    // Taken from the settings bean, not from OvDiagnosticsSystemInfo::language(), which names the
    // language of the system locale.
    addRow(t, "SettingDiagnostics_HardWare_language_Str", m_Sources.settings->getDefaultLanguage());
}

void OvDiagnosticsTableBuilder::getSystemInfo(Table &t)
{
    // Opens the issue file each time the table is built. If it cannot be read, the row stays with
    // an empty value.
    addRow(t, "SettingDiagnostics_HardWare_system_Str", OvDiagnosticsSystemInfo::getLinuxSystemVersion());
}

void OvDiagnosticsTableBuilder::getDriverVersion(Table &t)
{
    if (diagnosticsSwitch("Diagnostics_DriverVersion"))
        addRow(t, "SettingDiagnostics_HardWare_driver_Str", m_Sources.card->m_DriverVersion);
}

void OvDiagnosticsTableBuilder::getDeviceNum(Table &t)
{
    if (diagnosticsSwitch("Diagnostics_DeviceNumInfo"))
        addRow(t, "SettingDiagnostics_HardWare_devicenum_Str", m_Sources.card->m_SerialNumber);
}

void OvDiagnosticsTableBuilder::getHomePage(Table &t)
{
    // The value is a wording id, not an address, so the text to show comes from the language's
    // wordings.
    if (diagnosticsSwitch("Diagnostics_HomePageInfo"))
        addRow(t, "SettingDiagnostics_Hardware_HomePage_Str", QStringLiteral("SettingDiagnostics_HomePage_Str"));
}

// ---------------------------------------------------------------- SIM table

QVector<KeyValueStruct> OvDiagnosticsTableBuilder::simTable()
{
    Table t;
    // No common rows follow these branches, so an edition that is neither full nor T52Q gets an
    // empty SIM table.
    if (isFullEdition()) {
        getSimStatus(t);
        getSmsandPhonebookInfo(t);
        getPinStatus(t);
        getRoamingStatus(t);
        getSimCardInfo(t);
    } else if (isT52Q()) {
        getPinStatus(t);
        getSmsCenterNum(t);
        getNetworkMode(t);
        getSmsandPhonebookInfo(t);
    }
    return t;
}

void OvDiagnosticsTableBuilder::getSimStatus(Table &t)
{
    // Only pin status 1 counts as inserted; every other value gives the not-inserted wording.
    addRow(t, "SettingDiagnostics_Sim_simstatus_Str",
           m_Sources.sim->m_PinStatus == 1 ? QStringLiteral("Status_Sim_Insert") : QStringLiteral("Status_Sim_Not_Insert"));
}

void OvDiagnosticsTableBuilder::getSmsandPhonebookInfo(Table &t)
{
    getSmsInfo(t);
    getPhonebookInfo(t);
}

void OvDiagnosticsTableBuilder::getSmsInfo(Table &t)
{
    if (!publicSwitch("ShowSimSmsCapabilityInfo", true))
        return;
    const OvServiceSmsBeanForUiRead &sms = *m_Sources.sms;
    // The used count adds three boxes of the SIM: 10 in the inbox, 3 in the outbox and 2 drafts
    // with a capacity of 50 give "15 / 50".
    addRow(t, "SettingDiagnostics_Sim_sms_Str",
           usedOfCapacity(sms.m_SimInboxCount + sms.m_SimOutboxCount + sms.m_SimDraftCount,
                          sms.m_SmsConfig.m_SimCapacity));
}

void OvDiagnosticsTableBuilder::getPhonebookInfo(Table &t)
{
    // Has its own switch, on by default like the one for messages, so either count can be hidden
    // alone.
    if (!publicSwitch("ShowSimPhonebookCapabilityInfo", true))
        return;
    addRow(t, "SettingDiagnostics_Sim_phonebook_Str",
           usedOfCapacity(m_Sources.phonebook->m_SimContactsCount, m_Sources.phonebook->m_SimCapacity));
}

void OvDiagnosticsTableBuilder::getPinStatus(Table &t)
{
    // Tells whether the lock is enabled, from a field other than the m_PinStatus used by
    // getSimStatus.
    addRow(t, "SettingDiagnostics_Sim_pin_Str",
           m_Sources.sim->m_IsPinLockEnabled ? QStringLiteral("SettingDiagnostics_PIN_Enabled_Str")
                                             : QStringLiteral("SettingDiagnostics_PIN_Disabled_Str"));
}

void OvDiagnosticsTableBuilder::getRoamingStatus(Table &t)
{
    addRow(t, "SettingDiagnostics_Sim_roam_Str",
           m_Sources.network->isRoamOn() ? QStringLiteral("MainForm_labelRoamStatus_Tip")
                                         : QStringLiteral("SettingDiagnostics_Sim_NotRoaming_Str"));
}

void OvDiagnosticsTableBuilder::getSimCardInfo(Table &t)
{
    if (publicSwitch("ShowSimPhoneNumInfo", true))
        addRow(t, "SettingDiagnostics_Sim_phonenum_Str", m_Sources.sim->m_PhoneNumber);
    // The switch is tested here and not inside getSmsCenterNum, which T52Q calls directly; that
    // edition shows the number whatever this switch says.
    if (publicSwitch("ShowSimSmsCenterNumInfo", true))
        getSmsCenterNum(t);
    if (publicSwitch("ShowSimSpnInfo", true))
        addRow(t, "SettingDiagnostics_Sim_hplmn_Str", m_Sources.sim->m_Spn);
    // No switch guards the IMSI, so it is the one row of this group that is added every time.
    getIMSI(t);
}

void OvDiagnosticsTableBuilder::getSmsCenterNum(Table &t)
{
    // The service center is held as a wide string, so it needs this conversion before it can go
    // into a row.
    addRow(t, "SettingDiagnostics_Sim_smscenternum_Str", QString::fromStdWString(m_Sources.sms->m_SmsConfig.m_ServiceCenter));
}
