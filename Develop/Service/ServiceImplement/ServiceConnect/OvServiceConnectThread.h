#pragma once
// The connection service's polling thread: while a connection is up it asks the
// service every 500 ms to fetch the connection's statistics, which the service hands
// to the GUI thread by a posted event. It runs whether or not a service is busy.
#include "OvPollingThread.h"

class OvServiceConnectThread : public OvPollingThread {
    Q_OBJECT
public:
    explicit OvServiceConnectThread(QObject *parent);
};
