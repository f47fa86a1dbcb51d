#pragma once
// The SMS functor: sending one text to several numbers, writing messages into
// the SIM, reading every stored message, new messages through a queue,
// delivery reports, class 0 and cell broadcast messages, deleting and marking
// read. A send (a part a job), a read of every message (a message a job) and
// the new messages (one a job) run as jobs on the device's worker; a Close
// ends them at their next step. Every shared queue and map is guarded.
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Core/RaxCallBack.h"
#include "Core/WorkerChain.h"
#include "Functor/SmsIndexTools.h"
#include "Interface/ITeleFunctors.h"
#include "SdkApi/SdkApiTables.h"

struct SMS_NOTIFICATION {
    uint32_t m_Index = 0;
    uint32_t m_Storage = 0; // SDK location: 0 SIM, 1 modem memory, 2 the report store
};

struct DECODED_SMS_CONTENT {
    std::wstring m_Text;
    std::string m_Originator;
    std::string m_ServiceCenter;
    _KV_RAX_DATE_TIME m_Time{};
    LONG_SMS_INFO m_Long{0, 0, 1, 1, 1, 1};
    bool m_Mms = false;
    bool m_StatusReport = false;
    int m_Status = 0;
};

class CSmsFunctor : public ISmsFunctor {
public:
    CSmsFunctor();
    ~CSmsFunctor() override;

    int Close() override;
    bool IsRunningLongTimeOperation() const override { return m_LongOperation.load(); }

    int SendSmsMesaage(const std::wstring& number, const std::wstring& text, SmsNationalLanguage language) override;
    int SendSmsMesaage(const std::vector<std::wstring>& numbers, const std::wstring& text,
                       SmsNationalLanguage language) override;
    int SaveSmsMesaage(KIV_RAX_SMS_INFO& info, unsigned long& complexIndex) override;
    std::map<unsigned long, KIV_RAX_SMS_INFO> GetNewSmsMesaage() override;
    int GetNewSmsSendingCount() override { return m_SendingPart.load(); }
    std::wstring GetSmsSendingReceiverNum() override;
    std::map<unsigned int, SMS_SEND_REPORT_INFO> GetNewStatusReport() override;
    int ReadAllSmsMesaage() override;
    std::map<unsigned long, KIV_RAX_SMS_INFO> GetSmsCollect() override;
    int DeleteSmsMessage(const KIV_RAX_SMS_INFO& info) override;
    int GetCellBroadcastInfo(KIV_RAX_CELL_BROADCAST_INFO& info) override;
    int ModifySmsMessageStatue(unsigned int&, int, bool) override { return 0; }
    int AddSmsHooker(ISmsHooker*) override { return 0; }
    int RemoveSmsHooker(ISmsHooker*) override { return 0; }
    int GetSendSuccessfullyCount(std::vector<unsigned int>& succeeded) override;
    void CancelSmsSending() override { m_Cancel.store(true); }
    bool IsSendingSms() const override { return m_Sending.load(); }
    int NotifyNewSms() override;
    void DisposeCellBroadcast() override;
    void DisposeNewClass0Sms() override;
    void DisposeCdsSmsReport() override;
    int GetNewClass0SmsInfo(KIV_RAX_CLASS0_SMS_INFO& info) override;
    int SetSms_Read(const KIV_RAX_SMS_INFO& info) override;
    int SendUnreadSmsStateNotification(int state) override;
    unsigned long HandedOverSmsMark(bool simRead) override;
    int DeleteHandedOverSms(bool simRead, unsigned long mark) override;
    // Lists the SIM and the modem's memory (on the worker) and queues a notice for
    // every message not read yet.
    int RescanStores() override;
    void SetStoresListedElsewhere(bool elsewhere) override;

    // PDUs of one message (at most 23 parts); 0 or 104.
    int EncodeSmsPdu(const std::wstring& number, const std::wstring& text, SmsNationalLanguage language,
                     unsigned long smsType, _KV_RAX_DATE_TIME time, int* count, KV_SMS_PDU_ROW* pdus, int* lengths);
    // Registrations made by the device start-up.
    void RegisterSdkCallbacks();
    int RegisterNewSmsCallback();
    int RegisterNewSmsReportCallback();
    int RegisterCellBroadcastCallback();
    int RegisterNewClass0SmsCallback();

