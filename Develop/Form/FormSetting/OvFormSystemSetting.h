#pragma once
// The system settings page: automatic connect and reconnect, the roaming warning,
// starting with a plugged-in modem or with the desktop session, and quitting when the
// modem is removed. Each switch is saved at once through the system settings service;
// the advanced button leads to the other settings pages.
#include "OvFormBase.h"

class QCheckBox;
class QLabel;
class QPushButton;
class OvServiceSystemSettingInterface;

class OvFormSystemSetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSystemSetting(OvFormBase *parent = nullptr);

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

public slots:
    virtual void slotShowAdvancedSettingForm();
    virtual void slotBasicSettingChanged();
    virtual void slotRoamHintChecked();
    virtual void slotAutoConnectChecked();
    virtual void slotAutoReconnectChecked();
    virtual void slotStartWhenDeviceReady(int state);
    virtual void slotStartWithOs(int state);
    virtual void slotAutoQuitAppChecked();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

private:
    static OvServiceSystemSettingInterface *getSysSettingServiceInterface();
    void setQuitAppDeviceRemovedStatus();

    QCheckBox *m_pAutoConnect = nullptr;
    QCheckBox *m_pAutoReconnect = nullptr;
    QCheckBox *m_pRoamPrompt = nullptr;
    QCheckBox *m_pStartWhenDeviceReady = nullptr;
    QCheckBox *m_pStartWithOs = nullptr;
    QCheckBox *m_pAutoQuitApp = nullptr;
    QPushButton *m_pAdvanced = nullptr;
    QLabel *m_pLabelBasic = nullptr;
    QLabel *m_pLabelStart = nullptr;
    QLabel *m_pLabelConnect = nullptr;
};
