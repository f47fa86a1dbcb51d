#pragma once
// What forms and other services may ask of the system settings service.
#include "OvServiceBase.h"

#include <QString>

// The main functions that section MainFunction switches, each by "MainFunc_" + its name.
enum ModuleFunc : int {
    MainFunc_Connect = 0,
    MainFunc_Statistics = 1,
    MainFunc_Phonebook = 2,
    MainFunc_Sms = 3,
    MainFunc_Call = 4,
    MainFunc_Ussd = 5,
    MainFunc_Stk = 6,
    MainFunc_Settings = 7,
    MainFunc_Help = 8,
};

class OvServiceSystemSettingInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Records whether auto-connect has been offered for the current modem.
    virtual bool setHasTriedAutoConnect(bool tried) = 0;
    // Stores the language (name + ".xml"), reloads the wording table and announces the
    // change on the read-bean; an empty name changes nothing and gives false.
    virtual bool setDefaultLanguage(const QString &name) = 0;
    // Rebuilds the read-bean's language list from the configuration.
    virtual void initLanguageSettings() = 0;

    // ---- basic switches: each writes its key and the read-bean's flag.
    virtual bool setRoamHintState(bool on) = 0;
    virtual bool setAutoConnectState(bool on) = 0;
    virtual bool setAutoReconnectState(bool on) = 0;
    // Only when the value differs from the read-bean's flag.
    virtual bool setAutoQuitApp(bool on) = 0;
    // False when the value equals the read-bean's flag or the system hook fails;
    // only a successful hook stores the value.
    virtual bool setStartWhenDeviceInserted(bool on) = 0;
    virtual bool setStartWithOs(bool on) = 0;
    // Reads the six switches into the read-bean and announces them.
    virtual bool initBasicSettings() = 0;

    // ---- alert sounds: a file path, its mute switch and, for SMS and calls, the
    // personal switch; kept in the read-bean and in section AlertConfig.
    virtual bool playAlertSound(const QString &file) = 0;
    // Plays the configured sound of an event (1 disconnected, 2 SMS, 3 call, any other
    // value connected) unless it is muted; true.
    virtual bool playAlertSoundType(int sound) = 0;
    virtual bool setDataConectedAlert(const QString &file, bool mute) = 0;
    virtual bool setDataDisconectedAlert(const QString &file, bool mute) = 0;
    virtual bool setSmsIncommingAlert(const QString &file, bool mute, bool personal) = 0;
    virtual bool setCallIncommingAlert(const QString &file, bool mute, bool personal) = 0;
    // Reads the four alerts (writing their defaults on a first start) and announces them.
    virtual bool initAlertSettings() = 0;

    // ---- the program's database
    // A consistent copy of the database at path, owner-only, replacing the file there
    // only once the copy is complete.
    virtual bool backupAppDatabase(const QString &path) = 0;
    // Replaces the connection log, the groups and the PC contacts and messages with
    // those of the backup at path, in one transaction, after the file was checked to be
    // an intact database of this program; a refused file changes nothing.
    virtual bool restoreAppDatabase(const QString &path) = 0;

    // Whether MainFunction/"MainFunc_<name>" of the function reads "enabled" exactly
    // (default "disabled"); false for a value outside the enumeration.
    virtual bool isSupportModuleFunc(int func) = 0;

    // Puts the SMS, alert, APN, USSD shortcut, auto-connect and start-with-the-session
    // settings back to their factory values, then announces it on the read-bean
    // (signalResetFactoryDefaultSettings). Modem-facing steps are requests: the call
    // returns at once and the modem takes profile 1 afterwards. Always true.
    virtual bool resetFactoryDefaultSettings() = 0;
    // The APN step of the factory reset: the profiles the user made are deleted (unless
    // configured to be kept), the connection service reloads the table and sends
    // profile 1 to the modem as the default.
    virtual void resetApnSettings() = 0;
    // Writes every APN profile to path as UTF-8 text: a header line of 16 column names,
    // then one profile per line, fields joined by TAB; passwords stay blank. The file
    // is owner-only and replaced whole. False for an empty path or when the file could
    // not be written.
    virtual bool exportAllApns(const QString &path) = 0;
};
