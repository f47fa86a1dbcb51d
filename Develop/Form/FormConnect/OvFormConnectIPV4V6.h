#pragma once
// The dual-stack dialog (form 74): a profile of PDP type IPv4v6 came up with one family
// only. The dialog names the family that failed and offers to dial it again or to keep
// the connection as it is; while the redial runs it shows progress, for 30 s at most.
#include "OvConnectionTypes.h"
#include "OvFormBase.h"

class QLabel;
class QMovie;
class QPushButton;

enum IPV4V6_STEP { IPV4V6_STEP_FAILED = 0, IPV4V6_STEP_REDIAL = 1 };

class OvFormConnectIPV4V6 : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormConnectIPV4V6(QWidget *parent = nullptr);

    void translateFormCtrl() override;
    virtual void initIPV4V6Status(IPV4V6_STEP step, bool ipv4);
    void moveToMainWindowCenter();

    // The redial wait (30000 ms); tests shorten it.
    static void SetRedialTimeoutMs(int ms) { s_RedialTimeoutMs = ms; }
    bool isIpv4() const { return m_Ipv4; }
    bool isRetrying() const { return m_Retry; }
    QString infoWordingId() const { return m_InfoWordingId; }

public slots:
    virtual void slotConnectedSuccessWhenV4orV6Failed(CONNECT_STATE_IPV4V6 outcome);
    virtual void slotConnectStateChangeWhenV4OrV6ReConnect(DATA_CONNECT_STATE state);
    virtual void slotContinueButtonClicked();
    virtual void slotCancelButtonClicked();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void timerEvent(QTimerEvent *event) override;

private:
    void stopRedialTimer();
    void showInfo(const QString &wordingId);

    QMovie *m_Movie = nullptr;
    bool m_Ipv4 = false;
    QString m_InfoWordingId;
    bool m_Retry = false;
    int m_RedialTimerId = 0;

    QPushButton *m_pButtonOk = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonClose = nullptr;
    QLabel *m_pLabelInfo = nullptr;
    QLabel *m_pLabelProcess = nullptr;

    static int s_RedialTimeoutMs;
};
