#pragma once
// What forms may read of the connection service.
#include "OvServiceBeanBase.h"

class OvServiceConnectBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
