#pragma once
// The USSD send page (form 35): the user picks a shortcut, completes its code, sends it
// and reads the network's answer; while the network waits for a reply the input is the
// reply alone. Idle (Send shown) or waiting (Cancel shown, the answer timer running).
#include "OvFormBase.h"
#include "OvUssdRecord.h"

class OvServiceUssdInterface;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;

class OvFormUssdSend : public OvFormBase {
    Q_OBJECT
    // How long an answer is awaited (20000 ms); tests shorten it.
    Q_PROPERTY(int answerTimeoutMs READ answerTimeoutMs WRITE setAnswerTimeoutMs)
public:
    explicit OvFormUssdSend(QWidget *parent = nullptr);

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

    static OvServiceUssdInterface *getServiceUssdInterface();
    // A self-closing notice (3 s).
    static void popupPromptMessage(const QString &text);
    static bool isInputCodeLineEditKeepEnable();

    void setUssdButtonEnabled(bool enabled);
    // true: Send shown, Cancel hidden; false: the other way round.
    void setUssdSendButtonStatus(bool sendShown);
    void initUssdButtonPosition();
    // The text to send: the reply alone while the network waits for one, else the
    // chosen shortcut's head, the input and its tail.
    QString getCommandUssdString() const;
    // Entering the page: the first shortcut when none is chosen yet.
    void setInitSelectUssdCommandRow();

    bool isWaitingForAnswer() const;
    int answerTimeoutMs() const;
    void setAnswerTimeoutMs(int ms);

public slots:
    virtual void slotUssdResponseArrived();
    virtual void slotSetUssdStatus() {}
    virtual void slotSimCardStatusChanged();
    virtual void slotUssdWaitResponseTimeOut();
    virtual void slotToUssdEditForm();
    virtual void slotSendUssdRequest();
    virtual void slotCancelUssdRequest();
    virtual void slotUssdCommandComboBox(int index);
    // The modem or the SDK refused the request: nothing reached the network.
    virtual void slotUssdRequestNotSent();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

    void createUssdWaitResponseTimer();
    // The answer box while a request runs: the wait so far, in seconds.
    void showProgress();
    // Back to idle: Send shown, the controls enabled, no timer.
    void backToIdle();
    // The input as the chosen shortcut asks for it: its body, editable when it has none.
    void applyChosenShortcutToInput();
    void endReply();

    QPushButton *m_pButtonEdit = nullptr;
    QPushButton *m_pButtonSend = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QLineEdit *m_pLineEditCommand = nullptr;
    QTextEdit *m_pTextEditResult = nullptr;
    QComboBox *m_pComboBoxUssd = nullptr;
    QTimer *m_pWaitTimer = nullptr;
    QTimer *m_pProgressTimer = nullptr;
    int m_WaitedSeconds = 0;
    // The shortcut chosen in the combo box (the editor's fetches do not change it).
    OvUssdRecord m_ChosenRecord;
    // The input holds a reply to the network, not a code.
    bool m_InputIsReply = false;
};
