#pragma once
// The phonebook service: the PC's own contacts and groups in the local database and
// a mirror of the SIM phonebook, keyed by SIM place, while a modem is present. SIM
// writes and deletes run on the device's command worker one after another; the GUI
// thread never waits on the modem. The SIM's rows in the database, and the user's
// saves, deletes, pastes and group changes of the PC side, are written on a store
// thread of the service, so the GUI thread never waits on a database another program
// holds either. Bulk changes of the local store run in one transaction and reload the
// views once.
#include "OvContactsDbAccessor.h"
#include "OvDefaultHeadPortraitAccessor.h"
#include "OvGroupDbAccessor.h"
#include "OvGroupFates.h"
#include "OvPbContactRules.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvSideWork.h"

#include <QVector>
#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <QSet>
#include <memory>
#include <optional>
#include <utility>

struct KIV_RAX_CONTACT_ITEM;

class OvServicePhoneBook : public OvServicePhonebookInterface {
    Q_OBJECT
public:
    OvServicePhoneBook();
    ~OvServicePhoneBook() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    bool addNewGroup(OvGroupRecord &group) override;
    bool updateGroup(int id, OvGroupRecord &group) override;
    bool deleteGroup(int id) override;
    bool loadGroupRecords(int id) override;
    bool deleteAndModifyGroup(int id, int newId) override;
    bool moveSelectedItemsToGroup(const QVector<int> &ids, int group) override;
    bool addPbRecord(const OvContactRecord &record) override;
    bool deletePbRecord(const QVector<int> &ids) override;
    bool updatePbRecord(const OvContactRecord &record) override;
    bool getPbRecordItem(int id) override;
    bool loadPbRecordModel(int store) override;
    bool copyPbRecords(const QVector<int> &ids) override;
    bool cutPbRecords(const QVector<int> &ids) override;
    bool pastePbRecords(int store, int group, const QString &defaultPortrait) override;
    bool moveSelectContactsData(QVector<int> &rows, int direction) override;
    bool loadSelectContactsModel(int store, bool clearSelected) override;
    bool loadListContactsModel(int store, bool firstLetter) override;
    bool loadSelectContactsListModel() override;
    bool loadGroupModel() override;
    bool loadGroupListModel() override;
    bool exportPbRecordsToFile(const QVector<int> &ids, const QString &path) override;
    bool importPbRecordsFromFile(int store, int group, const QString &path) override;
    void cancelImport() override;
    // Contacts an import into the PC commits at once (tests make it small).
    void setImportBatch(int rows) { m_ImportBatch = rows; }
    bool searchPbContacts(int store, int group, const QString &text) override;
    bool searchSelectContacts(const QString &text) override;
    bool searchSelectContactsList(const QString &text) override;
    bool searchListModeContacts(int store, const QString &text, bool firstLetter) override;
    // How often the list model was filled by reading the stores (not by filtering or
    // merging what it holds).
    int listReads() const { return m_ListReads; }
    QString searchNameByNumber(const QString &number) override;
    QString searchPortaitPathByNumber(const QString &number) override;
    QHash<QString, OvNumberContact> searchNamesAndPortraitsByNumbers(const QStringList &numbers) override;
    bool numberLookUpsAreQuick(qsizetype numbers) const override;
    QString searchSoundPathByNumber(const QString &number) override;
    bool searchContactForSelect(int store, const QString &text) override;
    bool getPortraitImageList(const QString &kind) override;
    bool exportPbRecordToOutlook(const QVector<int> &ids) override;
    bool importPbRecordFromOutlook(int first, int second) override;
    bool checkRecordInfoTooLong(const QVector<int> &ids) override;
    bool overSimNameMaxLength(const QString &name) override;
    bool overSimNumberMaxLength(const QString &number, int type) override;
    bool translateHeader(const QStringList &headers) override;
    bool checkPhoneNameLengthIsExceedCertainLength(const QString &text, int limit) override;
    int getPhoneNamMaxLengthInSimCard() override;
    int getEmailMaxLengthInSim() override;
    int getPhoneNumberMaxLengthInSim(int type) override;
    bool isSupportPhoneNumberType(int type) override;
    bool isSupportEmail() override;
    bool translateChoseHeader(const QStringList &headers) override;
    bool translateSelectedHeader(const QStringList &headers) override;
    QStringList getPbNumbersByName(const QString &name) override;
    QString leftPhoneNameString(const QString &name, int limit) override;
    QStringList getAllContactsName(int store) override;
    bool setContactRecordListModelData(const QMap<int, OvContactRecord> &records, bool firstLetter) override;
    void addPhonebookCallBack() override;
    void removePhonebookCallBack() override;
    void doDeviceRemoved() override;

