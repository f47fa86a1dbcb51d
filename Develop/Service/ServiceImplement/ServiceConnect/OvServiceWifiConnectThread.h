#pragma once
// The Wi-Fi service's polling thread: while a Wi-Fi connection is up it asks the
// service every 500 ms to take the connector's counters.
#include "OvPollingThread.h"

class OvServiceWifiConnectThread : public OvPollingThread {
    Q_OBJECT
public:
    explicit OvServiceWifiConnectThread(QObject *parent);
};