    unsigned long GetSmsComplexIndex(LOCATION_TYPE location, int parts, int reference, int storageIndex,
                                     const std::wstring& number) const;
    static int GetSmsConcatenateReferenceIndex();
    static void IncreaseSmsConcatenateReferenceIndex();

    // A notice was queued (SDK thread, through the controller's sink): the
    // queue's handling is posted to the worker once the stores were read.
    void PostQueuedArrivals();

    // SDK callbacks (SDK threads).
    static void NewSmsArriveCallback(u32 storage, u32 kind, u32 index);
    static void NewSmsReportArriveCallback(s32 length, char* pdu);
    static void NewClass0SmsCallback(s32 length, char* pdu);
    static void CellBroadcastCallback(s32 length, char* pdu);

private:
    struct PduEntry {
        s32 m_Length = 0;
        std::string m_Pdu;
    };
    // A copy on the modem of a message taken into the PC store, kept until the
    // listener has stored the message (handedIn: the hand-over that gave it out).
    struct HeldCopy {
        s32 storage = 0;
        s32 index = 0;
        bool simRead = false;
        unsigned long handedIn = 0;
    };
    struct QueuedNotification {
        SMS_NOTIFICATION m_Notification;
        uint32_t m_FailedTries = 0;
    };

    // A send of one text to its receivers, a part a job on the device's worker.
    struct SendRun {
        unsigned generation = 0;
        std::vector<std::wstring> receivers;
        std::wstring text;
        SmsNationalLanguage language = 0;
        bool begun = false;
        bool hint = false;      // the modem was told that more messages follow
        std::size_t receiver = 0;
        int part = 0;           // the next part of the receiver's message; 0: not encoded yet
        int count = 0;          // the receiver's parts
        bool failed = false;    // a part of the receiver's message failed
        std::vector<KV_SMS_PDU_ROW> pdus;
        std::vector<int> lengths;
    };
    int startSend(std::vector<std::wstring> receivers, const std::wstring& text, SmsNationalLanguage language);
    ChainStep sendStep(SendRun& run);
    // Sends the receiver's next part; encodes the message first.
    void sendPart(SendRun& run);
    void finishSend(SendRun& run);
    // Lists the stores at the slow interval until the arrivals' run ends.
    void postPeriodicRescan(IRaxDevice& device, unsigned generation, int delayMs);
    // One step of the new messages' handling.
    ChainStep arrivalStep(unsigned generation);
    void arrivalsEnded(unsigned generation);
    // A read of every stored message, a message a job on the device's worker.
    struct ReadAllRun {
        unsigned generation = 0;
        bool listsRead = false;
        std::vector<uint32_t> deviceIndexes;
        std::vector<uint32_t> simIndexes;
        std::size_t next = 0; // device messages first, then the SIM's
        std::map<SmsStoreKey, KIV_RAX_SMS_INFO> simMap, deviceMap;
    };
    bool postReadAllStep(IRaxDevice& device, std::shared_ptr<ReadAllRun> run);
    // One step of the read; false once the read is done.
    bool readAllStep(ReadAllRun& run);
    void finishReadAll(ReadAllRun& run);
    // Moves the messages of the read that are new to the user into the new-message
    // map; true when it moved any.
    bool takeNewFromRead(ReadAllRun& run);
    bool readIndexList(int code, std::vector<uint32_t>& list);
    int DoReadTelecommSms(const SMS_NOTIFICATION& notification, DECODED_SMS_CONTENT& content);
    // Marks a SIM message unread again after a read of it that found it unread.
    void keepUnreadOnSim(uint32_t index);
    int LoadSmsOneByOne(const SMS_NOTIFICATION& notification, std::map<SmsStoreKey, KIV_RAX_SMS_INFO>& simMap,
                        std::map<SmsStoreKey, KIV_RAX_SMS_INFO>& deviceMap);
    int ProcessNewMessage(const SMS_NOTIFICATION& notification);
    // A message whose parts are all in lets the next read empty the new-message list.
    void markAllReceived(const DECODED_SMS_CONTENT& content);
    // mapLock guards the map when it is shared (the new-message map).
    void FillInSmsMap(DECODED_SMS_CONTENT& content, const SMS_NOTIFICATION& notification,
                      std::map<SmsStoreKey, KIV_RAX_SMS_INFO>& map, std::mutex* mapLock);
    // The copies to delete once the message is stored go to `held`; announced: handed
    // over as a new message (not read with every stored message).
    KIV_RAX_SMS_INFO BuildSmsInfo(const SMS_NOTIFICATION& notification, DECODED_SMS_CONTENT& content, bool announced,
                                  std::vector<HeldCopy>& held);
    // Marks the held copies of one kind as handed over; m_MapLock held.
    void handOverHeldCopies(bool simRead);
    SMS_SEND_REPORT_INFO BuildStatusReportInfo(const SMS_NOTIFICATION& notification, const DECODED_SMS_CONTENT& content,
                                               bool keep);
    bool IsNotSaveNewMessage(KIV_RAX_SMS_INFO& info) const;
    // Another functor's long operation holds the modem.
    bool deviceBusy();
    // The user has new messages kept on the PC.
    bool newMessagesGoToPc();
    void raise(KIV_RAX_CALLBACK code);
    void updateStorebility(LOCATION_TYPE location);

