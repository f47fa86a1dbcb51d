#pragma once
// The system settings service (service 10): the basic switches, the alert sounds, the
// language list and language change, the factory reset, the backup and restore of the
// program's database, the APN export and the diagnostics tables. It takes no adapter
// events: everything it shows comes from the configuration and the other services'
// read-beans, and every call runs on the GUI thread.
#include "OvConnectionTypes.h"
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvSideWork.h"

class OvServiceSystemSetting : public OvServiceSystemSettingInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override { return &m_Bean; }
    // Alerts, basic switches, the diagnostics tables and their triggers, the languages.
    bool Init() override;
    bool Deinit() override;
    // Lets a test try the reset's held writes again sooner.
    void setStoreRetryMs(int ms) { m_StoreRetryMs = ms; }

    bool setHasTriedAutoConnect(bool tried) override;
    bool setDefaultLanguage(const QString &name) override;
    void initLanguageSettings() override;

    bool setRoamHintState(bool on) override;
    bool setAutoConnectState(bool on) override;
    bool setAutoReconnectState(bool on) override;
    bool setAutoQuitApp(bool on) override;
    bool setStartWhenDeviceInserted(bool on) override;
    bool setStartWithOs(bool on) override;
    bool initBasicSettings() override;

    bool playAlertSound(const QString &file) override;
    bool playAlertSoundType(int sound) override;
    bool isSupportModuleFunc(int func) override;
    bool setDataConectedAlert(const QString &file, bool mute) override;
    bool setDataDisconectedAlert(const QString &file, bool mute) override;
    bool setSmsIncommingAlert(const QString &file, bool mute, bool personal) override;
    bool setCallIncommingAlert(const QString &file, bool mute, bool personal) override;
    bool initAlertSettings() override;

    bool backupAppDatabase(const QString &path) override;
    bool restoreAppDatabase(const QString &path) override;

    bool resetFactoryDefaultSettings() override;
    void resetApnSettings() override;
    bool exportAllApns(const QString &path) override;

    // One event's configured sound unless it is muted (configuration read at the call).
    bool playConnectedSound();
    bool playDisconnectedSound();
    bool playSmsSound();
    bool playCallSound();

    // One alert (all four) back to its default file, unmuted, personal switch off;
    // written and mirrored, nothing announced.
    void resetConnectAlert();
    void resetDisconnectAlert();
    void resetSmsAlert();
    void resetCallAlert();
    void resetAlertSettings();

    // The other steps of the factory reset, in its order.
    void resetSmsSettings();
    void resetUssdSettings();
    void resetAutoConnect();
    void resetSystemSettings();

    // Connects the diagnostics tables to the signals of the beans they show and builds
    // all three, announcing nothing.
    void initDiagnostics();
    // Rebuild one table from scratch (they announce nothing; the slots do).
    void refreshNetworkTable();
    void refreshHardwareTable();
    void refreshSimTable();

public slots:
    void slotDeviceStatusChanged();
    void slotSimCardStatusChanged();
    void slotNetworkStatusChanged();
    void slotConnectStatusChanged(DATA_CONNECT_STATE state);
    void slotSimRecordChanged();
    void slotDeviceRemoved();
    void slotOnLanguageChanged();
    void slotDeviceInserted();

private:
    OvServiceSystemSettingBeanForUiRead *bean() { return &m_Bean; }
    // Read into the read-bean; the defaults of switches the file lacks are noted
    // (OvConfig::noteMissing), for one write of them all.
    void loadBasicSettings();
    void loadAlertSettings();
    // After a restore: the models that show restored data read them again.
    void refreshDataModel();
    bool playEventSound(int sound);

    mutable OvServiceSystemSettingBeanForUiRead m_Bean;
    // The reset's own database writes, off the GUI thread. Declared last, so it ends
    // (its queued jobs done) before the rest of the service.
    OvSideWork m_StoreWork;
    int m_StoreRetryMs = 1000;
    bool m_Ended = false;
};
