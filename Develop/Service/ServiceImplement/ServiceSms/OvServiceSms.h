#pragma once
// The SMS service (service module 5): keeps the local message store (table Sms of
// "OvDb") in step with the modem, turns the adapter's SMS events into store changes and
// read-bean signals, sends, and offers the forms their operations. Runs on the GUI
// thread; the store is written by a thread of its own (the GUI thread never waits on
// a database another program holds), and whatever waits on the modem (reading the SIM, writing or deleting SIM
// messages, changing the modem's settings) goes to the device's command worker and
// comes back as a result, so the GUI thread never waits. Texts are logged by length.
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvSmsDbAccessor.h"
#include "OvSmsLoadedRows.h"
#include "OvSmsUnstoredRows.h"
#include "OvOwedRows.h"
#include "OvPickedFile.h"
#include "OvSideWork.h"
#include "OvSmsTemplateDbAccessor.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class ISmsFunctor;
class ISmsSetting;
class OvServicePhonebookInterface;

class OvServiceSms : public OvServiceSmsInterface {
    Q_OBJECT
public:
    OvServiceSms();
    ~OvServiceSms() override;

    static bool isSupportExtendBox();

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;
    // The pause before new messages that could not be stored are tried again (1 s).
    void setStoreRetryMs(int ms) { m_StoreRetryMs = ms; }
    // How long a pass of new messages may wait for the store before the user is told
    // they wait on the modem (the store thread's wait for the lock, 5 s, and 1 s more).
    void setArrivalTellMs(int ms) { m_ArrivalTellMs = ms; }
    // The file of rows owed to a held database (tests shorten its grace).
    OvOwedRows &owedFile() { return m_OwedFile; }
    // The side thread that makes new messages durable; tests hold it to look between a
    // commit and its sync.
    OvSideWork &sideWork() { return m_SideWork; }
    // The thread that writes the store; tests wait for it.
    OvSideWork &storeWork() { return m_StoreWork; }

    // ---- loading
    bool loadChatSessionData(const QString &number, bool clearChecks) override;
    bool loadChatSessionData(const int &groupId, bool clearChecks) override;
    bool loadAllChatSms(int sortField, bool descending) override;
    bool loadSmsForOneBox(SMS_BOX_TYPE box) override;
    bool filtrateSms(const QString &key, SMS_BOX_TYPE box) override;
    bool filtrateSmsPCOrSim(const QString &key, SMS_BOX_TYPE box) override;
    bool loadAllSmsSimList() override;
    bool loadUnreadSmsMeSimList() override;
    bool loadUnreadSmsMeList() override;
    int getSimSmsCount() override;
    int getPcSmsCount() override;
    bool translatePcBoxTreeWording(const QStringList &texts) override;
    bool translateSimBoxTreeWording(const QStringList &texts) override;
    bool translateSmsTableHeader(const QStringList &texts) override;
    bool translateTemplateTableHeader(const QStringList &texts) override;

    // ---- settings
    bool switchDisplayMode(int mode) override;
    bool refreshDisplayMode();
    bool loadSmsConfig() override;
    bool saveSmsCenterAddress(const QString &address) override;
    bool enableStatusReport(bool on) override;
    bool saveSmsStoreTimeSpan(SMS_STORE_TIME_SPAN span) override;
    bool setStorageForNewSms(LOCATION_TYPE store) override;
    bool sortSmsByConlumn(int column, Qt::SortOrder order) override;

    // ---- sending
    bool getSmsEncodeInfo(const QString &text) override;
    bool sendSms(const QString &text, const QStringList &numbers, int groupId) override;
    bool resendSms(int id) override;
    bool resendSms() override;

