#pragma once
// What forms may read of the SMS service.
#include "OvServiceBeanBase.h"

#include <QStringList>

class OvServiceSmsBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
public:
    // A received message waits to be noticed (main window, tray icon).
    bool m_HasNewSms = false;
    // The unread SIM messages as last listed by loadUnreadSmsMeSimList.
    QStringList m_UnreadSmsList;

signals:
    // A new message is to be announced.
    void signalSmsPlayNewSMS();
    void signalSmsPlayNewSMSAlert();
};
