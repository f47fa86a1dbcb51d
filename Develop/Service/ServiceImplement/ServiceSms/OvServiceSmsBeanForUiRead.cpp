// The SMS read-bean (see the header).
#include "OvServiceSmsBeanForUiRead.h"

#include "OvConfigValue.h"

// Runs the same reset that later callers use, so a new bean and a cleared one start from identical
// values.
OvServiceSmsBeanForUiRead::OvServiceSmsBeanForUiRead()
{
    ClearStatus();
}

// Overwrites the fields directly and emits no signal, so a view already showing old counts learns
// of the reset only if the caller also goes through EmitSignalSMS.
void OvServiceSmsBeanForUiRead::ClearStatus()
{
    // The PC capacity is looked up again on each reset rather than zeroed; 1500 is the fallback
    // passed with the key.
    m_PcSmsCapacity = int(OvConfig::number({OvConfigSection::Public, QStringLiteral("SMSPCCapacity")}, 1500));
    m_EncodePartCount = m_EncodeLastPartChars = m_EncodeTotalChars = 0;
    m_PcInboxCount = m_PcOutboxCount = m_PcDraftCount = m_PcDustbinCount = m_PcImportantCount = m_PcReportCount = 0;
    m_SimInboxCount = m_SimOutboxCount = m_SimDraftCount = 0;
    m_SendingCount = m_NewSmsCount = m_PcUnreadCount = m_SimUnreadCount = m_SmsProgressValue = 0;
    // Zero capacity and zero used describe a SIM that has not been measured yet, so code computing
    // a fill ratio must handle a zero divisor.
    m_SmsConfig.m_SimCapacity = 0;
    m_SmsConfig.m_SimUsed = 0;
    m_SmsConfig.m_NewSmsStore = LOCATION_SIM;
    m_SmsConfig.m_StoreTimeSpan = 3;
    m_SmsConfig.m_StatusReport = false;
    m_SmsConfig.m_ServiceCenter.clear();
    m_HasNewSms = m_SmsReady = m_SimSmsLoaded = m_SimSmsReadFailed = false;
    m_SendingReceiverName.clear();
    m_NewSmsSoundPath.clear();
    m_Class0Content.clear();
    m_Class0Number.clear();
    m_CellBroadcastContent.clear();
    m_CellBroadcastNumber.clear();
    m_NewSms.Clear();
    m_StatusReport.Clear();
    m_SendFailedList.clear();
}

// Turns an integer code into a signal by using it as an index into a table of member pointers.
void OvServiceSmsBeanForUiRead::EmitSignalSMS(int type)
{
    using Signal = void (OvServiceSmsBeanForUiRead::*)();
    // Position is the contract: type 0 emits signalSmsStartupReady, 6 signalSmsCountChanged and 24
    // signalSmsStoreWriteRefused. Inserting or reordering entries shifts the codes after them, so
    // append new signals at the end.
    static const Signal signalsByType[] = {
        &OvServiceSmsBeanForUiRead::signalSmsStartupReady,
        &OvServiceSmsBeanForUiRead::signalSmsAllReaded,
        &OvServiceSmsBeanForUiRead::signalSmsSendFinished,
        &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMSAlert,
        &OvServiceSmsBeanForUiRead::signalSmsSendStatusReport,
        &OvServiceSmsBeanForUiRead::signalSmsSendingNumber,
        &OvServiceSmsBeanForUiRead::signalSmsCountChanged,
        &OvServiceSmsBeanForUiRead::signalSmsPlayNewSMS,
        &OvServiceSmsBeanForUiRead::signalSIMRemoved,
        &OvServiceSmsBeanForUiRead::signalProgressChanged,
        &OvServiceSmsBeanForUiRead::signalChatListNameListChanged,
        &OvServiceSmsBeanForUiRead::signalChatSmsLoaded,
        &OvServiceSmsBeanForUiRead::signalClass0SmsReceived,
        &OvServiceSmsBeanForUiRead::signalSmsCellBroadcastReceived,
        &OvServiceSmsBeanForUiRead::signalSmsPcMemoryFull,
        &OvServiceSmsBeanForUiRead::signalSmsSimMemoryFull,
        &OvServiceSmsBeanForUiRead::signalSmsUnreadCountChanged,
        &OvServiceSmsBeanForUiRead::signalSmsUnreadStatusChanged,
        &OvServiceSmsBeanForUiRead::signalSmsRefreshCurrentBox,
        &OvServiceSmsBeanForUiRead::signalSmsProgressFinished,
        &OvServiceSmsBeanForUiRead::signalSmsSaveSuccess,
        &OvServiceSmsBeanForUiRead::signalSmsRestoreFinished,
        &OvServiceSmsBeanForUiRead::signalSimSmsReadFailed,
        &OvServiceSmsBeanForUiRead::signalSmsNewSmsNotStored,
        &OvServiceSmsBeanForUiRead::signalSmsStoreWriteRefused,
    };
    // With 25 entries, 0 to 24 pass; -1 or 25 returns silently, before the table is read out of
    // bounds.
    if (type < 0 || type >= int(std::size(signalsByType)))
        return;
    // The inner parentheses are required because a call binds tighter than ->*. Directly connected
    // slots run before this returns, so set the bean's fields before calling.
    emit(this->*signalsByType[type])();
}
