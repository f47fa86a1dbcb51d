#pragma once
// What forms may read of the Wi-Fi connection service.
#include "OvServiceBeanBase.h"

class OvServiceWifiConnectBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
