#pragma once
// What forms and other services may ask of the phonebook service. Everything runs on
// the GUI thread. Operations that write the SIM return once the write is sent to the
// device's worker; their outcome comes with signalRecordHandlingResult (or, for a
// paste, signalPasteFinished) of the read-bean. Writes of the PC side (contacts saved
// or deleted, pastes, groups added, renamed or deleted) return once queued on the
// service's store thread; the views follow once they are stored, and one the database
// refuses is told by signalPcChangeNotStored (a paste's by its end).
#include "OvContactRecord.h"
#include "OvGroupRecord.h"
#include "OvServiceBase.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// The number field of a contact and its SIM limit.
enum PhoneNumType { PhoneNum_Mobile = 0, PhoneNum_Home = 1, PhoneNum_Office = 2 };
// Picker moves: 0 candidates to chosen contacts, 1 back.
enum MoveDerection { Move_ToSelected = 0, Move_ToCandidates = 1 };

// What a number shows as in a list: searchNameByNumber's name (the number itself when
// no contact has it) and searchPortaitPathByNumber's portrait.
struct OvNumberContact {
    QString name;
    QString portrait;
};

class OvServicePhonebookInterface : public OvServiceBase {
    Q_OBJECT
public:
    // ---- groups
    virtual bool addNewGroup(OvGroupRecord &group) = 0;
    virtual bool updateGroup(int id, OvGroupRecord &group) = 0;
    virtual bool deleteGroup(int id) = 0;
    virtual bool loadGroupRecords(int id) = 0;
    virtual bool deleteAndModifyGroup(int id, int newId) = 0;
    virtual bool moveSelectedItemsToGroup(const QVector<int> &ids, int group) = 0;
    // ---- contacts on the two stores
    virtual bool addPbRecord(const OvContactRecord &record) = 0;
    virtual bool deletePbRecord(const QVector<int> &ids) = 0;
    virtual bool updatePbRecord(const OvContactRecord &record) = 0;
    virtual bool getPbRecordItem(int id) = 0;
    virtual bool loadPbRecordModel(int store) = 0;
    // ---- copy, cut and paste
    virtual bool copyPbRecords(const QVector<int> &ids) = 0;
    virtual bool cutPbRecords(const QVector<int> &ids) = 0;
    virtual bool pastePbRecords(int store, int group, const QString &defaultPortrait) = 0;
    // ---- picker and list mode
    virtual bool moveSelectContactsData(QVector<int> &rows, int direction) = 0;
    virtual bool loadSelectContactsModel(int store, bool clearSelected) = 0;
    virtual bool loadListContactsModel(int store, bool firstLetter) = 0;
    virtual bool loadSelectContactsListModel() = 0;
    virtual bool loadGroupModel() = 0;
    virtual bool loadGroupListModel() = 0;
    // ---- files
    // The file is written after the call, on the side work: true when the export was
    // started; the outcome comes with the read-bean's signalExportFinished.
    virtual bool exportPbRecordsToFile(const QVector<int> &ids, const QString &path) = 0;
    virtual bool importPbRecordsFromFile(int store, int group, const QString &path) = 0;
    // Stops a running import into the PC at its next line: the batches committed stay.
    virtual void cancelImport() {}
    // ---- searches
    virtual bool searchPbContacts(int store, int group, const QString &text) = 0;
    virtual bool searchSelectContacts(const QString &text) = 0;
    virtual bool searchSelectContactsList(const QString &text) = 0;
    virtual bool searchListModeContacts(int store, const QString &text, bool firstLetter) = 0;
    // ---- look-ups by number (no lock): a number matches a contact on its last
    // PhoneNumMatchBit characters, PC contacts first, then the SIM's.
    // The name of the contact with that number, or the number itself.
    virtual QString searchNameByNumber(const QString &number) = 0;
    // The contact's portrait; the default picture of its store when it has none.
    virtual QString searchPortaitPathByNumber(const QString &number) = 0;
    // The ring sound of the PC contact with that number; "" when none.
    virtual QString searchSoundPathByNumber(const QString &number) = 0;
    virtual bool searchContactForSelect(int store, const QString &text) = 0;
    virtual bool getPortraitImageList(const QString &kind) = 0;
    virtual bool exportPbRecordToOutlook(const QVector<int> &ids) = 0;
    virtual bool importPbRecordFromOutlook(int first, int second) = 0;
    // ---- SIM limits
    virtual bool checkRecordInfoTooLong(const QVector<int> &ids) = 0;
    virtual bool overSimNameMaxLength(const QString &name) = 0;
    virtual bool overSimNumberMaxLength(const QString &number, int type) = 0;
    virtual bool translateHeader(const QStringList &headers) = 0;
    virtual bool checkPhoneNameLengthIsExceedCertainLength(const QString &text, int limit) = 0;
    virtual int getPhoneNamMaxLengthInSimCard() = 0;
    virtual int getEmailMaxLengthInSim() = 0;
    virtual int getPhoneNumberMaxLengthInSim(int type) = 0;
    virtual bool isSupportPhoneNumberType(int type) = 0;
    virtual bool isSupportEmail() = 0;
    virtual bool translateChoseHeader(const QStringList &headers) = 0;
    virtual bool translateSelectedHeader(const QStringList &headers) = 0;
    virtual QStringList getPbNumbersByName(const QString &name) = 0;
    virtual QString leftPhoneNameString(const QString &name, int limit) = 0;
    virtual QStringList getAllContactsName(int store) = 0;
    virtual bool setContactRecordListModelData(const QMap<int, OvContactRecord> &records, bool firstLetter) = 0;
    // ---- events
    virtual void addPhonebookCallBack() = 0;
    virtual void removePhonebookCallBack() = 0;
    virtual void doDeviceRemoved() = 0;
    // ---- look-ups of many numbers at once (no lock): for each distinct number, what
    // searchNameByNumber and searchPortaitPathByNumber give, from one read of the contacts.
    virtual QHash<QString, OvNumberContact> searchNamesAndPortraitsByNumbers(const QStringList &numbers) = 0;
    // Whether searchNamesAndPortraitsByNumbers of that many distinct numbers is quick
    // enough for the GUI thread (a small book, or few numbers against a large one); when
    // it is not, the caller asks it on a thread of its own.
    virtual bool numberLookUpsAreQuick(qsizetype numbers) const = 0;
};
