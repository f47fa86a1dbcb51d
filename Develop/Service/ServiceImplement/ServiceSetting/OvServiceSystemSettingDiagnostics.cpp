// The diagnostics tables of the read-bean: built at start-up and rebuilt whenever the
// state behind one of them changes, each rebuild announced with the table's number.
// Everything runs on the GUI thread, where the beans are written and their signals
// emitted, so a rebuild never overlaps another.
#include "OvServiceSystemSetting.h"

#include "OvDiagnosticsSystemInfo.h"
#include "OvDiagnosticsTableBuilder.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"

void OvServiceSystemSetting::initDiagnostics()
{
    OV_SERVICE_TRACE;
    const OvDiagnosticsTableBuilder::Sources beans = OvDiagnosticsTableBuilder::programSources();
    // Init may run again (a restart of the services): one connection each, never two.
    const auto unique = Qt::UniqueConnection;
    connect(beans.main, &OvServiceBeanBase::signalStatusChanged, this, &OvServiceSystemSetting::slotDeviceStatusChanged,
            unique);
    connect(beans.sim, &OvServiceBeanBase::signalStatusChanged, this, &OvServiceSystemSetting::slotSimCardStatusChanged,
            unique);
    connect(beans.network, &OvServiceBeanBase::signalStatusChanged, this,
            &OvServiceSystemSetting::slotNetworkStatusChanged, unique);
    connect(beans.connect, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
            &OvServiceSystemSetting::slotConnectStatusChanged, unique);
    connect(beans.phonebook, &OvServicePhoneBookBeanForUiRead::signalRecordCountChanged, this,
            &OvServiceSystemSetting::slotSimRecordChanged, unique);
    connect(beans.sms, &OvServiceSmsBeanForUiRead::signalSmsCountChanged, this,
            &OvServiceSystemSetting::slotSimRecordChanged, unique);
    connect(beans.sms, &OvServiceSmsBeanForUiRead::signalSmsStartupReady, this,
            &OvServiceSystemSetting::slotSimRecordChanged, unique);
    connect(beans.card, &OvServiceNetCardBeanForUiRead::signalDeviceRemoved, this,
            &OvServiceSystemSetting::slotDeviceRemoved, unique);
    connect(beans.card, &OvServiceNetCardBeanForUiRead::signalDeviceInserted, this,
            &OvServiceSystemSetting::slotDeviceInserted, unique);
    connect(&m_Bean, &OvServiceSystemSettingBeanForUiRead::signalLanguageChanged, this,
            &OvServiceSystemSetting::slotOnLanguageChanged, unique);
    refreshNetworkTable();
    refreshHardwareTable();
    refreshSimTable();
}

void OvServiceSystemSetting::refreshNetworkTable()
{
    m_Bean.m_DiagnosticsTables[DIAGNOSTICS_NETWORK] =
        OvDiagnosticsTableBuilder(OvDiagnosticsTableBuilder::programSources()).networkTable();
}

// Also takes this machine's word size, language and architecture into the bean.
void OvServiceSystemSetting::refreshHardwareTable()
{
    m_Bean.m_SystemWordSize = OvDiagnosticsSystemInfo::wordSize();
    m_Bean.m_SystemLanguage = OvDiagnosticsSystemInfo::language();
    m_Bean.m_SystemArchitecture = OvDiagnosticsSystemInfo::architecture();
    m_Bean.m_DiagnosticsTables[DIAGNOSTICS_HARDWARE] =
        OvDiagnosticsTableBuilder(OvDiagnosticsTableBuilder::programSources()).hardwareTable();
}

void OvServiceSystemSetting::refreshSimTable()
{
    m_Bean.m_DiagnosticsTables[DIAGNOSTICS_SIM] =
        OvDiagnosticsTableBuilder(OvDiagnosticsTableBuilder::programSources()).simTable();
}

void OvServiceSystemSetting::slotDeviceStatusChanged()
{
    refreshHardwareTable();
    emit m_Bean.signalRefreshDiagnosticsTable(DIAGNOSTICS_HARDWARE);
}

void OvServiceSystemSetting::slotSimCardStatusChanged()
{
    refreshSimTable();
    emit m_Bean.signalRefreshDiagnosticsTable(DIAGNOSTICS_SIM);
}

// The SIM table shows the roaming state and (on T52Q) the network mode.
void OvServiceSystemSetting::slotNetworkStatusChanged()
{
    refreshNetworkTable();
    refreshSimTable();
    emit m_Bean.signalRefreshDiagnosticsTable(DIAGNOSTICS_NETWORK);
    emit m_Bean.signalRefreshDiagnosticsTable(DIAGNOSTICS_SIM);
}

void OvServiceSystemSetting::slotConnectStatusChanged(DATA_CONNECT_STATE)
{
    refreshNetworkTable();
    emit m_Bean.signalRefreshDiagnosticsTable(DIAGNOSTICS_NETWORK);
}

void OvServiceSystemSetting::slotSimRecordChanged()
{
    refreshSimTable();
    emit m_Bean.signalRefreshDiagnosticsTable(DIAGNOSTICS_SIM);
}

void OvServiceSystemSetting::slotDeviceRemoved()
{
    refreshHardwareTable();
    emit m_Bean.signalRefreshDiagnosticsTable(DIAGNOSTICS_HARDWARE);
}

// The page translates itself; only the language row changes here.
void OvServiceSystemSetting::slotOnLanguageChanged()
{
    refreshHardwareTable();
}

void OvServiceSystemSetting::slotDeviceInserted()
{
    refreshHardwareTable();
    emit m_Bean.signalRefreshDiagnosticsTable(DIAGNOSTICS_HARDWARE);
}
