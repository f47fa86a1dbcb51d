#pragma once
// The R19K alert page: one on/off box per alert sound (connected, disconnected, new
// SMS, incoming call), each stored at once with the sound file shown beside it. A box
// is checked while its sound plays (its mute flag is clear). The personal SMS and call
// switches are stored as they show, also when an on/off box is what changed.
#include "FormSetting/OvFormAlertSetting.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class OvFormAlertSetting_R19K : public OvFormAlertSetting {
    Q_OBJECT
public:
    explicit OvFormAlertSetting_R19K(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    bool saveAlertConfig() override;

public slots:
    void slotAlertSettingChanged() override;
    void slotBackSettingForm() override;

    virtual void slotSMSAlertChecked(int state);
    virtual void slotConnectAlertChecked(int state);
    virtual void slotDisconncetAlertChecked(int state);
    virtual void slotCallAlertChecked(int state);

protected:
    void generateFormByUiFile() override { OvFormAlertSetting::generateFormByUiFile(); }
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override { OvFormAlertSetting::bindServiceSignal(); }
    void initFormCtrl() override { OvFormAlertSetting::initFormCtrl(); }

private:
    enum Kind { Connected, Disconnected, Sms, Call, KindCount };
    struct Alert {
        QCheckBox *on = nullptr;
        QLineEdit *file = nullptr;
        QPushButton *choose = nullptr;
        QPushButton *listen = nullptr;
    };

    void alertSwitched(Kind kind, int state);
    bool storeAlert(Kind kind);

    Alert m_Alerts[KindCount];
    QCheckBox *m_pPersonalSms = nullptr;
    QCheckBox *m_pPersonalCall = nullptr;
    QLabel *m_pLabelAlertSetting = nullptr;
    QPushButton *m_pCancel = nullptr;
    // Set while the page shows the stored settings: nothing is stored meanwhile.
    bool m_Showing = false;
};
