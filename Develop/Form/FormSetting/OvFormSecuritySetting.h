#pragma once
// The security settings page: the SIM's PIN lock on or off (a check box with Apply, or
// two radio buttons that act at once, as the configuration chooses), changing the PIN,
// the PUK when the PIN tries are used up, backup and restore of the program's
// database, and an area that hosts the update settings page. Every PIN operation goes
// through the SIM service; codes are taken from the dialogs and never kept or logged.
// The modem's answer comes later: until it does, the page shows a busy cursor and its
// controls are disabled, and the window keeps answering.
#include "OvConnectionTypes.h"
#include "OvFormBase.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class OvServiceSimcardInterface;
class OvServiceSystemSettingInterface;
class OvServiceUpdateInterface;

class OvFormSecuritySetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSecuritySetting(OvFormBase *parent = nullptr);

    void translateFormCtrl() override;
    // 1: check box with Apply; 2: radio buttons; anything else: no PIN-lock control.
    static int getPinWidget();

public slots:
    virtual void slotSimCardStatusChanged();
    virtual void slotEnablePin(int state);
    virtual void slotBackupDB();
    virtual void slotResumeDB();
    virtual void slotSettingsApply();
    virtual void slotSettingsCancel();
    virtual void slotChangePin();
    virtual void slotConnectStatusChanged(DATA_CONNECT_STATE state);
    virtual void slotRadioButtonEnablePin(int id);
    virtual void slotToMainSettingForm();
    virtual void slotConnectFailed();
    // The SIM service's answer to a PIN request this page sent.
    virtual void slotSimOperationFinished(int operation, bool succeeded);

public:
    // The automatic-update starter the connect page calls once per run.
    Q_INVOKABLE virtual void slotAutoUpdate();

protected:
    virtual void pinSettingWhenSimOnline(bool lock);
    virtual void pinSettingWhenSimOffline();
    virtual void initPinFuncCtrlStatus();
    virtual void doRadioButtonPinState();
    virtual void doCheckBoxPinState(bool lock);
    virtual void setPinCtrlsDisabled();
    virtual void popupInputPinForm();
    virtual void popupInputPukForm();
    virtual void inputPukSuccess();
    virtual void acceptChangePinForm(const QString &oldPin, const QString &newPin);
    virtual void acceptPinForm(const QString &pin);
    virtual void acceptPukForm(const QString &newPin, const QString &puk);
    virtual void doWithPinError();
    virtual void cancelPopupInputPuk();
    virtual void setRadioPinEnabled(bool on);
    virtual void setRadioPinChecked(bool on);
    virtual void pinInputLessLength();
    virtual void enablePinLock(bool wanted);
    virtual void returnPukForm();
    virtual void returnChangePin();
    virtual void setInputPincode(const QString &wordingId);
    virtual void popupChangePinForm();

    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

private:
    bool getPinLockEnabled();
    int getPinTimesLeft();
    int getPukTimesLeft();
    static OvServiceSimcardInterface *getServiceSimCard();
    static OvServiceSystemSettingInterface *getSysSettingServiceInterface();
    static OvServiceUpdateInterface *getUpdateServiceInterface();
    static void movePopUpToMainCenter(OvFormBase &form);
    void addButtonToGroup();
    void initUpdateSetting();
    void addUpdateSettingsForm();
    void cancelPopupInputPin();
    void enableOrDisablePin();
    void resetPrompt();
    void showStyleControls();
    static void warn(const QString &wordingId, int buttons);
    static void notice(const QString &wordingId);
    // Waiting for the answer to `operation` (busy) or not (-1).
    void setWaitingFor(int operation);
    void pinLockChanged(bool wanted);

    int m_WaitingFor = -1;
    bool m_PinLockWanted = false;

    QButtonGroup *m_pPinRadioGroup = nullptr;
    int m_RadioPinState = 0;
    // The prompt the PIN dialog shows next (a wrong-PIN prompt); empty: the prompt of
    // the lock change asked for.
    QString m_PinPromptId;
    bool m_WarnIncorrectPin = false;
    bool m_ReturnToPinCtrl = false;

    QCheckBox *m_pCheckBoxPinEnable = nullptr;
    QRadioButton *m_pRadioPinEnable = nullptr;
    QRadioButton *m_pRadioPinDisable = nullptr;
    QPushButton *m_pApply = nullptr;
    QPushButton *m_pCancel = nullptr;
    QPushButton *m_pChangePin = nullptr;
    QPushButton *m_pBackup = nullptr;
    QPushButton *m_pResume = nullptr;
    QPushButton *m_pBack = nullptr;
    QWidget *m_pWidgetUpdate = nullptr;
};
