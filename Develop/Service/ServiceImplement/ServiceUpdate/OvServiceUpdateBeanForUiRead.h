#pragma once
// What forms may read of the update service.
#include "OvServiceBeanBase.h"

#include <QString>

// The signal emitUpdateSignal emits.
enum UPDATE_SIGNAL_TYPE {
    UPDATE_SIGNAL_MESSAGE_FROM_UPDATER = 0,
    UPDATE_SIGNAL_UI_VERSION_IN_FW = 1,
    UPDATE_SIGNAL_USER_CANCEL_UPDATE = 2,
};

class OvServiceUpdateBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    // Where the last check for updates asked for by the user stands.
    enum CheckResult {
        CheckNone = 0,       // none asked for yet
        CheckRunning,        // handed to the updater, no answer yet
        CheckUpToDate,       // the newest version is installed
        CheckFound,          // a newer version was found (the updater installs it)
        CheckFailed,         // the updater could not reach the update server
        CheckNoUpdater,      // the updater is not running, nothing was checked
        CheckNotConfigured,  // update support is off in the configuration
    };

    OvServiceUpdateBeanForUiRead() { clearStatus(); }

    // Back to the start values; the switches of section UpdateConfig are read again.
    void clearStatus();
    // Emits the signal of the type; other values emit nothing.
    void emitUpdateSignal(UPDATE_SIGNAL_TYPE type);
    // Stores the check's new standing and tells the forms.
    void setCheckResult(CheckResult result);
    // The wording id that tells the user a check's standing ("" for CheckNone).
    static QString checkResultWordingId(CheckResult result);

    CheckResult m_CheckResult = CheckNone;

    // The update settings as last read or set (section UpdateConfig).
    bool m_IsAutoUpdate = true;
    QString m_ServerAddress;
    // The update interval as an index: 0 never, 1 monthly, 2 twice a month, 3 daily.
    int m_FrequencyIndex = 3;
    // Whether the automatic-update settings are shown.
    bool m_IsAutoUpdateDisplay = false;
    // The last message the outside updater sent ("close", "switch", ...).
    QString m_UpdaterMessage;
    // UpdateConfig/EnableUpdate: update support on.
    bool m_IsUpdateEnabled = false;
    // UpdateConfig/ReadUIVersionFromFW: the modem's firmware carries a program version.
    bool m_IsReadUIVersionFromFW = false;
    // Whether the update settings page is shown (UpdateConfig/DisplayUpdateSettings).
    bool m_IsDisplayUpdateSettings = false;
    // UpdateConfig/AutoDownloadViaGSM, AutoDownloadViaHotSpot, AutoDownloadViaWLAN.
    bool m_IsAutoDownloadViaGSM = false;
    bool m_IsAutoDownloadViaHotSpot = false;
    bool m_IsAutoDownloadViaWLAN = false;

signals:
    // The outside updater sent a message (m_UpdaterMessage).
    void signalRecvMsgFormUpdater();
    // The modem's firmware carries a newer program version.
    void signalUpdateUIVersionByFW();
    // The user cancelled the update in the updater.
    void signalUpdateUserCanelUpdate();
    // A check asked for by the user changed its standing (m_CheckResult).
    void signalCheckResultChanged();
};
