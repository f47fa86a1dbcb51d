#pragma once
// What forms may read of the SIM toolkit service.
#include "OvServiceBeanBase.h"

class OvServiceStkBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
