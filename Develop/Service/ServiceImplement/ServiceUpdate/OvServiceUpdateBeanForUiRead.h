#pragma once
// What forms may read of the update service.
#include "OvServiceBeanBase.h"

#include <QString>

class OvServiceUpdateBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    // The update settings as last read or set (section UpdateConfig).
    bool m_IsAutoUpdate = false;
    QString m_ServerAddress;
    // The update interval as an index: 0 never, 1 monthly, 2 twice a month, 3 daily.
    int m_FrequencyIndex = 0;
    // Whether the automatic-update settings are shown.
    bool m_IsAutoUpdateDisplay = false;
    // Whether the update settings page is shown.
    bool m_IsDisplayUpdateSettings = false;
    // UpdateConfig/EnableUpdate as last read.
    bool m_IsUpdateEnabled = false;
    // The last message the outside updater sent ("close", "switch", ...).
    QString m_UpdaterMessage;

signals:
    // The outside updater sent a message (m_UpdaterMessage).
    void signalRecvMsgFormUpdater();
    // The modem's firmware carries a newer program version.
    void signalUpdateUIVersionByFW();
};
