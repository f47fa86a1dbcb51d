#pragma once
// The dial pad (form 31): a number field with digit keys, call and hang-up buttons, the
// call's state and duration, the caller's picture, and earphone and microphone levels.
// It asks the voice service to dial, answer, hang up and send tones, and shows what the
// voice read-bean announces; it keeps no call state of its own besides the star key's
// presses and the picture of the call's other party. A key pressed while connected is
// also sent to the far end as a tone.
#include "OvFormBase.h"
#include "OvServiceVoiceBeanForUiRead.h"

#include <QPixmap>

class OvServiceVoiceInterface;
class QCheckBox;
class QSlider;

class OvFormCall : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormCall(OvFormBase *parent = nullptr);
    ~OvFormCall() override;

    void translateFormCtrl() override;
    // Closing is refused while a call is up or ringing.
    bool formShouldClose() override;

    static OvServiceVoiceInterface *getServiceVoice();
    static void movePopUpToMainCenter(OvFormBase &form);
    // A tone to the far end, only while connected.
    void sendDTMFNumber(const QString &digits);

    // How long the star key waits for a second press ("+"); 200 ms unless a test says.
    void setStarKeyIntervalMs(int ms) { m_StarKeyIntervalMs = ms; }

public slots:
    // The number into the field; dialled at once when no call is up.
    void initVoiceCallPhoneNumber(QString strPhoneNumber);
    // The contact picker's choice replaces the field (no dialling); empty changes nothing.
    virtual void addContactsToNewCallNumber(const QString &number);

    virtual void slotDoVoiceCall();
    virtual void slotCallStatusChanged();
    virtual void slotHangUpVoiceCall();
    virtual void slotInputNumOne();
    virtual void slotInputNumTwo();
    virtual void slotInputNumThree();
    virtual void slotInputNumFour();
    virtual void slotInputNumFive();
    virtual void slotInputNumSix();
    virtual void slotInputNumSeven();
    virtual void slotInputNumEight();
    virtual void slotInputNumNine();
    virtual void slotInputNumStar();
    virtual void slotInputNumHash();
    virtual void slotInputNumZero();
    virtual void slotDeleteOneNum();
    virtual void slotSetVoiceMute();
    virtual void slotEarSliderValueChanged();
    virtual void slotMicSliderValueChanged();
    virtual void slotCallDurationChanged();
    virtual void slotOnVoiceAbilityChanged(CallServiceAbility ability);
    virtual void slotIncomingCall();
    virtual void slotSelectNumber();
    virtual void slotClearNum();

public:
    virtual void dialVoiceCall();
    virtual void acceptVoiceCall();
    virtual void setCtrlsStateOnCallIdle();
    virtual void setCtrlsStateOnCallRecieved();
    virtual void setCtrlsStateOnCallDelivered();
    virtual void setCtrlsStateOnCallConnected();
    virtual void setCtrlsStateWhenVoicePermitNoneCall();
    virtual void setCtrlsStateWhenVoicePermitCall();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void keyPressEvent(QKeyEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

    // The character at the cursor (the validator applies) and as a tone when connected.
    void inputKey(const QString &key);
    // The other party of the current call: name (or number) and picture.
    void showCaller();
    void clearCaller();
    void setStateText(const char *wordingId);
    void onCallRequestFinished(int request, bool ok);
    // While idle with calls possible, a changed number can be called again.
    void enableCallForNewNumber();
    // While a call rings the call button answers it, and says so.
    void setCallButtonText(bool answers);

    QPushButton *m_pButtonSelectNumber = nullptr;
    QPushButton *m_pButtonCall = nullptr;
    QPushButton *m_pButtonDelete = nullptr;
    QPushButton *m_pButtonHangup = nullptr;
    QPushButton *m_pButtonDigits[9] = {};
    QPushButton *m_pButtonStar = nullptr;
    QPushButton *m_pButtonZero = nullptr;
    QPushButton *m_pButtonHash = nullptr;
    QPushButton *m_pButtonClear = nullptr;
    QLineEdit *m_pLineEditInput = nullptr;
    QLabel *m_pLabelCallTime = nullptr;
    QLabel *m_pLabelCallState = nullptr;
    QCheckBox *m_pCheckBoxMute = nullptr;
    QSlider *m_pSliderMic = nullptr;
    QSlider *m_pSliderEar = nullptr;
    // Beside the number: who is on the line.
    QLabel *m_pLabelPortrait = nullptr;
    QLabel *m_pLabelCaller = nullptr;

    int m_StarPressCount = 0;
    int m_StarTimerId = 0;
    int m_StarKeyIntervalMs = 200;

private:
    // The caller's picture, looked up and scaled once per call (each state of a call
    // shows it again); forgotten when the call ends.
    QString m_CallerPictureNumber;
    QPixmap m_CallerPicture;
};
