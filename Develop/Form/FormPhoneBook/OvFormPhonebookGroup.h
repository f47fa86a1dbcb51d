#pragma once
// The contact group page (form 15): the groups as a tree with their PC contacts below,
// ticks by each row's check box, a hover toolbar on the group row under the mouse (SMS,
// rename, delete), new groups named in place, deleting a group (its contacts go to
// Others), moving ticked contacts to Others and dragging contacts onto another group.
// Every change goes through the phonebook service, which rebuilds the tree.
#include "OvContactGroupListModel.h"
#include "OvFormBase.h"
#include "OvFormToolbar.h"

#include <QModelIndex>

#include <functional>

class OvGroupListDelegate;
class OvServicePhonebookInterface;
class QTreeView;

class OvFormPhonebookGroup : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormPhonebookGroup(QWidget *parent = nullptr);
    ~OvFormPhonebookGroup() override;

    void translateFormCtrl() override;

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;

public slots:
    virtual void slotToPhonebookList();
    virtual void slotNewGroup();
    // The group asked for by slotNewGroup is stored: its name is typed.
    void slotGroupAdded();
    // A change the database refused: the list shows what is stored, a refused rename's
    // editor opens again.
    void slotPcChangeNotStored();
    // Has the service refill the list; then runs once the refilled list is shown.
    void refillGroupListThen(std::function<void()> then);
    virtual void slotGroupSms();
    virtual void slotDeleteGroup();
    virtual void slotEditGroup();
    virtual void slotMoveSelected2OtherGroup();
    virtual void slotShowToolMenu();
    virtual void slotGroupNameChanged(const QModelIndex &index, const QVariant &value);
    virtual void slotTreeViewMouseEnterd(const QModelIndex &index);
    virtual void slotTreeViewMouseClicked(const QModelIndex &index);
    virtual void slotGroupToolbarAction(ToolbarItem item, QModelIndex index);
    virtual void slotDriftGroupSms(QModelIndex index);
    virtual void slotDriftGroupEdit(QModelIndex index);
    virtual void slotDriftGroupDelete(QModelIndex index);
    virtual void slotSelectAllGroup(bool checked);
    virtual void slotTreeViewDataChanged();
    virtual void slotTreeViewModelReset();
    virtual void slotDropItemFinished(const IDVector &ids, const QModelIndex &index);
    virtual bool isInCheckRect(const QModelIndex &index);
    virtual void setGroupListDelegate();

public:
    static OvServicePhonebookInterface *getServicePhoneBookInterface();
    // The tree's viewport position of the index's column, and the cursor's row top.
    QPoint getViewportPositon(const QModelIndex &index) const;
    void initTreeViewAttr();
    void assembleCommonToolMenu();
    void initDriftToolbar();
    void setGroupToolbarTip();
    void setGroupToolbarButtonsStatus(bool sms, bool edit, bool remove);
    int getSelectedGroupCount() const;
    void setCheckBoxAllState();
    void dealWithUnGroupSelectedActionStataus(bool contactTicked);
    void dealWithGroupSelectedActionStataus(bool contactTicked);
    void switchNewSmsForm(const QList<QVariant> &numbers);
    QVector<int> getSelectedGroupIDs() const;
    QVector<int> getCustomSelectedGroup() const;
    QVector<int> getCustomSelectedItemIDs() const;
    QList<QVariant> getSelectedCatacts() const;

    // The check area of a row whose rectangle in the viewport is given (edges included).
    static QRect checkArea(const QRect &row);

    // Widgets and actions, for the editions and tests.
    QTreeView *tree() const { return m_pTree; }
    OvFormToolbar *toolbar() const { return m_pToolbar; }
    QMenu *toolMenu() const { return m_pToolMenu; }
    QAction *smsAction() const { return m_pActSms; }
    QAction *editAction() const { return m_pActEdit; }
    QAction *deleteAction() const { return m_pActDelete; }
    QAction *moveAction() const { return m_pActMove; }

protected:
    // The default groups' translated names, which no group may take.
    QStringList defaultGroupNames();
    // Group rows of the tree, top to bottom.
    QModelIndexList groupRows() const;
    static int askUser(const QString &text);
    static void notifyUser(const QString &text);

    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonNewGroup = nullptr;
    QPushButton *m_pButtonToolMenu = nullptr;
    QPushButton *m_pButtonSms = nullptr;
    QCheckBox *m_pCheckBoxSelectAll = nullptr;
    QTreeView *m_pTree = nullptr;
    QMenu *m_pToolMenu = nullptr;
    QAction *m_pActSms = nullptr;
    QAction *m_pActEdit = nullptr;
    QAction *m_pActDelete = nullptr;
    QAction *m_pActMove = nullptr;
    OvFormToolbar *m_pToolbar = nullptr;
    QStringList m_ToolbarTips;
    OvGroupListDelegate *m_pDelegate = nullptr;
    bool m_GroupAddPending = false; // slotNewGroup asked for a group not stored yet
};
