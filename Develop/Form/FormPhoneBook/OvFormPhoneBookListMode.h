#pragma once
// The list-mode phonebook page (form 9): every contact, SIM and PC, in one column with
// portrait and latest message, a hover toolbar on the row under the mouse (delete,
// edit, view), the table menu on a right click, a search field and the switch to the
// classic page. Its own view selects no rows: the selection-driven entries serve the
// editions, which supply a selection of their own. Operations of the user are in
// OvFormPhoneBookListModeOperations.cpp.
#include "OvFormBase.h"
#include "OvFormToolbar.h"

#include <QModelIndex>

class OvPhoneBookListModeDelegate;
class OvServiceBase;
class OvServicePhonebookInterface;
class QItemSelection;
class QTableView;

// The selection that drives the table menu.
enum TableMenuStatus { TableMenuNoneSelected = 0, TableMenuOneSelected = 1, TableMenuSeveralSelected = 2 };

class OvFormPhoneBookListMode : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormPhoneBookListMode(QWidget *parent = nullptr);
    ~OvFormPhoneBookListMode() override;

    void translateFormCtrl() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void resizeEvent(QResizeEvent *event) override;
    // A reload asked for while hidden runs when the page is shown.
    void showEvent(QShowEvent *event) override;

public:
    virtual void initFormToolBarAttribute();
    virtual QVector<int> getSelectedContactsIdList();
    virtual QString getSelectedContactsPhoneNumber();
    virtual void setSimMenuStatus(TableMenuStatus status);
    virtual void setCopyToMenuStatusByLocation(int location);
    virtual void setCopyToMenuDisabled();
    virtual void doShiftShotCut(const QModelIndex &index);

public slots:
    virtual void slotDealWithRecordListAction(ToolbarItem item, QModelIndex index);
    virtual void slotDriftDeleteClicked(QModelIndex index);
    virtual void slotDriftEditButtonClicked(QModelIndex index);
    virtual void slotDriftViewButtonClicked(QModelIndex index);
    virtual void slotDriftSmsButtonClicked(QModelIndex index);
    virtual void slotDriftCallButtonClicked(QModelIndex index);
    virtual void slotRecordListTableViewEntered(const QModelIndex &index);
    virtual void slotResetRecordListMode();
    virtual void slotSelectRows();
    virtual void slotUpdateTableMenuStatus(const QItemSelection &selected);
    virtual void slotChangeModeButtonClicked();
    virtual void slotSearchButtonClicked();
    virtual void slotProgressStarted();
    virtual void slotPhonebookReady();
    virtual void slotEditButtonClicked();
    virtual void slotToCreateContacts();
    virtual void slotToContactsGroupList();
    virtual void slotToContactCapacity();
    virtual void slotSMSButtonClicked();
    virtual void slotSelectAllContactRecord();
    virtual void slotUndoSelestAllContactRecord();
    virtual void slotDeleteClicked();
    virtual void slotSaveasButtonClicked();
    virtual void slotImportFromFileClicked();
    virtual void slotExportToOutLookClicked();
    virtual void slotImportFromOutLookClicked();
    virtual void slotCopyContactsToPc();
    virtual void slotCopyContactsToSim();
    virtual void slotPasteFinished();
    virtual void slotDbClickedToView(QModelIndex index);

public:
    void creatTableMenuAction();
    void bindTableMenuAction();
    void bindFormToolBarSignal();
    void setRecordListTableViewModel();
    void assembleTableMenuAction();
    void bindSelectionModelSignal();
    void updatewordingListMode();
    static bool getFormIconStatus(const QString &section, const QString &key, const QString &expected);
    static bool isNeedOutlookActionMenu();
    void setTableMenuStatus(TableMenuStatus status);
    static OvServiceBase *getServicePhoneBook();
    static OvServicePhonebookInterface *getServicePhoneBookInterface();
    void switchToNewSmsBox(const QString &numbers);
    bool makeShotCuts(QKeyEvent *event);
    void dealWithMouseLeave();
    void toCreateCatactFormWithGroupId(int groupId);
    int getDefaultGroupId() const;
    void copyContactsToLocation(int target);

    // The table menu's actions in menu order (separators included), and state, for
    // the editions and tests.
    enum Action {
        ActEdit, ActNew, ActSms, ActSelectAll, ActUndoSelectAll, ActDelete, ActSaveas, ActImport,
        ActExportOutlook, ActImportOutlook, ActCapacity, ActCopyToPc, ActCopyToSim, ActionCount
    };
    QAction *action(Action which) const { return m_pActions[which]; }
    QTableView *listView() const { return m_pListView; }
    OvFormToolbar *toolbar() const { return m_pToolbar; }
    int copySourceLocation() const { return m_CopySource; }
    int copyTarget() const { return m_CopyTarget; }
    bool deleteKeyEnabled() const { return m_DeleteKeyEnabled; }

protected:
    // A question with OK, Cancel and Close; 1 when OK was pressed.
    static int askUser(const QString &wordingId);
    // The self-closing notice with OK and Close.
    static void notifyUser(const QString &text);
    // Opens the contact of the row in the editor by that slot, when the service has it.
    void openRowInEditor(const QModelIndex &index, const char *editorSlot);
    // The file chosen in Qt's own file dialog; "" when cancelled.
    QString chooseFile(bool save);
    // The text of key "3" (mobile number) of the row's map.
    static QString rowNumber(const QModelIndex &index);
    // Sizes the rows in sight to their contents (and those scrolled into sight later):
    // measuring all of thousands of rows at every keystroke would hold the page up.
    void resizeRowsToContents();
    // Reads the list again and applies the search typed; only marks the list stale
    // while the page is hidden, so a hidden page costs nothing at each store change.
    void reloadList();

    OvPhoneBookListModeDelegate *m_pRowDelegate = nullptr;
    OvFormToolbar *m_pToolbar = nullptr;
    QTableView *m_pListView = nullptr;
    QPushButton *m_pButtonChangeMode = nullptr;
    QLineEdit *m_pLineEditSearch = nullptr;
    QAction *m_pActions[ActionCount] = {};
    QAction *m_pSeparators[4] = {};
    int m_CopySource = -1;
    int m_CopyTarget = -1;
    bool m_DeleteKeyEnabled = false;
    int m_ShiftAnchorRow = 0;
    int m_ImportLocation = 1;
    QString m_DefaultPortraitPath;
    bool m_ListStale = true;
};
