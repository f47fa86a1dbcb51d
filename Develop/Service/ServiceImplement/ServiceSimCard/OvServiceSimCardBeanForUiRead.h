#pragma once
// What forms may read of the SIM card service (PIN, PUK and unlock codes, SIM state).
#include "OvServiceBeanBase.h"

class OvServiceSimCardBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
