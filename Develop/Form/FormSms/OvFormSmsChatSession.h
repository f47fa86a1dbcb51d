#pragma once
// One conversation (the messages with one number, or one group send) as chat bubbles,
// with a box to write the next message. Send and resend happen here; a message can be
// forwarded, copied to the SIM card or deleted; the unsent text is kept as the
// conversation's draft when the user goes back to the list.
#include "FormSms/OvFormNewSmsBox.h"
#include "OvFormBase.h"
#include "OvFormToolbar.h"

#include <QModelIndex>
#include <QStringList>

class OvServiceSmsInterface;
class OvSmsChatSessionDelegate;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTextEdit;

class OvFormSmsChatSession : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSmsChatSession(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The conversation the model holds.
    static QString getSmsChatNumber();
    static QString getSmsChatName();
    static int getSmsGroupId();
    void markShownMessagesRead();
    static QStringList getSmsGroupNumbers();
    QPoint getToolbarDisplayPos(const QModelIndex &index) const;
    // Whether the cursor lies on the row's resend link.
    bool checkIsInResendRect(const QModelIndex &index) const;
    OvFormToolbar *toolbar() const { return m_SessionToolbar; }
    QString draftContent() const { return m_DraftContent; }
    bool isSending() const { return m_IsSending; }
    void updateTableStatus();

signals:
    void signalUpdateSendingPic(QString strFileName);

public slots:
    void setButtonDeleteStatus(bool enabled);
    virtual void slotSetSimCardStatus();
    virtual void slotSendChatSms();
    virtual void slotDeleteSelectedSms();
    virtual void slotSelectAllAction(int state);
    virtual void slotSmsToolbarAction(ToolbarItem item, const QModelIndex &index);
    virtual void slotBackChatList();
    virtual void slotTableViewEntered(const QModelIndex &index);
    virtual void slotDeleteChatSms(const QModelIndex &index);
    virtual void slotResendChatSms(const QModelIndex &index);
    virtual void slotForwardChatSms(const QModelIndex &index);
    virtual void slotCopyChatSms(const QModelIndex &index);
    virtual void slotNewSmsTextChanged();
    virtual void slotSetChatViewStatus();
    virtual void slotTableViewClicked(const QModelIndex &index);
    virtual void slotSetSmsSendingInfo();
    virtual void slotSendSmsFinished();
    virtual void slotChatListNameChanged();
    virtual void slotUpdateSmsStatus(SEND_NEWSMS_INFO info);
    virtual void slotShowSearchItemPosition(int id);
    virtual void slotSimCardStatusChanged();
    virtual void slotSimRemoved();
    virtual void slotProgressValueChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

    virtual void setChatTableViewAttr();
    // The conversation's title in its one-line field.
    void showChatTitle();
    virtual void setChatTableModel();
    virtual void setChatTableDelegate();
    virtual void createSessionToolbar();

    QString loadDraft() const;
    QStringList recipients() const;
    void deleteDraftSms();
    void saveDraft(const QString &text);
    void backToChatList();
    void deleteChatSessionSms(const QVector<int> &ids);
    void doResendSms(const QModelIndex &index);
    void setCheckBoxSelectedState();
    void setControlsEnabled(bool enabled);
    void setToolbarButtons(bool failed);
    void setSmsCount();
    static OvServiceSmsInterface *service();

    QCheckBox *checkBoxSelect = nullptr;
    QPushButton *pushButtonSend = nullptr;
    QPushButton *pushButtonBack = nullptr;
    QPushButton *pushButtonDelete = nullptr;
    QTextEdit *textEditNewSms = nullptr;
    QTableView *tableViewChatSession = nullptr;
    OvFormToolbar *m_SessionToolbar = nullptr;
    QLabel *labelSmsCount = nullptr;
    QTextEdit *textEditChatNumber = nullptr;
    bool m_IsSending = false;
    QString m_DraftContent;
    OvSmsChatSessionDelegate *m_pDelegate = nullptr;
};