    // ---- the store
    bool deleteSms(const QVector<int> &ids, bool force) override;
    bool copySmsBetweenPcSim(const QVector<int> &ids, bool move) override;
    bool moveSmsToDraft(const QVector<int> &ids) override;
    bool revertSmsFromDustbin(const QVector<int> &ids) override;
    bool moveSmsToMydoc(const QVector<int> &ids) override;
    bool revertSmsFromMydoc(const QVector<int> &ids) override;
    bool saveSms(const QString &text, const QStringList &numbers, int groupId) override;
    bool readSms(int id) override;
    bool updateModelSmsStatus(int id) override;
    void setChatSmsStatusToRead(const QString &number) override;
    bool deleteChatSession(const QString &number) override;
    bool deleteChatSession(int groupId) override;
    bool deleteChatSessionDraft(const QString &number) override;
    bool deleteChatSessionDraft(int groupId) override;
    bool getDraftForChatSession(const QString &number, OvSmsEntity &draft) override;
    bool getDraftForChatSession(int groupId, QList<OvSmsEntity> &drafts) override;
    bool sendUnreadSmsStateNotificationToModem(int state) override;

    // ---- templates, signature, export and import
    bool addSmsTemplate(const QString &text) override;
    bool deleteSmsTemplate(const QVector<int> &ids) override;
    bool editSmsTemplate(int id, const QString &text) override;
    bool loadAllSmsTemplate() override;
    bool readSmsTemplate(int id) override;
    bool saveSignContent(const QString &content, bool enabled) override;
    bool readSignContent() override;
    bool exportSelectedSms(const QString &file, const QVector<int> &ids) override;
    bool exportBoxSms(const QString &file, SMS_BOX_TYPE box) override;
    bool exportAllSms(const QString &file) override;
    bool importSmsFromTxtFile(const QString &file) override;
    void cancelSmsRestore() override;
    // Rows a restore commits at once (tests make it small).
    void setRestoreBatch(int rows) { m_RestoreBatch = rows; }

private:
    // One SIM job for the worker: the record to write (index filled in), delete or mark
    // read, with the rows it belongs to. Filled on the GUI thread, run on the worker,
    // read back on the GUI thread.
    enum class SimAction { Save, Delete, SetRead };
    struct SimJob {
        SimAction action = SimAction::Delete;
        KIV_RAX_SMS_INFO info;
        unsigned long index = 0;
        int result = -1;
        int rowId = -1;   // the row the job is for
        int copyId = -1;  // a PC copy made before a move from the SIM
        int position = 0; // 1-based place in the operation, for the progress
    };
    using SimJobs = std::shared_ptr<std::vector<SimJob>>;
    // Runs the jobs on the worker one after the other (with stopAtFailure, none after the
    // first that fails: their result stays -1), then done on the GUI thread with their
    // results; false, and done never called, without a device.
    bool runSimJobs(const char *name, SimJobs jobs, std::function<void(const SimJobs &)> done,
                    bool stopAtFailure = false);
    void setProgress(int position, int total);

    // ---- life cycle (OvServiceSms.cpp)
    void onDeviceRemoved();
    void onStartupSmsReady();
    void initSmsStorageConfig();
    void readAllSmsInSim();
    ISmsFunctor *smsFunctor(const DevicePtr &device) const;

