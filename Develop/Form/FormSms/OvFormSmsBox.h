#pragma once
// The message table of one SMS box inside the SMS page (box mode): the box's rows, the
// selected message's text with clickable links, and per box and selection the actions
// that make sense there (new, reply, forward, send a draft, move between the SIM and
// the PC, delete, restore from the dustbin, save to or restore from the important box,
// save the number, search, export and import). Store operations ask first and show
// what was done; operations on SIM messages finish when the modem has answered.
#include "OvFormBase.h"
#include "OvSmsTypes.h"

#include <QItemSelection>
#include <QModelIndex>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>

class OvServiceSmsInterface;
class OvSmsDelegate;
class OvSmsHeaderDelegate;
class QAction;
class QMenu;
class QPushButton;
class QTableView;
class QTextBrowser;

// How many rows are selected: 0 none, 1 exactly one, 2 several.
using SmsStatus = int;

// The store operations of the form.
enum SMS_MOVE_DELETE : int {
    SMS_MOVE = 0,
    SMS_DELETE = 1,
    SMS_REVERT_DUSTBIN = 2,
    SMS_SAVE_IMPORTANT = 3,
    SMS_REVERT_IMPORTANT = 4,
};

class OvFormSmsBox : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSmsBox(OvFormBase *parent = nullptr);
    ~OvFormSmsBox() override;

    void translateFormCtrl() override;

    // The box the record model holds.
    static SMS_BOX_TYPE currentBox();
    // Message parts counted in the read-bean for a box (the roots add their boxes).
    static int getSmsBoxCount(int box);

public slots:
    virtual void slotToSmsMainForm();
    virtual void slotToNewSmsForm();
    virtual void slotReadButtonClicked();
    virtual void slotReplyButtonClicked();
    virtual void slotForwardButtonClicked();
    virtual void slotMoveButtonClicked();
    virtual void slotDeleteButtonClicked();
    virtual void slotDeleteRevertButtonClicked();
    virtual void slotMovetoImportantButtonClicked();
    virtual void slotMovetoImportantRevertButtonClicked();
    virtual void slotSaveButtonClicked();
    virtual void slotExportSelSmsToTxt();
    virtual void slotExportBoxSmsToTxt();
    virtual void slotExportAllSmsToTxt();
    virtual void slotImportAllSmsToTxt();
    virtual void slotReadSms();
    virtual void slotSelectRows();
    virtual void slotDoubleClicked(const QModelIndex &index);
    virtual void slotUpdateButtonStatus(const QItemSelection &selected, const QItemSelection &deselected);
    virtual void slotSearchButtonClicked();
    virtual void slotProgressValueChanged();
    virtual void slotWarningSimMemoryFull();
    virtual void slotOnSmsAnchorCliced(const QUrl &url);
    // A store operation on SIM messages has ended: the result is shown now.
    virtual void slotStoreOperationFinished();
    // The open box reloaded after a change made elsewhere (an arrival, a deletion).
    virtual void slotRefreshShownBox();

    virtual void EnablePushButton(int status);
    virtual void EnableMenu(int status);
    virtual void DoSmsSwitchBox();
    virtual void EnableAllPushButton(bool enabled);
    virtual void EnableAllMenu(bool enabled);
    virtual void UpdatewordingSmsTableHeader();
    virtual void SendSmsInDraft();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void keyPressEvent(QKeyEvent *event) override;

    virtual void processSmsDeleteOrMove(SMS_MOVE_DELETE op);
    virtual void assembleRecordTableMenuAcction();
    virtual void DoDeleteOrMoveSms(const QString &confirmId, const QString &resultId, SMS_MOVE_DELETE op);

    void SetTableViewModel();
    void shapeColumns();
    void UpdateWordingRightKeyMenu();
    void deleteOrMoveSms(SMS_MOVE_DELETE op);
    void GetSelectSmsNumber();
    // Column of the single selected row ("" unless exactly one row is selected).
    QString singleRowText(int column) const;
    QModelIndexList selectedRows() const;
    QAction *createFormMenuItem(const char *objectName, const char *text, const QString &wordingId);
    QAction *createFormMenuSeperator();
    // Starts an export; its outcome is shown when the file is written.
    void exportWith(const std::function<bool()> &start);
    static OvServiceSmsInterface *service();

    QPushButton *m_pButtonNew = nullptr;
    QPushButton *m_pButtonRead = nullptr;
    QPushButton *m_pButtonReply = nullptr;
    QPushButton *m_pButtonForward = nullptr;
    QPushButton *m_pButtonMove = nullptr;
    QPushButton *m_pButtonDelete = nullptr;
    QPushButton *m_pButtonSave = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QTableView *m_pTableSms = nullptr;
    QLineEdit *m_pLineEditSearch = nullptr;
    QTextBrowser *m_pTextSms = nullptr;

    QAction *m_pActionNew = nullptr;
    QAction *m_pActionRead = nullptr;
    QAction *m_pActionReply = nullptr;
    QAction *m_pActionForward = nullptr;
    QAction *m_pActionMove = nullptr;
    QAction *m_pActionDelete = nullptr;
    QAction *m_pActionDeleteRevert = nullptr;
    QAction *m_pActionMovetoImportant = nullptr;
    QAction *m_pActionImportantRevert = nullptr;
    QAction *m_pActionSave = nullptr;
    QAction *m_pActionExportImport = nullptr;
    QAction *m_pActionExportSel = nullptr;
    QAction *m_pActionExportBox = nullptr;
    QAction *m_pActionExportAll = nullptr;
    QAction *m_pActionImport = nullptr;
    QVector<QAction *> m_Separators;
    std::unique_ptr<QMenu> m_pMenuExportImport;
    std::unique_ptr<OvSmsDelegate> m_pRowDelegate;
    std::unique_ptr<OvSmsHeaderDelegate> m_pHeaderDelegate;

    // Filled just before a store operation, emptied right after it.
    QVector<int> m_SelectedIds;
    int m_SelectedParts = 0;

    // A store operation waiting for the modem's answers.
    struct PendingOperation {
        bool active = false;
        QString resultId;
        int parts = 0;
        int before = 0;
        SMS_BOX_TYPE box = SMS_BOX_PC_INBOX;
    } m_Pending;
};
