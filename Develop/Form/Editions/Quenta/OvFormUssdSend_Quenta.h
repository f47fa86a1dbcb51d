#pragma once
// The Quenta USSD send page (form 35): the R19K page with a title set by the main
// window, a button that asks the operator for the data usage by SMS and a button to the
// SMS page. It shows only answers to its own requests, and none while the main window
// waits for the answer to its own-number query; sending waits until SMS is ready.
#include "OvFormUssdSend_R19K.h"

class QLabel;

class OvFormUssdSend_Quenta : public OvFormUssdSend_R19K {
    Q_OBJECT
public:
    explicit OvFormUssdSend_Quenta(QWidget *parent = nullptr);

    void translateFormCtrl() override;

    // The usage and SMS buttons together.
    void setCheckUsageButtonStatus(bool enabled);
    // Send on or off (the main window's own-number query).
    void setUSSDSendbuttonEnabled(bool enabled);
    void setUssdSendTitle(const QString &text);
    bool sentHere() const { return m_SentHere; }

public slots:
    void slotUssdResponseArrived() override;
    void slotSimCardStatusChanged() override;
    void slotUssdWaitResponseTimeOut() override;
    void slotSendUssdRequest() override;
    void slotCancelUssdRequest() override;
    void slotUssdRequestNotSent() override;
    virtual void slotCheckUsageSendButtonClicked();
    virtual void slotGoToSmsBoxButtonClicked();
    virtual void slotSetSendSmsButtonReady();

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

private:
    // True while the main window's own-number query waits for its answer.
    static bool ownNumberQueryWaiting();

    QPushButton *m_pButtonCheckUsage = nullptr;
    QLineEdit *m_pLineEditCheckUsage = nullptr;
    QPushButton *m_pButtonGoToSms = nullptr;
    QLabel *m_pLabelPrepaid = nullptr;
    // A request was sent from this page (cleared when the SIM leaves its ready step).
    bool m_SentHere = false;
};