    // ---- receiving (OvServiceSmsReceive.cpp)
    // A pass of new messages: taken on the GUI thread, stored on the store thread,
    // announced on the GUI thread.
    struct ArrivalPass {
        std::vector<KIV_RAX_SMS_INFO> batch;
        bool modemKeepsThem = false; // all of them are the SIM's
        OvSmsLoadedRows::Stamp before; // the GUI connection's stamp before the pass
        unsigned round = 0;            // the device round the pass was taken in
        // What the store thread did: the IDs of the rows written, in `whole` those of
        // single messages (complete, as the pass wrote them), the rows of SIM
        // messages, the messages not stored, and whether the database was held.
        QVector<int> ids;
        QSet<int> whole;
        QVector<int> simRows;
        std::vector<KIV_RAX_SMS_INFO> unstored;
        bool rowsKnown = true;
        bool busy = false;
    };
    // Takes the next pass and hands it to the store thread (one pass at a time).
    void DoReceiveSms();
    // On the store thread: writes the pass in one transaction through m_ArrivalDb;
    // the IDs of the rows written (also in the pass).
    QVector<int> Receive_NewMessage(ArrivalPass &pass);
    // Back on the GUI thread: keeps what was not stored, has the stored copies synced
    // and deleted from the modem, announces the rows.
    void finishArrivalPass(ArrivalPass &pass);
    // The count, the sound, the notice and the tray for the rows of a pass.
    void announceArrivals(const QVector<int> &ids, const QSet<int> &whole);
    // Tells the user once when new messages could not be stored (they stay on the
    // modem); a pass that stores everything re-arms the notice.
    void noteArrivalsStored(bool busy, bool someUnstored);
    // Queues a pass over the new messages behind the events waiting (one at a time).
    void scheduleReceive();
    // False when the row could not be written.
    bool doSaveHttpSms(OvSmsDbAccessor &db, QVector<int> &ids, OvSmsEntity &entity);
    // Makes the new messages' unsynced commits durable on the side thread, then has the
    // modem's copies of the messages stored by then deleted.
    void requestDurableSync();
    // Asks the worker to delete the modem's copies of the messages handed over up to
    // `mark` (new ones, or with simRead those of the SIM read), now stored for good.
    void deleteHandedOverCopies(bool simRead, unsigned long mark);
    // Puts messages that could not be stored back at the head of the queue and tries
    // them again after m_StoreRetryMs.
    void keepUnstored(std::vector<KIV_RAX_SMS_INFO> unstored);
    // Rows of the SIM's messages by (complex index, number): the lowest row ID.
    using StoredCopies = QMap<QPair<QString, QString>, int>;
    // Overwrites the stored row of the same message (same index, store and sender)
    // found among `copies`; false when there is none.
    bool replaceStoredCopy(OvSmsDbAccessor &db, OvSmsEntity &entity, const StoredCopies &copies);
    // Takes the messages the modem handed over into the queue and the next pass out of it.
    std::vector<KIV_RAX_SMS_INFO> takeArrivalPass();
    // Stores one message of a pass (its row ID into the pass's ids, and into whole
    // when single); false when it could not be written.
    bool storeArrival(OvSmsDbAccessor &db, OvSmsEntity &entity, StoredCopies &copies, ArrivalPass &pass);
    // The lowest row ID among the rows of that complex index that match; -1 when none.
    int firstStoredRow(OvSmsDbAccessor &db, const QString &complexIndex,
                       const std::function<bool(const OvSmsRecord &)> &match);
    // Reloads the counts and the views shown once no pass of arrivals waits.
    void queueViewsReload();
    void OnDeviceCallback_ReadSmsFinished();
    // The rows of the SIM's messages (the mirror): all of them replaced by those of a
    // read, or, without a read, dropped (at start and at the modem's removal). Written
    // on the store thread; the GUI thread never waits for it.
    // The stored parts by location and kind, and the PC's unread messages: what
    // reloadSmsCount shows, read on any thread's connection.
    struct StoreCounts {
        QHash<QPair<int, int>, int> parts;
        int pcUnread = 0;
    };
    struct SimMirror {
        bool read = false;
        std::vector<KIV_RAX_SMS_INFO> messages;
        unsigned long mark = 0; // the adapter's hand-over mark of the read
        unsigned round = 0;     // the device round it belongs to
        bool written = false;   // by the store thread
        bool busy = false;      // the database was held by another program
        // Read by the store thread once the mirror is written (a count of a large
        // store takes a tenth of a second), with the GUI connection's stamp when the
        // mirror was handed over: shown at its end unless this connection wrote since.
        StoreCounts counts;
        OvDbSqliteBase::ChangeStamp shownStamp;
    };
    void writeSimMirror(const std::shared_ptr<SimMirror> &mirror);
    void storeSimMirror(SimMirror &mirror);
    void finishSimMirror(const std::shared_ptr<SimMirror> &mirror);
    void dropSimMirror();
    void doProcessNewSmsCallback();
    // Takes the status reports handed over and has the store thread write them; they
    // are told once their rows are written.
    void DoReceiveSendReport();
    struct ReportBatch {
        std::vector<OvSmsEntity> reports;
        std::vector<bool> stored; // by the store thread, one per report
        bool busy = false;        // the database was held by another program
        bool taken = false;       // finishSendReports ran
    };
    std::shared_ptr<ReportBatch> m_ReportBatch; // the batch being written
    std::deque<OvSmsEntity> m_ReportsWriting;   // its reports, as this thread keeps them
    // On the store thread: writes the batch in one transaction; the IDs of its rows.
    QVector<int> Receive_SendReport(ReportBatch &batch);
    // By value: the batch may be m_ReportBatch, which it resets.
    void finishSendReports(std::shared_ptr<ReportBatch> batch);
    // Whether a status report is told: a long message is delivered once every part
    // is, and one whose send failed was told as failed already.
    bool reportIsTold(const OvSmsEntity &report);
    void doProcessSmsClass0Callback();
    void doReceiveSmsClass0();
    void doProcessCellBroadcastCallback();
    void doReceiveSmsCellBroadcast();
    void reloadShownConversation();
    // Deletes rows nobody waits for on the store thread (a status report told and not
    // kept, the rows of a SIM gone).
    void dropRows(const QVector<int> &ids);

