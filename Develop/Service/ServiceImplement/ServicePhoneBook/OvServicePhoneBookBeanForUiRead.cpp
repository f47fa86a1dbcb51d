/*
 * Holds the phonebook state that forms read and turns PB_ codes into Qt signals. The signals sent
 * from here carry no data, so the service fills the fields first and then calls EmitSignalPB;
 * receivers read the fields back.
 */
#include "OvServicePhoneBookBeanForUiRead.h"

#include "OvFunctionConfig.h"
#include "OvLog.h"

OvServicePhoneBookBeanForUiRead::OvServicePhoneBookBeanForUiRead()
{
    ClearStatus();
    m_PcContactsCount = 0;
}

void OvServicePhoneBookBeanForUiRead::EmitSignalPB(int type)
{
    switch (type) {
    // Directly connected slots run inside the emit. tellPcSaveHandled relies on this: it restores
    // the handling fields right after, so a queued receiver would read the restored values.
    case PB_RECORD_CHANGED: emit signalPbRecordChanged(); break;
    case PB_RECORD_COUNT_CHANGED: emit signalRecordCountChanged(); break;
    case PB_RECORD_HANDLING_RESULT: emit signalRecordHandlingResult(); break;
    case PB_GROUP_ITEM_CHANGED: emit signalGroupItemChanged(); break;
    case PB_PC_MEMORY_FULL: emit signalPCMemoryFull(); break;
    case PB_SIM_STATUS_REMOVED: emit signalSimStatusRemoved(); break;
    case PB_SIM_STATUS_READY: emit signalSimStatusReady(); break;
    case PB_SIM_MEMORY_FULL: emit signalSimMemoryFull(); break;
    case PB_PROGRESS_START: emit signalProgressStart(); break;
    case PB_PROGRESS_VALUE_CHANGED: emit signalProgressValuedChanged(); break;
    case PB_PASTE_FINISHED: emit signalPasteFinished(); break;
    case PB_SIM_ROWS_NOT_STORED: emit signalSimRowsNotStored(); break;
    case PB_PC_CHANGE_NOT_STORED: emit signalPcChangeNotStored(); break;
    case PB_GROUP_ADDED: emit signalGroupAdded(); break;
    // A new enum value without a case here ends up only in the log.
    default: OvWriteNotImplementLog(QStringLiteral(__FILE__), __LINE__, QString::number(type)); break;
    }
}

void OvServicePhoneBookBeanForUiRead::ClearStatus()
{
    // Read anew on each reset. Text that is no number gives 0, and savePcRecord then never signals
    // a full PC store; with 2000, an add at 2000 contacts does.
    m_PcCapacity = OvFunctionConfig(kOvConfigFileName)
                       .ReadConfigItem(QStringLiteral("PublicConfig"), QStringLiteral("PhonebookPCCapacity"),
                                       QStringLiteral("2000"))
                       .toInt();
    m_SimContactsCount = 0;
    m_SimCapacity = 0;
    m_GroupContactsCount = 0;
    m_PastedCount = 0;
    m_ProgressValue = 0;
    m_SimReady = false;
    // With limits of 0, isSupportPhoneNumberType and isSupportEmail answer false, and any
    // non-empty number counts as too long.
    m_SimNameMaxLength = 0;
    m_SimNumberMaxLength = 0;
    m_SimOfficeNumberMaxLength = 0;
    m_SimHomeNumberMaxLength = 0;
    m_SimEmailMaxLength = 0;
    m_HasCopiedRecords = false;
    // -1 means no group, since 0 could be read as an ID.
    m_DefaultGroupId = -1;
    m_PasteTotal = 0;
    m_PasteDone = 0;
    m_PasteResultCount = 0;
    m_PastedRecordIds.clear();
    m_TooLongRecordName.clear();
    m_TooLongIsNumber = false;
}