    // The clipboard of cut contacts still waiting to be moved.
    int cutRecordCount() const
    {
        settleClipboard();
        return m_CutRecords.size();
    }
    // How long a write of SIM rows the database refused waits before it is tried again
    // (tests make it short).
    void setStoreRetryMs(int ms) { m_StoreRetryMs = ms; }
    // Writes queued or running on the store thread (SIM rows and the user's changes of the PC side).
    bool simRowWritesPending() const { return !m_MirrorJobs.empty(); }
    // The user's changes of PC contacts and groups not yet told.
    bool pcSavesPending() const { return m_PcSavesPending > 0; }
    // Returns once the store thread has run what was posted to it (what it does alone,
    // before the GUI thread takes its results).
    void waitForStoreThread() { m_StoreWork.waitForDone(); }

private:
    // ---- SIM book (OvServicePhoneBook.cpp)
    void OnDeviceCallback_StartupPBReady();
    void OnDeviceCallback_RecordReadFinished();
    OvContactRecord setupRecordForDb(const KIV_RAX_CONTACT_ITEM &item) const;

    // ---- SIM mirror rows, written on the store thread (OvServicePhoneBookMirror.cpp)
    // Every write of SIM rows (a read's rows, the rows a SIM write or delete leaves, the
    // rows dropped with the device) runs on m_StoreWork, one at a time in the order
    // asked, each in one transaction, so the GUI thread never waits on the database. A
    // write the database refused at its lock or commit (another program holds it, no
    // room) is tried again after m_StoreRetryMs, those after it waiting, and the user is
    // told once; the SIM keeps its entries meanwhile. `done` runs on the GUI thread: true
    // once stored, false when a statement failed or the write was dropped.
    // `afterStored` runs on the store thread once the write is committed (then not left
    // unsynced), before anything queued after it.
    using MirrorWrite = std::function<bool(OvContactsDbAccessor &db)>;
    void storeSimRows(MirrorWrite write, std::function<void(bool stored)> done, bool ofRead = false,
                      std::function<void()> afterStored = {});
    // A contact the user saves, in the same queue: committed in full (not left unsynced),
    // and a refusal is not tried again: done(false) at once, the editor tells why while
    // the user still has the data. Its done is told even when the queue is dropped.
    // `afterRefused` runs on the store thread when the write failed or its commit was
    // refused, before anything queued after it.
    void storeUserSave(MirrorWrite write, std::function<void(bool stored)> done, std::function<void()> afterStored = {},
                       std::function<void()> afterRefused = {});
    // A change of PC contacts or groups the user makes (a contact saved, contacts deleted
    // or pasted, a group added, renamed or deleted): a user's save, counted in
    // pcSavesPending until `done` has run. `done` gets the stamp this connection had
    // when the write was queued, and `alone`: nothing but this write changed the
    // database in between (the rows shown may then take its rows in place).
    // `afterStored` runs on the store thread once the change is committed, before
    // anything queued after it: the file copies of rows it removed go there; those the
    // write made go in `afterRefused` when it is not committed.
    using PcChangeDone = std::function<void(bool stored, const OvDbSqliteBase::ChangeStamp &before, bool alone)>;
    void storePcChange(MirrorWrite write, PcChangeDone done, std::function<void()> afterStored = {},
                       std::function<void()> afterRefused = {});
    // A place in the same queue: `then` runs on the GUI thread once every write asked
    // for before it (user changes included, whose place is taken after their look) is
    // stored or refused; false when the service has ended. An import starts there, so
    // it reads and writes the stores as the changes asked for before it left them.
    void afterQueuedWrites(std::function<void(bool reached)> then);
    // A change the database refused: the user is told once (a disk without room is told
    // by the window for every kind of data).
    void tellPcChangeNotStored();
    void runSimRowWrite();
    void simRowWriteDone(int outcome, unsigned round);
    // Queued writes are dropped (their done told false) and the SIM rows go.
    void dropSimRowWrites();
    // The queued writes are dropped, their done told false on a later turn; with
    // keepUserSaves the user's contact saves stay queued (the first, when it runs,
    // tells its own end).
    void failQueuedSimRowWrites(bool keepUserSaves, bool firstRuns);
    void tellSimRowsNotStored(bool busy);
    struct MirrorRun;
    // Queues the next slice of the run's rows; after the last one the run ends.
    void queueMirrorSlice(const std::shared_ptr<MirrorRun> &run);
    void finishMirrorRun(const std::shared_ptr<MirrorRun> &run);
    // A SIM write or delete changed the place: a read being mirrored leaves it alone.
    void simPlaceChanged(unsigned int place);