    // ---- sending (OvServiceSmsSend.cpp)
    bool canSendSms();
    // The row of a send to the number, as it is shown while the modem sends it.
    OvSmsEntity sendingRow(const QString &number, const QString &text, int parts, int groupId);
    int TestSmsConcatCount(const std::wstring &text) const;
    int startSending(const std::vector<std::wstring> &recipients, const QString &text);
    void OnDeviceCallback_SmsSendingCount();
    void OnDeviceCallback_SmsSendingNumber();
    void OnDeviceCallback_SendSmsFinished();
    bool ProcessSendSuccessfullySms(const QList<int> &ids);
    bool ProcessSendFailedSms(const QList<int> &ids);
    void DoProcessSendFailedSms(int id);
    bool loadUpdateSmsToChatSession(OvSmsEntity &entity);
    bool loadChatSessionDataByChatType(int groupId, const QString &number);
    void failRunningSend();
    // The rows of sends as the user sees them, until the store thread has written them:
    // the new rows of a send (keyed below -1 until their insert gives them an ID), their
    // status as parts go or fail, a resend, and the sends the last run cut off; also
    // the PC rows a move to or from the SIM drops, and the rows the last run could not
    // store. The modem does not wait for them; the lists show them at once. They are
    // written one batch at a time and tried again while the database refuses them (the
    // modem has sent the message already), and kept for the next start at the end.
    struct OutgoingRow {
        OvSmsEntity entity;   // its ID is the key
        bool removed = false; // deleted by the user meanwhile
        unsigned version = 0; // changes made since it was first held
        bool lastRun = false; // owed since the last run: written where the store still matches it
    };
    QMap<int, OutgoingRow> m_Outgoing;
    int m_NextOutgoingKey = -2;
    unsigned m_OutgoingChanges = 0; // counts every change of m_Outgoing, for the lists
    // The rows held as a batch took them, written by the store thread in one transaction.
    struct OutgoingWrite {
        int key;
        OvSmsEntity entity; // an insert fills in its ID
        bool removed;
        unsigned version;
        bool lastRun;
        bool alreadyThere = false; // a row of the last run the store holds as it is
    };
    struct OutgoingBatch {
        std::vector<OutgoingWrite> rows;
        OvSmsLoadedRows::Stamp before;
        bool written = false; // by the store thread
        bool taken = false;   // finishOutgoing ran
    };
    std::shared_ptr<OutgoingBatch> m_OutgoingBatch; // the batch being written
    // Shows the row as it is now; writeOutgoing has the rows held written.
    void holdOutgoing(const OvSmsEntity &entity);
    // A stored PC row whose delete is owed: hidden at once, deleted with the held rows.
    void holdRemoval(const OvSmsEntity &entity);
    void writeOutgoing();
    // The batch's outcome: the rows written go by their IDs and are no longer held
    // unless changed since; a refused batch is made again from the rows held after
    // m_StoreRetryMs. By value: the batch may be m_OutgoingBatch, which it resets.
    void finishOutgoing(std::shared_ptr<OutgoingBatch> batch);
    // At the end: the batch just written is taken, and the rows still held get one
    // more try (which waits briefly at a quit).
    void writeOutgoingAtEnd();
    // The rows owed (held rows, status reports not stored) are kept in the file of
    // unstored rows shortly after they change while any are owed, and at the end; the
    // file goes once none are. At the start the rows of that file are held again and
    // written as the others are (a send the last run left unfinished as failed).
    QList<OvSmsUnstoredRows::Row> owedRows() const;
    void keepUnstoredRows();
    void holdLastRunRows(const QList<OvSmsUnstoredRows::Row> &rows);
    OvOwedRows m_OwedFile{OvSmsUnstoredRows::kFileName, OvSmsUnstoredRows::kFormat, OvSmsUnstoredRows::kVersion};
    // The row as the user sees it: held, or else stored; false when neither (or deleted).
    bool outgoingRow(int id, OvSmsEntity &entity);
    // A list of stored rows with the rows not written yet (held rows of sends, the
    // SIM's rows following the modem) in place, named as stored rows are: changed,
    // dropped when deleted or moved out of the list, added (oldest first, after the
    // stored rows) when not stored yet; `order`, when given, sorts the list again.
    void showHeldRows(QList<OvSmsEntity> &rows, const std::function<bool(const OvSmsEntity &)> &belongs,
                      const std::function<bool(const OvSmsEntity &, const OvSmsEntity &)> &order = {});
    // A group-send id no stored or held row has.
    int newGroupId();
    // The parts whose reports are awaited for each number sent to (the number's last
    // digits), and whether that send failed.
    struct AwaitedReports {
        int parts = 0;
        bool failed = false;
    };
    QHash<QString, AwaitedReports> m_AwaitedReports;
    QString reportKey(const QString &number) const;
    void awaitReports(const QString &number, int parts);

