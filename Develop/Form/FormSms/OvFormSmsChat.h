#pragma once
// The conversation list of the SMS page (chat mode): one row per correspondent, per
// group send and per message without a number, with check marks for bulk work, a
// hover toolbar on the row under the mouse, a context menu, a search that switches the
// list to matching messages, and a tool menu (import, export, the SIM's messages, SMS
// settings, capacity). Editions subclass it.
#include "OvFormBase.h"
#include "OvFormToolbar.h"

#include <QModelIndex>
#include <QVector>

class OvServiceSmsInterface;
class OvSmsChatDelegete;
class OvSmsRecordListDelegate;
class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTableView;

class OvFormSmsChat : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSmsChat(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

    // The checked rows of the conversation list, in row order.
    QModelIndexList getSelectedModelIndexList() const;
    // Whether the program offers calls (MainFunction/MainFunc_Call).
    bool isSupportCallFunc() const;
    // The conversation row of a number (group id 0, exact match) or of a group send.
    QModelIndex getModelIndexByNumber(const QString &number, int groupId) const;
    OvFormToolbar *toolbar() const { return m_pToolbar; }
    void updateTableStatus();
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalShowSearchItem(int id);

public slots:
    virtual void slotSearchSmsPcContent();
    virtual void slotGroupToolbarAction(ToolbarItem item, const QModelIndex &index);
    virtual void slotTableViewEntered(const QModelIndex &index);
    virtual void slotViemSmsChat(const QModelIndex &index);
    virtual void slotDeleteChatGroup(const QModelIndex &index);
    virtual void slotSaveNumber(const QModelIndex &index);
    virtual void slotCallNumber(const QModelIndex &index);
    virtual void slotToNewSmsForm();
    virtual void slotAllSmsReaded();
    virtual void slotSmsSimReaded();
    virtual void slotSimRemoved();
    virtual void slotTableDoubleClicked(const QModelIndex &index);
    virtual void slotChangeCheckState(const QModelIndex &index);
    virtual void slotSelectAllAction(bool checked);
    virtual void slotDeleteChatRecord();
    virtual void slotDeleteSearchContentButtonClicked();
    virtual void slotShowCommonToolMenu();
    virtual void slotShowSmsSimChat();
    virtual void slotImportSmsFromFile();
    virtual void slotExportSmsToFile();
    virtual void slotSearchSmsItemRead(const QModelIndex &index);
    virtual void slotSwitchToSmsSetting();
    virtual void slotToSmsCapacityForm();
    virtual void slotChatSmsLoaded();
    virtual void slotTableMenuSelectAll();
    virtual void slotTableMenuUnselectAll();
    virtual void slotTableMenuSaveNumber();
    virtual void slotTableMenuCallNumber();
    virtual void slotProgressValueChanged();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void showEvent(QShowEvent *event) override;

    virtual void initSmsToolbar();
    virtual void getChatTableViewAttr();
    virtual void assembleTableMenu();
    virtual void changeOneItemCheckState(const QModelIndex &index);
    virtual void dealWithMouseLeave();
    virtual bool makeShotCuts(QKeyEvent *event);

    // Whether the cursor lies in the row's check box (its bottom-right corner).
    bool isInCheckArea(const QModelIndex &index) const;
    // False when the store kept the conversation (or the message).
    bool deleteOneChatRecord(const QMap<QString, QVariant> &row);
    // The user is told that a delete did not go through.
    void tellNotDeleted();
    // Loads the conversation of a number (marked read) or of a group send and shows it.
    void openConversation(const QString &number, int groupId);
    void updateSelectAllBox();
    int checkedCount() const;
    QAction *makeAction(const char *name, const char *text, const QString &wordingId);
    static OvServiceSmsInterface *service();

    QTableView *m_pTableChat = nullptr;
    QPushButton *m_pButtonNewSms = nullptr;
    QPushButton *m_pButtonDelete = nullptr;
    QCheckBox *m_pCheckBoxSelect = nullptr;
    QLineEdit *m_pLineEditSearch = nullptr;
    QPushButton *m_pButtonDelSearch = nullptr;
    QPushButton *m_pButtonToolMenu = nullptr;
    QTableView *m_pTableSearch = nullptr;
    OvFormToolbar *m_pToolbar = nullptr;
    QMenu *m_pToolMenu = nullptr;
    QAction *m_pToolImport = nullptr;
    QAction *m_pToolExport = nullptr;
    QAction *m_pToolShowSim = nullptr;
    QAction *m_pToolSettings = nullptr;
    QAction *m_pToolCapacity = nullptr;
    QAction *m_pMenuSelectAll = nullptr;
    QAction *m_pMenuUnselectAll = nullptr;
    QAction *m_pMenuDelete = nullptr;
    QAction *m_pMenuCall = nullptr;
    QAction *m_pMenuSaveNumber = nullptr;
    QAction *m_pMenuImport = nullptr;
    QAction *m_pMenuExport = nullptr;
    QAction *m_pMenuSettings = nullptr;
    QAction *m_pMenuCapacity = nullptr;
    OvSmsRecordListDelegate *m_pSearchDelegate = nullptr;
    bool m_DeleteKeyEnabled = false;
    bool m_Deleting = false;
    int m_AnchorRow = 0;
    bool m_MenuAnimation = false;
};