    // ---- SIM writes, one at a time on the worker (OvServicePhoneBookSim.cpp)
    using SimDone = std::function<void(int result, unsigned int place)>;
    // Writes the entry (place -1: the lowest free one); done gets the place used.
    bool sendSimSave(const OvContactRecord &record, SimDone done);
    bool sendSimDelete(unsigned int place, SimDone done);
    // Starts a SIM run: false when one is running or no SIM book is present.
    bool beginSimRun(int operation);
    void endSimRun(bool succeeded);
    // The SIM is full: SimMemoryFull once per run.
    bool simIsFull();
    bool addSimRecord(const OvContactRecord &record, std::function<void(bool added)> done);

    // ---- contacts (OvServicePhoneBookContacts.cpp)
    bool readPCOrSIMRecord(int store);
    // The records (a map, or rows made ready aside) into the contacts table (the
    // contacts page's list).
    template <typename Records>
    void showInContactsTable(const Records &records)
    {
        showLettingGo(m_Bean.m_ContactsModel, records);
        m_ListReadSinceInit = true;
    }
    // The records into the model; the rows it showed before (100,000 when a search
    // replaces a large view) are let go of on the side work.
    template <typename Records>
    void showLettingGo(OvContactsModel &model, const Records &records)
    {
        OvContactsModel::Rows before = model.shownRows();
        model.SetContactRecordData(records);
        m_SideWork.release(std::move(before));
    }
    // The editor's add or update of a PC contact, on the store thread; the end is told by
    // RecordHandlingResult with the operation, as a SIM save's.
    bool savePcRecord(const OvContactRecord &record, int operation);
    // Tells the end of a save outside a SIM run, leaving a running run's operation as it was.
    void tellPcSaveHandled(int operation, bool succeeded);
    bool updateSimRecord(const OvContactRecord &record);
    bool isRecordInfoTooLong(const OvContactRecord &record);
    static bool copyRecordFileToUserdata(const OvContactRecord &stored, const OvContactRecord &source);
    static bool migrateFile(const QString &from, const QString &to);
    static bool checkUserDataFileExists(const QString &folder);
    // A file in the user-data folder, where the contacts' copies are kept.
    static bool isUserDataFile(const QString &path);
    int codedLength(const QString &text) const;
    OvPbContactRules::SimLimits simLimits() const;
    void deleteNextSimRecord(std::shared_ptr<QVector<std::pair<int, OvContactRecord>>> rows, int index, int total);

