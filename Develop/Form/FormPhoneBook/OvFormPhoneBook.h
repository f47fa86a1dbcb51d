#pragma once
// The classic phonebook page (form 8): a tree of the stores and the PC groups, the
// table of the contacts of the node chosen, command buttons, a search box and the
// counts of both stores. Every change is a call of the phonebook service; the page
// follows the read-bean's signals. Operations of the user are in
// OvFormPhoneBookOperations.cpp.
#include "OvFormBase.h"

#include <QMap>

class OvPbGroupDelegate;
class OvPhoneBookDelegate;
class OvPhoneBookHeaderDelegate;
class OvServiceBase;
class OvServicePhonebookInterface;
class QItemSelection;
class QModelIndex;
class QTableView;
class QTreeView;

class OvFormPhoneBook : public OvFormBase {
    Q_OBJECT
public:
    enum PushButtonStatus { NoneSelected = 0, OneSelected = 1, SeveralSelected = 2 };

    explicit OvFormPhoneBook(QWidget *parent = nullptr);
    ~OvFormPhoneBook() override;

    void translateFormCtrl() override;

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void keyPressEvent(QKeyEvent *event) override;
    // Contacts deleted, moved or made on another page meanwhile: the page shows the
    // store or group as it is now, its node marked in the tree.
    void showEvent(QShowEvent *event) override;

public slots:
    virtual void ShowTreeGroupMenu(const QPoint &position);
    virtual void slotEditGroupAction();
    virtual void slotUpdateGroupItem();
    virtual void slotDeleteGroupAction();
    virtual void slotSendGroupSmsAction();
    virtual void slotToCreateContacts();
    virtual void slotToCreateContactsFromSMS(const QString &number);
    virtual void slotToCreateContactsFromSimSMS(const QString &number);
    virtual void slotSelectRows();
    virtual void slotViewButtonClicked();
    virtual void slotNewButtonClicked();
    virtual void slotDeleteClicked();
    virtual void slotSMSButtonClicked();
    virtual void slotSaveasButtonClicked();
    virtual void slotImportFromFileClicked();
    virtual void slotExportToOutLookClicked();
    virtual void slotImportFromOutLookClicked();
    virtual void slotEditButtonClicked();
    virtual void slotSearchButtonClicked();
    virtual void slotNewGroup();
    // The group asked for by slotNewGroup is stored: its name is typed.
    void slotGroupAdded();
    // A change the database refused: a refused rename's editor opens again.
    void slotPcChangeNotStored();
    virtual void slotCutContactRecord();
    virtual void slotCopyContactRecord();
    virtual void slotSelectAllContactRecord();
    virtual void slotUndoSelestAllContactRecord();
    virtual void slotPasteContactRecord();
    virtual void slotSelectTreeItem();
    virtual void slotRecordHandlingResult();
    virtual void slotSimRemoved();
    virtual void slotWarningSimMemoryFull();
    virtual void slotWarningPCMemoryFull();
    virtual void slotUpdateContactNum();
    virtual void slotUpdateButtonStatus(const QItemSelection &selected);
    virtual void slotChangeModeButtonClicked();
    virtual void slotPhonebookReady();
    virtual void slotStartProgress();
    virtual void slotPasteFinished();

public:
    virtual void SetRecordTableMenuAction();
    virtual void setContactTableViewModel();
    virtual void EnablePushButton(PushButtonStatus status);
    virtual void SetPhonebookFunctionsStatus(bool on);
    virtual void copyContactsToLocation(int location);
    virtual void moveContactsToLocation(int location);

    static OvServiceBase *GetServicePhoneBook();
    static OvServicePhonebookInterface *getServicePhoneBookInterface();
    void setGroupTreeViewModel();
    void SetGroupTableMenuAction();
    void bindSelectionModelSignal();
    void setColumnVisible(const QString &word, int column);
    void setRecordTableColumnShowStatus();
    static bool isNeedOutlookActionMenu();
    int getCurrentRecordTableCount() const;
    void UpdatewordingPhonebookRightKeyMenu();
    QStringList getRecordListHeaderListStr();
    void UpdatewordingPhonebookTableHeader();
    void updateTreeViewWording();
    QString getSelectedGroupName() const;
    QString GetSelectedGroupPhoneNumbers() const;
    QString GetSelectedContactsPhoneNumber() const;
    QVector<int> GetSelectedContactsIdList() const;
    QVector<int> GetSelectedContactsID() const { return GetSelectedContactsIdList(); }
    QString getWarnTextWhenRcordToLongToSim();
    bool canRecordsPasteToSim();
    // Every child of the PC node: its group id and the name shown.
    QMap<int, QString> getExitGroupRecords() const;
    QString getNewGroupName();
    bool getSimStatus() const;
    static bool getFormIconStatus(const QString &section, const QString &key, const QString &value);
    int WarningSameGroup();
    int WarningEmptyGroup();
    int warningExceedMaxLengthGroup();

