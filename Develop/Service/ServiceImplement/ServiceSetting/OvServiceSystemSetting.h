#pragma once
// Stand-in for the system settings service until it is built: it reads the two
// auto-connect options, keeps the has-tried-auto-connect flag and offers the languages.
#include "OvServiceSystemSettingBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceSystemSetting : public OvServicePlaceholder<OvServiceSystemSettingInterface, OvServiceSystemSettingBeanForUiRead> {
    Q_OBJECT
public:
    bool Init() override;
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

private:
    OvServiceSystemSettingBeanForUiRead *bean();
};
