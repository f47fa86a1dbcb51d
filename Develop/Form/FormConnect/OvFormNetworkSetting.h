#pragma once
// The network settings page: automatic network selection with a preferred radio mode,
// or manual selection through an operator search and the result dialog. The radio
// buttons follow the modem: disabled until the device has started and the SIM is
// ready, and while a connection is up or a call runs. A mode reaches the modem only
// through the user (Apply, or a click where the page has no Apply button); refreshing
// the buttons from the modem's own mode never writes it back.
#include "OvConnectionTypes.h"
#include "OvServiceNetworkInterface.h"
#include "OvFormBase.h"

class OvServiceMainInterface;
class OvServiceNetworkInterface;
class QGroupBox;

class OvFormNetworkSetting : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormNetworkSetting(QWidget *parent = nullptr);

    void translateFormCtrl() override;
    bool formShouldClose() override;

    // Shows the searching pop-up and starts an operator search; also the result
    // dialog's Refresh.
    virtual void manualSearchNetwork();
    virtual int autoSearchNetwork();
    // Checks the buttons of the bean's preferred mode; writes nothing to the modem.
    virtual void setFormNetworkMode();
    virtual KIV_RAX_PREF_MODE getNetworkPrefMode();
    virtual void startSearchAnimation();
    virtual void stopSearchAnimation();
    virtual void prefModeRadioSetEnabled(bool enabled);
    virtual void displaySearchNetworkResult();

    bool isSupportBandSelect() const { return m_IsSupportBandSelect; }
    bool isSupportLTENetwork() const { return m_IsLteModem; }

public slots:
    virtual void slotBackSettingForm();
    virtual void slotApplyButtonClicked();
    virtual void slotSearchNetworkSuceess();
    virtual void slotSearchNetworkFaied();
    // The modem's answer to a preferred-mode change this page sent.
    virtual void slotPreferModeSet(bool succeeded);
    // The modem's answer to a network request: the preferred mode read is shown.
    virtual void slotNetworkRequestFinished(int request, bool succeeded);
    virtual void slotSimCardStatusChanged();
    virtual void slotSerachNetworkModeChanged(bool manual);
    virtual void slotNetworkPreferModeChanged(bool checked);
    virtual void slotConnectStatusChanged(DATA_CONNECT_STATE state);
    virtual void slotConnectFailed();
    virtual void slotCallStatusChanged();
    virtual void slotDeviceRemoved();
    virtual void slotResetDefualtSettings();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override;
    void initFormCtrl() override;

    // A short notice (the self-closing information box); tests record it.
    virtual void notifyUser(const QString &wordingId, int buttons, int ms);

    static OvServiceNetworkInterface *getServiceNetwork();
    void checkDeviceStatus();
    static void movePopUpToMainCenter(OvFormBase &form);
    bool networkSearchModeFormChanged();
    void initSearchNetworkForm();

private:
    bool callInProgress() const;
    // The main window's function buttons, off while a search runs.
    static void setMainButtonsEnabled(bool enabled);

    bool m_IsLteModem = false;
    bool m_IsSupportBandSelect = false;
    // Set while the buttons are checked from the modem's mode, so that their toggles
    // are not taken for the user's choice.
    bool m_IsRefreshingMode = false;
    bool m_ApplyWaiting = false;  // Apply sent a mode; the busy cursor shows until the answer

    QRadioButton *m_Automatic = nullptr;
    QRadioButton *m_Manual = nullptr;
    QRadioButton *m_GprsPre = nullptr;
    QRadioButton *m_UmtsOnly = nullptr;
    QRadioButton *m_GprsOnly = nullptr;
    QRadioButton *m_UmtsOrLtePre = nullptr;
    QRadioButton *m_LteOnly = nullptr;
    QPushButton *m_Apply = nullptr;
    QPushButton *m_Cancel = nullptr;
    QGroupBox *m_ModePreference = nullptr;
    QGroupBox *m_SelectionMode = nullptr;
};
