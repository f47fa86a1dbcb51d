#pragma once
// What forms may read of the update service.
#include "OvServiceBeanBase.h"

#include <QString>

class OvServiceUpdateBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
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