    // ---- the store (OvServiceSmsStore.cpp)
    bool GetSmsEntity(int id, OvSmsEntity &entity);
    // Changes of PC rows the user asked for, written on the store thread in one
    // transaction; `done` on the GUI thread once they are written (or refused).
    struct PcRowChange {
        int id = -1;
        int parts = 1;
        bool remove = false;                    // deleted, or moved to `kind`
        SMS_EXTEND_TYPE kind = SMS_EXTEND_READ;
        bool done = false;                      // by the store thread
    };
    using PcRowChanges = std::shared_ptr<std::vector<PcRowChange>>;
    void changePcRows(const PcRowChanges &changes, std::function<void()> done);
    // Moves the PC rows of `ids` to the kind kindAfter gives for theirs; counted gets the
    // parts moved and not moved, then the counts and the box are shown again.
    void moveSmsBetweenBox(const QVector<int> &ids, const std::function<SMS_EXTEND_TYPE(SMS_EXTEND_TYPE)> &kindAfter,
                           std::function<void(int, int)> counted);
    bool isNeedWarningSimFull(int queuedParts);
    // A copy or move between the SIM and the PC under way: what it counted so far (in
    // parts) and the SIM copies of PC rows waiting for their index. Shared by its
    // planning and by the reading of the SIM jobs' results.
    struct SimCopyRun {
        bool move = false;
        int total = 0;
        int success = 0;
        int failed = 0;
        QHash<int, OvSmsEntity> copies; // PC row -> its SIM copy
    };
    // The SIM jobs of the copy, given the PC copies of SIM rows the store thread wrote
    // (row -> its copy's ID; a SIM row copied, not moved, is done then).
    SimJobs planSimCopy(const QList<OvSmsEntity> &rows, const QHash<int, int> &pcCopies, SimCopyRun &run);
    // Counts the SIM jobs' results, has the rows follow them on the store thread, then
    // announces the counts and the end.
    void finishSimCopy(const SimJobs &ran, SimCopyRun &run);
    void updateSimSmsReadStatus(const OvSmsEntity &entity);
    // Runs a change the user made on the store thread, then done on the GUI thread
    // with whether it was saved; the user is told once when changes cannot be saved.
    void writeOnStoreThread(std::function<bool(OvSmsDbAccessor &)> write, std::function<void(bool)> done);
    // The service's tables made on the store thread's connection; true when all are there.
    static bool prepareTables(OvSmsDbAccessor &db);
    // A change to the templates on the store thread, in one transaction; the model is
    // read again once it is written.
    void changeTemplates(std::function<bool(OvSmsTemplateDbAccessor &)> write);
    void noteStoreWrite(bool written);
    // The same for rows that follow what the modem did to the SIM (a message written or
    // deleted there): a refused write is tried again every m_StoreRetryMs until it is
    // written (the user told once), and once more when the service ends; done on the
    // GUI thread after each try. `round` names the modem whose SIM the rows mirror (0:
    // any); the tries stop when that modem goes, whose mirror goes with it.
    void writeUntilStored(std::function<bool(OvSmsDbAccessor &)> write, std::function<void(bool)> done,
                          unsigned round = 0);
    struct OwedWrite {
        std::function<bool(OvSmsDbAccessor &)> write;
        std::function<void(bool)> done;
        unsigned round = 0;
    };
    std::vector<OwedWrite> m_OwedWrites; // refused, to be tried again
    // The SIM's rows following what the modem did (rows dropped, rows added): written
    // through writeUntilStored, shown in the lists until written, forgotten with the
    // modem whose SIM they mirror.
    void followSim(QVector<int> dropped, std::vector<OvSmsEntity> added, std::function<void(bool)> done);
    struct SimRowsOwed {
        QSet<int> dropped;
        QList<OvSmsEntity> added; // under keys below -1, as shown
        unsigned round = 0;
    };
    QList<std::shared_ptr<SimRowsOwed>> m_SimRowsOwed;
    bool m_OwedRetryPending = false;
    void retryOwedWrites();
    // Runs the statements in one transaction that takes the write lock at once: all
    // of them are written, or none.
    static bool writeWhole(OvSmsDbAccessor &db, const std::function<bool()> &statements);
    // Statements for writeWhole: the rows inserted (their IDs filled in), or deleted.
    static bool insertAll(OvSmsDbAccessor &db, std::vector<OvSmsEntity> &rows);
    static bool deleteAll(OvSmsDbAccessor &db, const QVector<int> &ids);
    // The counts, the box and the conversations shown again after rows changed.
    void showStoreChanged();
    // The `done` of writeUntilStored for an operation the user waits on: `end` after the
    // first try, written or refused; a later try that writes shows the store again.
    std::function<void(bool)> endAfterFirstTry(std::function<void()> end);
    // Marks the unread rows read (on the store thread), then their SIM copies, the
    // counts and the new-message flag.
    void markRead(const QList<OvSmsEntity> &rows);
    void noteMessagesRead();
    // A PC draft of the text to the number, not stored yet.
    OvSmsEntity pcDraft(const QString &number, const QString &text, int groupId);
    // Deletes conversations or their drafts on the store thread, then shows the counts
    // and the conversations again.
    void changeConversations(std::function<bool(OvSmsDbAccessor &)> write);
    void CreateSmsRecord(const QString &number, const QString &text, int parts, OvSmsEntity &entity,
                         LOCATION_TYPE location);
    void noteNewSmsState(bool pcOnly);

