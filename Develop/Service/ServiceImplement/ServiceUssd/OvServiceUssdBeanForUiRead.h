#pragma once
// What forms may read of the USSD service.
#include "OvServiceBeanBase.h"

class OvServiceUssdBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
