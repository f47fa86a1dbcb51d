#pragma once
// What forms may read of the update service.
#include "OvServiceBeanBase.h"

class OvServiceUpdateBeanForUiRead : public OvServiceBeanBase {
    Q_OBJECT
};
