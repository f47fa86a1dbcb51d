#pragma once
// The alert settings page: the sound of four occasions (connected, disconnected, new
// SMS, incoming call), each with a mute switch, a file chooser and a listen button,
// and the personal SMS and call alert switches. Edits stay in the widgets until Apply
// (or, without an Apply button, are saved at once).
#include "OvFormBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class OvServiceSystemSettingInterface;

class OvFormAlertSetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormAlertSetting(OvFormBase *parent = nullptr);

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

public slots:
    virtual void slotAlertSettingChanged();
    virtual void slotConnectFile();
    virtual void slotDisconnectFile();
    virtual void slotSMSFile();
    virtual void slotCallFile();
    virtual void slotBackSettingForm();
    virtual void slotApplyButtonClicked();
    virtual void slotConnectMute(int state);
    virtual void slotDisconnectMute(int state);
    virtual void slotSmsMute(int state);
    virtual void slotCallMute(int state);
    virtual void slotListenConnect();
    virtual void slotListenDisconnect();
    virtual void slotListenSms();
    virtual void slotListenCall();
    virtual void slotPersonalChanged();
    virtual void slotResetDefualtSettings();

public:
    virtual bool saveAlertConfig();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

private:
    // The widgets of one occasion.
    struct Occasion {
        QLineEdit *file = nullptr;
        QCheckBox *mute = nullptr;
        QPushButton *choose = nullptr;
        QPushButton *listen = nullptr;
    };
    enum { Connected, Disconnected, Sms, Call, OccasionCount };

    static OvServiceSystemSettingInterface *getSysSettingServiceInterface();
    void applyMuteState(const Occasion &occasion, bool muted);
    void muteChanged(int which, int state);
    void chooseFile(int which);
    void listen(int which);
    void changed();

    Occasion m_Occasions[OccasionCount];
    QCheckBox *m_pPersonalSms = nullptr;
    QCheckBox *m_pPersonalCall = nullptr;
    QPushButton *m_pApply = nullptr;
    QPushButton *m_pCancel = nullptr;
};