    // Send progress, read by the GUI thread while the send thread writes it.
    std::atomic<int> m_SendingPart{0};
    mutable std::mutex m_SendLock;
    std::wstring m_CurrentReceiver;
    std::vector<std::wstring> m_Receivers;
    std::wstring m_Text;
    SmsNationalLanguage m_Language = 0;
    std::vector<unsigned int> m_Succeeded;
    int m_SentParts = 0;
    std::atomic<bool> m_Sending{false};
    // Each send and each Close counts: a send's steps end once it is not the latest.
    std::atomic<unsigned> m_SendRun{0};

    // Messages, reports and the part lists, guarded by m_MapLock.
    mutable std::mutex m_MapLock;
    std::map<SmsStoreKey, KIV_RAX_SMS_INFO> m_NewMessages;
    // Reports not taken yet, in arrival order: keyed by a count of their own, since a
    // report store's index is taken again once its report is read, and a report given
    // whole has none.
    std::map<unsigned int, SMS_SEND_REPORT_INFO> m_Reports;
    unsigned int m_ReportSeq = 0;
    std::map<unsigned long, KIV_RAX_SMS_INFO> m_Collection;
    std::map<unsigned long, std::wstring> m_PartLists;
    bool m_AllReceived = false;
    std::vector<HeldCopy> m_HeldCopies;
    unsigned long m_HandOvers = 0;

    // Each read of all messages and each Close counts: a read's steps end once
    // it is not the latest.
    std::atomic<unsigned> m_ReadRun{0};
    // The new messages' handling, guarded by the notice queue's lock: on once a
    // read of all messages ended, off at Close; posted while a step of it is on
    // the worker; its generation counts each start.
    bool m_ArrivalsOn = false;
    bool m_ArrivalPosted = false;
    unsigned m_ArrivalRun = 0;
    bool m_RescanOwed = false; // a notice was handled since the stores were last listed
    bool m_RescanRoundOn = false; // the slow round of lists is posted for this run
    bool m_ListedElsewhere = false; // the round is left to another caller's pace
    std::atomic<bool> m_Cancel{false};
    std::atomic<bool> m_Stop{false};
    bool m_NoticeRead = false; // set by NotifyNewSms when it read a notice (on the worker)
    std::atomic<bool> m_LongOperation{false};
    std::atomic<bool> m_ReadingAll{false};
    int m_ReadListsOnThread = 0;

    mutable std::mutex m_LastLock;
    KIV_RAX_CELL_BROADCAST_INFO m_CellBroadcast;
    KIV_RAX_CLASS0_SMS_INFO m_Class0;

    static int m_nIsSupportTsp;
};