    // The group tree's node id of the index; -1 for an invalid one.
    static int nodeId(const QModelIndex &index);

    // The group a new PC contact gets: the current group node's, else -1.
    int groupForNewContact() const;

    // State, for the pages that follow this one and for tests.
    int currentLocation() const { return m_CurrentLocation; }
    int currentGroupId() const { return m_CurrentGroupId; }
    QMenu *treeMenu() const { return m_pTreeMenu; }
    QMenu *newMenu() const { return m_pNewMenu; }

protected:
    // Reloads the store or group on show (after a delete, an import, a finished SIM run).
    void reloadCurrentView();
    // The tree's node of the store or group the table shows becomes its current one
    // again (a rebuilt tree has none).
    void markCurrentNode();
    // The tree's PC group with that name (invalid when none).
    QModelIndex groupNodeNamed(const QString &name) const;
    // The number of rows selected in the table.
    int selectedRowCount() const;
    // A question with OK, Cancel and Close; 1 when OK was pressed.
    int askUser(const QString &wordingId);
    // A warning with OK only; 1 when OK was pressed.
    int warnUser(const QString &wordingId);
    // Copy (or cut) the selected contacts and paste them into the store.
    void pasteSelectionTo(int location, bool cut);
    // Keeps the selected contacts as the service's clipboard, to copy or to move.
    void keepSelection(bool cut);
    // Loads the first selected contact and opens the contact editor by that slot.
    void openSelectedInEditor(const char *editorSlot);
    // The compose form with these recipients, returning to the phonebook.
    void composeTo(const QString &numbers);
    // The self-closing notice with OK (and Close when asked).
    void notifyUser(const QString &text, bool withClose);
    // The file chosen in Qt's own file dialog; "" when cancelled.
    QString chooseFile(bool save);

    QTableView *m_pTable = nullptr;
    QTreeView *m_pTree = nullptr;
    QPushButton *m_pButtonNew = nullptr;
    QPushButton *m_pButtonView = nullptr;
    QPushButton *m_pButtonDelete = nullptr;
    QPushButton *m_pButtonSms = nullptr;
    QPushButton *m_pButtonSaveas = nullptr;
    QPushButton *m_pButtonSearch = nullptr;
    QPushButton *m_pButtonEdit = nullptr;
    QPushButton *m_pButtonChangeMode = nullptr;
    QLabel *m_pLabelContactsSum = nullptr;
    QLabel *m_pLabelPcCapacity = nullptr;
    QLabel *m_pLabelSimCapacity = nullptr;
    QLineEdit *m_pLineEditSearch = nullptr;

    QAction *m_pActTreeNewGroup = nullptr;
    QAction *m_pActTreeEditGroup = nullptr;
    QAction *m_pActTreeDeleteGroup = nullptr;
    QAction *m_pActTreeSendSms = nullptr;
    QAction *m_pActTreeNewContact = nullptr;
    QAction *m_pActEdit = nullptr;
    QAction *m_pActNew = nullptr;
    QAction *m_pActSms = nullptr;
    QAction *m_pActCut = nullptr;
    QAction *m_pActCopy = nullptr;
    QAction *m_pActPaste = nullptr;
    QAction *m_pActSelectAll = nullptr;
    QAction *m_pActUndoSelectAll = nullptr;
    QAction *m_pActDelete = nullptr;
    QAction *m_pActSaveas = nullptr;
    QAction *m_pActImport = nullptr;
    QAction *m_pActExportOutlook = nullptr;
    QAction *m_pActImportOutlook = nullptr;
    QAction *m_pSeparators[4] = {};
    QMenu *m_pTreeMenu = nullptr;
    QMenu *m_pNewMenu = nullptr;

    int m_CurrentLocation = 1;
    int m_CurrentGroupId = -1;
    bool m_RecordTooLong = false;
    QString m_DefaultPortraitPath;
    QStringList m_ConfiguredColumns;
    OvPbGroupDelegate *m_pGroupDelegate = nullptr;
    OvPhoneBookDelegate *m_pRowDelegate = nullptr;
    OvPhoneBookHeaderDelegate *m_pHeaderDelegate = nullptr;
    // An import into the SIM reports its outcome when the SIM run ends.
    bool m_SimImportPending = false;
    // A bulk operation runs (from its progress start); its store-full warning was shown.
    bool m_BulkRunning = false;
    bool m_GroupAddPending = false; // slotNewGroup asked for a group not stored yet
    bool m_StoreFullWarned = false;
    void warnStoreFullOnce(const QString &wordingId);
};