    // ---- groups (OvServicePhoneBookGroups.cpp)
    bool readGroupItem();
    // Deletes the group; its members go to group membersTo, or are deleted without one.
    bool deleteGroupWithMembers(int id, std::optional<int> membersTo);
    bool readGroupRecord(int id);
    QStringList getDefaultGroupList() const;
    // Every group of the table, by ID (on any thread's connection).
    static QMap<int, OvGroupRecord> groupsOf(OvGroupDbAccessor &db);
    static bool storeStockGroups(OvGroupDbAccessor &groups, const QStringList &names);
    void stockGroupsStored();
    int getDefaultGroupId();
    // Reloads what a PC contact of that group is shown in.
    void reloadPcTarget(int group);
    // The same read and ordered on the side work and shown from the GUI thread, for a
    // store that may be large (after an import); `then` runs once the rows are shown.
    void reloadPcTargetOffThread(int group, std::function<void()> then);
    // After a change the views could not follow: reloadPcTarget for a small store, the
    // same on the side work for a large one (its rows are shown a moment later).
    void reloadPcTargetAfterChange(int group);
    bool pcStoreIsLarge() const;
    // A read of every PC contact should go to the side work: the store is large, or its
    // count is stale and, counted anew there, large or late.
    bool pcReadGoesAside();
    // The PC store's contacts counted on the side work; -1 when the count is not there
    // within kPcCountWaitMs.
    static constexpr int kPcCountWaitMs = 50;
    int countPcAside();
    // The user opens the PC store (group -1) or a group: with a large store and rows
    // changed since they were read, the view is read on the side work and shown when
    // there (the table empty meanwhile unless it shows that view). False: read it here.
    bool readPageAside(int group);
    // After PC contacts were written on this connection since `before`: the contacts
    // table and the list take out the rows of `dropped` and put in `written` (rows the
    // table's store or group no longer holds leave it), with the counts, instead of
    // reading every contact again. The table follows when it shows `target` (the PC
    // store for -1, else that group; kShownView: whatever it shows). False when it
    // showed something else or another change came in between: the table is then left
    // to a reload. othersAreOurs: the rows were written by the store thread, found
    // alone there; this connection must have written nothing since `before`.
    static constexpr int kShownView = -2;
    static constexpr qsizetype kMergedAtMost = 1000;
    bool mergeRowsIntoViews(const OvDbSqliteBase::ChangeStamp &before, const QSet<int> &dropped,
                            const QMap<int, OvContactRecord> &written, int target = kShownView,
                            bool othersAreOurs = false);

    // ---- searches (OvServicePhoneBookSearch.cpp)
    // The stored contact of that ID; nothing when there is none.
    std::optional<OvContactRecord> storedRecord(int id);
    // Calls `take` with the stored contact of each ID, in their order, until it returns
    // false; IDs without a row are left out. What the user picked in a view is taken
    // from the rows the views read last while nothing changed the database since (the
    // contacts table, the list, the pickers), not read again a row at a time (seconds
    // for 100,000 contacts), nor copied.
    void forEachStored(const QVector<int> &ids, const std::function<bool(int index, const OvContactRecord &record)> &take);
    // The stored contacts of the IDs, in their order; IDs without a row are left out.
    QVector<OvContactRecord> storedRecords(const QVector<int> &ids);
    QMap<int, OvContactRecord> searchContactEntitysByNumber(const QString &number, int store);
    // The optional replacement within a number's key (PhoneBookConfig), read once per search.
    struct NumberKeyRule {
        QString before;
        QString after;
    };
    static NumberKeyRule numberKeyRule();
    QString numberKey(const QString &number, const NumberKeyRule &rule, NumberMatchType &type) const;
    // What one number shows as, through the tail index of the number columns.
    OvNumberContact lookUpNumber(OvContactsDbAccessor &db, const QString &number, const NumberKeyRule &rule);
    // The skin's portrait of a contact without one: of the SIM, or of no contact.
    static QString defaultPortrait(bool onSim);
    QMap<int, OvContactRecord> readContactEntitysFromDb(int code, bool byGroup);
    // The same on any thread's connection.
    static QMap<int, OvContactRecord> readContactEntitysFromDb(OvContactsDbAccessor &db, int code, bool byGroup);
    QMap<int, OvContactRecord> searchContactEntitysFromDb(int kind, const QString &text, int id, bool fuzzy);
    static QMap<int, OvContactRecord> searchContactEntitysFromDb(OvContactsDbAccessor &db, int kind,
                                                                 const QString &text, int id, bool fuzzy);
    // A search of a large store in the database runs on the side work and is shown
    // when there.
    void searchPageAside(int kind, const QString &text, int id);
    // The contacts table's search made by `find` on the side work (the matches read
    // and put in name order there), shown unless the user typed again or opened
    // another view meanwhile.
    void showPageSearchAside(std::function<QMap<int, OvContactRecord>()> find);
    static QMap<int, OvContactRecord> convertRecordMapToEntityMap(QMap<int, OvDbItemBase *> rows);

