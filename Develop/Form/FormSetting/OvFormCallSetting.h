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
    bool onGetCallWaitInfoAll();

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
    bool getCallDivertInfo(int reason);
    bool setCallDivertInfo(int reason);
    bool onSetCallDivertInfo();
    bool onSetCallWaitInfo();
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
};
