#pragma once
// The call settings page: call divert for four conditions and call waiting. It reads
// the current state from the network on request, shows it and sends changes through
// the voice service. A divert number must be a dial string before it is sent.
#include "OvFormBase.h"
#include "OvServiceVoiceBeanForUiRead.h"

class OvServiceVoiceInterface;

class OvFormCallSetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormCallSetting(OvFormBase *parent = nullptr);

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

    // Divert reasons of the call-forwarding command.
    enum DivertReason { ReasonUnconditional = 0, ReasonBusy = 1, ReasonNoReply = 2, ReasonNotReachable = 3 };

    // The page's copy of the last known settings.
    struct CallBarEntry {
        bool m_On = false;
        QString m_Code;
    };
    struct DivertEntry {
        bool m_On = false;
        QString m_Number;
    };
    const DivertEntry &divertEntry(int reason) const { return m_Divert[reason]; }
    bool callWaitingFlag() const { return m_CallWaiting; }

public slots:
    virtual void slotGetStatus();
    virtual void slotToMainSettingForm();
    virtual void slotSimCardStatusChanged();
    void slotOnCallSettingAbilityChanged(CallSettingServiceAbility ability);
    void slotDivertWhenBusy(int state);
    void slotDivertWhenNotReachalbe(int state);
    void slotDivertWhenNotAnswered(int state);
    void slotDivertWhthoutRinging(int state);
    void slotOnCallDivertApply();
    void slotOnCallWaitingApply();

public:
    virtual OvServiceVoiceInterface *getServiceVoice();
    // Sets call waiting on the modem as the configuration remembers it; true when the
    // request went out (the check box follows when the modem answered).
    bool onGetCallWaitInfoAll();
    // An apply waits for the modem.
    bool isCallSettingBusy() const { return m_DivertStep != DivertIdle || m_WaitStep != WaitIdle; }

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

    // A self-closing notice; tests record it.
    virtual void notifyUser(const QString &text);

private:
    void setAllCtrlsDisabled();
    void clearVoiceSettings();
    void clearAllCtrlsInfo();
    void callSettingWhenSimOffline();
    void initVoiceSettings();
    void setCallDivertCtrlsEnabled(bool enabled);
    void setCallDivertCtrlsInfo();
    void updateCallDivertInfo();
    void setDivertCtrlsExceptDivertWhthoutRinging(bool unconditionalOn);
    // The apply runs one request at a time on the modem's worker: each changed reason
    // is set, then read back; the page is busy (its controls off) until the last
    // answer or the first failure.
    enum DivertStep { DivertIdle, DivertSetting, DivertReading };
    enum WaitStep { WaitIdle, WaitApplying, WaitRestoring };
    bool getCallDivertInfo(int reason);
    void takeCallDivertAnswer(int reason);
    bool setCallDivertInfo(int reason);
    bool onSetCallDivertInfo();
    bool sendNextCallDivert();
    void finishCallDivertApply(bool ok);
    bool onSetCallWaitInfo();
    bool sendCallWaitState(WaitStep step, bool on);
    void finishCallWaitState(bool ok);
    void onCallSettingRequestFinished(int request, bool ok);
    void setCallSettingBusy(bool busy);
    void setCallBarCtrlsEnabled(bool) {}
    void setCallBarCtrlsInfo() {}
    void updateCallBarInfo() {}

    QCheckBox *divertBox(int reason) const;
    QLineEdit *divertEdit(int reason) const;

    QCheckBox *m_pCheckBoxDivertWhenBusy = nullptr;
    QLineEdit *m_pLineEditWhenBusy = nullptr;
    QCheckBox *m_pCheckBoxDivertWhenNotReachalbe = nullptr;
    QLineEdit *m_pLineEditWhenNotReachalbe = nullptr;
    QCheckBox *m_pCheckBoxDivertWhenNotAnswered = nullptr;
    QLineEdit *m_pLineEditWhenNotAnswered = nullptr;
    QCheckBox *m_pCheckBoxDivertWhthoutRinging = nullptr;
    QLineEdit *m_pLineEditWhthoutRinging = nullptr;
    QCheckBox *m_pCheckBoxCallWaiting = nullptr;
    QPushButton *m_pPushButtonCallDivertApply = nullptr;
    QPushButton *m_pPushButtonCallWaitingApply = nullptr;
    QPushButton *m_pPushButtonGetStatus = nullptr;
    QPushButton *m_pPushButtonBackToSetting = nullptr;

    DivertEntry m_Divert[4];
    CallBarEntry m_CallBar[5];
    bool m_CallWaiting = false;
    // Set when an apply stopped at a divert number that is not a dial string.
    bool m_RefusedNumber = false;
    QList<int> m_DivertQueue;  // reasons of the running apply still to send
    DivertStep m_DivertStep = DivertIdle;
    int m_DivertReason = 0;
    WaitStep m_WaitStep = WaitIdle;
    bool m_WaitWanted = false;
};