    // ---- files (OvServicePhoneBookFile.cpp)
    bool addRecordToProcess(const QVector<OvContactRecord> &contacts, int lines);
    bool importIntoPc(int group, const QString &path);
    void importNextIntoSim(std::shared_ptr<QVector<OvContactRecord>> contacts, int index, int total, bool complete);

    // ---- paste (OvServicePhoneBookPaste.cpp)
    struct PasteRun;
    bool pasteNext(std::shared_ptr<PasteRun> run);
    void pasteIntoPc(const std::shared_ptr<PasteRun> &run);
    bool pasteContactStored(const std::shared_ptr<PasteRun> &run, const OvContactRecord &source);
    void removeUserDataFiles(const OvContactRecord &row, const OvContactRecord &keep);
    void dealWithPasteFinish(const std::shared_ptr<PasteRun> &run, bool succeeded);

    // ---- picker (OvServicePhoneBookPicker.cpp)
    // Fills the list model with the store's contacts and keeps them as the snapshot
    // searches of that store filter while the database is unchanged.
    void fillListModel(int store, bool firstLetter);
    // After writes made on this connection between the two stamps: when the
    // list held every contact as of `before` and nothing else changed since, the
    // rows of `dropped` leave the list and `written` come in, without reading every
    // contact again. Otherwise the list is left to its next reload.
    // With `othersAreOurs` the commits of other connections in between are the
    // caller's own (the store thread's, which it vouches for): this connection must
    // not have written.
    void mergeRowsIntoList(const OvDbSqliteBase::ChangeStamp &before, const QSet<int> &dropped,
                           const QMap<int, OvContactRecord> &written, bool othersAreOurs = false);
    // True when between the two stamps only this connection wrote (no commit of another
    // connection, no rollback).
    static bool onlyOwnWrites(const OvDbSqliteBase::ChangeStamp &before, const OvDbSqliteBase::ChangeStamp &after);
    static void selectContactDataMove(QVector<OvContactRecord> &from, QVector<OvContactRecord> &to,
                                      const QVector<int> &rows);

