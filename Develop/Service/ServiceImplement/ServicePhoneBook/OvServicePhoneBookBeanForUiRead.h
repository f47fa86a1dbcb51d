#pragma once
// What forms may read of the phonebook service: the counts of both stores, the SIM
// book's limits, the clipboard and progress state, the record being edited and the
// view models the service fills. Only the service writes it, on the GUI thread, and
// then emits the signal that announces the change.
#include "OvContactGroupListModel.h"
#include "OvContactGroupModel.h"
#include "OvContactRecord.h"
#include "OvContactRecordListModel.h"
#include "OvContactsModel.h"
#include "OvGroupRecord.h"
#include "OvServiceBeanBase.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

enum PHONEBOOK_SIGNAL_TYPE {
    PB_RECORD_CHANGED = 0,
    PB_RECORD_COUNT_CHANGED = 1,
    PB_RECORD_HANDLING_RESULT = 2,
    PB_GROUP_ITEM_CHANGED = 3,
    PB_PC_MEMORY_FULL = 4,
    PB_SIM_STATUS_REMOVED = 5,
    PB_SIM_STATUS_READY = 6,
    PB_SIM_MEMORY_FULL = 7,
    PB_PROGRESS_START = 8,
    PB_PROGRESS_VALUE_CHANGED = 9,
    PB_PASTE_FINISHED = 10,
    PB_SIM_ROWS_NOT_STORED = 11,
    PB_PC_CHANGE_NOT_STORED = 12,
    PB_GROUP_ADDED = 13,
};

// The SIM operations whose outcome signalRecordHandlingResult announces: a SIM write
// runs on the device's worker, so the operation returns when it is sent and its
// result arrives later (m_HandlingOperation, m_HandlingSucceeded).
enum PB_HANDLING_OPERATION {
    PB_HANDLING_NONE = 0,
    PB_HANDLING_ADD = 1,
    PB_HANDLING_UPDATE = 2,
    PB_HANDLING_DELETE = 3,
    PB_HANDLING_PASTE = 4,
    PB_HANDLING_IMPORT = 5,
};

class OvServicePhoneBookBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    OvServicePhoneBookBeanForUiRead();

    // Emits the signal of the value; any other value emits nothing.
    void EmitSignalPB(int type);
    // Everything that belongs to a modem back to its start; the PC count, the
    // portrait list, the records, models and maps stay.
    void ClearStatus();

    int m_PcContactsCount = 0;
    int m_SimContactsCount = 0;
    int m_PcCapacity = 0;
    int m_SimCapacity = 0;
    int m_GroupContactsCount = 0;
    int m_PastedCount = 0;
    int m_ProgressValue = 0;
    // Lines of the running import into the PC done so far and its lines (0: none runs).
    int m_ProgressDone = 0;
    int m_ProgressTotal = 0;
    // The last import into the PC: contacts committed, and whether the user stopped it.
    int m_ImportedCount = 0;
    bool m_ImportCancelled = false;
    bool m_SimReady = false;
    // The SIM's contacts could not be stored on the computer (told once; they stay on the
    // SIM and are stored as soon as the database takes them): another program held the
    // database (true), or it refused them otherwise.
    bool m_SimRowsStoreBusy = false;
    // A change of PC contacts or groups the user made was not stored (told once per
    // change; nothing of it was kept): another program held the database (true), or the
    // database refused it otherwise.
    bool m_PcChangeStoreBusy = false;
    // A group rename the database refused: the group and the name the user typed, which
    // the pages offer again.
    int m_RefusedGroupId = -1;
    QString m_RefusedGroupName;
    // The group the last add stored (announced by signalGroupAdded).
    OvGroupRecord m_AddedGroup;
    int m_SimNameMaxLength = 0;
    int m_SimNumberMaxLength = 0;
    int m_SimOfficeNumberMaxLength = 0;
    int m_SimHomeNumberMaxLength = 0;
    int m_SimEmailMaxLength = 0;
    bool m_HasCopiedRecords = false;
    int m_DefaultGroupId = -1;
    int m_PasteTotal = 0;
    int m_PasteDone = 0;
    int m_PasteResultCount = 0;
    QVector<int> m_PastedRecordIds;
    QString m_TooLongRecordName;
    bool m_TooLongIsNumber = false;
    // A SIM operation is running; further SIM operations are refused until it ends.
    bool m_SimBusy = false;
    int m_HandlingOperation = PB_HANDLING_NONE;
    bool m_HandlingSucceeded = false;
    // The result told is a PC contact's save (no SIM run ended; the rows shown are merged).
    bool m_HandlingPc = false;
    // Why the last import read nothing (a wording id: the file unreadable, not a regular
    // file, too large); empty when its file was read.
    QString m_HandlingProblemId;
    // The last paste stored every contact it was given (and moved every cut one).
    bool m_PasteSucceeded = true;
    QStringList m_PortraitImageList;
    OvContactRecord m_CurrentRecord;
    OvGroupRecord m_CurrentGroup;
    OvContactsModel m_ChoseContactsModel;
    OvContactsModel m_SelectedContactsModel;
    OvContactsModel m_ContactsModel;
    OvContactGroupModel m_GroupModel;
    OvContactRecordListModel m_ListContactsModel;
    OvContactRecordListModel m_SelectListModelA;
    OvContactRecordListModel m_SelectListModelB;
    OvContactGroupListModel m_GroupListModel;
    QMap<int, OvContactRecord> m_AllContactsMap;
    QMap<int, OvContactRecord> m_PcContactsMap;
    QMap<int, OvContactRecord> m_SimContactsMap;

signals:
    void signalRecordCountChanged();
    void signalGroupItemChanged();
    void signalRecordHandlingResult();
    void signalPbRecordChanged();
    void signalSimStatusReady();
    void signalSimStatusRemoved();
    void signalSimMemoryFull();
    void signalPCMemoryFull();
    void signalProgressStart();
    void signalProgressValuedChanged();
    void signalPasteFinished();
    void signalSimRowsNotStored();
    void signalPcChangeNotStored();
    void signalGroupAdded();
    // An export's file was written whole (true) or not (false): no file of that name left.
    void signalExportFinished(bool written);
};
