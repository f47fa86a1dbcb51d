#pragma once
// The compose form of the SMS page: recipients (at most 20, separated by ";") and a
// text whose length and parts are counted while the user types, cut to what may be
// sent; templates, the signature and the contact picker; Send with a progress notice
// per recipient and a summary, Save as a draft, and Cancel back to the page it came
// from. Every other form fills it through its entry slots (new, reply, forward, draft,
// contacts from the phonebook). Texts are plain text everywhere. The R19K edition
// subclasses it.
#include "OvFormBase.h"

#include <QMetaType>
#include <QVector>

class OvServiceMainInterface;
class OvServiceSmsInterface;
class QLabel;
class QPushButton;

// What the edition's conversation view shows of a send started here.
struct SEND_NEWSMS_INFO {
    int state = 0; // 1 sending, 2 sent, 3 failed
    QString status;
    QString detail;
};
Q_DECLARE_METATYPE(SEND_NEWSMS_INFO)

class OvFormNewSmsBox : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormNewSmsBox(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

    int getNewSMSPrivousState() const { return m_PreviousPage; }
    bool isSendRequested() const { return m_SendRequested; }
    bool isProgressShown() const { return m_ProgressShown; }
    QVector<int> draftIds() const { return m_DraftIds; }
    QString checkedText() const { return m_CheckedText; }

    static OvServiceMainInterface *getServiceMain();
    static OvServiceSmsInterface *getServiceSms();

signals:
    // Only editions emit it.
    void signalSetSmsStatusInfo(SEND_NEWSMS_INFO info);

public slots:
    virtual void initFormFromPhoneBook(const QString &numbers);
    virtual void initFormForNewSms();
    virtual void initFormForward(const QString &text);
    virtual void initFormForward(const QMap<QString, QVariant> &message);
    virtual void initFormReply(const QString &number);
    virtual void initFormDraft(int rowId, const QString &numbers, const QString &text);
    virtual void addContactsToNewSMSNumber(const QString &numbers);
    void initFormNewMessage(const QString &numbers, QString text);
    void insertTemplate();
    void setNewSMSPrivousState(int previous);
    void switchToChatSessionForm();

    virtual void slotToSmsMainForm();
    virtual void slotSaveButtonClicked();
    virtual void slotSendSmsRequest();
    virtual void slotToDraftboxPCSmsForm();
    virtual void slotToSelectContactForm();
    virtual void slotSendSmsFinished();
    virtual void slotSmsStartupReady();
    virtual void slotCalculateCharactersNum();
    virtual void slotSetSimCardStatus();
    virtual void slotSendNumberChanged(const QString &text);
    virtual void slotSetSmsSendingInfo();
    virtual void slotMasterplateButtionClicked();
    virtual void slotEnableBtStatusForSmsTextChanged();
    virtual void slotDeviceRemoved();

public:
    virtual void initLineNumber();
    virtual void stopSendSmsProgress();
    virtual void showSmsChatListForm();
    virtual void setPushbuttonStatus();
    virtual QString getWordingContentEncodeInfo();
    void checkSmsContentInputMaxLength();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void initSmsSignText();
    void initSelectContactForm();
    QString getSmsContentEncodeInfo();
    void startSendSmsProgress();
    // A recipient is there (else a notice) and an empty text is confirmed; a refusal
    // clears the send-started-here flag.
    bool checkReadyToSend(const QString &text);
    QStringList numbers() const;
    QString plainText() const;
    void clearNumberAndText();
    // The box list back to its state without a selection.
    static void resetBoxListButtons();

    QLineEdit *m_pLineEditNumber = nullptr;
    QTextEdit *m_pTextEditContent = nullptr;
    QLabel *m_pLabelCount = nullptr;
    QLabel *m_pLabelTo = nullptr;
    QPushButton *m_pButtonSend = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonSave = nullptr;
    QPushButton *m_pButtonMasterPlate = nullptr;
    QPushButton *m_pButtonSearch = nullptr;
    QString m_NumbersBeforePicker;
    QString m_CheckedText;
    int m_PreviousPage = 0;
    int m_PickerOpened = 0;
    bool m_SendRequested = false;
    QVector<int> m_DraftIds;
    bool m_ProgressShown = false;
};
