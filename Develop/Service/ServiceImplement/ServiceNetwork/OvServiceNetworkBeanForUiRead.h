#pragma once
// What forms may read of the network service (network information, search and selection, polling).
#include "OvServiceBeanBase.h"

class OvServiceNetworkBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
