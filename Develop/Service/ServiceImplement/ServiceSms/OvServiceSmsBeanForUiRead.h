#pragma once
// What forms may read of the SMS service: the view models of the SMS forms, the counts
// per box, the settings as last read from the modem, the results of the last bulk
// operation, the message, report, flash message and broadcast being announced, and the
// running send. Written by the SMS service on the GUI thread only; forms read it inside
// the slots of its signals.
#include "OvServiceBeanBase.h"
#include "OvSmsBoxModel.h"
#include "OvSmsChatModel.h"
#include "OvSmsChatSessionModel.h"
#include "OvSmsEntity.h"
#include "OvSmsRecordListModel.h"
#include "OvSmsRecordModel.h"
#include "OvSmsTemplateModel.h"

#include "RaxSettingTypes.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The SMS settings record of the adapter.
using SMS_CONFIG_INFO = SmsConfig;

// 1 conversations, anything else boxes.
using SmsDisplayMode = int;

// The index of EmitSignalSMS.
enum SMS_SIGNAL_TYPE : int {
    SMS_SIGNAL_STARTUP_READY = 0,
    SMS_SIGNAL_ALL_READED = 1,
    SMS_SIGNAL_SEND_FINISHED = 2,
    SMS_SIGNAL_PLAY_NEW_SMS_ALERT = 3,
    SMS_SIGNAL_SEND_STATUS_REPORT = 4,
    SMS_SIGNAL_SENDING_NUMBER = 5,
    SMS_SIGNAL_COUNT_CHANGED = 6,
    SMS_SIGNAL_PLAY_NEW_SMS = 7,
    SMS_SIGNAL_SIM_REMOVED = 8,
    SMS_SIGNAL_PROGRESS_CHANGED = 9,
    SMS_SIGNAL_CHAT_LIST_NAME_LIST_CHANGED = 10,
    SMS_SIGNAL_CHAT_SMS_LOADED = 11,
    SMS_SIGNAL_CLASS0_RECEIVED = 12,
    SMS_SIGNAL_CELL_BROADCAST_RECEIVED = 13,
    SMS_SIGNAL_PC_MEMORY_FULL = 14,
    SMS_SIGNAL_SIM_MEMORY_FULL = 15,
    SMS_SIGNAL_UNREAD_COUNT_CHANGED = 16,
    SMS_SIGNAL_UNREAD_STATUS_CHANGED = 17,
    SMS_SIGNAL_REFRESH_CURRENT_BOX = 18,
    SMS_SIGNAL_PROGRESS_FINISHED = 19,
    SMS_SIGNAL_SAVE_SUCCESS = 20,
    SMS_SIGNAL_RESTORE_FINISHED = 21,
    SMS_SIGNAL_SIM_READ_FAILED = 22,
    SMS_SIGNAL_NEW_SMS_NOT_STORED = 23,
    SMS_SIGNAL_STORE_WRITE_REFUSED = 24,
};

// What the last restore from a backup file did.
struct OvSmsRestoreOutcome {
    QString problemId;        // wording id when the restore stored nothing; empty otherwise
    int taken = 0;            // messages added
    int present = 0;          // messages their store held already (same number, time and text)
    int simRefused = 0;       // SIM lines the SIM did not take
    QList<int> skippedLines;  // lines of the file (from 1) that are no message: damaged or cut short
    bool cancelled = false;   // stopped by the user: `taken` were added before
};

class OvServiceSmsBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    OvServiceSmsBeanForUiRead();

    // Back to the state of a modem without SMS; models, display mode, result counts,
    // texts, the running send's ids and the unread list keep their values.
    void ClearStatus();
    // Emits the signal of that index; any other value emits nothing.
    void EmitSignalSMS(int type);

    SMS_CONFIG_INFO m_SmsConfig;
    OvSmsBoxModel m_BoxModel;
    OvSmsRecordModel m_RecordModel;
    OvSmsChatModel m_ChatModel;
    OvSmsRecordListModel m_SimListModel;
    OvSmsRecordListModel m_SearchListModel;
    OvSmsChatSessionModel m_ChatSessionModel;
    SmsDisplayMode m_DisplayMode = 0;
    int m_SendTotalCount = 0;
    int m_SendSuccessCount = 0;
    int m_SavedDraftCount = 0;
    int m_CopySuccessCount = 0;
    int m_CopyFailedCount = 0;
    int m_ImportantMovedCount = 0;
    int m_DeleteSuccessCount = 0;
    int m_DeleteFailedCount = 0;
    int m_DustbinRevertedCount = 0;
    int m_NewSmsId = 0;
    int m_PartsPerMessage = 0;
    OvSmsEntity m_NewSms;
    int m_NewSmsCount = 0;
    int m_PcUnreadCount = 0;
    int m_SimUnreadCount = 0;
    bool m_HasNewSms = false;
    int m_EncodePartCount = 0;
    int m_EncodeLastPartChars = 0;
    int m_EncodeTotalChars = 0;
    int m_PcInboxCount = 0;
    int m_PcOutboxCount = 0;
    int m_PcDraftCount = 0;
    int m_PcDustbinCount = 0;
    int m_PcImportantCount = 0;
    int m_PcReportCount = 0;
    int m_PcSmsCapacity = 0;
    int m_SimInboxCount = 0;
    int m_SimOutboxCount = 0;
    int m_SimDraftCount = 0;
    OvSmsEntity m_StatusReport;
    int m_SendingCount = 0;
    QString m_SendingReceiverName;
    QString m_NewSmsSoundPath;
    QString m_SignContent;
    QString m_SignEnable;
    QString m_TemplateContent;
    OvSmsTemplateModel m_TemplateModel;
    bool m_SmsReady = false;
    QList<int> m_SendingIds;
    int m_SmsProgressValue = 0;
    // Rows of the running restore done so far and its message lines (0: no restore).
    int m_SmsProgressDone = 0;
    int m_SmsProgressTotal = 0;
    QString m_Class0Content;
    QDateTime m_Class0Time;
    QString m_Class0Number;
    QString m_Class0Name;
    QString m_CellBroadcastContent;
    QString m_CellBroadcastNumber;
    bool m_SimSmsLoaded = false;
    bool m_SimSmsReadFailed = false; // the read of the SIM's messages did not start
    bool m_StoreWriteBusy = false;   // the last change not saved met a database another program held
    bool m_NewSmsStoreBusy = false;  // the last new messages not stored met a database another program held
    bool m_SupportExtendBox = false;
    QList<OvSmsEntity> m_UnreadSmsList;
    QList<OvSmsEntity> m_SendFailedList;
    OvSmsRestoreOutcome m_Restore;
    // Settings changes sent to the modem and not answered yet.
    int m_SmsSettingsPending = 0;

signals:
    void signalSmsStartupReady();
    void signalSmsAllReaded();
    void signalSmsSendFinished();
    void signalSmsPlayNewSMSAlert();
    void signalSmsSendStatusReport();
    void signalSmsSendingNumber();
    void signalSmsCountChanged();
    void signalSmsPlayNewSMS();
    void signalSIMRemoved();
    void signalProgressChanged();
    void signalChatListNameListChanged();
    void signalChatSmsLoaded();
    void signalClass0SmsReceived();
    void signalSmsCellBroadcastReceived();
    void signalSmsPcMemoryFull();
    void signalSmsSimMemoryFull();
    void signalSmsUnreadCountChanged();
    void signalSmsUnreadStatusChanged();
    void signalSmsRefreshCurrentBox();
    void signalSmsProgressStart(); // declared for the forms; never emitted
    void signalSmsProgressFinished();
    void signalSmsSaveSuccess();
    void signalSmsRestoreFinished();
    // An export's file was written whole (true) or not (false): no file of that name left.
    void signalSmsExportFinished(bool written);
    void signalSimSmsReadFailed();
    // New messages could not be stored (told once until a pass stores them all); they
    // stay on the modem and are tried again.
    void signalSmsNewSmsNotStored();
    // A change the user made (messages marked read, moved or deleted) could not be saved; told once
    // until a change is saved again.
    void signalSmsStoreWriteRefused();
    // A change to the templates (written: the template model shows it) or to the
    // signature (written: m_SignContent and m_SignEnable hold it) was saved or not; a
    // refusal is also told as a change not saved.
    void signalSmsTemplatesSaved(bool written);
    void signalSmsSignSaved(bool written);
    // The modem answered a settings change: taken, or refused (the old value stays);
    // stillPending is m_SmsSettingsPending once this answer is counted, so a receiver
    // the signal reaches queued knows which answer was the last.
    void signalSmsSettingAnswered(bool accepted, int stillPending);
};
