#pragma once
// The SMS page: the box tree, the button that switches between boxes and conversations,
// and the stack of SMS sub-forms (counts, box list, compose, conversations, read
// dialog, capacity). It turns the SMS read-bean's news into what the user sees and
// hears: the new-message sound and notice, the delivery-report notice, flash and
// cell-broadcast messages in the read dialog, and the main window locked while a
// message is being sent (the program does not close then). Editions subclass it; every
// SMS form brings sub-forms to the front through its virtual ShowSmsBox.
#include "OvFormBase.h"
#include "OvSmsTypes.h"

#include <QModelIndex>

class OvServiceSmsInterface;
class OvServiceSystemSettingInterface;
class QPushButton;
class QStackedWidget;
class QTreeView;

// Where the compose form's Cancel leads.
enum _NEWSMS_PRIVOUS_DLG : int { NEWSMS_PRIVOUS_SMS = 0, NEWSMS_PRIVOUS_PHONEBOOK = 1 };

class OvFormSms : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSms(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    bool formShouldClose() override;

    int getCurrentSmsDisplayMode() const;
    QModelIndex getCurrentTreeIndex() const { return m_CurrentTreeIndex; }
    bool getSimPosCheckedStatus() const { return m_SimPosChecked; }
    int getPreFormId() const { return m_PreFrontFormId; }
    int getFrontFormId() const { return m_FrontFormId; }
    bool isSending() const { return m_Sending; }
    static bool checkIsSupportSmsChat();
    static OvServiceSmsInterface *getServiceSms();
    static OvServiceSystemSettingInterface *getServiceSystemSetting();

public slots:
    virtual void slotOnTreeviewSmsBoxClicked(const QModelIndex &index);
    virtual void slotPlayNewSMSAlert();
    virtual void slotPlaySMSReportAlert();
    virtual void slotSwitchSmsMode();
    virtual void slotIntSmsChatForm();
    virtual void slotSmsStackedWidgetChanged(int index);
    virtual void slotShowSIMStatus();
    virtual void slotShowSIMRemoved();
    virtual void slotShowInbox();
    virtual void slotShowOutbox();
    virtual void slotShowDraftbox();
    virtual void slotNewMessage();
    virtual void slotSetSimPosChecked(bool checked);
    virtual void slotShowClass0Sms();
    virtual void slotShowCellBroadcastSms();
    virtual void slotShowSmsCapacity();
    virtual void slotSmsIsSending();
    virtual void slotSmsSendFinished();

    virtual void ShowSmsBox(int formId);
    virtual void ShowInfoSMSBoxClicked(SMS_BOX_TYPE box);
    // A warning when the SIM's messages could not be read.
    void tellSimReadFailed();
    virtual void setFrontWidget(int formId);
    virtual void addSmsStackedWidget();
    // The forms the page's stack holds, in their order.
    virtual QList<int> stackedPageIds() const;
    virtual void readContentInfoClass0OrCellBroadcast(bool flag, const QString &wordingId, const QString &number,
                                                      const QString &time, const QString &text);

    void addWidgetToSmsStackedWidget(int formId);
    void onSmsSwitchBox();
    void resetSearchResult();
    void setNewSMSPrivousState(int previous);

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

    void initSmsChatForm();
    void toSmsChatMode();
    void toSmsBoxMode();
    void updateWording();
    // Shows the box as a click on its tree item does (steps after remembering the item).
    void showBox(SMS_BOX_TYPE box);

    QPushButton *m_pButtonSmsMode = nullptr;
    // Writes a new message.
    QPushButton *m_pButtonNewMessage = nullptr;
    QTreeView *m_pTreeSmsBox = nullptr;
    QStackedWidget *m_pStackedSms = nullptr;
    int m_FrontFormId = 19;
    int m_PreFrontFormId = 0;
    QModelIndex m_CurrentTreeIndex;
    bool m_Sending = false;
    bool m_SimPosChecked = false;
};