    // ---- loading helpers (OvServiceSmsLoad.cpp)
    static QMap<int, OvSmsEntity> convertRecordMapToEntityMap(QMap<int, OvDbItemBase *> &records);
    static QList<OvSmsEntity> convertRecordListToEntityList(QList<OvDbItemBase *> &records);
    QMap<int, OvSmsEntity> readBoxEntities(SMS_BOX_TYPE box);
    // The same on any thread's connection.
    static QMap<int, OvSmsEntity> readBoxEntities(OvSmsDbAccessor &db, SMS_BOX_TYPE box);
    void loadSmsCount(SMS_BOX_TYPE box, int count);
    void loadSmsRecordInPc();
    void reloadSmsCount();
    static StoreCounts readStoreCounts(OvSmsDbAccessor &db);
    void showStoreCounts(const StoreCounts &counts);
    // The stored parts by location and kind brought to what the lists show: the rows
    // held (not written yet) in their place, the stored rows they replace or drop out.
    void countHeldRows(QHash<QPair<int, int>, int> &parts);
    void recountUnread();
    OvServicePhonebookInterface *phonebook() const;
    QString getNameByPhoneNum(const QString &number) const;
    QString getPortraitPathByPhoneNum(const QString &number) const;
    QString getSoundPathByPhoneNum(const QString &number) const;
    static QString getDefaultPortrait(int location);
    template <class Entities> void matchNameAndPortrait(Entities &entities);
    QMap<int, OvSmsEntity> readAllSmsEntitysFromDb();
    // The rows of a list brought up to date: read whole (names matched) when anything
    // but noted rows was written since, else the noted rows read again and merged.
    // `belongs` tells which of those rows are in the list.
    const QList<OvSmsEntity> &currentRows(OvSmsLoadedRows &rows, const std::function<QList<OvSmsEntity>()> &readAll,
                                          const std::function<bool(const OvSmsEntity &)> &belongs);
    // The box's rows through m_BoxRows.
    const QList<OvSmsEntity> &currentBoxRows(SMS_BOX_TYPE box);
    // Whether a row is one of the box's.
    static std::function<bool(const OvSmsEntity &)> inBox(SMS_BOX_TYPE box);
    // Whether currentBoxRows(box) needs no long read; when it does, the box is read on
    // m_ReadWork and the shown box refreshed once it is there: false meanwhile.
    bool boxRowsAtHand(SMS_BOX_TYPE box);
    void showBoxWhileRead(SMS_BOX_TYPE box);
    // The same for the conversation list: a large store's rows are read and named on
    // m_ReadWork, then the list is loaded again with the order last asked for. False
    // meanwhile (the list keeps what it shows).
    bool chatRowsAtHand(int sortField, bool descending);
    // The parts the counts give for the box (0 when it has none of its own).
    int knownPartsOf(SMS_BOX_TYPE box) const;
    static constexpr int kBoxReadAside = 2000;
    // The loaded lists learn which rows a pass of new messages wrote; `known` is false
    // when the pass also changed rows it cannot name.
    void noteArrivalsWritten(const QVector<int> &ids, const OvSmsLoadedRows::Stamp &before, bool known);
    // The restore of a backup whose bytes the side thread read.
    void restoreSimLines(const QList<OvSmsEntity> &simRows, int total);
    // Ends a restore: the views reload, the progress ends, the outcome is told (and
    // logged); problemId names why nothing was restored.
    void finishRestore(const QString &problemId = QString());
    bool exportLines(const QString &file, std::function<QList<OvDbItemBase *>(OvSmsDbAccessor &)> load);

