#pragma once
// The call history page (form 69): the call log one row per number, filtered by all,
// received, dialled or missed calls. Rows are checked by their box or by select-all;
// a hover toolbar offers dial, SMS, save and delete on the row under the mouse, the
// menu button and the right-click menu the same for the checked rows; a double click
// opens the number's detail page. The rows live in the voice read-bean's grouped
// model; every load and delete is a call of the voice service.
#include "OvFormBase.h"
#include "OvFormToolbar.h"

#include <QVariantMap>

class OvFormCallRecordDelegate;
class OvServiceVoiceInterface;
class QCheckBox;
class QTableView;

class OvFormCallRecord : public OvFormBase {
    Q_OBJECT
public:
    // Which list is shown (not the call-record types).
    enum Filter { FilterAll = 0, FilterReceived = 1, FilterDialed = 2, FilterMissed = 3 };

    explicit OvFormCallRecord(QWidget *parent = nullptr);
    ~OvFormCallRecord() override;

    void translateFormCtrl() override;

public slots:
    virtual void slotDisplayAllCall();
    virtual void slotDisplayMissCall();
    virtual void slotDisplayReceiveCall();
    virtual void slotDisplayDialedCall();
    virtual void slotDisplayVoiceCall();
    virtual void slotShowButtonToolMenu();
    virtual void slotDialedCall(const QModelIndex &index);
    virtual void slotSendMessage(const QModelIndex &index);
    virtual void slotSavePhoneNumber(const QModelIndex &index);
    virtual void slotDeleteRecord(const QModelIndex &index);
    virtual void slotViewRecordDetail(const QModelIndex &index);
    virtual void slotCallRecordToolbarAction(ToolbarItem flag, const QModelIndex &index);
    virtual void slotTableViewEntered(const QModelIndex &index);
    virtual void slotChangeCheckState(const QModelIndex &index);
    virtual void slotSelectAllAction(bool checked);
    virtual void slotRightMenuView();
    virtual void slotRightMenuDial();
    virtual void slotRightMenuSendMessage();
    virtual void slotRightMenuSavePhoneNumber();
    virtual void slotRightMenuDeleteRecord();
    virtual void slotCallRecordDoubleClicked(const QModelIndex &index);

public:
    virtual void setCallRecordListAttr();
    virtual void initCallRecordToolbar();
    virtual void createTableViewRightMenuItems();
    virtual void createTableViewRightMenu();
    virtual void updateTableStatus();
    virtual void setTableRightMenuStates();

    OvServiceVoiceInterface *getServiceVoice() const;
    // Reloads the current filter's list (the container calls it each time it shows
    // the page); the all-calls and missed lists clear the unread missed-call count.
    Q_INVOKABLE void loadRecordInfoByCurRecordType();
    int currentFilter() const { return m_CurrentFilter; }
    bool isInCheckRect(const QModelIndex &index) const;
    void changeOneItemCheckState(const QModelIndex &index);
    int getCurrentModelRowCount() const;
    QModelIndexList getSelectedModelIndexList() const;
    void setCheckBoxSelectedState();
    void deleteOneCallRecord(QVariantMap map);
    void setEnabledStatus(bool enabled);
    OvFormToolbar *hoverToolbar() const { return m_pToolbar; }
    QMenu *buttonMenu() const { return m_pToolMenu; }

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    bool eventFilter(QObject *object, QEvent *event) override;

    void createButtonToolMenu();
    void bindTableViewRightMenuItemsSlot();
    void dealWithMouseLeave();
    // Asks before a delete; true only when the user accepted.
    bool confirmDelete();
    // Restyles the filter buttons and the tab strip for the filter shown.
    void styleFilterButtons(Filter shown);
    void loadFilter(Filter filter);
    QVariantMap rowMap(const QModelIndex &index) const;

    int m_CurrentFilter = FilterAll;
    bool m_MenuAnimation = false;
    OvFormCallRecordDelegate *m_pDelegate = nullptr;
    OvFormToolbar *m_pToolbar = nullptr;
    QMenu *m_pToolMenu = nullptr;
    QAction *m_pMenuDial = nullptr;
    QAction *m_pMenuSms = nullptr;
    QAction *m_pMenuSeparator = nullptr;
    QAction *m_pMenuSave = nullptr;
    QAction *m_pMenuDelete = nullptr;
    QAction *m_pRightView = nullptr;
    QAction *m_pRightDelete = nullptr;
    QAction *m_pRightDial = nullptr;
    QAction *m_pRightSms = nullptr;
    QAction *m_pRightSave = nullptr;
    QAction *m_pRightSeparator = nullptr;
    QPushButton *m_pButtonAll = nullptr;
    QPushButton *m_pButtonReceived = nullptr;
    QPushButton *m_pButtonDialed = nullptr;
    QPushButton *m_pButtonMissed = nullptr;
    QWidget *m_pTabBackground = nullptr;
    QPushButton *m_pButtonMenu = nullptr;
    QPushButton *m_pButtonDelSelected = nullptr;
    QPushButton *m_pButtonBack = nullptr;
    QCheckBox *m_pCheckSelectAll = nullptr;
    QTableView *m_pTable = nullptr;
};
