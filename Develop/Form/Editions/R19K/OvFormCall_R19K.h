#pragma once
// The R19K dial pad (form 31): the base pad in the edition's page area, with a panel
// that shows the other party during a call (or the emergency text), "*" and "+" keys
// that insert at the cursor and go out as tones while connected, earpiece and
// microphone mute buttons whose pictures follow the voice read-bean, a button to the
// call records and a number picker (form 28) that fills the number field.
#include "FormCall/OvFormCall.h"

#include "OvFormSelectContact_R19K.h"

class OvFormCall_R19K : public OvFormCall {
    Q_OBJECT
public:
    explicit OvFormCall_R19K(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;

    // The style sheet of a mute button for its picture file.
    static QString muteButtonStyle(const QString &picture);
    // The picture of the earpiece or microphone button in a state.
    static QString earPicture(bool muted, bool enabled);
    static QString micPicture(bool muted, bool enabled);

    void setCallInfoCtrlsState();
    // Paints the button with the bean's mute flag as it stands now.
    void setEarButtonPic(bool enabled);
    void setMicButtonPic(bool enabled);
    void setCallMuteButtonStatus(bool enabled);

public slots:
    void slotInputNumStar() override;
    void slotOnVoiceAbilityChanged(CallServiceAbility ability) override;
    void slotIncomingCall() override;
    void slotSelectNumber() override;
    virtual void slotSelectNumberFinished(OvSelectContactItemList items);
    virtual void slotInputNumPlus();
    virtual void slotSetMicMute();
    virtual void slotSetEarMute();
    virtual void slotToCallRecords();

public:
    void setCtrlsStateOnCallIdle() override;
    void setCtrlsStateOnCallRecieved() override;
    void setCtrlsStateOnCallDelivered() override;

protected:
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

private:
    // Both pictures again, each for its button's present enabled state.
    void repaintMuteButtons();

    QWidget *m_pWidgetCallInfo = nullptr;
    QLabel *m_pLabelCallNumber = nullptr;
    QLabel *m_pLabelCallName = nullptr;
    QPushButton *m_pButtonPlus = nullptr;
    QPushButton *m_pButtonMic = nullptr;
    QPushButton *m_pButtonEar = nullptr;
    QPushButton *m_pButtonCallRecords = nullptr;
};