    mutable OvServicePhoneBookBeanForUiRead m_Bean;
    // The clipboard. A pick is copied on the side thread from the rows the views read
    // last (a hundred thousand records take 0.1 s to copy); what needs the stored rows
    // (paste, the cut count) settles it first.
    struct ClipboardRows {
        QVector<OvContactRecord> rows;  // a record with no ID where the views held none
        QVector<qsizetype> unread;      // those places, to read from the store
    };
    void fillClipboard(const QVector<int> &ids, bool cut);
    void settleClipboard() const;
    mutable QVector<OvContactRecord> m_CopiedRecords;
    mutable QVector<OvContactRecord> m_CutRecords;
    mutable std::future<ClipboardRows> m_ClipboardBuild;
    mutable QVector<int> m_ClipboardIds;
    mutable bool m_ClipboardCut = false;
    std::unique_ptr<OvContactsDbAccessor> m_ContactsAccessor;
    std::unique_ptr<OvGroupDbAccessor> m_GroupAccessor;
    std::unique_ptr<OvDefaultHeadPortraitAccessor> m_PortraitAccessor;
    int m_PhoneNumMatchBit = 8;
    int m_PasteCount = 0;
    bool m_SimFullSignalled = false;
    // Reads the files of imports off the GUI thread.
    int m_ImportBatch = 500;
    std::shared_ptr<std::atomic<bool>> m_ImportCancel; // the running PC import's stop
    // Where the members of the groups deleted went, for an import into one of them.
    std::shared_ptr<OvGroupFates> m_GroupFates = std::make_shared<OvGroupFates>();
    OvSideWork m_SideWork;
    int m_LastAddedId = 0;
    // What a model was last filled with from the database, and the database's stamp
    // then: searches filter these records while the stamp is unchanged.
    struct Snapshot {
        int store = -1;
        int group = -1;
        bool firstLetter = false;
        OvDbSqliteBase::ChangeStamp stamp;
        QMap<int, OvContactRecord> records;
    };
    bool isCurrent(const Snapshot &snapshot) const { return snapshot.stamp == m_ContactsAccessor->changeStamp(); }
    std::shared_ptr<MirrorRun> m_MirrorRun; // the SIM read being written, if any
    struct MirrorJob {
        MirrorWrite write;
        std::function<void(bool)> done;
        bool userSave = false;
        std::function<void()> afterStored;  // on the store thread, once committed
        std::function<void()> afterRefused; // on the store thread, a user's save not committed
        bool mark = false;                  // writes nothing (afterQueuedWrites)
    };
    std::deque<MirrorJob> m_MirrorJobs; // the first one runs, or waits to be tried again
    bool m_MirrorJobRunning = false;
    bool m_MirrorRetryPending = false;
    unsigned m_MirrorRound = 0; // a drop starts a new round: results of an older one are not taken
    bool m_SimRowsTold = false; // the user was told the SIM rows wait; a stored write re-arms it
    int m_StoreRetryMs = 1000;
    int m_PcSavesPending = 0;
    bool m_Ended = false; // Deinit ran: refused writes are not tried again
    // The PC count is known fresh while no other connection committed since it was
    // taken (another program may have added contacts behind the program's back).
    qint64 m_PcCountOthers = -1;
    // The PC count as last told, for the look-ups by number other services ask on their
    // threads (-1 before the first count).
    std::atomic<int> m_PcCountForLookUps{-1};
    void setPcCount(int count, const OvDbSqliteBase::ChangeStamp &asOf);
    bool pcCountFresh();
    Snapshot m_ListSnapshot; // the list model (fillListModel)
    int m_ListReads = 0;
    Snapshot m_PageSnapshot; // the contacts table (readPCOrSIMRecord, readGroupRecord)
    // Each view the user opens has its round: a read on the side work for an older one
    // is dropped. The view read aside now, if any (-2 none).
    unsigned m_PageRound = 0;
    // Each search typed has its round; the last one asked for is read by the side work
    // to skip older ones. nextSearchRound starts a new one.
    unsigned m_SearchRound = 0;
    std::atomic<unsigned> m_SearchRoundAsked{0};
    unsigned nextSearchRound();
    // The contact picker's searches and fills have rounds of their own: a search read
    // aside is shown only while no later keystroke, store change or move came after it.
    unsigned m_PickerRound = 0;
    std::atomic<unsigned> m_PickerRoundAsked{0};
    unsigned nextPickerRound();
    // A search of both stores for the picker, read and ordered on the side work, then
    // shown in its candidates' list.
    void searchPickerAside(const QString &text);
    int m_PageReadAside = -2;
    bool m_ListReadSinceInit = false; // showInContactsTable was called since Init
    bool m_GroupListLoaded = false;   // the group page's list was filled: changes refill it
    unsigned m_GroupListRound = 0;    // a refill built on the side work for an older one is dropped
    Snapshot m_SelectSnapshot; // the pickers' two lists (loadSelectContactsListModel)
    // The store thread's own connection to the contacts table, and the thread: declared
    // last, the thread goes first, before anything its writes report to.
    std::unique_ptr<OvContactsDbAccessor> m_StoreDb;
    std::unique_ptr<OvGroupDbAccessor> m_StoreGroupDb;
    OvSideWork m_StoreWork;
};
