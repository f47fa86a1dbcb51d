#pragma once
// Stand-in for the Wi-Fi connection service until it is built.
#include "OvServiceWifiConnectBeanForUiRead.h"
#include "OvServiceWifiInterface.h"
#include "OvServicePlaceholder.h"

class OvServiceWifiConnect : public OvServicePlaceholder<OvServiceWifiInterface, OvServiceWifiConnectBeanForUiRead> {
    Q_OBJECT
};
