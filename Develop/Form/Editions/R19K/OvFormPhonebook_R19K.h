#pragma once
// The R19K contact list (form 9): every contact of the chosen location (PC, SIM or
// both) in one column, each row with its portrait, name, mobile number and a check box.
// Rows are marked by their check boxes (Shift marks a range), a select-all box marks
// them all; a tool menu holds the page's commands (location, groups, delete, copy,
// save as, import, capacity), and the hover toolbar (view, SMS, call, edit, delete)
// shows while nothing is marked. The commands themselves are the list page's.
#include "FormPhoneBook/OvFormPhoneBookListMode.h"

class OvContactsDelegate_R19K;
class OvFormWatercolour;
class QCheckBox;
class QMenu;

class OvFormPhonebook_R19K : public OvFormPhoneBookListMode {
    Q_OBJECT
public:
    // The tool menu's actions, in menu order (Outlook entries only where they exist).
    enum ToolAction {
        ToolPc, ToolSim, ToolPcAndSim, ToolGroups, ToolDelete, ToolCopyToSim, ToolCopyToPc, ToolSaveas, ToolImport,
        ToolExportOutlook, ToolImportOutlook, ToolCapacity, ToolActionCount
    };

    explicit OvFormPhonebook_R19K(QWidget *parent = nullptr);
    ~OvFormPhonebook_R19K() override;

    void translateFormCtrl() override;

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    // A right press on a row not marked marks it alone, so the menu that follows acts
    // on the contact under the pointer.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

public:
    void initFormToolBarAttribute() override;
    QVector<int> getSelectedContactsIdList() override;
    QString getSelectedContactsPhoneNumber() override;
    void setSimMenuStatus(TableMenuStatus status) override;
    void setCopyToMenuStatusByLocation(int location) override;
    void setCopyToMenuDisabled() override;
    void doShiftShotCut(const QModelIndex &index) override;

public slots:
    void slotDealWithRecordListAction(ToolbarItem item, QModelIndex index) override;
    void slotDriftEditButtonClicked(QModelIndex index) override;
    void slotDriftViewButtonClicked(QModelIndex index) override;
    void slotRecordListTableViewEntered(const QModelIndex &index) override;
    void slotResetRecordListMode() override;
    void slotSelectRows() override;
    void slotSearchButtonClicked() override;
    void slotToCreateContacts() override;
    void slotSelectAllContactRecord() override;
    void slotUndoSelestAllContactRecord() override;

public:
    virtual void createContactsFromSMS(const QString &number);

public slots:
    virtual void slotDeleteSearchContents();
    virtual void slotDeviceStatusChanged();

public:
    virtual bool isInCheckRect(const QModelIndex &index);
    virtual void waterSearchLineEdit();
    virtual void setTableDelegate();

    void createContactsFromSimSMS(const QString &number);

public slots:
    void slotShowCommonToolMenu();
    void slotChangeCheckState(QModelIndex index);
    void slotShowSwitchPositionContacts(QAction *action);
    void slotSelectAllAction(int state);
    void slotPosMenuWillShow();

public:
    // 3 while PC and SIM is shown, 1 for PC, 0 for SIM.
    int currentLocation() const;
    int markedCount() const { return m_MarkedCount; }
    int importLocation() const { return m_ImportLocation; }
    QAction *toolAction(ToolAction which) const { return m_pToolActions[which]; }
    QMenu *toolMenu() const { return m_pToolMenu; }
    QMenu *locationMenu() const { return m_pLocationMenu; }

private:
    void createToolMenu();
    void translateToolMenu();
    // The rows whose mark is set, in row order.
    QModelIndexList markedRows() const;
    void setSelectAllButtonStatus();
    void setFormToolBarStatus();
    void setToolMenuStatus(TableMenuStatus status);
    void markAll(int state);

    OvContactsDelegate_R19K *m_pContactsDelegate = nullptr;
    OvFormWatercolour *m_pWatercolour = nullptr;
    QPushButton *m_pButtonToolMenu = nullptr;
    QPushButton *m_pButtonNew = nullptr;
    QCheckBox *m_pCheckBoxSelect = nullptr;
    QPushButton *m_pButtonSms = nullptr;
    QPushButton *m_pButtonDelSearch = nullptr;
    QMenu *m_pToolMenu = nullptr;
    QMenu *m_pLocationMenu = nullptr;
    QAction *m_pToolActions[ToolActionCount] = {};
    QStringList m_ToolTips;
    int m_MarkedCount = 0;
    bool m_MenuAnimation = false;
};
