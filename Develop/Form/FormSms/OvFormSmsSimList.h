#pragma once
// The messages stored on the SIM card, shown from the conversation list: two-line
// cards, a hover toolbar on the row under the mouse (delete, copy to the computer,
// view), a right-click menu, a double-click to read, and the Delete key. Deletes and
// copies ask first and report what the modem did.
#include "OvFormBase.h"
#include "OvFormToolbar.h"

#include <QModelIndex>
#include <QVector>

class OvServiceSmsInterface;
class OvSmsRecordListDelegate;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

class OvFormSmsSimList : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSmsSimList(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    // Loads the SIM's messages and sets up the table; the conversation list calls it
    // each time it opens this form.
    void initSimChat();

    // Values of a row (empty or -1 for an invalid index).
    static int getIDCurrentIndex(const QModelIndex &index);
    static QString getTimeCurrentIndex(const QModelIndex &index);
    static QString getContentCurrentIndex(const QModelIndex &index);
    static QString getNameCurrentIndex(const QModelIndex &index);
    static QString getNumberCurrentIndex(const QModelIndex &index);
    static QString getSendOrReceiveStr(const QModelIndex &index);
    QVector<int> getSelectedIdList() const;
    OvFormToolbar *toolbar() const { return m_pToolbar; }
    // The table's leave events and Delete key.
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    virtual void slotBackToSmsChat();
    virtual void slotReadMessage(const QModelIndex &index);
    virtual void slotToolbarActions(ToolbarItem item, const QModelIndex &index);
    virtual void slotToolbarDelAction(const QModelIndex &index);
    virtual void slotToolbarViewAction(const QModelIndex &index);
    virtual void slotToolbarCopyAction(const QModelIndex &index);
    virtual void slotTableViewSimListEntered(const QModelIndex &index);
    virtual void slotDelAction();
    virtual void slotCopyAction();
    virtual void slotViewAction();
    virtual void slotSaveNumberAction();
    virtual void slotProgressValueChanged();
    virtual void slotSelectRows();
    virtual void slotContextMenuRequested(const QPoint &pos);
    // The result of a delete or copy, once the modem has answered.
    virtual void slotOperationFinished();
    // The open list reloaded after a change made elsewhere (an arrival, a deletion).
    virtual void slotRefreshShownList();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void showEvent(QShowEvent *event) override;

    virtual void assembleTableSimListAction();
    void createTableSimListAction();
    void initToolbarActions();
    void initTableViewSimList();
    void deleteIds(const QVector<int> &ids);
    void copyIds(const QVector<int> &ids);
    static OvServiceSmsInterface *service();

    QTableView *m_pTableSimChat = nullptr;
    QPushButton *m_pButtonBack = nullptr;
    QLabel *m_pLabelTitle = nullptr;
    OvSmsRecordListDelegate *m_pDelegate = nullptr;
    OvFormToolbar *m_pToolbar = nullptr;
    QStringList m_ToolTips;
    QMenu *m_pMenu = nullptr;
    QAction *m_pActionDel = nullptr;
    QAction *m_pActionView = nullptr;
    QAction *m_pActionSave = nullptr;
    QAction *m_pActionCopy = nullptr;
    bool m_Shown = false;
    // The result wording waiting for the end of a delete or copy ("" when none).
    QString m_PendingResult;
};