    mutable OvServiceSmsBeanForUiRead m_Bean;
    OvSmsDbAccessor m_SmsDbAccessor;
    // What the conversation list and the box list were last filled with.
    OvSmsLoadedRows m_ChatRows{OvSmsLoadedRows::Order::NewestFirst};
    OvSmsLoadedRows m_BoxRows{OvSmsLoadedRows::Order::ById};
    SMS_BOX_TYPE m_BoxRowsBox = SMS_BOX_VALID_COUNT;
    // The read of a large box under way on m_ReadWork; each new one has its round.
    struct BoxRead {
        SMS_BOX_TYPE box = SMS_BOX_VALID_COUNT;
        unsigned round = 0;
        bool running = false;
    } m_BoxRead;
    // The read of the conversation list's rows under way on m_ReadWork.
    struct ChatRead {
        unsigned round = 0;
        bool running = false;
        int sortField = 0;
        bool descending = true;
    } m_ChatRead;
    // The conversation list's model: the stamp and order it was built with, and whether
    // that was in the current pass of the event loop.
    OvSmsLoadedRows::Stamp m_ChatModelStamp;
    QPair<int, bool> m_ChatModelOrder{-1, false};
    unsigned m_ChatModelHeld = 0; // m_OutgoingChanges then
    bool m_ChatModelShownThisPass = false;
    OvSmsSignDbAccessor m_SignDbAccessor;
    OvSmsTemplateDbAccessor m_TemplateDbAccessor;
    bool m_IsSupportHttpSms = false;
    bool m_SimFullWarned = false;
    bool m_Restoring = false; // a restore runs: its file is read or its SIM lines are written
    int m_RestoreBatch = 500;
    std::shared_ptr<std::atomic<bool>> m_RestoreCancel; // the running restore's stop
    int m_SignId = 0;
    int m_PhoneNumMatchBit = 8;
    int m_MaxCascadeSmsCount = 15;
    // The send started by sendSms (not a resend) has set the busy flag.
    bool m_SendSetBusy = false;
    // The views' reload after arrivals is queued behind the events still waiting.
    bool m_ViewsReloadPending = false;
    bool m_ViewsReloadOwed = false; // skipped for a pass that was waiting
    // New messages are taken after the announcements queued behind this one.
    bool m_ReceivePending = false;
    // A change not saved was told; one saved re-arms the notice.
    bool m_StoreWriteTold = false;
    // Rows being marked read on the store thread.
    QSet<int> m_MarkingRead;
    // Deinit ran: nothing more is handed to the store thread.
    bool m_Ended = false;
    // A pass is on the store thread; messages were announced meanwhile.
    bool m_PassRunning = false;
    bool m_ReceiveOwed = false;
    // New messages not stored were told to the user; a pass that stores all re-arms it.
    bool m_UnstoredTold = false;
    // Status reports not stored yet, oldest first (the batch being stored: m_ReportBatch).
    std::deque<OvSmsEntity> m_Reports;
    // Messages the adapter handed over and not yet stored, oldest first.
    std::deque<KIV_RAX_SMS_INFO> m_Arrived;
    static constexpr std::size_t kArrivalsPerPass = 20;
    // Passes in a row that could not store everything, and the pause before the next try.
    int m_StoreFailures = 0;
    bool m_StoreRetryPending = false;
    int m_StoreRetryMs = 1000;
    int m_ArrivalTellMs = 6000;
    // A sync of the new messages' commits is posted and has not started yet.
    std::atomic<bool> m_DurableSyncQueued{false};
    // The adapter's hand-over marks: of the last new messages taken, of those all
    // written (read by the sync as it starts), and the last whose copies were deleted
    // (new messages, the SIM read).
    // They count per modem: a removal sets them back, and a sync begun before it
    // (an older device round) deletes nothing.
    unsigned long m_ArrivedMark = 0;
    std::atomic<unsigned long> m_StoredMark{0};
    unsigned long m_DeletedMark[2] = {0, 0};
    unsigned m_DeviceRound = 0;
    // The store thread's own connection to the messages' table, and the thread: its
    // destructor waits for the pass still stored, which uses the accessor.
    OvSmsDbAccessor m_ArrivalDb;
    OvSideWork m_StoreWork;
    // The reads of large boxes the user opens: apart from the side work, where a long
    // restore would hold them up.
    OvSideWork m_ReadWork;
    // Last: its destructor waits for the syncs still queued, which use the members above.
    OvSideWork m_SideWork;
};
